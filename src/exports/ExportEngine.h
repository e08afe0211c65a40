#pragma once

#include <QString>

namespace zef {
class Feedback;
struct Services;
} // namespace zef

namespace zef::exports {

class ExportFile;
struct OverviewConfig;

// How one run of an overview ended, for the automatic job's log.
struct ExportOutcome {
    enum class Status {
        NoRecord,     // not exactly one configuration record
        Busy,         // another run holds the engine
        UnknownType,  // TYP names no job
        NotAvailable, // a job type this program does not carry yet
        NotConnected, // the shop database could not be reached (reported there)
        Cancelled,    // the save dialog or the progress window was cancelled
        Failed,       // a query, the file or a value failed; a message said so
        Written,
        Done, // a price job ran to its end: rows = cards changed, target = its report (if kept)
        // A price job stopped by an error after the units of some cards had
        // lasted: processed = those cards, rows = the cards among them whose
        // price changed, target = its report (if kept).
        Stopped,
    };
    Status status = Status::NoRecord;
    QString typ;
    QString target;
    qint64 rows = 0;
    // Stopped: the rows of the job's list whose unit of work lasted.
    qint64 processed = 0;
};

// Runs one overview for the logged-in partner: finds the partner's
// configuration record, computes the file name with its query and runs the
// job of its type. Errors end the run with a message naming the overview
// and leave no file behind; an existing file of the target name stays as it
// was until the new one is complete.
class ExportEngine {
public:
    // interactive: a window run (the completion and code-page messages may
    // appear); the automatic job passes false.
    ExportEngine(Services &services, Feedback &feedback, bool interactive = true)
        : m_services(services), m_feedback(feedback), m_interactive(interactive)
    {
    }

    ExportOutcome Export_Dat_Do_Suboru_Cez_Prehlady(const QString &overviewId);

    // The most bytes a target's disk takes (-1: no limit); see ExportFile.
    void setTargetCapacity(qint64 bytes) { m_capacity = bytes; }

private:
    struct Run;
    void runQueryExport(Run &run, bool onShop);
    void runPriceRule(Run &run);
    ExportOutcome runPriceJob(Run &run);
    bool targetCanBeChosen(Run &run);
    bool prepareTarget(Run &run);
    bool commit(Run &run, ExportFile &file);
    void finish(Run &run);
    void failed(Run &run, const QString &message);

    Services &m_services;
    Feedback &m_feedback;
    bool m_interactive;
    qint64 m_capacity = -1;
};

} // namespace zef::exports
