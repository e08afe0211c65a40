/*
 * Supplies fixed demonstration lists for the embedded route: product rows, brand names and variant
 * names. Each list is a function-local static, built once on the first call with the single,
 * thread-safe initialization C++ guarantees for such statics. It is returned by const reference,
 * so every caller shares the same vector until the program ends. Only literals are involved, so
 * the lists never depend on configuration, the clock or the database.
 */
#include "centraldb/embedded/DemoCatalog.h"

namespace zef::embedded {

const std::vector<DemoProduct> &demoProducts()
{
    using K = DemoKind;
    // Entries are grouped by their category text, and each name holds " | " between a name part
    // and a pack size. Rows without a trailing DemoKind get whatever DemoProduct gives an omitted
    // member. Every row with unit "kg" carries K::Loose, and each K::Loose row has unit "kg".
    // Changing a row changes the data every caller sees, since the vector is shared.
    static const std::vector<DemoProduct> products = {
        {"Mlieko polotučné 1,5 % | 1 l", "Mliečne výrobky", "ks", 10, 12, 0, 0.79, 1030, "l/1000"},
        {"Mlieko plnotučné 3,5 % | 1 l", "Mliečne výrobky", "ks", 10, 12, 0, 0.95, 1030, "l/1000"},
        {"Jogurt biely | 150 g", "Mliečne výrobky", "ks", 10, 10, 0, 0.35, 150, "kg/150"},
        {"Jogurt jahodový | 150 g", "Mliečne výrobky", "ks", 10, 10, 0, 0.42, 150, "kg/150"},
        {"Smotana na šľahanie 33 % | 250 ml", "Mliečne výrobky", "ks", 10, 10, 0, 1.29, 250, "l/250"},
        {"Tvaroh hrudkovitý | 250 g", "Mliečne výrobky", "ks", 10, 8, 0, 1.19, 250, "kg/250"},
        {"Bryndza | 125 g", "Mliečne výrobky", "ks", 10, 12, 0, 1.49, 125, "kg/125"},
        {"Maslo 82 % | 250 g", "Mliečne výrobky", "ks", 10, 20, 0, 2.39, 250, "kg/250"},
        {"Syr eidam 30 % plátky | 100 g", "Mliečne výrobky", "ks", 10, 10, 0, 1.09, 100, "kg/100"},
        {"Kefír | 0,5 l", "Mliečne výrobky", "ks", 10, 6, 0, 0.69, 520, "l/500"},
        {"Chlieb konzumný | 1 kg", "Pečivo", "ks", 10, 1, 0, 1.59, 1000, "kg/1000"},
        {"Rožok | 40 g", "Pečivo", "ks", 10, 50, 0, 0.09, 40, "kg/40"},
        {"Vianočka | 400 g", "Pečivo", "ks", 10, 6, 0, 1.79, 400, "kg/400"},
        {"Minerálna voda jemne perlivá | 1,5 l", "Nápoje", "ks", 20, 6, 1, 0.45, 1560, "l/1500"},
        {"Minerálna voda nesýtená | 1,5 l", "Nápoje", "ks", 20, 6, 1, 0.42, 1560, "l/1500"},
        {"Džús pomarančový 100 % | 1 l", "Nápoje", "ks", 20, 12, 0, 1.39, 1050, "l/1000"},
        {"Sirup malinový | 0,7 l", "Nápoje", "ks", 20, 6, 0, 2.19, 900, "l/700"},
        {"Čaj čierny | 20 × 1,5 g", "Nápoje", "ks", 20, 12, 0, 0.99, 30, "kg/30"},
        {"Káva mletá | 250 g", "Nápoje", "ks", 20, 12, 0, 3.49, 250, "kg/250"},
        {"Pivo svetlé výčapné 10° | 0,5 l fľaša", "Nápoje", "ks", 20, 20, 1, 0.69, 850, "l/500", K::Beer},
        {"Pivo svetlý ležiak 12° | 0,5 l fľaša", "Nápoje", "ks", 20, 20, 1, 0.89, 850, "l/500", K::Beer},
        {"Víno biele suché | 0,75 l", "Nápoje", "ks", 20, 6, 0, 3.99, 1250, "l/750", K::Spirits},
        {"Borovička | 0,7 l", "Nápoje", "ks", 20, 6, 0, 8.49, 1150, "l/700", K::Spirits},
        {"Múka hladká 00 extra | 1 kg", "Trvanlivé potraviny", "ks", 10, 10, 1, 0.69, 1000, "kg/1000"},
        {"Múka polohrubá | 1 kg", "Trvanlivé potraviny", "ks", 10, 10, 1, 0.72, 1000, "kg/1000"},
        {"Cukor kryštálový | 1 kg", "Trvanlivé potraviny", "ks", 10, 10, 1, 0.99, 1000, "kg/1000"},
        {"Ryža guľatozrnná | 1 kg", "Trvanlivé potraviny", "ks", 10, 10, 0, 1.49, 1000, "kg/1000"},
        {"Cestoviny špagety | 500 g", "Trvanlivé potraviny", "ks", 10, 20, 0, 0.89, 500, "kg/500"},
        {"Olej slnečnicový | 1 l", "Trvanlivé potraviny", "ks", 20, 12, 0, 1.99, 920, "l/1000"},
        {"Fazuľa biela | 500 g", "Trvanlivé potraviny", "ks", 10, 12, 0, 1.29, 500, "kg/500"},
        {"Šošovica | 500 g", "Trvanlivé potraviny", "ks", 10, 12, 0, 1.39, 500, "kg/500"},
        {"Kečup jemný | 500 g", "Trvanlivé potraviny", "ks", 20, 12, 0, 1.59, 540, "kg/500"},
        {"Horčica plnotučná | 200 g", "Trvanlivé potraviny", "ks", 20, 12, 0, 0.79, 230, "kg/200"},
        {"Paštéta bravčová | 100 g", "Trvanlivé potraviny", "ks", 10, 24, 0, 0.65, 110, "kg/100"},
        {"Sardinky v oleji | 125 g", "Trvanlivé potraviny", "ks", 10, 24, 0, 1.19, 135, "kg/125"},
        {"Oblátka lieskovoorieškové | 49 g", "Sladkosti", "ks", 20, 32, 1, 0.39, 49, "kg/49"},
        {"Čokoláda mliečna | 100 g", "Sladkosti", "ks", 20, 20, 0, 1.29, 100, "kg/100"},
        {"Sušienky maslové | 150 g", "Sladkosti", "ks", 20, 16, 0, 0.99, 150, "kg/150"},
        {"Cukríky ovocné | 90 g", "Sladkosti", "ks", 20, 24, 0, 0.89, 90, "kg/90"},
        {"Saláma Inovecká | 100 g", "Mäsové výrobky", "ks", 10, 10, 0, 1.69, 100, "kg/100"},
        {"Šunka dusená | 100 g", "Mäsové výrobky", "ks", 10, 10, 0, 1.39, 100, "kg/100"},
        {"Párky bravčové | 1 kg", "Mäsové výrobky", "kg", 10, 1, 0, 4.99, 1000, "kg/1000", K::Loose},
        {"Slanina údená | 1 kg", "Mäsové výrobky", "kg", 10, 1, 0, 6.49, 1000, "kg/1000", K::Loose},
        {"Jablká červené | 1 kg", "Ovocie a zelenina", "kg", 10, 1, 0, 1.19, 1000, "kg/1000", K::Loose},
        {"Zemiaky žlté | 1 kg", "Ovocie a zelenina", "kg", 10, 1, 0, 0.69, 1000, "kg/1000", K::Loose},
        {"Prací prášok | 3 kg", "Drogéria", "ks", 20, 4, 0, 8.99, 3000, "kg/3000"},
        {"Toaletný papier 3-vrstvový | 8 ks", "Drogéria", "ks", 20, 6, 1, 2.99, 800, "ks/8000"},
        {"Zubná pasta | 75 ml", "Drogéria", "ks", 20, 12, 0, 1.49, 100, "l/75"},
        {"Mydlo tekuté | 500 ml", "Drogéria", "ks", 20, 12, 0, 1.79, 520, "l/500"},
        {"Prostriedok na riad | 500 ml", "Drogéria", "ks", 20, 12, 0, 1.29, 520, "l/500"},
        {"Cigarety Modré | 20 ks", "Tabak", "ks", 20, 10, 1, 4.10, 25, "ks/20000", K::Tobacco},
    };
    // The reference stays valid for the whole run because the static outlives every caller.
    return products;
}

const std::vector<const char *> &demoBrands()
{
    // The pointers refer to string literals with static storage, so they remain valid for as long
    // as the vector does. The list has sixteen entries, and any code that indexes it must stay
    // within that size.
    static const std::vector<const char *> brands = {
        "Orava",  "Liptov", "Tatry",    "Záhorie", "Kysuce",     "Šariš",        "Spiš",     "Gemer",
        "Turiec", "Hont",   "Novohrad", "Zemplín", "Podpoľanie", "Žitný ostrov", "Pohronie", "Považie",
    };
    return brands;
}

const std::vector<const char *> &demoVariants()
{
    // Ten entries, the first being an empty literal. Like the brands, these pointers refer to
    // literals and never dangle.
    static const std::vector<const char *> variants = {
        "", "Bio", "Premium", "Klasik", "Light", "Extra", "Family", "Mini", "Maxi", "Natur",
    };
    return variants;
}

} // namespace zef::embedded
