#pragma once

#include "platform/Feedback.h"

#include <QString>

namespace zef {

struct Services;
class WorkbookCells;

// The chain's promotion flyer: one workbook row per promoted article goes
// into akcie_import, from which every shop's price rules are made. An import
// replaces the whole flyer, and the chain's flyer tables are emptied with it.
// The flyer is replaced as one unit of work: a file, a cell or a layout the
// import cannot take, a zero price or a database failure leaves the previous
// flyer exactly as it was.
class FlyerImport {
public:
    // Progress goes to feedback: the start page's bar and label, or a silent
    // one in the tool and the benchmark.
    FlyerImport(Services &services, Feedback &feedback);

    // The button BT_Spracovanie_Sorba_Letaku_XLS: asks for the flyer workbook
    // and imports its first worksheet. True when the new flyer was stored;
    // false when the person cancelled, another import holds the progress
    // display, or a zero price stopped the import (its message said so).
    // Throws Error (the file, an error value in a cell, a moved column
    // layout, the database) with the flyer unchanged.
    bool NacitajSorbaLetakXLS();
    // Rows of the last run passed over because the import or the database
    // refused their data (each named in the local log).
    int passedOver() const { return m_passedOver; }

private:
    struct Outcome {
        int inserted = 0;
        int zeroPriceRow = 0; // the row whose price rounds to 0, when one stopped the import
    };
    Outcome replaceFlyer(const WorkbookCells &cells);

    Services &m_services;
    Feedback &m_feedback;
    int m_passedOver = 0;
};

} // namespace zef
