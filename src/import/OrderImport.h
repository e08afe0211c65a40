#pragma once

#include "import/CSVReader.h"
#include "import/ImportReport.h"
#include "import/ImportReportBuilder.h"
#include "import/ImportStatistics.h"
#include "import/NightRecord.h"
#include "platform/Feedback.h"
#include "platform/sql/SqlRows.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zef {

struct RunState;
struct Services;

// Orders from CSV files: the lines of a file are first stored centrally as
// the partner's pending import (table objimport), then processed. A file
// without shop identifiers becomes the partner's working order; a file with
// identifiers becomes one sent order per shop. What an interruption leaves
// pending can be resumed or cancelled later.
class OrderImport {
public:
    // Progress goes to feedback: the import progress window of the main
    // window, or a silent one in a headless job.
    OrderImport(Services &services, Feedback &feedback);
    ~OrderImport();
    OrderImport(const OrderImport &) = delete;
    OrderImport &operator=(const OrderImport &) = delete;

    // The reader of the order files: quote ", separator ";", blanks trimmed.
    TCSVReader CSVSubor;

    // The import button of the order page; refreshObj re-reads the working
    // order shown on the page, showReport shows the summary of the run (or
    // of the dry run the person chose instead).
    void BT_IMG_ImportClick(const std::function<void()> &refreshObj = {},
                            const std::function<void(const ImportReport &)> &showReport = {});

    // How the command-line job "import" FILE ended; each names its one
    // reason line in the local log.
    enum class AutomatResult {
        // The file is missing, a folder or unreadable, or another import is
        // running: nothing ran, the local log says why, the program stays open.
        NotRun,
        // The file was imported and every shop of it sent (or it held the
        // same content as the file imported before, and nothing was ordered
        // twice).
        Done,
        // The file was imported, but not every line became an order line:
        // shops refused, lines without identifier, goods not orderable; the
        // lines no shop got are parked, and the local log and the report
        // name them.
        NotAllOrdered,
        // Lines the job did not store itself were pending (from the window,
        // a takeover or another workstation): nothing was touched and the
        // file was not imported.
        FileNotImported,
        // An error stopped the run before anything of it lasted; the file's
        // stored lines (if any) wait for the next run.
        Stopped,
        // An error stopped the run after some shops were sent or lines parked;
        // the local log names them.
        StoppedPartly,
    };
    AutomatResult Automat_ImportObjednavky(const QString &fileName);

    // The dry run: reads the file as the import would and goes through every
    // check of the import and the processing with reads only; stores, sends
    // and logs centrally nothing. The report is written beside the
    // statistics files and its lines go to the local log.
    ImportReport SkuskaImportu(const QString &fileName);
    // The command-line job "import --dry-run" FILE: the report's exit code,
    // or NotRun when the file cannot be read at all.
    std::optional<int> Automat_SkuskaImportu(const QString &fileName);

    // The report of the last run (also of a dry run), and where it was written.
    const std::optional<ImportReport> &lastReport() const { return m_lastReport; }
    const QString &lastReportPath() const { return m_lastReportPath; }

    // Lines of the partner's pending import.
    int PocetRozpracovanychRiadkov();
    void ImportObjednavky_ZmazaniePredchadzajucejObjednavky();
    // Reads the file into CSVSubor and remembers its name (without folder)
    // for the external document of the orders. Throws FileError.
    void NacitajSubor(const QString &fileName);

    // The lines of CSVSubor as the import checks them.
    struct FileCheck {
        QList<ImportLine> lines;         // accepted, notes cut to their bound
        QList<ImportLine> refused;       // the quantity rule refuses them
        QList<QPair<int, int>> cutNotes; // line, the note's length before the cut
        bool binary = false;             // not a text file
    };
    FileCheck checkFile() const;
    // Stores the lines of CSVSubor as the pending import, all or none.
    // Throws an Error naming the file and its lines when a quantity is not a
    // whole number or the file is not a text file; nothing is stored then.
    void ImportObjednavky_ImportPoloziekDoObjImportZCSVSuboru();
    // One sent order per shop identifier, or the working order for a file
    // without identifiers.
    void ImportObjednavky_SpracovanieObjImportAGenerovanieObjednavok();
    // The pending import into the partner's working order (also used by the
    // takeovers of Oberon orders).
    void ImportJednejObjednavkyZTabulkyObjImport();
    // The closing message and the statistics the server parameters ask for.
    void ImportObjednavky_UkoncenieSpracovaniaObjednavok();

    ImportStatistics &statistics() { return m_statistics; }

    // The server's goods condition of the import (ImportObjPlatneKarty), refused
    // unless it is one the program knows: it goes into the statements' text.
    static QString importCondition(const RunState &state);

private:
    // Reads the file into CSVSubor without touching the run state.
    void loadFile(const QString &fileName);
    QString refusalMessage(const FileCheck &checked) const;
    // The current partner's working order: kod_id and pieces.
    QList<QPair<QString, qint64>> workingOrderItems();
    // The lines of the pending import (with their notes), for the report of
    // a resume, the night record and the parked lines.
    QList<ImportLine> pendingLines();
    // Ends a run's report: written as JSON, its lines into the local log.
    const ImportReport &finishReport();
    // Runs work with a report; whatever ends it, the report is finished and
    // written, also when an error stops the run.
    void withReport(ImportReport::Mode mode, const QString &file, const std::function<void()> &work);
    // The shops of a dry run: each checked and its order built by the entry
    // rules, acting as the shop as the processing does.
    void dryRunShops(const QList<ImportLine> &lines);
    // Why an automatic run cannot read the file; empty when it can.
    static QString unreadable(const QString &fileName);
    // The shops of the pending import, each sent as one unit.
    void processShops(const SqlRows &identifiers);
    void processShop(const QString &identifier, const QString &importingPartner);

    // The unattended job's pieces (see OrderImportAutomatic.cpp).
    struct NightRun;
    AutomatResult automaticRun(const QString &fileName);
    void resumeNight(NightRun &night, NightRecord record);
    void importNight(NightRun &night, const QString &fileName, NightRecord record);
    // Parks what is pending under the name of the file its lines came from,
    // and removes it in one unit after the parked file is written.
    void parkPending(NightRun &night, const QString &sourceFile);

    Services &m_services;
    Feedback &m_feedback;
    ImportStatistics m_statistics;
    QString m_fileName;
    QStringList m_refusedIdentifiers;
    // The shops sent by this run, "identifier (ZEF<number>)", in order.
    QStringList m_sentShops;
    // Runs inside the unit that stores the file's lines, before it commits.
    std::function<void(const QList<ImportLine> &)> m_beforeStoreCommit;
    std::unique_ptr<ImportReportBuilder> m_report;
    std::optional<ImportReport> m_lastReport;
    QString m_lastReportPath;
};

} // namespace zef
