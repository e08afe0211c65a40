#include "import/OberonOrderTakeover.h"

#include "import/ImportStatements.h"
#include "import/OrderImport.h"
#include "platform/Feedback.h"
#include "platform/sql/DbError.h"
#include "platform/sql/NumberBind.h"
#include "services/Services.h"
#include "shopdb/OberonTables.h"
#include "shopdb/ShopDb.h"

#include <cmath>

namespace zef {

namespace {

const QString kEmptyQuestion =
    QStringLiteral("Mám vymazať už doteraz vložené položky v rozpracovanej objednávke ?");

// What the working order can take from a document's line: whole pieces,
// as many as an imported line may carry.
constexpr double kMaxLineQuantity = 999999;

bool wholePieces(const QVariant &pocet)
{
    bool ok = false;
    const double d = pocet.toDouble(&ok);
    return !pocet.isNull() && ok && std::isfinite(d) && d == std::floor(d) && d >= 0 && d <= kMaxLineQuantity;
}

// The documents newest first, each with its number of lines.
QString documentsStatement(const OberonDocumentTables &tables)
{
    return QStringLiteral("select idnum, cislo, nazov, (select count(*) from ") +
           tables.OberonTabulkaObjednavkaObsah + QStringLiteral(" where IDNumDoklad=") +
           tables.OberonTabulkaObjednavkaList + QStringLiteral(".IDNum ) as PocetPoloziek from ") +
           tables.OberonTabulkaObjednavkaList + QStringLiteral(" order by datum desc, idnum desc");
}

// One line per barcode of the document, quantities added up.
QString documentLinesStatement(const OberonDocumentTables &tables)
{
    return QStringLiteral("select BarCode as Ean,sum(Mnozstvo) as Pocet from ") +
           tables.OberonTabulkaObjednavkaObsah +
           QStringLiteral(" where IDNumDoklad=:idnum group by BarCode order by id");
}

// The cards whose mark column holds the operator's mark, with the stored
// barcode less its delimiters; stored lengths 7 and 10 to 15 only.
QString markedCardsStatement(const QString &cardTable)
{
    return QStringLiteral("select substr(ean,2,length(ean)-2) as Ean from ") + cardTable +
           QStringLiteral(" where length(ean) in (7,10,11,12,13,14,15) and selected is not null and "
                          "selected like :mark");
}

// Quantities typed in the takeovers count in pieces, also where typed ones
// count in packages; the flag is cleared however the fill ends.
class PiecesWhileFilling {
public:
    explicit PiecesWhileFilling(bool &flag) : m_flag(flag) { m_flag = true; }
    ~PiecesWhileFilling() { m_flag = false; }
    PiecesWhileFilling(const PiecesWhileFilling &) = delete;
    PiecesWhileFilling &operator=(const PiecesWhileFilling &) = delete;

private:
    bool &m_flag;
};

} // namespace

OberonDocumentTables oberonDocumentTables(const QString &OberonImpTypObj)
{
    if (OberonImpTypObj == QLatin1String("2"))
        return {QStringLiteral("skladobjvydane"), QStringLiteral("skladobjvydanepolozky")};
    return {QStringLiteral("skladobjprijate"), QStringLiteral("skladobjprijatepolozky")};
}

QVariant oberonQuantity(const QVariant &value)
{
    if (value.isNull())
        return QVariant();
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return value; // the central column refuses it with the database's words
    if (number == std::floor(number) && std::fabs(number) < 1e15)
        return QVariant(qint64(number));
    return QVariant(number);
}

OberonOrderTakeover::OberonOrderTakeover(Services &services, Feedback &feedback)
    : m_services(services), m_feedback(feedback)
{
}

bool OberonOrderTakeover::connectedToOberon(const QString &notConnectedText, const QString &question)
{
    Dialogs &dialogs = m_services.dialogs;
    if (m_services.GetINI(QStringLiteral("ExternalDB_Use")) == QLatin1String("0")) {
        dialogs.inform(notConnectedText);
        return false;
    }
    if (!dialogs.confirm(question))
        return false;
    m_services.state.ImportJednejObjednavkyZTabulkyObjImport_MazaniePoloziek =
        dialogs.confirm(kEmptyQuestion);
    // The connect routine reports why it could not connect.
    m_services.shopDb.ConnectToExternalDB();
    return m_services.shopDb.DB_Connect_External.isOpen();
}

void OberonOrderTakeover::BT_IMG_NacitajOberonObjClick(const ChooseDocument &choose,
                                                       const std::function<void()> &refreshObj)
{
    // A CSV import keeps the window responsive while it works on the same
    // pending import: nothing starts meanwhile.
    const FeedbackRun running(m_feedback, FeedbackRun::GuardOnly);
    if (!running.entered())
        return;
    if (!connectedToOberon(
            QStringLiteral("Aplikácia ZEF Objednávanie nie je systémovo prepojená so systémom AVU/Oberon. "
                           "Kontaktujte prosím ZEF support na nastavenie daného prepojenia."),
            QStringLiteral("Prajete si načítať položky z objednávok v systéme AVU/Oberon ?")))
        return;

    ShopConnection &shop = m_services.shopDb.DB_Connect_External;
    const OberonDocumentTables tables =
        oberonDocumentTables(m_services.GetINI(QStringLiteral("OberonImpTypObj")));
    QList<OberonDocument> documents;
    try {
        ShopQuery rows = shop.query(documentsStatement(tables));
        while (rows.next())
            documents.append(
                {rows.value(0).toLongLong(), rows.text(1), rows.text(2), rows.value(3).toLongLong()});
    } catch (const DbError &e) {
        reportOberonFailure(e.message());
        return;
    }

    // Nothing is held open while the person chooses.
    const std::optional<qint64> idnum = choose ? choose(documents) : std::nullopt;
    if (!idnum)
        return;

    QList<BarcodeLine> lines;
    try {
        ShopQuery rows =
            shop.query(documentLinesStatement(tables), {{QStringLiteral("idnum"), QVariant(*idnum)}});
        while (rows.next())
            lines.append({rows.value(0), oberonQuantity(rows.value(1))});
    } catch (const DbError &e) {
        reportOberonFailure(e.message());
        return;
    }
    // A weighed line (2,5 kg) cannot be ordered in pieces: the document is
    // refused before anything central changes, so whatever import was
    // pending before stays pending.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QVariant &pocet = lines.at(i).pocet;
        if (wholePieces(pocet))
            continue;
        bool numeric = false;
        const double d = pocet.toDouble(&numeric);
        const QString shown = numeric ? m_services.regional.formatNumber(d) : pocet.toString();
        throw Error(QStringLiteral("Riadok %1 dokladu z Oberonu (EAN %2) má množstvo %3, ktoré nie je celé "
                                   "číslo od 0 do 999999. Doklad sa neprevzal; objednávka ani "
                                   "rozpracovaný import sa nezmenili.")
                        .arg(i + 1)
                        .arg(lines.at(i).ean.toString(), shown));
    }
    fillWorkingOrder(lines, refreshObj);
}

void OberonOrderTakeover::BT_IMG_NacitajOberonOznaceneClick(const std::function<void()> &refreshObj)
{
    // A CSV import keeps the window responsive while it works on the same
    // pending import: nothing starts meanwhile.
    const FeedbackRun running(m_feedback, FeedbackRun::GuardOnly);
    if (!running.entered())
        return;
    if (!connectedToOberon(
            QStringLiteral("Aplikácia ZEF Objednávanie nie je systémovo prepojená so systémom AVU/Oberon. "
                           "Kontaktujte prosím support na nastavenie daného prepojenia."),
            QStringLiteral(
                "Prajete si vytvoriť objednávku tovaru z označených tovarov v systéme AVU/Oberon ?")))
        return;

    QString cardTable;
    try {
        cardTable = oberonTable(QStringLiteral("SkladoveKarty"),
                                m_services.GetINI(QStringLiteral("ExternalDB_Sklad")));
    } catch (const Error &e) {
        m_services.dialogs.error(e.message());
        return;
    }
    QString mark = m_services.GetINI(QStringLiteral("ExternalDB_Obsluha"));
    if (mark.isEmpty())
        mark = QStringLiteral("1");

    QList<BarcodeLine> lines;
    try {
        ShopQuery rows = m_services.shopDb.DB_Connect_External.query(
            markedCardsStatement(cardTable),
            {{QStringLiteral("mark"), QStringLiteral("%") + mark + QStringLiteral("%")}});
        while (rows.next())
            lines.append({rows.value(0), QVariant(qint64(1))});
    } catch (const DbError &e) {
        reportOberonFailure(e.message());
        return;
    }
    fillWorkingOrder(lines, refreshObj);
}

void OberonOrderTakeover::fillWorkingOrder(const QList<BarcodeLine> &lines,
                                           const std::function<void()> &refreshObj)
{
    CentralDb &db = m_services.db;
    RunState &state = m_services.state;
    const QVariant partner = numberBind(state.Partner);
    {
        // Barcodes, pending import and working order change together or not
        // at all: a refused quantity leaves the partner's rows as they were.
        CentralDb::Transaction transaction(db);
        db.exec(importstatements::kDeleteBarcodeLines, {{QStringLiteral("partner"), partner}});
        for (const BarcodeLine &line : lines)
            db.exec(importstatements::kStoreBarcodeLine, {{QStringLiteral("ean"), line.ean},
                                                          {QStringLiteral("pocet"), line.pocet},
                                                          {QStringLiteral("partner"), partner}});
        db.exec(importstatements::kDeletePending, {{QStringLiteral("partner"), partner}});
        db.exec(importstatements::kBarcodeLinesToPending, {{QStringLiteral("partner"), partner}});
        {
            const PiecesWhileFilling pieces(state.VkladanieTovaruDoObjednavkyZKalkulacie);
            OrderImport(m_services, m_feedback).ImportJednejObjednavkyZTabulkyObjImport();
        }
        transaction.commit();
    }
    if (refreshObj)
        refreshObj();
}

void OberonOrderTakeover::reportOberonFailure(const QString &driverText)
{
    m_services.LogovanieSubor(QStringLiteral("Nacitanie z Oberonu zlyhalo: ") + driverText);
    m_services.dialogs.error(QStringLiteral("Zo systému AVU/Oberon sa nepodarilo načítať údaje: ") +
                             driverText +
                             QStringLiteral("\nRozpracovaná objednávka ani import sa nezmenili."));
}

} // namespace zef
