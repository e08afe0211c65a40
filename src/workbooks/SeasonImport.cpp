/*
 * Imports the season workbook. The first worksheet is read whole, then replaceSeason passes twice
 * over its non-empty rows inside one central transaction. The first pass finds head rows, and each
 * one clears and rewrites both season tables. The second pass stores article rows from two rows
 * below the last head. Rows without a chain barcode in column 14 are skipped, and rows refused
 * inside the row guard are counted in m_passedOver.
 */
#include "workbooks/SeasonImport.h"

#include "platform/workbook/Workbook.h"
#include "services/Services.h"
#include "workbooks/ChainWorkbook.h"
#include "workbooks/PriceRounding.h"
#include "workbooks/RowGuard.h"
#include "workbooks/WorkbookStatements.h"

#include <QDir>

namespace zef {

namespace {

// Where the head block keeps its values, counted from the head row.
constexpr int kHeadColumn = 4;
constexpr int kValidityColumn = 8;
constexpr int kNameRowsBelow = 3;
constexpr int kArticleRowsBelow = 2;

// Every column an article row stores.
constexpr int kStoredColumns[] = {1, 2, 4, 9, 11, 14};

} // namespace

const QString SeasonImport::kHeadText = QStringLiteral("SEZONA AKCIA : ");

SeasonImport::SeasonImport(Services &services, Feedback &feedback)
    : m_services(services), m_feedback(feedback)
{
}

bool SeasonImport::NacitajSorbaSezonuXLS()
{
    // Reset on every call, also when the run returns early, so passedOver() never reports a count
    // from an earlier run.
    m_passedOver = 0;
    const FeedbackRun run(m_feedback);
    if (!run.entered())
        return false;
    const QString file = askChainWorkbook(m_services.dialogs, QStringLiteral("Spracovanie Sorba Sezony XLS"));
    if (file.isEmpty())
        return false;

    // The whole sheet is read before anything changes: a file that cannot be
    // read leaves the season as it was.
    const WorkbookCells cells =
        WorkbookCells::readFirstWorksheet(FileWorkbookReader(), file, m_services.regional);
    // The bar counts sheet rows: both passes step to row numbers, so empty rows are jumped over
    // rather than stepped through.
    m_feedback.setRange(0, cells.rowCount());
    for (const QString &remark : cells.remarks())
        m_services.LogovanieSubor(remark);
    replaceSeason(cells);
    // The unit of work has ended before the message.
    m_services.dialogs.inform(QStringLiteral("Spracovanie sezony z XLS bolo ukoncene."));
    return true;
}

void SeasonImport::replaceSeason(const WorkbookCells &cells)
{
    CentralDb &db = m_services.db;
    const int rowCount = cells.rowCount();
    // Everything from the first clearing delete to the last insert runs inside this transaction,
    // and commit is reached only when no step below threw.
    CentralDb::Transaction transaction(db);

    // The head: a later head row replaces an earlier one.
    QString seasonName;
    int firstArticleRow = 0;
    // Rows without any value cost nothing and log nothing, however far the sheet reaches.
    const QList<int> rows = cells.rowsWithValues();
    for (const int r : rows) {
        const QString head = cells.text(r, kHeadColumn);
        m_feedback.setStatus(0, recordStatus(r, rowCount));
        m_feedback.step(r);
        if (head != kHeadText)
            continue;
        refuseErrorValue(cells, r, kValidityColumn);
        refuseErrorValue(cells, r + kNameRowsBelow, kValidityColumn);
        // "01.03.2024 - 31.03.2024": the dates stand at fixed places.
        const QString validity = cells.text(r, kValidityColumn);
        // The name stands three rows below the head, but articles start two rows below, so the
        // name row also reaches the second pass, where it is stored only if column 14 holds a
        // chain barcode.
        seasonName = cells.text(r + kNameRowsBelow, kValidityColumn);
        firstArticleRow = r + kArticleRowsBelow;
        m_services.LogovanieSubor(QStringLiteral("Sorba sezona ") + seasonName);
        db.exec(workbookstatements::kClearSeasonHead);
        db.exec(workbookstatements::kClearSeasonArticles);
        // For "01.03.2024 - 31.03.2024", left(10) gives "01.03.2024" and mid(13, 23) starts after
        // " - " and gives "31.03.2024".
        db.exec(workbookstatements::kInsertSeasonHead, {{QStringLiteral("nazov"), seasonName},
                                                        {QStringLiteral("od"), validity.left(10)},
                                                        {QStringLiteral("do"), validity.mid(13, 23)}});
    }
    // Rows start at 1, so any head sets firstArticleRow to at least 3. Zero means no head row was
    // found, and then no delete has run either.
    if (firstArticleRow == 0)
        throw FileError(
            QStringLiteral("Súbor %1, hárok %2: žiadny riadok nemá v stĺpci 4 text \"%3\", ktorým "
                           "sa začína sezóna; sezóna zostala bez zmeny.")
                .arg(QDir::toNativeSeparators(cells.filePath()), cells.sheetName(), kHeadText));

    for (const int r : rows) {
        if (r < firstArticleRow)
            continue;
        QString intKod = cells.text(r, 1);
        const QString poznamka = cells.text(r, 2);
        const QString nazov = cells.text(r, 4);
        const QString dph = cells.text(r, 9);
        const QString cena = cells.text(r, 11);
        const QString ck = cells.text(r, 14);
        m_feedback.setStatus(0, recordStatus(r, rowCount));
        m_feedback.step(r);
        // Skipped rows are logged but not counted in m_passedOver, and only their column 14 is
        // checked for an error value.
        if (!isChainBarcode(ck)) {
            refuseErrorValue(cells, r, 14);
            m_services.LogovanieSubor(QStringLiteral("Preskakujem riadok: ") + QString::number(r));
            continue;
        }
        for (const int column : kStoredColumns)
            refuseErrorValue(cells, r, column);
        // Set inside the guarded work and acted on after it, so refusePriceOutOfRange runs outside
        // runRowGuarded and is not handled there as a passed-over row.
        bool priceOutOfRange = false;
        runRowGuarded(
            db,
            [&] {
                const RoundedPrice price = roundPrice(cena, m_services.regional);
                if (!isPriceInRange(price.value)) {
                    priceOutOfRange = true;
                    return;
                }
                m_services.LogovanieSubor(QStringLiteral("Sorba sezona ") + seasonName + u':' + ck + u'#' +
                                          nazov + u'#' + price.text + u'#' + dph);
                // An empty internal code is stored as "0" and an empty VAT as "20"; the log line
                // above still shows the raw dph.
                if (intKod.isEmpty())
                    intKod = QStringLiteral("0");
                db.exec(workbookstatements::kInsertSeasonArticle,
                        {{QStringLiteral("r"), r},
                         {QStringLiteral("c14"), ck},
                         {QStringLiteral("c4"), nazov},
                         {QStringLiteral("cena"), price.value},
                         {QStringLiteral("c1"), intKod},
                         {QStringLiteral("c9"), dph.isEmpty() ? QStringLiteral("20") : dph},
                         {QStringLiteral("c2"), poznamka}});
            },
            [&] {
                // The failure callable leaves the row out, counts it and logs its barcode, and the
                // loop goes on with the next row.
                ++m_passedOver;
                m_services.LogovanieSubor(QStringLiteral("Error: Nespravna cena pri eane:") + ck);
            });
        if (priceOutOfRange)
            refusePriceOutOfRange(cells, r, 11);
    }
    transaction.commit();
}

} // namespace zef
