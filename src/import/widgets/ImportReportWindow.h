#pragma once

#include "import/ImportReport.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace zef {

// The summary after a manual import or a dry run: a table of the shops
// (identifier, name, lines, ordered, not ordered, order number) and below it
// every line that did not become an order line with its reason, instead of
// hunting through the log.
class ImportReportWindow : public QDialog {
    Q_OBJECT
public:
    explicit ImportReportWindow(const ImportReport &report, const QString &reportPath = {},
                                QWidget *parent = nullptr);

    QLabel *LB_Sumar = nullptr;
    QTableWidget *TB_Prevadzky = nullptr;
    QTableWidget *TB_Neobjednane = nullptr;
};

} // namespace zef
