/*
 * Fills an empty embedded central database with a repeatable demo data set: parameters, partners,
 * goods cards with barcodes, shop calculation data, sent orders, invoices, promotions, overviews
 * and a shop card register. createDemoData checks the database, opens one transaction and lets a
 * single DemoWriter run its writers in the fixed order of writeAll, each building Rows inserts
 * over the writer's shared statement cache. writeCards fills m_cards, the list every later writer
 * picks its goods from by index, so it must run first. All random values come from one Random
 * seeded from the options, so the same options give the same rows, but reordering writers or
 * adding a draw shifts every later value.
 */
#include "centraldb/embedded/DemoData.h"

#include "centraldb/CentralDb.h"
#include "centraldb/embedded/DemoCatalog.h"
#include "centraldb/embedded/SearchName.h"
#include "centraldb/embedded/Sqlite.h"
#include "platform/Clock.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <vector>

namespace zef::embedded {

namespace {

// splitmix64: the same numbers on every platform and standard library.
class Random {
public:
    // The seed is the whole state; equal seeds give equal sequences.
    explicit Random(quint64 seed) : m_state(seed) {}
    quint64 next()
    {
        // Each call advances the state by a fixed step and then mixes the new state; the mixing
        // steps below take no other input, so a sequence depends on the seed alone.
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Reduces a 64-bit draw modulo n, giving 0 to n-1 for a positive n; below(3) yields 0, 1 or 2.
    int below(int n) { return int(next() % quint64(n)); }
    double between(double low, double high)
    {
        // The top 53 bits divided by 2^53 give a fraction in [0, 1), so the result lies in [low,
        // high); between(0.9, 1.15) scales a price by up to 10 % down or just under 15 % up.
        return low + (high - low) * double(next() >> 11) / double(1ull << 53);
    }

private:
    quint64 m_state;
};

// Reads the native sqlite3 pointer that the Qt SQLite driver keeps in its handle variant; this
// holds only for a connection on that driver, which createDemoData ensures by refusing
// non-embedded databases.
sqlite3 *handleOf(CentralDb &db)
{
    const QVariant handle = db.connection().driver()->handle();
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Rounds to whole cents: 2.3456 scales to 234.56, rounds to 235 and returns 2.35.
double money(double value)
{
    return std::round(value * 100) / 100;
}

// Prepared inserts written straight into SQLite, inside the caller's
// transaction. An empty text goes in as NULL, as everywhere in the database.
class Rows {
public:
    Rows(StatementCache &cache, const QString &sql) : m_statement(cache, sql.toUtf8()) {}
    // Each call reuses the one prepared statement: reset clears the previous run, the values are
    // bound in placeholder order, and the row is inserted.
    void add(std::initializer_list<QVariant> values)
    {
        m_statement.reset();
        m_statement.bindAll(values);
        m_statement.run();
    }

private:
    Statement m_statement;
};

// Appends the check digit to a code given without one: for "123" the check digit is 6, giving
// "1236".
QString ean(const QString &digits)
{
    return digits + QString::number(eanCheckDigit(digits));
}

// Zero-fills on the left to at least width digits: padded(7, 4) is "0007"; a longer number keeps
// all its digits.
QString padded(qint64 number, int width)
{
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

// A demo shop and, when extId is set, its delivery place at the wholesaler.
struct DemoPartner {
    int id;
    const char *heslo;
    const char *nazov;
    const char *ulica;
    const char *extId; // delivery place rid
    const char *extCislo;
    int wholesalerPartner; // id_partner of the delivery place
    // Written as the delivery place's cenova_hladina.
    int priceLevel;
};

// One static list; writeLargeCategory uses its first entry as the demo partner, writeOrders uses
// entries 0 and 2, and the last entry, having no extId, gets no delivery place, orders or overview
// records.
const std::vector<DemoPartner> &demoPartners()
{
    static const std::vector<DemoPartner> partners = {
        {12345, "67890", "Potraviny U Janka", "Hlavná 12, Žilina", "062000101", "1001", 50101, 2},
        {23456, "78901", "Mini Market Zuzka", "Námestie SNP 5, Banská Bystrica", "062000102", "1002", 50102,
         3},
        {34567, "89012", "Smotana s.r.o. – nákup pre predajne", "Kpt. Nálepku 3, Prešov", "062000103", "1003",
         34943, 1},
        {37214, "52836", "Sorba – centrála siete", "Priemyselná 1, Bratislava", "062000104", "1004", 50104,
         1},
        {45678, "90123", "Večierka Pod Hradom", "Hradná 7, Trenčín", nullptr, "1005", 0, 1},
    };
    return partners;
}

// A card as writeCards wrote it, kept so later writers can pick goods by index without reading the
// database back.
struct DemoCard {
    int kodId;
    QString intKod;
    QString nazov;
    // The piece barcode; empty for the deposit packaging.
    QString ean;
    double price;
    int dph;
    int vb;
    // The catalog entry the card was built from, read for its kind, category and whole-package
    // rule.
    const DemoProduct *product;
    // Mirrors karty.used; the calculation and order writers skip unused cards.
    bool used;
};

class DemoWriter {
public:
    // The options are held by reference and must outlive the writer.
    DemoWriter(CentralDb &db, const DemoOptions &options)
        : m_statements(handleOf(db)), m_now(db.clock().now()), m_today(m_now.date()), m_options(options),
          m_random(options.seed)
    {
        // Drops the milliseconds so that every moment derived from m_now, such as hoursAgo, is in
        // whole seconds.
        m_now.setTime(QTime(m_now.time().hour(), m_now.time().minute(), m_now.time().second()));
    }

    // The order matters twice: writeCards must come first because the later writers index m_cards,
    // and every writer draws from the same Random, so moving one changes the values of all that
    // follow it.
    void writeAll()
    {
        writeParameters();
        writePartners();
        writeCards();
        writeCalculation();
        writeLargeCategory();
        writeOrders();
        writeInvoices();
        writePromotions();
        writeOverviews();
        writeCardRegister();
    }

private:
    // A fixed clock time on a day counted back from today: at(10, 9, 15) is ten days ago at 09:15.
    QString at(int daysBack, int hour, int minute = 0) const
    {
        return dateText(QDateTime(m_today.addDays(-daysBack), QTime(hour, minute)));
    }
    // Counts back from the current moment, so hoursAgo(3) keeps the current minutes and seconds.
    QString hoursAgo(int hours) const { return dateText(m_now.addSecs(-3600 * hours)); }

    void writeParameters();
    void writePartners();
    void writeCards();
    void writeCalculation();
    void writeLargeCategory();
    void writeOrders();
    void writeInvoices();
    void writePromotions();
    void writeOverviews();
    void writeCardRegister();
    void writeSentOrder(int number, const DemoPartner &partner, const QString &moment, int firstCard,
                        int lines);

    StatementCache m_statements;
    QDateTime m_now;
    QDate m_today;
    const DemoOptions &m_options;
    Random m_random;
    std::vector<DemoCard> m_cards; // orderable and not orderable goods, deposit packaging first
};

// Writes the global defaults first, then a few overrides that each apply to one partner only.
void DemoWriter::writeParameters()
{
    // Every server parameter the client reads, with a value that lets the
    // demo run without a shop database.
    static const char *const defaults[][2] = {
        {"CenyOnline", "1"},
        {"ObjPlatneKarty", "1"},
        {"ImportObjPlatneKarty", "1"},
        {"LenPovoleneTovary", "0"},
        {"PocetKsZadanimVB", "0"},
        {"PoznamkaKObjednavke", "1"},
        {"ImportObjExtDokument", "0"},
        {"ExternalDB_Use", "0"},
        {"ExternalDB_InsertSK", "0"},
        {"ExternalDB_InsertObj", "0"},
        {"ExternalDB_Typ", "MYSQL"},
        {"ExternalDB_IP", "127.0.0.1"},
        {"ExternalDB_Port", "3306"},
        {"ExternalDB_Database", "oberon"},
        {"ExternalDB_User", "zef"},
        {"ExternalDB_Password", nullptr},
        {"ExternalDB_Sklad", "00001"},
        {"ExternalDB_GetCenaMO", "0"},
        {"ExternalDB_IDNumSkl", "1"},
        {"ExternalDB_Partner", "-1"},
        {"ExternalDB_Obsluha", "1"},
        {"NeplatcaDPH", "0"},
        {"Sorba_Cloud_IP", "127.0.0.1"},
        {"Sorba_Cloud_User", "sorba"},
        {"Sorba_Cloud_Password", nullptr},
        {"Sorba_Cloud_Database", "sorba_cloud"},
        {"KalkulaciaAutoUpdate", "0"},
        {"KalkulaciaPocetDni", "14"},
        {"KalkulaciaZasoby", "2024-01-01 00:00:00"},
        {"KalkulaciaPredaje", nullptr},
        {"KalkulaciaPosunDni", "0"},
        {"StatistikyImportu", "0"},
        {"OberonImpTypObj", "1"},
    };
    Rows parameters(m_statements, QStringLiteral("INSERT INTO ini_default (ini, val) VALUES (?, ?)"));
    // A nullptr value goes in as a null variant rather than an empty text.
    for (const auto &row : defaults)
        parameters.add({QLatin1String(row[0]), row[1] ? QVariant(QString::fromUtf8(row[1])) : QVariant()});

    // One day before now, so the demo partner's stock and sales calculation marks already lie in
    // the past.
    const QString mark = dateText(m_now.addDays(-1));
    Rows own(m_statements, QStringLiteral("INSERT INTO ini (ini, val, partner) VALUES (?, ?, ?)"));
    own.add({QStringLiteral("KalkulaciaZasoby"), mark, 12345});
    own.add({QStringLiteral("KalkulaciaPredaje"), mark, 12345});
    own.add({QStringLiteral("ImportObjExtDokument"), QStringLiteral("5"), 34567});
    own.add({QStringLiteral("CenyOnline"), QStringLiteral("0"), 45678});
    own.add({QStringLiteral("PocetKsZadanimVB"), QStringLiteral("1"), 23456});
    // The wholesaler's thresholds for the demo partner: its order page shows
    // what is missing to them.
    own.add({QStringLiteral("ObjMinimalnaHodnota"), QStringLiteral("150"), 12345});
    own.add({QStringLiteral("ObjDopravaZdarma"), QStringLiteral("400"), 12345});
}

// Every partner gets a partneri row; only those with an extId also get a delivery place, named by
// joining the shop's name and street.
void DemoWriter::writePartners()
{
    Rows partners(
        m_statements,
        QStringLiteral(
            "INSERT INTO partneri (id, heslo, ext_id, nazov, ulica, ext_cislo) VALUES (?,?,?,?,?,?)"));
    Rows places(
        m_statements,
        QStringLiteral(
            "INSERT INTO kelto.miesta_dodania (rid, id_partner, nazov, cenova_hladina) VALUES (?,?,?,?)"));
    for (const DemoPartner &p : demoPartners()) {
        // A partner without extId stores NULL in ext_id.
        partners.add({p.id, QString::fromUtf8(p.heslo),
                      p.extId ? QVariant(QLatin1String(p.extId)) : QVariant(), QString::fromUtf8(p.nazov),
                      QString::fromUtf8(p.ulica), QLatin1String(p.extCislo)});
        if (p.extId)
            places.add({QLatin1String(p.extId), p.wholesalerPartner,
                        QString::fromUtf8(p.nazov) + QStringLiteral(", ") + QString::fromUtf8(p.ulica),
                        p.priceLevel});
    }
    // Both banners are written with partner -1 and viditelny 0; only the right one has a link
    // target.
    Rows banners(
        m_statements,
        QStringLiteral(
            "INSERT INTO app_web (partner, objekt, viditelny, url_img, url_odkaz) VALUES (?,?,?,?,?)"));
    banners.add({-1, QStringLiteral("WebImage01Vlavo"), 0,
                 QStringLiteral("https://www.example.sk/zef/banner-vlavo.png"), QVariant()});
    banners.add({-1, QStringLiteral("WebImage01Vpravo"), 0,
                 QStringLiteral("https://www.example.sk/zef/banner-vpravo.png"),
                 QStringLiteral("https://www.example.sk/zef/akcie")});
}

// Writes each card to the shop table, the wholesaler's master table and both barcode tables, and
// records it in m_cards for the later writers.
void DemoWriter::writeCards()
{
    Rows cards(m_statements,
               QStringLiteral(
                   "INSERT INTO karty (kod_id, int_kod, nazov, nazov_bez_diakritiky, used, vb, predaj_na_vb,"
                   " zasoba, c_1, dph, pj, kod_id_obalu, obrazok) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    Rows master(m_statements,
                QStringLiteral(
                    "INSERT INTO kelto.sklad_karta (id, int_kod, nazov, hmotnost, hmotnost_netto, p_jednotka,"
                    " dph, url, typ_t, mnozstvo_alkoholu, objem_netto, c_1, c_2, c_3, c_4, c_5, moc, zasoba)"
                    " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    Rows barcodes(m_statements, QStringLiteral("INSERT INTO ciarove_kody (kod_id, ean, bal) VALUES (?,?,?)"));
    Rows wholesalerBarcodes(
        m_statements, QStringLiteral("INSERT INTO kelto.b_kod_u (kod_id, bal, skratka) VALUES (?,?,?)"));

    // Every barcode goes to both barcode tables, so the two stay in step.
    auto addBarcode = [&](int kodId, const QString &code, int bal) {
        barcodes.add({kodId, code, bal});
        wholesalerBarcodes.add({kodId, bal, code});
    };

    // Deposit packaging: goods of their own that the working order keeps in
    // step with the bottles ordered.
    static const DemoProduct bottle{
        "Vratná fľaša 0,5 l – záloha", "Obaly", "ks", 0, 1, 0, 0.15, 350, "ks/1000"};
    static const DemoProduct crate{
        "Prepravka na fľaše 20 × 0,5 l – záloha", "Obaly", "ks", 0, 1, 0, 3.00, 1500, "ks/1000"};
    // The deposits take kod_id 1 and 2, below the 1000 where goods start; beer cards point their
    // deposit at kod_id 1, so the bottle must stay first.
    int kodId = 1;
    for (const DemoProduct *deposit : {&bottle, &crate}) {
        // Gives 90001 and 90002, apart from the 10000-based codes of the goods.
        const QString intKod = QString::number(90000 + kodId);
        const QString name = QString::fromUtf8(deposit->name);
        cards.add({kodId, intKod, name, searchName(name), 1, 1, 0, 5000, deposit->price, 0,
                   QStringLiteral("ks"), 0, QVariant()});
        master.add({kodId, intKod, name, deposit->grams, deposit->grams, QStringLiteral("ks"), 0,
                    QLatin1String(deposit->unitPrice), QStringLiteral("0900"), 0, 0, deposit->price,
                    deposit->price, deposit->price, deposit->price, deposit->price, QVariant(), 5000});
        // A 13-digit code: 8589, the id padded to eight digits, then the check digit.
        addBarcode(kodId, ean(QStringLiteral("8589") + padded(kodId, 8)), 1);
        // Deposits are always used, carry VAT 0 and have no piece barcode kept here.
        m_cards.push_back({kodId, intKod, name, QString(), deposit->price, 0, 1, deposit, true});
        ++kodId;
    }

    const auto &products = demoProducts();
    const auto &brands = demoBrands();
    const auto &variants = demoVariants();
    const int productCount = int(products.size());
    const int brandCount = int(brands.size());
    const int variantCount = int(variants.size());
    int looseCodes = 0;
    // Card i walks the catalog fastest, then the brands, then the variants, then the pack size.
    // With 10 products, 5 brands and 3 variants, i = 57 takes product 7, brand 0, variant 1 and
    // pack 0; only after every combination does pack grow and the names repeat with a larger pack.
    for (int i = 0; i < m_options.cards; ++i) {
        const DemoProduct &product = products[size_t(i % productCount)];
        const int brand = (i / productCount) % brandCount;
        const int variant = (i / (productCount * brandCount)) % variantCount;
        const int pack = i / (productCount * brandCount * variantCount);

        // The catalog name marks the brand's place with "|"; without one, parts.value(1) is empty
        // and the brand ends the name.
        const QStringList parts = QString::fromUtf8(product.name).split(QLatin1Char('|'));
        QString name = parts.at(0) + QString::fromUtf8(brands[size_t(brand)]);
        // An empty variant adds nothing, not even a space.
        if (*variants[size_t(variant)])
            name += QLatin1Char(' ') + QString::fromUtf8(variants[size_t(variant)]);
        name += parts.value(1);
        // Pack 1 is named as a 2-piece pack and priced at twice the base, pack 2 as 3 pieces, and
        // so on.
        if (pack > 0)
            name += QStringLiteral(" – balenie %1 ks").arg(pack + 1);

        const int id = 1000 + i;
        const QString intKod = QString::number(10000 + i);
        // Every 37th card (i = 36, 73, ...) is written unused.
        const bool used = i % 37 != 36;
        // The catalog price times the pack's pieces, varied by the draw and rounded to cents.
        const double price = money(product.price * (pack + 1) * m_random.between(0.9, 1.15));
        // Every twentieth card from i = 7 has no stock; the draw is made only for the others,
        // which affects the random sequence.
        const double stock = (i % 20 == 7) ? 0 : double(m_random.below(400));
        // Beer points to kod_id 1, the returnable bottle; other goods have 0.
        const int depositId = product.kind == DemoKind::Beer ? 1 : 0;
        QVariant goodsType = QStringLiteral("0100");
        QVariant alcohol = 0;
        QVariant volume = 0;
        QVariant fixedPrice;
        if (product.kind == DemoKind::Tobacco) {
            goodsType = QStringLiteral("080010");
            // Fixed price from the wholesale price: 10.00 becomes 10 × 1.2 × 1.25 = 15.00.
            fixedPrice = money(price * 1.2 * 1.25);
        } else if (product.kind == DemoKind::Spirits) {
            // Spirits named as wine get 12 % in 0.75 l, the rest 40 % in 0.7 l.
            const bool wine = name.startsWith(QStringLiteral("Víno"));
            alcohol = wine ? 12 : 40;
            volume = wine ? 0.75 : 0.7;
        }
        // Retail with VAT and a 30 % margin: 10.00 at 20 % VAT gives 10 × 1.2 × 1.3 = 15.60.
        const double retail = money(price * (1 + product.dph / 100.0) * 1.3);

        cards.add({id, intKod, name, searchName(name), used ? 1 : 0, product.vb, product.wholePackagesOnly,
                   stock, price, product.dph, QLatin1String(product.unit), depositId,
                   QStringLiteral("tovar/%1.jpg").arg(intKod)});
        // c_1 to c_4 are the price and 97, 95 and 93 % of it; c_5 is the retail price.
        master.add({id, intKod, name, product.grams, product.grams, QLatin1String(product.unit), product.dph,
                    QLatin1String(product.unitPrice), goodsType, alcohol, volume, price, money(price * 0.97),
                    money(price * 0.95), money(price * 0.93), retail, fixedPrice, stock});

        QString pieceCode;
        // Up to 9000 weighed goods get the five-digit codes 20000 to 28999; later ones fall
        // through to the other codes.
        if (product.kind == DemoKind::Loose && looseCodes < 9000) {
            pieceCode = QString::number(20000 + looseCodes++); // a weighed goods' scale code
        } else if (i % 7 == 3 && i < 70000) {
            pieceCode = ean(QStringLiteral("858") + padded(i / 7, 4));
        } else {
            // Other cards get 13 digits: 8580, the id in eight digits and a check digit.
            pieceCode = ean(QStringLiteral("8580") + padded(id, 8));
        }
        addBarcode(id, pieceCode, 1);
        // Goods sold in packages also get a package barcode, its bal set to the package count.
        if (product.vb > 1)
            addBarcode(id, ean(QStringLiteral("8581") + padded(id, 8)), product.vb);
        m_cards.push_back({id, intKod, name, pieceCode, price, product.dph, product.vb, &product, used});

        // Reports every 1000 cards; the check after the loop adds a final report when the count is
        // not a multiple of 1000, so the last report always equals the total.
        if (m_options.progress && (i + 1) % 1000 == 0)
            m_options.progress(i + 1, m_options.cards);
    }
    if (m_options.progress && m_options.cards % 1000 != 0)
        m_options.progress(m_options.cards, m_options.cards);

    // The first 120 entries of m_cards, counting the two deposits, become allowed goods.
    Rows allowed(m_statements, QStringLiteral("INSERT INTO povolene_polozky (kod_id) VALUES (?)"));
    for (size_t i = 0; i < m_cards.size() && i < 120; ++i)
        allowed.add({m_cards[i].kodId});

    // A few prices agreed with the first shop's wholesaler partner.
    Rows agreed(m_statements,
                QStringLiteral("INSERT INTO kelto.ceny_partnera (id_partner, kod_id, cena) VALUES (?,?,?)"));
    // Indexes 2, 11, 20, 29 and 38, at most five cards, get a price 10 % below theirs for
    // wholesaler partner 50101, the first shop's delivery place partner.
    for (size_t i = 2; i < m_cards.size() && i < 40; i += 9)
        agreed.add({50101, m_cards[i].kodId, money(m_cards[i].price * 0.9)});
}

// Cards of the shop's own calculation: goods that sell, with minimum, order
// rounding, category, stock and daily sales of the last 30 days.
void DemoWriter::writeCalculation()
{
    Rows minmax(
        m_statements,
        QStringLiteral("INSERT INTO minmax (partner, kod_id, min, objround, kategoria) VALUES (?,?,?,?,?)"));
    Rows stock(m_statements,
               QStringLiteral("INSERT INTO zasoby (partner, kod_id, zasoba, datum) VALUES (?,?,?,?)"));
    Rows sales(m_statements,
               QStringLiteral("INSERT INTO predaje (partner, kod_id, den, pocet) VALUES (?,?,?,?)"));
    // Each shop takes its cards from the start of m_cards, 36 for the first and 12 for the second,
    // so the second's set is the first 12 of the first's.
    const struct {
        int partner;
        int cards;
    } shops[] = {{12345, 36}, {23456, 12}};
    for (const auto &shop : shops) {
        int taken = 0;
        for (const DemoCard &card : m_cards) {
            if (taken == shop.cards)
                break;
            // Unused, weighed and zero-VAT cards are skipped; zero VAT also excludes the deposits.
            if (!card.used || card.product->kind == DemoKind::Loose || card.dph == 0)
                continue;
            ++taken;
            // Goods sold only in whole packages round orders to the package count, others to
            // single pieces.
            const int rounding = card.product->wholePackagesOnly ? card.vb : 1;
            // The minimum is 2 to 12 pieces.
            minmax.add({shop.partner, card.kodId, 2 + m_random.below(11), rounding,
                        QString::fromUtf8(card.product->category)});
            stock.add({shop.partner, card.kodId, m_random.below(30), hoursAgo(3)});
            // Daily sales are drawn from 0 to twice the mean, so a mean of 3 gives 0 to 6 a day;
            // days with nothing sold get no row.
            const int dailyMean = 1 + m_random.below(6);
            for (int day = 0; day < 30; ++day) {
                const int sold = m_random.below(2 * dailyMean + 1);
                if (sold > 0)
                    sales.add({shop.partner, card.kodId, dateText(m_today.addDays(-day)), sold});
            }
        }
    }
}

// The demo partner's large category, from the end of the card list (the
// ordinary calculation takes its cards from the start).
void DemoWriter::writeLargeCategory()
{
    // A count of zero or less writes no large category and no orders for it.
    if (m_options.largeCategoryCards <= 0)
        return;
    Rows minmax(
        m_statements,
        QStringLiteral("INSERT INTO minmax (partner, kod_id, min, objround, kategoria) VALUES (?,?,?,?,?)"));
    Rows stock(m_statements,
               QStringLiteral("INSERT INTO zasoby (partner, kod_id, zasoba, datum) VALUES (?,?,?,?)"));
    Rows sales(m_statements,
               QStringLiteral("INSERT INTO predaje (partner, kod_id, den, pocet) VALUES (?,?,?,?)"));
    const DemoPartner &shop = demoPartners()[0];
    int taken = 0;
    int firstTaken = 0;
    // Walks backwards, so firstTaken ends at the lowest index taken.
    for (int i = int(m_cards.size()) - 1; i >= 0 && taken < m_options.largeCategoryCards; --i) {
        const DemoCard &card = m_cards[size_t(i)];
        if (!card.used || card.product->kind == DemoKind::Loose || card.dph == 0)
            continue;
        ++taken;
        firstTaken = i;
        const int rounding = card.product->wholePackagesOnly ? card.vb : 1;
        minmax.add(
            {shop.id, card.kodId, 2 + m_random.below(11), rounding, QStringLiteral("Veľký sortiment")});
        stock.add({shop.id, card.kodId, m_random.below(30), hoursAgo(3)});
        const int dailyMean = 1 + m_random.below(6);
        for (int day = 0; day < 30; ++day) {
            const int sold = m_random.below(2 * dailyMean + 1);
            if (sold > 0)
                sales.add({shop.id, card.kodId, dateText(m_today.addDays(-day)), sold});
        }
    }
    // A few orders sent since the stock was taken, over the category's cards.
    for (int order = 0; order < 3; ++order)
        writeSentOrder(100 + order, shop, hoursAgo(1), firstTaken + order * 40, 25);
}

// Writes one order in both places it lives: the shop's obj_l and obj_o, and the wholesaler's
// handed-over rows plus obj_odb_l and obj_odb_o. The partner must have an extId, which fills
// miesto_dod.
void DemoWriter::writeSentOrder(int number, const DemoPartner &partner, const QString &moment, int firstCard,
                                int lines)
{
    Rows header(m_statements, QStringLiteral("INSERT INTO obj_l (id, partner) VALUES (?,?)"));
    Rows line(m_statements, QStringLiteral("INSERT INTO obj_o (id, id_r, kod_id, pocet) VALUES (?,?,?,?)"));
    Rows handedOver(
        m_statements,
        QStringLiteral("INSERT INTO kelto.vamor_zef_obj (stav, cislo_obj, datum, idr, kod_id, pocet, cena,"
                       " miesto_dod, poznamka, ext_dokument) VALUES (1,?,?,?,?,?,0,?,?,?)"));
    Rows wholesalerHeader(
        m_statements,
        QStringLiteral("INSERT INTO kelto.obj_odb_l (id, rid, datum, ext_dokument, partner, miesto_dod,"
                       " suma_m, pocet_pol, i_stamp) VALUES (?,?,?,?,?,?,?,?,?)"));
    Rows wholesalerLine(
        m_statements,
        QStringLiteral("INSERT INTO kelto.obj_odb_o (rid_o, id_r, kod_id, pocet, cena) VALUES (?,?,?,?,?)"));

    // Order 2 becomes document ZEF2 with rid 0300000002.
    const QString document = QStringLiteral("ZEF%1").arg(number);
    const QString rid = QStringLiteral("03%1").arg(padded(number, 8));
    // The handed-over rows keep only the date, the first ten characters of moment, at midnight.
    const QString day = moment.left(10) + QStringLiteral(" 00:00:00");
    header.add({number, partner.id});
    double amount = 0;
    int written = 0;
    // Unused and zero-VAT cards are skipped without counting, so written numbers the lines from 1
    // and may stop short of lines at the end of m_cards.
    for (size_t i = size_t(firstCard); i < m_cards.size() && written < lines; ++i) {
        const DemoCard &card = m_cards[i];
        if (!card.used || card.dph == 0)
            continue;
        ++written;
        // One to three whole packages: a card with vb 6 orders 6, 12 or 18 pieces.
        const int pieces = card.vb * (1 + m_random.below(3));
        line.add({number, written, card.kodId, pieces});
        handedOver.add(
            {number, day, written, card.kodId, pieces, QLatin1String(partner.extId), QVariant(), document});
        wholesalerLine.add({rid, written, card.kodId, pieces, money(card.price * 0.97)});
        // The total adds the already rounded line price, so it matches the line rows; the header
        // rounds the sum once more.
        amount += pieces * money(card.price * 0.97);
    }
    // For a moment written as YYYY-MM-DD hh:mm:ss the stamp is 1000:YYYYMMDDhhmmss.
    const QString stamp =
        QStringLiteral("1000:") +
        QString(moment).remove(QLatin1Char('-')).remove(QLatin1Char(':')).remove(QLatin1Char(' '));
    wholesalerHeader.add({number, rid, moment, document, partner.wholesalerPartner,
                          QLatin1String(partner.extId), money(amount), written, stamp});
}

void DemoWriter::writeOrders()
{
    const auto &partners = demoPartners();
    // Ten days ago at 09:15, from index 2, five lines.
    writeSentOrder(1, partners[0], at(10, 9, 15), 2, 5);
    writeSentOrder(2, partners[0], hoursAgo(1), 4, 4);
    writeSentOrder(3, partners[2], hoursAgo(2), 10, 6);
}

// Two invoices for the first two delivery places, dated two days ago at 07:30; unlike orders they
// skip only zero-VAT cards, so unused goods may appear.
void DemoWriter::writeInvoices()
{
    Rows header(
        m_statements,
        QStringLiteral("INSERT INTO kelto.faktura_list (rid, miesto_dod, datum, suma) VALUES (?,?,?,?)"));
    Rows line(m_statements,
              QStringLiteral(
                  "INSERT INTO kelto.faktura_obsah (rid_o, id_r, kod_id, pocet, cena) VALUES (?,?,?,?,?)"));
    const struct {
        const char *rid;
        const char *place;
        int firstCard;
        int lines;
    } invoices[] = {{"0220000123", "062000101", 5, 6}, {"0220000124", "062000102", 20, 4}};
    for (const auto &invoice : invoices) {
        double amount = 0;
        int written = 0;
        for (size_t i = size_t(invoice.firstCard); i < m_cards.size() && written < invoice.lines; ++i) {
            const DemoCard &card = m_cards[i];
            if (card.dph == 0)
                continue;
            ++written;
            // One or two packages per line.
            const int pieces = card.vb * (1 + m_random.below(2));
            line.add({QLatin1String(invoice.rid), written, card.kodId, pieces, money(card.price * 0.97)});
            amount += pieces * money(card.price * 0.97);
        }
        header.add({QLatin1String(invoice.rid), QLatin1String(invoice.place), at(2, 7, 30), money(amount)});
    }
}

void DemoWriter::writePromotions()
{
    // The wholesaler's promotions of the week.
    Rows promotions(
        m_statements,
        QStringLiteral("INSERT INTO akcie (kod_id, nazov, cena, platne_od, platne_do) VALUES (?,?,?,?,?)"));
    // Indexes 3, 28, 53 ... up to 578: at most 24 promotions at 85 % of the price, valid from
    // three days ago to eleven days ahead.
    for (size_t i = 3; i < m_cards.size() && i < 600; i += 25)
        promotions.add({m_cards[i].kodId, QStringLiteral("Akcia týždňa"), money(m_cards[i].price * 0.85),
                        at(3, 0), dateText(m_today.addDays(11))});

    // The chain's flyer as the workbook import leaves it, and its VAT list.
    Rows flyer(m_statements,
               QStringLiteral(
                   "INSERT INTO akcie_import (id, int_kod, poznamka, nazov_tovar, nakup_mini, dph, cena, ean,"
                   " datum_od, datum_do, nazov_akcie, platnost_vychod, platnost_stred_zapad,"
                   " volitelny_sortiment) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    Rows vatList(m_statements,
                 QStringLiteral("INSERT INTO karty_dph (nazov, ean, dph, used) VALUES (?,?,?,?)"));
    // Dates in day.month.year form, as the workbook holds them; the flyer runs 13 days past today.
    const QString from = m_today.toString(QStringLiteral("dd.MM.yyyy"));
    const QString to = m_today.addDays(13).toString(QStringLiteral("dd.MM.yyyy"));
    // Named after today's ISO week number and year.
    const QString flyerName =
        QStringLiteral("Leták Sorba %1/%2").arg(m_today.weekNumber()).arg(m_today.year());
    int row = 2; // row 1 of the workbook is its heading
    // Tries indexes 2, 13, 24 ... until rows 2 to 9, eight rows, are written or the cards run out.
    for (size_t i = 2; i < m_cards.size() && row < 10; i += 11) {
        const DemoCard &card = m_cards[i];
        // Cards with codes shorter than eight characters (the five-digit scale codes, the empty
        // deposit codes) and zero-VAT cards are left out.
        if (card.ean.size() < 8 || card.dph == 0)
            continue;
        // The flyer price is the price with VAT plus 15 %; the name is cut to 80 characters.
        flyer.add({row++, card.intKod, QVariant(), card.nazov.left(80), QStringLiteral("6"), card.dph,
                   money(card.price * (1 + card.dph / 100.0) * 1.15), card.ean, from, to, flyerName,
                   QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")});
        // row has already advanced, so this takes every other flyer row, beginning with the
        // second; VAT 20 is listed as 23 and any other rate as 5.
        if (row % 2 == 0)
            vatList.add({card.nazov, card.ean, card.dph == 20 ? 23 : 5, 1});
    }
}

// Defines six overviews, then gives each partner with a delivery place records for five of them;
// overview 5, written unused, gets none.
void DemoWriter::writeOverviews()
{
    Rows overviews(m_statements,
                   QStringLiteral("INSERT INTO prehlady (id, nazov, used, poradie) VALUES (?,?,?,?)"));
    overviews.add({1, QStringLiteral("Odoslané objednávky za posledných 30 dní"), 1, 1});
    // used is left NULL here, unlike the others' 1 or 0.
    overviews.add({2, QStringLiteral("Cenník tovarov KELTO"), QVariant(), 2});
    overviews.add({3, QStringLiteral("Akciový leták Sorba – pravidlá cenotvorby pre Oberon"), 1, 3});
    overviews.add({4, QStringLiteral("Aktualizácia sadzieb DPH na skladových kartách"), 1, 4});
    overviews.add({5, QStringLiteral("Archív objednávok (nepoužíva sa)"), 0, 5});
    overviews.add({6, QStringLiteral("Cenník tovarov pre plánovač (zef export 6)"), 1, 6});

    Rows records(
        m_statements,
        QStringLiteral("INSERT INTO payments (partner, id_prehladu, sql_prikaz, typ, cesta, file_name_sql,"
                       " auto_save, silent_save, open_after_save) VALUES (?,?,?,?,?,?,?,?,?)"));
    for (const DemoPartner &partner : demoPartners()) {
        if (!partner.extId)
            continue;
        // Lists the partner's orders of the last 30 days, with its delivery place put into the
        // query text; these queries are stored as text and not run here.
        records.add({partner.id, 1,
                     QStringLiteral(
                         "select to_char(ol.datum,'DD.MM.YYYY')||';'||ol.id||';'||ol.ext_dokument||';'||"
                         "to_char(ol.suma_m,'FM99999990.00') from obj_odb_l@kelto ol where ol.miesto_dod='%1'"
                         " and ol.datum>=trunc(sysdate)-30 order by ol.id")
                         .arg(QLatin1String(partner.extId)),
                     QStringLiteral("1"), QVariant(),
                     QStringLiteral("select 'objednavky_'||to_char(sysdate,'YYYYMMDD')||'.csv' from dual"),
                     QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")});
        records.add(
            {partner.id, 2,
             QStringLiteral("select k.int_kod||';'||k.nazov||';'||to_char(k.c_1,'FM99999990.00')||';'||k.dph"
                            " from karty k where k.used=1 order by k.nazov"),
             QStringLiteral("1"), QVariant(),
             QStringLiteral("select 'cennik_'||to_char(sysdate,'YYYYMMDD')||'.csv' from dual"),
             QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")});
        records.add({partner.id, 3,
                     QStringLiteral(
                         "select a.int_kod, a.nazov_tovar, '|'||a.ean||'|', to_char(a.cena,'FM99999990.00'),"
                         " a.nazov_akcie, a.datum_od, a.datum_do, a.dph from akcie_import a order by a.id"),
                     QStringLiteral("2"), QVariant(),
                     QStringLiteral("select 'letak_'||to_char(sysdate,'YYYYMMDD')||'.xml' from dual"),
                     QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")});
        // For the scheduler: written beside the program without a dialog or a message.
        records.add(
            {partner.id, 6,
             QStringLiteral("select k.int_kod||';'||k.nazov||';'||to_char(k.c_1,'FM99999990.00')||';'||k.dph"
                            " from karty k where k.used=1 order by k.int_kod"),
             QStringLiteral("1"), QVariant(), QStringLiteral("select 'cennik_automat.csv' from dual"),
             QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")});
        // Overview 4 has no query text and type 8; only its file name query is set.
        records.add({partner.id, 4, QVariant(), QStringLiteral("8"), QVariant(),
                     QStringLiteral("select 'dph' from dual"), QStringLiteral("0"), QStringLiteral("0"),
                     QStringLiteral("0")});
    }
}

// Cards from the shops' own register, with numbers as decimal-comma text.
void DemoWriter::writeCardRegister()
{
    Rows cards(
        m_statements,
        QStringLiteral("INSERT INTO ciselnik_kariet (partner, nazov, ean, kod_polozky, mj, dph, cena, jc_mj,"
                       " jc_koeficient, dod_kod, hmotnost, mnozstvo, nakup, priorita)"
                       " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    // Twelve digits plus the check digit give a 13-digit code; the second shop's card uses the
    // same code.
    cards.add({12345, QStringLiteral("Vajcia čerstvé M 10 ks z farmy Dolný Kubín"),
               ean(QStringLiteral("859000000001")), QVariant(), QStringLiteral("ks"), QStringLiteral("10"),
               QStringLiteral("2,49"), QStringLiteral("ks"), QStringLiteral("10"), QVariant(),
               QStringLiteral("0,6"), QVariant(), QStringLiteral("1,80"), 1});
    // Seven digits plus the check digit give an eight-digit code.
    cards.add({12345, QStringLiteral("Med kvetový 500 g od včelára"), ean(QStringLiteral("8590001")),
               QVariant(), QStringLiteral("ks"), QStringLiteral("10"), QStringLiteral("6,90"),
               QStringLiteral("kg"), QStringLiteral("0,5"), QVariant(), QStringLiteral("0,5"), QVariant(),
               QStringLiteral("5,20"), 1});
    // A weighed item with no barcode, known by its item code instead.
    cards.add({12345, QStringLiteral("Pečivo sladké – váhové"), QVariant(), QStringLiteral("101"),
               QStringLiteral("kg"), QStringLiteral("10"), QStringLiteral("7,50"), QStringLiteral("kg"),
               QStringLiteral("1"), QVariant(), QStringLiteral("1"), QVariant(), QStringLiteral("5,00"), 1});
    cards.add({23456, QStringLiteral("Vajcia čerstvé L 10 ks"), ean(QStringLiteral("859000000001")),
               QVariant(), QStringLiteral("ks"), QStringLiteral("10"), QStringLiteral("2,69"),
               QStringLiteral("ks"), QStringLiteral("10"), QVariant(), QStringLiteral("0,65"), QVariant(),
               QStringLiteral("1,95"), 2});
}

} // namespace

// Works for any length because weights are counted from the right: "123" sums 3×3 + 2×1 + 1×3 =
// 14, giving (10 − 4) mod 10 = 6.
int eanCheckDigit(const QString &digits)
{
    // Weights 3 and 1 alternate from the digit next to the check digit.
    int sum = 0;
    int weight = 3;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += digits.at(i).digitValue() * weight;
        weight = 4 - weight;
    }
    // The outer modulo turns a sum ending in 0 into check digit 0 instead of 10.
    return (10 - sum % 10) % 10;
}

// Refuses a non-embedded database, a card count below 1 and a database that already holds cards or
// partners, each with a DbError before anything is written.
void createDemoData(CentralDb &db, const DemoOptions &options)
{
    if (!db.isEmbedded())
        throw DbError(
            QStringLiteral("Demo údaje je možné vytvoriť iba v lokálnej (embedded) centrálnej databáze."));
    if (options.cards < 1)
        throw DbError(QStringLiteral("Počet tovarov demo údajov musí byť aspoň 1."));
    {
        QSqlQuery count(db.connection());
        if (!count.exec(
                QStringLiteral("SELECT (SELECT count(*) FROM karty) + (SELECT count(*) FROM partneri)")))
            throw DbError(count.lastError().text());
        // The sum spans both tables, so rows in either one are enough to refuse.
        if (count.next() && count.value(0).toLongLong() > 0)
            throw DbError(QStringLiteral(
                "Centrálna databáza už obsahuje údaje; demo údaje sa vkladajú iba do prázdnej databázy."));
    }
    // All writers run inside one transaction; commit is reached only if writeAll returns without
    // throwing.
    CentralDb::Transaction transaction(db);
    DemoWriter(db, options).writeAll();
    transaction.commit();
}

} // namespace zef::embedded
