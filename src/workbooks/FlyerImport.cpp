#include "workbooks/FlyerImport.h"

#include "platform/workbook/Workbook.h"
#include "services/Services.h"
#include "workbooks/ChainWorkbook.h"
#include "workbooks/PriceRounding.h"
#include "workbooks/RowGuard.h"
#include "workbooks/WorkbookStatements.h"

#include <QDir>

namespace zef {

namespace {

// The article name's column is 80 characters wide.
constexpr int kNameLength = 80;

// Every column a flyer row stores; column 13 is for the chain's own use.
constexpr int kStoredColumns[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14};

// One workbook row, cleaned as the flyer stores it.
struct FlyerRow {
    QString intKod, poznamka, nazovTovar, nakupMini, dph, cena, ean, datumOd, datumDo, nazovAkcie,
        platnostVychod, platnostStredZapad, volitelnySortiment;
};

FlyerRow readRow(const WorkbookCells &cells, int r)
{
    FlyerRow row;
    row.intKod = cells.text(r, 1);
    row.poznamka = cells.text(r, 2);
    // An apostrophe in a name once broke the flyer's own statements; the
    // chain's later processing still expects none.
    row.nazovTovar = firstCharacters(cells.text(r, 3), kNameLength).replace(u'\'', u' ');
    row.nakupMini = cells.text(r, 4);
    row.dph = cells.text(r, 5);
    row.cena = cells.text(r, 6).remove(u' ').remove(u'€');
    row.ean = cells.text(r, 7).remove(u' ');
    row.datumOd = cells.text(r, 8);
    row.datumDo = cells.text(r, 9);
    row.nazovAkcie = cells.text(r, 10);
    row.platnostVychod = cells.text(r, 11);
    row.platnostStredZapad = cells.text(r, 12);
    row.volitelnySortiment = cells.text(r, 14);
    return row;
}

QString fileAndSheet(const WorkbookCells &cells)
{
    return QStringLiteral("Súbor %1, hárok %2")
        .arg(QDir::toNativeSeparators(cells.filePath()), cells.sheetName());
}

} // namespace

FlyerImport::FlyerImport(Services &services, Feedback &feedback) : m_services(services), m_feedback(feedback)
{
}

bool FlyerImport::NacitajSorbaLetakXLS()
{
    m_passedOver = 0;
    const FeedbackRun run(m_feedback);
    if (!run.entered())
        return false;
    const QString file = askChainWorkbook(m_services.dialogs, QStringLiteral("Spracovanie Sorba Letaku XLS"));
    if (file.isEmpty())
        return false;

    // The whole sheet is read before anything changes: a file that cannot be
    // read leaves the flyer as it was.
    const WorkbookCells cells =
        WorkbookCells::readFirstWorksheet(FileWorkbookReader(), file, m_services.regional);
    m_feedback.setRange(0, cells.rowCount());
    m_services.LogovanieSubor(QStringLiteral("Spracovanie importu akcii - start"));
    for (const QString &remark : cells.remarks())
        m_services.LogovanieSubor(remark);
    const Outcome outcome = replaceFlyer(cells);

    // The flyer's unit of work has ended before any message, so nothing
    // waits on the person with the database locked.
    if (outcome.zeroPriceRow > 0)
        m_services.dialogs.inform(QStringLiteral("Vo vstupnom subore je na riadku -") +
                                  QString::number(outcome.zeroPriceRow) +
                                  QStringLiteral("- uvedena nulova cena! Je potrebne to opravit a subor "
                                                 "importovat znova ! Import teraz konci..."));
    m_services.dialogs.inform(QStringLiteral("Spracovanie importneho suboru bolo ukoncene."));
    m_services.LogovanieSubor(QStringLiteral("Spracovanie importu akcii - koniec"));
    return outcome.zeroPriceRow == 0;
}

FlyerImport::Outcome FlyerImport::replaceFlyer(const WorkbookCells &cells)
{
    CentralDb &db = m_services.db;
    const bool debug = m_services.state.Debug_mod;
    Outcome outcome;
    // Rows that look like articles (a name and a price) and rows with a barcode:
    // telling a moved column layout from a heading-only workbook.
    int pricedRows = 0;
    int barcodeRows = 0;

    CentralDb::Transaction transaction(db);
    for (const QString &statement : workbookstatements::flyerClearing())
        db.exec(statement);

    const int rowCount = cells.rowCount();
    // Rows without any value are passed over without a word.
    for (const int r : cells.rowsWithValues()) {
        m_feedback.setStatus(0, recordStatus(r, rowCount));
        m_feedback.step(r);
        FlyerRow row = readRow(cells, r);
        const bool priced =
            !row.cena.isEmpty() && !row.nazovTovar.isEmpty() && row.cena != QLatin1StringView("0");
        if (priced)
            ++pricedRows;

        if (!isChainBarcode(row.ean)) {
            // A barcode lost to a failed formula is no heading to pass over.
            refuseErrorValue(cells, r, 7);
            if (priced) {
                m_services.LogovanieSubor(QStringLiteral("Preskakujem riadok:") + QString::number(r));
                m_services.LogovanieSubor(QStringLiteral("Preskakujem EAN:") + row.ean);
                m_services.LogovanieSubor(QStringLiteral("Preskakujem -udaje na riadku:") + row.nazovAkcie +
                                          u'#' + row.ean + u'#' + row.nazovTovar + u'#' + row.cena + u'#' +
                                          row.dph);
            }
            continue;
        }
        ++barcodeRows;
        for (const int column : kStoredColumns)
            refuseErrorValue(cells, r, column);

        if (debug)
            m_services.LogovanieSubor(QStringLiteral("Spracuvavam riadok: ") + QString::number(r));
        bool zeroPrice = false;
        bool priceOutOfRange = false;
        const bool inserted = runRowGuarded(
            db,
            [&] {
                const RoundedPrice price = roundPrice(row.cena, m_services.regional);
                row.cena = price.text;
                if (row.intKod.isEmpty())
                    row.intKod = QStringLiteral("0");
                if (row.dph.isEmpty())
                    row.dph = QStringLiteral("20");
                if (debug)
                    m_services.LogovanieSubor(QStringLiteral("Sorba Letak ") + row.nazovAkcie + u':' +
                                              row.ean + u'#' + row.nazovTovar + u'#' + row.cena + u'#' +
                                              row.dph);
                if (price.isZero()) {
                    zeroPrice = true;
                    return;
                }
                if (!isPriceInRange(price.value)) {
                    priceOutOfRange = true;
                    return;
                }
                db.exec(workbookstatements::kInsertFlyerArticle,
                        {{QStringLiteral("r"), r},
                         {QStringLiteral("c1"), row.intKod},
                         {QStringLiteral("c2"), row.poznamka},
                         {QStringLiteral("c3"), row.nazovTovar},
                         {QStringLiteral("c4"), row.nakupMini},
                         {QStringLiteral("c5"), row.dph},
                         {QStringLiteral("c6"), price.value},
                         {QStringLiteral("c7"), row.ean},
                         {QStringLiteral("c8"), row.datumOd},
                         {QStringLiteral("c9"), row.datumDo},
                         {QStringLiteral("c10"), row.nazovAkcie},
                         {QStringLiteral("c11"), row.platnostVychod},
                         {QStringLiteral("c12"), row.platnostStredZapad},
                         {QStringLiteral("c14"), row.volitelnySortiment}});
            },
            [&] {
                ++m_passedOver;
                m_services.LogovanieSubor(
                    QStringLiteral("Chyba: Pri tovare nastala nejaka chyba, nazov, cena, ... tovar ean:") +
                    row.ean);
                m_services.LogovanieSubor(QStringLiteral("Chyba: Riadok:") + QString::number(r));
                m_services.LogovanieSubor(QStringLiteral("Chyba: Letak nazov:") + row.nazovAkcie);
                m_services.LogovanieSubor(QStringLiteral("Chyba: Tovar EAN:") + row.ean);
                m_services.LogovanieSubor(QStringLiteral("Chyba: Tovar nazov:") + row.nazovTovar);
                m_services.LogovanieSubor(QStringLiteral("Chyba: Tovar cena:") + row.cena);
                m_services.LogovanieSubor(QStringLiteral("Chyba: Tovar dph:") + row.dph);
            });
        // Thrown outside the row's guard, which would only skip the row: the
        // flyer's unit ends uncommitted.
        if (priceOutOfRange)
            refusePriceOutOfRange(cells, r, 6);
        if (zeroPrice) {
            // Leaving the unit uncommitted keeps the previous flyer.
            outcome.zeroPriceRow = r;
            return outcome;
        }
        if (inserted)
            ++outcome.inserted;
    }

    // Article rows but not one stored: the workbook's columns have moved (or
    // every row failed). Storing nothing would wipe the flyer and report success.
    if (outcome.inserted == 0 && pricedRows >= 2) {
        if (barcodeRows == 0)
            throw FileError(fileAndSheet(cells) +
                            QStringLiteral(": stĺpec 7 nemá na žiadnom riadku čiarový kód s 8, 12 alebo 13 "
                                           "znakmi (riadkov s názvom a cenou: %1). Stĺpce zošitu sú asi "
                                           "posunuté; leták zostal bez zmeny.")
                                .arg(pricedRows));
        throw FileError(fileAndSheet(cells) +
                        QStringLiteral(": žiadny z %1 riadkov s čiarovým kódom sa nepodarilo uložiť "
                                       "(podrobnosti sú v zef.log); leták zostal bez zmeny.")
                            .arg(barcodeRows));
    }
    transaction.commit();
    return outcome;
}

} // namespace zef
