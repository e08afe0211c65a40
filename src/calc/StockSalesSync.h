#pragma once

namespace zef {

class Feedback;
struct Services;

// How the synchronisation spends its time; tests make both small.
struct SyncOptions {
    // Shop rows per committed batch of central calls.
    int batchRows = 2000;
    // The status line and bar are updated at most this often.
    int repaintIntervalMs = 50;
};

// Carries the shop's stock and daily sales from its own database (EuroOffice
// on SQL Server, Oberon on MySQL) into the central database, where the order
// proposal is computed from them: External_DB_Update_Udajov of the
// calculation page and of the "synchro" job.
//
// Progress goes to the feedback the caller hands in (the calculation page's
// label and bar, a silent one in the job). The run holds that feedback's
// single-run guard, so a second start while one runs does nothing; a caller
// must not hold the guard itself. A stop (the feedback's cancel or the run
// state's SynchronizaciaUkoncenie_KliknutieNaZatvor) ends the run at the next
// row without a message; the phase under way keeps its mark.
//
// Failures are thrown for the caller's error handler, after the phase under
// way was rolled back to its last committed batch and with its mark kept:
// ShopConnectionLost when the shop's server went away, DbError for any other
// database failure, Error for a server parameter that cannot be used. No text
// holds a password.
class StockSalesSync {
public:
    StockSalesSync(Services &services, Feedback &feedback, SyncOptions options = {});

    void External_DB_Update_Udajov();

    // How far the last run got, also after it threw: a scheduled job tells
    // a run that stored nothing from one that stored part of its figures.
    struct Report {
        // A branch was selected (ExternalDB_Use "1" and a known ExternalDB_Typ).
        bool branchSelected = false;
        // The selected branch's shop database could not be opened (the
        // connect routine said why); nothing was read.
        bool notConnected = false;
        // Phases whose figures were all stored (and, in Oberon, whose mark moved).
        int phasesDone = 0;
    };
    const Report &report() const { return m_report; }

private:
    Services &m_services;
    Feedback &m_feedback;
    SyncOptions m_options;
    Report m_report;
};

// The same in one call.
void External_DB_Update_Udajov(Services &services, Feedback &feedback, SyncOptions options = {});

} // namespace zef
