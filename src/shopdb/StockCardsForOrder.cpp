/*
 * Creates stock cards in the shop database for the ordered goods of the current partner that the
 * shop does not yet have. The entry point refuses a second concurrent run and connects through
 * ShopDb. It then runs the SQL Server path or the MySQL path, chosen by ExternalDB_Typ. Each path
 * reads the ordered goods from the main database with a fixed statement, walks them under a
 * progress window and creates cards one at a time. An Error on any item ends the run through
 * stopAt, which keeps the cards already made and their counts. The MySQL path also skips goods it
 * cannot tax or price and lists them in the Result.
 */
#include "shopdb/StockCardsForOrder.h"

#include "platform/Feedback.h"
#include "platform/sql/DbError.h"
#include "platform/sql/NumberBind.h"
#include "services/Services.h"
#include "shopdb/CardCreationSettings.h"
#include "shopdb/EanCodeList.h"
#include "shopdb/EuroOfficeStockCard.h"
#include "shopdb/OberonCardColumns.h"
#include "shopdb/OberonCardInsert.h"
#include "shopdb/OberonCardMatcher.h"
#include "shopdb/OberonTables.h"
#include "shopdb/OrderedGoodsCard.h"
#include "shopdb/ShopDb.h"
#include "shopdb/ShopDbStatements.h"

#include <optional>

namespace zef {

namespace {

const QString kCountMessage = QStringLiteral("Do Vášho informačného systému sa vložilo spolu kariet: ");
const QString kCheckCards = QStringLiteral(
    "Prosím skontrolujte si všetky parametre najnovšie vložených kariet a definujte si na nich "
    "Vaše maloobchodné predajné ceny.");

// For example, a count of 3 gives the count line ending in "3", then CR LF, then the request to
// check the new cards.
QString createdMessage(int count)
{
    return kCountMessage + QString::number(count) + QStringLiteral("\n\r") + kCheckCards;
}

QString itemName(const QString &intKod, const QString &nazov)
{
    return intKod + QStringLiteral(" - ") + nazov;
}

// One line of zef.log: the driver's text may span lines.
QString oneLine(QString text)
{
    // CR LF is replaced first, so it becomes one space rather than two.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .replace(u'\n', u' ')
        .replace(u'\r', u' ');
}

OrderedGoodsRow orderedGoods(const SqlRows &rows, int i)
{
    // Codes and names are read as text, while numbers stay QVariant, so a NULL VAT rate or fixed
    // price can still be told apart from an empty or zero value later.
    OrderedGoodsRow row;
    row.ean = rows.text(i, QStringLiteral("ean"));
    row.int_kod = rows.text(i, QStringLiteral("int_kod"));
    row.nazov = rows.text(i, QStringLiteral("nazov"));
    row.cena = rows.value(i, QStringLiteral("cena"));
    row.pj = rows.text(i, QStringLiteral("pj"));
    row.KSEany = rows.text(i, QStringLiteral("KSEany"));
    row.dph = rows.value(i, QStringLiteral("dph"));
    row.hmotnost_netto = rows.value(i, QStringLiteral("hmotnost_netto"));
    row.JC_Jednotka = rows.text(i, QStringLiteral("JC_Jednotka"));
    row.TypTovaru = rows.text(i, QStringLiteral("TypTovaru"));
    row.MOC = rows.value(i, QStringLiteral("MOC"));
    row.mnozstvo_alkoholu = rows.value(i, QStringLiteral("mnozstvo_alkoholu"));
    row.objem_netto = rows.value(i, QStringLiteral("objem_netto"));
    row.obal = rows.text(i, QStringLiteral("obal"));
    return row;
}

} // namespace

StockCardsForOrder::StockCardsForOrder(Services &services, Feedback &feedback)
    : m_services(services), m_feedback(feedback)
{
}

bool StockCardsForOrder::startedWithArguments() const
{
    // More than one entry in the run state's arguments counts as an unattended start, which
    // switches messages from dialogs to the log.
    return m_services.state.arguments.size() > 1;
}

void StockCardsForOrder::tell(const QString &text)
{
    // In the unattended mode the text goes to the log as one line; otherwise it is shown in a
    // dialog.
    if (startedWithArguments())
        m_services.LogovanieSubor(oneLine(text));
    else
        m_services.dialogs.inform(text);
}

void StockCardsForOrder::stopAt(const QString &item, const Error &error, const Result &done)
{
    // The message names the stopped item and states that earlier cards stay, so the reader knows
    // which card is missing.
    const QString message =
        QStringLiteral("Zakladanie skladových kariet sa zastavilo pri položke: ") + item +
        QStringLiteral(". Karty založené pred ňou zostávajú, jej karta sa nezaložila. Chyba: ") +
        error.message();
    m_services.LogovanieSubor(oneLine(message));
    // This always throws, so the caller's loop ends at the failing item; the counts travel inside
    // the exception.
    throw StockCardsStopped(message, done.created, done.eanListsUpdated);
}

StockCardsForOrder::Result StockCardsForOrder::VlozenieSkladovychKarietDoExternalDB()
{
    // The window stays live while the run goes on: a second click starts nothing.
    const FeedbackRun guard(m_feedback, FeedbackRun::GuardOnly);
    // A run that is already going makes this call return an empty Result without touching the
    // database.
    if (!guard.entered())
        return {};
    m_services.GetINI(QStringLiteral("ExternalDB_Sklad"));
    m_services.shopDb.ConnectToExternalDB();
    const QString typ = m_services.GetINI(QStringLiteral("ExternalDB_Typ"));
    // The open state is the only result of the connect, so it alone decides whether the run can go
    // on.
    if (!m_services.shopDb.DB_Connect_External.isOpen()) {
        Result refused;
        // Without a shop system (ExternalDB_Typ neither value) there is
        // nothing to create cards in; a shop system out of reach is a failure.
        if (typ == QLatin1String("MSSQL2005") || typ == QLatin1String("MYSQL"))
            refused.refusal = Refusal::NotConnected;
        else
            refused.noShopSystem = true;
        return refused;
    }
    if (typ == QLatin1String("MSSQL2005"))
        return euroOffice();
    if (typ == QLatin1String("MYSQL"))
        return oberon();
    // Reached when a connection opened by an earlier call is still open while ExternalDB_Typ now
    // names neither system.
    Result none;
    none.noShopSystem = true;
    return none;
}

// ---- EuroOffice ---------------------------------------------------------------

StockCardsForOrder::Result StockCardsForOrder::euroOffice()
{
    // Only the exact text "1" selects the statement with price level 5.
    const bool price5 = m_services.GetINI(QStringLiteral("ExternalDB_GetCenaMO")) == QLatin1String("1");
    // All rows are read before the loop, so rows.count() sets the progress range.
    const SqlRows rows = m_services.db.query(
        price5 ? shopdbstatements::kOrderedGoodsWithPrice5 : shopdbstatements::kOrderedGoods,
        {{QStringLiteral("partner"), numberBind(m_services.state.Partner)}});
    QString supplier = m_services.GetINI(QStringLiteral("ExternalDB_Partner"));
    // An empty supplier parameter becomes "-1" on every card.
    if (supplier.isEmpty())
        supplier = QStringLiteral("-1");

    Result result;
    // Held in an optional so that reset() closes the progress window before the closing dialog
    // appears.
    std::optional<FeedbackShown> shown(std::in_place, m_feedback);
    m_feedback.setTitle(QStringLiteral("Zakladanie skladových kariet"));
    m_feedback.setRange(0, rows.count());
    for (int i = 0; i < rows.count(); ++i) {
        EuroOfficeStockCard card;
        card.ean = rows.text(i, QStringLiteral("ean"));
        card.int_kod = rows.text(i, QStringLiteral("int_kod"));
        card.nazov = rows.text(i, QStringLiteral("nazov"));
        card.pj = rows.text(i, QStringLiteral("pj"));
        // The default price, kept when price level 5 is not requested or is NULL for the goods.
        card.cena = QStringLiteral("0.00");
        if (price5) {
            const QVariant cena5 = rows.value(i, QStringLiteral("Cena5"));
            // The wholesaler without a price level 5 for the goods: no price, as without the setting.
            if (!cena5.isNull())
                card.cena = m_services.regional.fieldText(cena5).replace(u',', u'.');
        }
        card.dodavatel = supplier;
        m_feedback.setStatus(0, itemName(card.int_kod, card.nazov));
        try {
            // Only a card that was actually created is counted; goods already in the shop add
            // nothing.
            if (createEuroOfficeCardIfMissing(m_services.shopDb.DB_Connect_External, card))
                ++result.created;
        } catch (const Error &e) {
            stopAt(itemName(card.int_kod, card.nazov), e, result);
        }
        m_feedback.step(i + 1);
    }
    shown.reset();
    // The closing dialog is shown here even in an unattended start, unlike on the MySQL path.
    if (result.created > 0)
        m_services.dialogs.inform(createdMessage(result.created));
    else
        m_services.dialogs.inform(QStringLiteral(
            "Všetky objednané tovary už máte obsiahnuté vo Vašom číselníku skladových kariet."));
    return result;
}

// ---- Oberon -------------------------------------------------------------------

StockCardsForOrder::Result StockCardsForOrder::oberon()
{
    const CardCreationSettings settings = loadCardCreationSettings(m_services);
    // The warehouse number names the card table: refused before any work.
    const QString table = oberonTable(QStringLiteral("SkladoveKarty"), settings.INI_ExternalDB_Sklad);
    // Every card of the run takes the margin: checked once, before the first.
    qint64 margin = 0;
    // The margin must be a whole number as the regional settings read it, for example "15" passes
    // and "15,5" refuses the whole run.
    if (!m_services.regional.toInt(settings.INI_ExternalDB_GetCenaMO, &margin)) {
        tell(QStringLiteral("Marža pre predajnú cenu nových kariet (ExternalDB_GetCenaMO) musí byť celé "
                            "číslo: ") +
             settings.INI_ExternalDB_GetCenaMO + QStringLiteral(". Žiadna skladová karta sa nezaložila."));
        Result refused;
        refused.refusal = Refusal::WrongMargin;
        return refused;
    }

    m_services.Logovanie(QStringLiteral(
        "Po pripojeni na MySQL sa idem pozriet, ci su v skladovych kartach stlpce Katalog a NazovDodavatel"));
    // ALTER TABLE commits whatever is open: it runs before the first card.
    ensureOberonCardColumns(m_services, settings);

    m_services.LogovanieSubor(QStringLiteral("Start: Cyklus kontroly tovarov v objednávke"));
    const QVariant partner = numberBind(m_services.state.Partner);
    // The statement is a union of two halves, so the same partner is bound under two names.
    const SqlRows rows =
        m_services.db.query(shopdbstatements::kOrderedGoodsForOberon,
                            {{QStringLiteral("partner"), partner}, {QStringLiteral("partner2"), partner}});
    m_services.LogovanieSubor(QStringLiteral("Počet spárovaných tovarov cez EANY v objednávke:") +
                              QString::number(rows.count()));

    ShopConnection &shop = m_services.shopDb.DB_Connect_External;
    // The matcher works on the card table named by the warehouse number and keeps its own view of
    // the cards.
    OberonCardMatcher oberonCards(shop, table);
    const auto log = [this](const QString &line) { m_services.LogovanieSubor(line); };
    Result result;
    std::optional<FeedbackShown> shown(std::in_place, m_feedback);
    m_feedback.setTitle(QStringLiteral("Zakladanie skladových kariet"));
    m_feedback.setRange(0, rows.count());
    for (int i = 0; i < rows.count(); ++i) {
        const OrderedGoodsRow row = orderedGoods(rows, i);
        m_feedback.setStatus(0, itemName(row.int_kod, row.nazov));
        try {
            log(QStringLiteral("\r\nPolozka: ") + itemName(row.int_kod, row.nazov));
            log(QStringLiteral("Zoznam EAN kodov:") + row.KSEany);

            // The item's code list is split into single codes; emptyCode marks a list in which an
            // empty code was found.
            const EanCodeWalk walk = walkEanCodes(row.KSEany);
            // Cards made since the last item (this run's among them) count too.
            oberonCards.refresh();
            qint64 matches = 0;
            QString matchedCard;
            // matches adds up the hits of all codes, and the log prints this running sum;
            // matchedCard keeps the card of the last code that hit.
            for (const QString &code : walk.codes) {
                const OberonCardMatcher::CodeMatch found = oberonCards.matchCode(code);
                matches += found.pocet;
                log(QStringLiteral("Pocet najdenych kariet s ean kodom: ") + code +
                    QStringLiteral(" v MySQL:") + QString::number(matches));
                if (found.pocet > 0) {
                    matchedCard = found.idNumKarty;
                    log(QStringLiteral("Cislo karty IDNUM s ean kodom: ") + code +
                        QStringLiteral(" v MSSQL:") + matchedCard);
                }
            }
            // The match loop has already run, but an item with an unreadable list is neither
            // updated nor created, only reported.
            if (walk.emptyCode) {
                // The rest of the list cannot be read: neither update nor create on half a list.
                result.unreadableCodes << itemName(row.int_kod, row.nazov);
                tell(QStringLiteral("Položka: ") + itemName(row.int_kod, row.nazov));
                tell(QStringLiteral(
                         "Nastala chyba v dátach. Pri kontrole EAN kódov zo zoznamu bol vyextrahovaný "
                         "prázdny ean kód. Zrejme je zoznam ean kódov veľmi dlhý. Oznámte nám to "
                         "prosím na email ") +
                     m_services.settings.supportEmail() + u'.');
                m_feedback.step(i + 1);
                continue;
            }

            // A partial match updates the found card's code list, for example three codes with one
            // hit; three hits for three codes leave the card unchanged.
            if (matches != walk.codes.size() && matches > 0 && !matchedCard.isEmpty()) {
                log(QStringLiteral("Ide sa aktualizovat zoznam EAN kodov: ") + row.KSEany +
                    QStringLiteral(" na karte v MSSQL:") + matchedCard);
                shop.exec(QStringLiteral("update ") + table +
                              QStringLiteral(" set EAN=:ean where idnum=:idnum"),
                          {{QStringLiteral("ean"), row.KSEany},
                           {QStringLiteral("idnum"), numberBind(matchedCard)}});
                // This keeps the matcher's copy of the card's codes in step with the row just
                // written.
                oberonCards.setEan(matchedCard.toLongLong(), row.KSEany);
                ++result.eanListsUpdated;
                log(QStringLiteral("Aktualizovanie EAN kodov dokoncene."));
            }

            // The internal code is also compared with the KP and Katalog columns, so goods already
            // in the shop under another code are not created twice.
            const qint64 byKp = oberonCards.countKp(row.int_kod);
            const qint64 byKatalog = oberonCards.countKatalog(row.int_kod);
            log(QStringLiteral("Kontrolovaná položka ean:") + row.ean +
                QStringLiteral(", nájdená v IS Oberon podľa eanu:") + QString::number(matches) +
                QStringLiteral(", nájdená v IS Oberon podľa KP:") + QString::number(byKp) +
                QStringLiteral(", nájdená v IS Oberon podľa katalog:") + QString::number(byKatalog) +
                QStringLiteral(" (Položka int.kód a názov:") + row.int_kod + u',' + row.nazov + u')');

            // A card is created only when no code, no KP and no Katalog value matched.
            if (matches == 0 && byKp == 0 && byKatalog == 0) {
                // wholeVatRate gives a value only for a whole rate; a non-empty rate that is not
                // whole goes to fractionalVat, and an empty or NULL rate goes to withoutVat.
                const std::optional<qint64> vat = wholeVatRate(row.dph);
                if (!vat && !row.dph.isNull() && !row.dph.toString().trimmed().isEmpty()) {
                    // Oberon keeps whole percentages: a rate of 10,5 cannot be written.
                    const QString rate = row.dph.toString().replace(u'.', u',');
                    log(QStringLiteral("Tovar ma sadzbu DPH, ktora nie je cele cislo (") + rate +
                        QStringLiteral("), karta sa nezaklada: ") + itemName(row.int_kod, row.nazov));
                    result.fractionalVat
                        << itemName(row.int_kod, row.nazov) + QStringLiteral(" (sadzba ") + rate + u')';
                } else if (!vat) {
                    // Without a VAT rate neither the price nor the till's tax is known.
                    log(QStringLiteral("Tovar nema sadzbu DPH, karta sa nezaklada: ") +
                        itemName(row.int_kod, row.nazov));
                    result.withoutVat << itemName(row.int_kod, row.nazov);
                } else if (settings.INI_ExternalDB_GetCenaMO != QLatin1String("0") &&
                           row.TypTovaru == QLatin1String("Tabak") &&
                           !hasFixedPrice(row.MOC, m_services.regional)) {
                    // Tobacco sells only at its fixed price: without one the
                    // card would reach the till at 0.
                    log(QStringLiteral("Tabak nema pevnu predajnu cenu (MOC), karta sa nezaklada: ") +
                        itemName(row.int_kod, row.nazov));
                    result.withoutFixedPrice << itemName(row.int_kod, row.nazov);
                } else {
                    log(QStringLiteral("Našiel sa tovar, ktorý nie je v IS Oberon s EANom:") + row.ean);
                    // The card is built from the order row, the whole VAT rate and the margin
                    // checked before the loop.
                    const NewOberonCard card =
                        newCardForOrderedGoods(row, *vat, margin, settings, m_services.regional, log);
                    log(QStringLiteral("Vloženie karty, názov tovaru: ") + row.nazov +
                        QStringLiteral(" (Int.kód: ") + row.int_kod + QStringLiteral(", KS Eany: ") +
                        row.KSEany + u')');
                    // Another workstation may be creating the same goods' card
                    // right now: the look-up is repeated under the counter's lock.
                    const auto alreadyThere = [&table, &walk, &row](ShopConnection &connection) {
                        for (const QString &code : walk.codes) {
                            // A code of 8 or more characters is searched inside the stored list
                            // with LIKE; a shorter one must equal the stored value in its "|code|"
                            // form, which is how the union's second half writes a single internal
                            // code.
                            const bool part = code.size() >= 8;
                            const QString sql = QStringLiteral("select count(*) from ") + table +
                                                (part ? QStringLiteral(" where ean like :kod")
                                                      : QStringLiteral(" where ean = :kod"));
                            // likeLiteral prepares the code for use inside the LIKE pattern, which
                            // the % on both sides turns into a search inside the list.
                            const QString value = part ? u'%' + likeLiteral(code) + u'%' : u'|' + code + u'|';
                            if (connection.value(sql, {{QStringLiteral("kod"), value}}).toLongLong() > 0)
                                return true;
                        }
                        // With no code found, a match on KP or Katalog also counts as a card that
                        // is already there.
                        return connection
                                   .value(QStringLiteral("select count(*) from ") + table +
                                              QStringLiteral(" where KP = :kp or Katalog = :katalog"),
                                          {{QStringLiteral("kp"), row.int_kod},
                                           {QStringLiteral("katalog"), row.int_kod}})
                                   .toLongLong() > 0;
                    };
                    // A non-zero result counts as a created card.
                    if (VlozenieNovejKartyDoOberonu(m_services, settings, card, alreadyThere) != 0)
                        ++result.created;
                }
            }
        } catch (const Error &e) {
            stopAt(itemName(row.int_kod, row.nazov), e, result);
        }
        // The progress advances for every item, whether it was created, skipped or only updated.
        m_feedback.step(i + 1);
    }
    shown.reset();

    m_services.LogovanieSubor(QStringLiteral("Koniec: Cyklus kontroly tovarov v objednávke"));
    m_services.LogovanieSubor(QStringLiteral("Result: Vložených tovarov: ") +
                              QString::number(result.created));
    // The skipped goods are reported together after the loop, one message per reason.
    if (!result.withoutVat.isEmpty())
        tell(QStringLiteral("Tieto tovary nemajú sadzbu DPH, skladové karty sa im nezaložili: ") +
             result.withoutVat.join(QStringLiteral("; ")));
    if (!result.fractionalVat.isEmpty())
        tell(QStringLiteral("Tieto tovary majú sadzbu DPH, ktorá nie je celé číslo, skladové karty sa im "
                            "nezaložili: ") +
             result.fractionalVat.join(QStringLiteral("; ")));
    if (!result.withoutFixedPrice.isEmpty())
        tell(QStringLiteral("Tieto tabakové výrobky nemajú pevnú predajnú cenu, skladové karty sa im "
                            "nezaložili: ") +
             result.withoutFixedPrice.join(QStringLiteral("; ")));
    // The closing dialog appears only in an interactive start; an unattended start leaves the log
    // lines above as its record.
    if (!startedWithArguments()) {
        if (result.created > 0)
            m_services.dialogs.inform(createdMessage(result.created));
        else
            m_services.dialogs.inform(QStringLiteral("Všetky tovary v obsahu objednávky už máte obsiahnuté "
                                                     "vo Vašom číselníku skladových kariet."));
    }
    return result;
}

} // namespace zef
