#pragma once

#include "platform/Feedback.h"

#include <QString>

namespace zef {

struct Services;
class WorkbookCells;

// The chain's season promotion: a head block naming the season and its
// validity (sorba_sezona_l), then one row per article with its season price
// (sorba_sezona_o). The season is replaced as one unit of work: a file, a
// cell or a database failure, or a workbook without the season head, leaves
// the previous season exactly as it was.
class SeasonImport {
public:
    // Progress goes to feedback: the start page's bar and label, or a silent
    // one in the tool.
    SeasonImport(Services &services, Feedback &feedback);

    // The button BT_Spracovanie_Sorba_Sezony_XLS: asks for the season
    // workbook and imports its first worksheet. True when the new season was
    // stored; false when the person cancelled or another import holds the
    // progress display. Throws Error (the file, an error value in a cell, no
    // season head, the database) with the season unchanged.
    bool NacitajSorbaSezonuXLS();
    // Rows of the last run passed over because the import or the database
    // refused their data (each named in the local log).
    int passedOver() const { return m_passedOver; }

    // Column 4 of the head row holds exactly this, the trailing blank included.
    static const QString kHeadText;

private:
    void replaceSeason(const WorkbookCells &cells);

    Services &m_services;
    Feedback &m_feedback;
    int m_passedOver = 0;
};

} // namespace zef
