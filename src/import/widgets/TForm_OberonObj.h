#pragma once

#include "import/OberonOrderTakeover.h"

#include <QDialog>

#include <optional>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace zef {

// The chooser of the Oberon order document whose lines prefill the working
// order: a fixed dialog, centred and modal, listing the documents newest
// first. "Predplniť" (or a double click or Enter in the grid) takes the
// selected one; "Zatvoriť" or Esc takes none.
class TForm_OberonObj : public QDialog {
    Q_OBJECT
public:
    explicit TForm_OberonObj(QWidget *parent = nullptr);

    // Shows documents modally; the idnum of the document taken, or none.
    std::optional<qint64> choose(const QList<OberonDocument> &documents);

    // The list shown and the choice made, for choose() and for tests that
    // drive the dialog themselves.
    void setDocuments(const QList<OberonDocument> &documents);
    std::optional<qint64> chosenIdnum() const { return m_chosen; }

    void BT_PredplnitClick();
    void BT_ZatvoritClick();

    QLabel *Label1 = nullptr;
    QTableView *DBGrid1 = nullptr;
    QPushButton *BT_Predplnit = nullptr;
    QPushButton *BT_Zatvorit = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QStandardItemModel *m_model = nullptr;
    QList<OberonDocument> m_documents;
    std::optional<qint64> m_chosen;
};

} // namespace zef
