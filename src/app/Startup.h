#pragma once

#include <QString>

namespace zef {

struct Services;

// The steps of the main window's start-up that need no window: tidying the
// working folder, the run state, the settings file and the start log row,
// and the central session. The main window calls them in order between its
// own steps (pages, colours, labels), all inside one guarded action, so a
// failure stops the sequence where it happened.
class Startup {
public:
    explicit Startup(Services &services);

    // The program's version, then the oversized local log moved aside and
    // files older than 5 days deleted (*.txt, *.log, stat*.csv) in the
    // program's own folder, where zef.ini and zef.log live. Never in the
    // current directory: a scheduler may start a job in a system folder,
    // whose files are not ours.
    void prepareWorkingFolder();

    // Not identified, no note, sending not blocked.
    void resetRunState();

    // The settings file when it exists (identifier, debug switch, prices
    // online, delivery place), then the start log row.
    void readSettingsAndLogStart();

    // Czech sort order on the central connection, then the goods conditions
    // of the goods lookup and of the import from the server parameters.
    // Throws DbError when the central database cannot be reached.
    void prepareCentralSession();

private:
    Services &m_services;
};

// The central account of the retail chain, which administers its flyer and
// season workbooks from the start page.
inline const QString kChainAdministrationPartner = QStringLiteral("37214");
inline bool isChainAdministration(const QString &partner)
{
    return partner == kChainAdministrationPartner;
}

// Switches the system's warning beep off (Windows only; nothing elsewhere).
// It is not switched back on when the program ends.
void turnOffWarningBeep();

// One tick of the keep-alive timer: a log row and a query that reaches the
// central database, so an idle connection is not dropped.
void keepCentralConnectionAlive(Services &services);

} // namespace zef
