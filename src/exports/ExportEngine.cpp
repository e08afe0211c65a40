/*
 * Runs one overview for the logged-in partner. Export_Dat_Do_Suboru_Cez_Prehlady loads its
 * configuration, computes the file name from FILE_NAME_SQL and dispatches on TYP to a central or
 * shop query export, a price-rule XML export or a price job. The exports carry one Run through the
 * same order: targetCanBeChosen before any query, then the query, then prepareTarget to pick and
 * check the target, then an ExportFile written line by line, then commit and finish. failed sets
 * Failed, logs the message on one line and shows it only when someone is there. Whatever
 * run.outcome holds at a return is the caller's result, so each early exit sets its status first.
 */
#include "exports/ExportEngine.h"

#include "exports/CloudPriceUpdate.h"
#include "exports/ExportFieldText.h"
#include "exports/ExportFile.h"
#include "exports/ExportTarget.h"
#include "exports/MinPrice30Days.h"
#include "exports/OverviewConfig.h"
#include "exports/PriceRuleXml.h"
#include "exports/VatRateUpdate.h"
#include "platform/CodePage.h"
#include "platform/Feedback.h"
#include "services/Services.h"
#include "shopdb/ShopDb.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace zef::exports {

namespace {

// A short export passes before a window could be seen; a long one shows
// the rows written so far (the total is not known beforehand).
constexpr qint64 kProgressEvery = 1000;
// rowWritten looks only at multiples of 1000, so the window first appears at exactly row 5000, and
// an export of 4999 rows or fewer never shows it.
constexpr qint64 kShowProgressAfter = 5000;

// Shows the progress window once an export turns out long, and hides it
// again whichever way the export ends.
class ExportProgress {
public:
    ExportProgress(Feedback &feedback, const QString &target) : m_feedback(feedback), m_target(target) {}
    // Because the window is ended here, every return from the export closes it once begin has been
    // called: success, cancel, a bad value or a query error.
    ~ExportProgress()
    {
        if (m_shown)
            m_feedback.end();
    }
    // False when the person cancelled.
    bool rowWritten(qint64 rows)
    {
        // Rows between the checkpoints return true without asking about cancellation, so a cancel
        // is noticed up to 999 rows late.
        if (rows % kProgressEvery != 0)
            return true;
        if (!m_shown && rows >= kShowProgressAfter) {
            m_shown = true;
            m_feedback.begin();
            m_feedback.setTitle(QStringLiteral("Export údajov do súboru"),
                                QDir::toNativeSeparators(m_target));
            m_feedback.setStatus(0, QStringLiteral("Prosím počkajte..."));
            // An empty range is set because the number of rows is not known until the query ends.
            m_feedback.setRange(0, 0);
        }
        if (m_shown) {
            m_feedback.setStatus(1, QStringLiteral("Zapísané riadky: %1").arg(rows));
            // step takes an int while the count is 64-bit, so counts above INT_MAX are clamped to
            // it.
            m_feedback.step(int(qMin<qint64>(rows, INT_MAX)));
        }
        // The cancel flag is read even before the window is shown, at rows 1000 to 4000.
        return !m_feedback.isCanceled();
    }

private:
    Feedback &m_feedback;
    QString m_target;
    bool m_shown = false;
};

} // namespace

// The state one overview run passes between the steps: the id for messages, the loaded
// configuration, the computed file name and the outcome handed back to the caller.
struct ExportEngine::Run {
    QString id;
    OverviewConfig config;
    QString fileName;
    ExportOutcome outcome;
};

ExportOutcome ExportEngine::Export_Dat_Do_Suboru_Cez_Prehlady(const QString &overviewId)
{
    // When the guard cannot be entered, this run returns Busy at once, before the database is
    // touched.
    FeedbackRun guard(m_feedback, FeedbackRun::GuardOnly);
    Run run;
    run.id = overviewId;
    if (!guard.entered()) {
        run.outcome.status = ExportOutcome::Status::Busy;
        return run.outcome;
    }
    try {
        int records = 0;
        // records receives how many configuration records the partner has; an empty result means
        // there is not exactly one.
        auto config = loadOverviewConfig(m_services.db, m_services.state.Partner, overviewId, &records);
        if (!config) {
            m_services.LogovanieSubor(
                QStringLiteral("Prehlad c. %1: pocet konfiguracnych zaznamov partnera %2 je %3, "
                               "export sa nevykonal")
                    .arg(overviewId, m_services.state.Partner)
                    .arg(records));
            // The outcome still has its default NoRecord status, and no message box is shown.
            return run.outcome;
        }
        run.config = *config;
        // The type is stored early so that a failure in the file-name query still reports it.
        run.outcome.typ = run.config.TYP;
    } catch (const DbError &error) {
        failed(run, QStringLiteral("Konfiguráciu prehľadu č. %1 sa nepodarilo načítať.\n\n%2")
                        .arg(overviewId, error.message()));
        return run.outcome;
    }
    try {
        const SqlRows name = m_services.db.query(run.config.FILE_NAME_SQL);
        // With no rows or no columns the name is empty. Otherwise the first column of the first
        // row is used, formatted as it would be written in a file, so a date value gives its
        // dd.MM.yyyy text.
        run.fileName = name.isEmpty() || name.columns.isEmpty()
                           ? QString()
                           : exportFieldText(name.value(0, 0), m_services.regional);
    } catch (const DbError &error) {
        failed(run, QStringLiteral("Prehľad č. %1: dotaz na názov súboru zlyhal.\n\nDotaz: %2\n\nChyba: %3")
                        .arg(overviewId, run.config.FILE_NAME_SQL, error.message()));
        return run.outcome;
    }

    const QString &typ = run.config.TYP;
    // TYP "1" exports a central query and "3" a shop query; any type priceRuleKind recognises
    // writes XML; "4", "7" and "8" are price jobs. Anything else only logs the type and, if
    // someone is there, shows it.
    if (typ == QLatin1String("1"))
        runQueryExport(run, false);
    else if (typ == QLatin1String("3"))
        runQueryExport(run, true);
    else if (priceRuleKind(typ))
        runPriceRule(run);
    else if (typ == QLatin1String("4") || typ == QLatin1String("7") || typ == QLatin1String("8")) {
        // A price job builds its own outcome, which replaces run.outcome completely.
        run.outcome = runPriceJob(run);
    } else {
        run.outcome.status = ExportOutcome::Status::UnknownType;
        m_services.LogovanieSubor(QStringLiteral("Prehlad c. %1: neznamy typ ulohy \"%2\"").arg(run.id, typ));
        if (m_services.dialogs.attended())
            m_services.dialogs.error(
                QStringLiteral("Prehľad č. %1 má neznámy typ úlohy \"%2\"; nič sa nevykonalo.")
                    .arg(run.id, typ));
    }
    return run.outcome;
}

ExportOutcome ExportEngine::runPriceJob(Run &run)
{
    // The price jobs get the folder, the computed name and the capacity; they do not go through
    // prepareTarget.
    const PriceJobInput input{run.id, run.config.CESTA, run.fileName, m_capacity};
    const QString &typ = run.config.TYP;
    if (typ == QLatin1String("4"))
        return runCloudPriceUpdate(m_services, m_feedback, input);
    if (typ == QLatin1String("7"))
        return runMinPrice30Days(m_services, m_feedback, input);
    // Only "8" can reach this point, because the dispatcher sends nothing but "4", "7" and "8"
    // here.
    return runVatRateUpdate(m_services, m_feedback, input);
}

void ExportEngine::failed(Run &run, const QString &message)
{
    run.outcome.status = ExportOutcome::Status::Failed;
    // Newlines become spaces so one failure is one log line: "dotaz zlyhal.\n\nDotaz: X" is logged
    // as "dotaz zlyhal.  Dotaz: X".
    m_services.LogovanieSubor(
        QStringLiteral("Prehlad c. %1: chyba: %2").arg(run.id, QString(message).replace(u'\n', u' ')));
    // Headless, the line above is all anybody will read: the same text
    // again from the message box would only double it.
    if (m_services.dialogs.attended())
        m_services.dialogs.error(message);
}

bool ExportEngine::targetCanBeChosen(Run &run)
{
    // Headless, nobody can answer the save dialog: the export would run its
    // query and write nothing. It fails before any work, saying why.
    if (run.config.AUTO_SAVE != QLatin1String("0") || m_services.dialogs.attended())
        return true;
    failed(run, QStringLiteral("Prehľad č. %1 sa ukladá cez dialóg (AUTO_SAVE \"0\"), ktorý bez obsluhy "
                               "nemá kto potvrdiť; nič sa nezapísalo.")
                    .arg(run.id));
    return false;
}

bool ExportEngine::prepareTarget(Run &run)
{
    const OverviewConfig &config = run.config;
    const QString nameProblem = fileNameProblem(run.fileName);
    // AUTO_SAVE "0" means a dialog chooses the target. In that case the checks on the name and
    // folder below are skipped, and the name problem only decides whether the computed name is
    // offered in the dialog.
    const bool asks = config.AUTO_SAVE == QLatin1String("0");
    if (!asks) {
        if (!nameProblem.isEmpty()) {
            failed(run, QStringLiteral(
                            "Prehľad č. %1: \"%2\" z FILE_NAME_SQL nie je použiteľný názov súboru (%3); "
                            "nič sa nezapísalo.")
                            .arg(run.id, run.fileName, nameProblem));
            return false;
        }
        const QString badFolder = folderProblem(config.CESTA);
        if (!badFolder.isEmpty()) {
            failed(run,
                   QStringLiteral("Prehľad č. %1: cieľový %2; nič sa nezapísalo.").arg(run.id, badFolder));
            return false;
        }
        // A file is written only into a folder that is there: a mistyped
        // CESTA must not become part of a file name beside it.
        if (!config.CESTA.isEmpty()) {
            const QString folder = exportFolderPath(config.CESTA);
            // A relative CESTA is resolved against the settings folder: "exporty" is looked for
            // inside that folder, not in the working directory.
            const QFileInfo where(QFileInfo(folder).isRelative()
                                      ? QDir(m_services.settings.folder()).filePath(folder)
                                      : folder);
            if (!where.isDir()) {
                failed(run, QStringLiteral("Prehľad č. %1: cieľový priečinok \"%2\" %3; nič sa nezapísalo.")
                                .arg(run.id, QDir::toNativeSeparators(config.CESTA),
                                     where.exists() ? QStringLiteral("nie je priečinok")
                                                    : QStringLiteral("neexistuje")));
                return false;
            }
        }
    }
    run.outcome.target = chooseExportTarget(m_services.dialogs, config.AUTO_SAVE, config.CESTA, run.fileName,
                                            nameProblem.isEmpty(), m_services.settings.folder());
    // An empty target means the dialog was closed without choosing. This is logged as Cancelled,
    // not Failed, and no message box is shown.
    if (run.outcome.target.isEmpty()) {
        run.outcome.status = ExportOutcome::Status::Cancelled;
        m_services.LogovanieSubor(QStringLiteral("Prehlad c. %1: ulozenie zrusene").arg(run.id));
        return false;
    }
    return true;
}

bool ExportEngine::commit(Run &run, ExportFile &file)
{
    const QString target = QDir::toNativeSeparators(run.outcome.target);
    // If the commit fails, the target is left as it was, which the message states.
    if (!file.commit()) {
        failed(run, QStringLiteral("Súbor \"%1\" sa nedá zapísať: %2\nPôvodný súbor zostal bez zmeny.")
                        .arg(target, file.errorString()));
        return false;
    }
    if (file.replacedCharacters() > 0) {
        const QString note = QStringLiteral("%1 znakov nemá kódová stránka %2, v súbore sú nahradené "
                                            "(prvý v riadku %3).")
                                 .arg(file.replacedCharacters())
                                 .arg(QString::fromLatin1(CodePage::ansiName()))
                                 .arg(file.firstReplacedLine());
        m_services.LogovanieSubor(QStringLiteral("Prehlad c. %1: %2 %3").arg(run.id, target, note));
        if (m_interactive && run.config.SILENT_SAVE == QLatin1String("0"))
            m_services.dialogs.inform(QStringLiteral("Súbor \"%1\": %2").arg(target, note));
    }
    // Written is set only after a successful commit; runQueryExport and runPriceRule do not set it
    // anywhere else.
    run.outcome.status = ExportOutcome::Status::Written;
    return true;
}

void ExportEngine::finish(Run &run)
{
    // The completion message depends only on SILENT_SAVE, and opening the file only on
    // OPEN_AFTER_SAVE being "1".
    if (run.config.SILENT_SAVE == QLatin1String("0"))
        m_services.dialogs.inform(exportFinishedMessage(QDir::toNativeSeparators(run.outcome.target)));
    if (run.config.OPEN_AFTER_SAVE == QLatin1String("1"))
        m_services.shell.open(run.outcome.target);
}

// The query runs before prepareTarget, so a broken query fails before any dialog asks for a target
// and before a file is created.
void ExportEngine::runQueryExport(Run &run, bool onShop)
{
    // The rows are walked where they arrive, central or shop, and written at once.
    std::optional<CentralCursor> central;
    // Both sources stay in these optionals for the whole function, so the nextRow lambdas below
    // can hold references to them.
    std::optional<ShopQuery> shop;
    // The next row, or null after the last; it stays valid until the next call.
    std::function<const QVariantList *()> nextRow;
    // The shop rows are rebuilt into this one list, so the pointer nextRow returns stays valid
    // only until the next call.
    QVariantList shopRow;
    ShopConnection &external = m_services.shopDb.DB_Connect_External;
    if (!targetCanBeChosen(run))
        return;
    if (onShop) {
        // If the connection does not open, the run ends NotConnected without calling failed, so
        // nothing is logged or shown here.
        m_services.shopDb.ConnectToExternalDB();
        if (!external.isOpen()) {
            run.outcome.status = ExportOutcome::Status::NotConnected;
            return;
        }
    }
    const auto queryFailed = [&](const DbError &error) {
        failed(run, QStringLiteral("Prehľad č. %1: dotaz zlyhal.\n\nDotaz: %2\n\nChyba: %3")
                        .arg(run.id, run.config.SQL_PRIKAZ, error.message()));
    };
    try {
        if (onShop) {
            shop.emplace(external.query(run.config.SQL_PRIKAZ));
            // Exact decimals arrive as text: written as numbers in the regional
            // form with every digit they have (a DECIMAL(38,10) does not fit a
            // double); only text in another form is read as a double.
            QList<bool> numeric;
            // Only columns typed Double or Float get the exact-decimal treatment; text columns
            // keep their text even when it looks like a number.
            for (int c = 0; c < shop->columnCount(); ++c) {
                const int type = shop->columnType(c).id();
                numeric << (type == QMetaType::Double || type == QMetaType::Float);
            }
            const QChar decimalSeparator = m_services.regional.decimalSeparator();
            // shop and shopRow are captured by reference because they are declared above and
            // outlive the lambda; the column flags and the separator are copied in.
            nextRow = [&shop, &shopRow, numeric, decimalSeparator]() -> const QVariantList * {
                if (!shop->next())
                    return nullptr;
                QVariantList &row = shopRow;
                row.clear();
                for (int c = 0; c < numeric.size(); ++c) {
                    QVariant value = shop->value(c);
                    // With ',' as separator, "12.5000" becomes the text "12,5" with all its
                    // digits, while "1e5" is not plain decimal text and is read as the double
                    // 100000.
                    if (numeric.at(c) && value.typeId() == QMetaType::QString && !value.isNull()) {
                        if (const std::optional<QString> exact =
                                exactDecimalText(value.toString(), decimalSeparator))
                            value = *exact;
                        else
                            value = value.toDouble();
                    }
                    row << value;
                }
                return &row;
            };
        } else {
            // Dates arrive as stored text and are rewritten by appendCentralExportLine, which is
            // cheaper than building a date for each value.
            central.emplace(m_services.db.cursor(run.config.SQL_PRIKAZ, {}, CursorDates::AsStoredText));
            nextRow = [&central]() -> const QVariantList * {
                // The cursor's row is returned by reference, valid until its next call.
                return central->next() ? &central->row() : nullptr;
            };
        }
    } catch (const DbError &error) {
        queryFailed(error);
        return;
    }
    if (!prepareTarget(run))
        return;

    // Query exports are written in the ANSI code page.
    ExportFile file(run.outcome.target, ExportFile::Encoding::Ansi);
    file.setCapacity(m_capacity);
    if (!file.open()) {
        failed(run, QStringLiteral("Súbor \"%1\" sa nedá vytvoriť: %2\nPôvodný súbor zostal bez zmeny.")
                        .arg(QDir::toNativeSeparators(run.outcome.target), file.errorString()));
        return;
    }
    ExportProgress progress(m_feedback, run.outcome.target);
    const RegionalFormat &regional = m_services.regional;
    qint64 rows = 0;
    // For central rows the buffer is reset with resize(0), which keeps its capacity, so a long
    // export does not allocate a new line for each row.
    QString line; // one buffer for every line
    try {
        while (const QVariantList *next = nextRow()) {
            const QVariantList &row = *next;
            // A number the file cannot hold (infinite, undefined) would be a
            // wrong figure in the shop's program: the export stops.
            if (const qsizetype bad = firstUnwritableValue(row); bad >= 0) {
                file.cancel();
                // Column names are known only for the central cursor; an index beyond its list
                // gives an empty name, and then no name is printed.
                const QString column = onShop ? QString() : central->columns().value(bad);
                failed(run, QStringLiteral("Prehľad č. %1: riadok %2, stĺpec %3%4 má hodnotu \"%5\", ktorú "
                                           "nemožno zapísať ako číslo; export sa zastavil.\nPôvodný súbor "
                                           "zostal bez zmeny.")
                                .arg(run.id)
                                .arg(rows + 1)
                                .arg(bad + 1)
                                .arg(column.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(column),
                                     QString::number(row.at(bad).toDouble())));
                return;
            }
            if (onShop) {
                line = shopExportLine(row, regional);
            } else {
                line.resize(0);
                appendCentralExportLine(line, row, regional, central->storedDates());
            }
            // writeLine returns false once the file has failed, for example when the capacity is
            // exceeded. The loop then stops, and commit fails and reports the file's error.
            if (!file.writeLine(line))
                break;
            ++rows;
            // A cancel discards the partly written file and leaves any existing target as it was.
            if (!progress.rowWritten(rows)) {
                file.cancel();
                run.outcome.status = ExportOutcome::Status::Cancelled;
                m_services.LogovanieSubor(
                    QStringLiteral("Prehlad c. %1: export zruseny po %2 riadkoch").arg(run.id).arg(rows));
                return;
            }
        }
    } catch (const DbError &error) {
        // An error partway through the cursor also drops everything written so far.
        file.cancel();
        queryFailed(error);
        return;
    }
    // rows is stored before the commit, so even a failed commit reports how many rows were
    // produced.
    run.outcome.rows = rows;
    if (commit(run, file))
        finish(run);
}

// Writes a price rule as UTF-8 XML with a BOM: a head built from the first row, one item for each
// row including the first, and a tail.
void ExportEngine::runPriceRule(Run &run)
{
    if (!targetCanBeChosen(run))
        return;
    std::optional<CentralCursor> rows;
    try {
        // Only the first row's dates are read as dates; the items' go as text.
        rows.emplace(m_services.db.cursor(run.config.SQL_PRIKAZ, {}, CursorDates::AsStoredText));
    } catch (const DbError &error) {
        failed(run, QStringLiteral("Prehľad č. %1: dotaz zlyhal.\n\nDotaz: %2\n\nChyba: %3")
                        .arg(run.id, run.config.SQL_PRIKAZ, error.message()));
        return;
    }
    if (!prepareTarget(run))
        return;
    ExportFile file(run.outcome.target, ExportFile::Encoding::Utf8WithBom);
    file.setCapacity(m_capacity);
    if (!file.open()) {
        failed(run, QStringLiteral("Súbor \"%1\" sa nedá vytvoriť: %2\nPôvodný súbor zostal bez zmeny.")
                        .arg(QDir::toNativeSeparators(run.outcome.target), file.errorString()));
        return;
    }
    const PriceRuleXml xml(*priceRuleKind(run.config.TYP), m_services.regional);
    qint64 k = 0;
    try {
        // With no rows, the head gets a null first row and the file holds only the head and the
        // tail.
        const bool any = rows->next();
        const QVariantList first =
            any ? storedDatesAsDates(rows->row(), rows->storedDates()) : QVariantList();
        // The document time and the evidence date are two readings of the clock.
        const QDateTime documentTime = m_services.clock.now();
        const QDate evidenceDate = m_services.clock.today();
        for (const QString &line :
             xml.head(documentTime, evidenceDate, m_services.state.VerziaProgramu, any ? &first : nullptr))
            file.writeLine(line);
        // more starts from the first row that has already been read, and each next() moves on only
        // after an item is written. k numbers the items from 0 and counts them.
        for (bool more = any; more; more = rows->next()) {
            for (const QString &line : xml.item(k, storedDatesAsText(rows->row(), rows->storedDates())))
                file.writeLine(line);
            ++k;
        }
        for (const QString &line : xml.tail())
            file.writeLine(line);
    } catch (const DbError &error) {
        file.cancel();
        failed(run, QStringLiteral("Prehľad č. %1: dotaz zlyhal.\n\nDotaz: %2\n\nChyba: %3")
                        .arg(run.id, run.config.SQL_PRIKAZ, error.message()));
        return;
    } catch (const PriceRuleRowError &error) {
        file.cancel();
        failed(run, QStringLiteral("Prehľad č. %1: %2").arg(run.id, error.message));
        return;
    }
    run.outcome.rows = k;
    if (commit(run, file))
        finish(run);
}

} // namespace zef::exports
