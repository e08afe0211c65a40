#pragma once

#include "order/GoodsLookup.h"

#include <QDialog>

class QTableView;
class QAbstractTableModel;

namespace zef {

// The goods chooser: the goods whose name matches the typed words, earlier
// ordered goods first. Enter or a double click takes the row, Esc leaves.
class TFormTovarKoder : public QDialog {
    Q_OBJECT
public:
    explicit TFormTovarKoder(QWidget *parent = nullptr);

    // Shows the chooser modally over the goods box (origin = the main
    // window's top-left corner, width = the goods box's width).
    GoodsChooser::Result choose(GoodsLookup &lookup, const QString &fulltext, const QPoint &origin,
                                int width);

    QString Fulltext;
    QTableView *DBGrid1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void DBGrid1DblClick();
    void escape();

    QAbstractTableModel *m_model = nullptr;
    GoodsLookup *m_lookup = nullptr;
    SqlRows m_rows;
    GoodsChooser::Result m_result;
};

} // namespace zef
