/*
 * Lists Oberon order documents in a read-only grid and returns the idnum of the one taken.
 * setDocuments fills the model and selects the first row; choose runs the dialog modally and
 * returns m_chosen, which the Predplniť handler sets and the Zatvoriť handler clears. Enter in the
 * grid and a double click take the same path as Predplniť. Every show centres the window on the
 * primary screen and focuses the grid.
 */
#include "import/widgets/TForm_OberonObj.h"

#include "platform/widgets/Look.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace zef {

namespace {

// Describes one grid column: a field name, its header text and its width in pixels; the order
// matches the cells that setDocuments builds.
struct GridColumn {
    const char *field;
    QString title;
    int width;
};

const QList<GridColumn> &gridColumns()
{
    // The list is built once on first use and shared by every dialog.
    static const QList<GridColumn> columns = {
        {"idnum", QStringLiteral("Číslo Obj."), 60},
        {"cislo", QStringLiteral("Objednávka"), 100},
        {"nazov", QStringLiteral("Partner"), 200},
        {"PocetPoloziek", QStringLiteral("Počet Položiek"), 80},
    };
    return columns;
}

constexpr QSize kClientSize(560, 360);

} // namespace

TForm_OberonObj::TForm_OberonObj(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_OberonObj"));
    setWindowTitle(QStringLiteral("Objednávky vystavené v systéme Oberon"));
    // A fixed single border: a title bar to move it by, no resizing.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setFixedSize(kClientSize);
    setStyleSheet(QStringLiteral("QDialog#Form_OberonObj { background: %1; }").arg(look::kInputBlue.name()));

    Label1 = new QLabel(
        QStringLiteral("Vyberte prosím objednávku zo systému AVU/Oberon, ktorú si želáte predplniť:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    // The model starts with no rows and one column per entry of gridColumns.
    m_model = new QStandardItemModel(0, int(gridColumns().size()), this);
    for (int c = 0; c < gridColumns().size(); ++c)
        m_model->setHeaderData(c, Qt::Horizontal, gridColumns().at(c).title);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setVisible(true);
    DBGrid1->verticalHeader()->setVisible(true); // the row indicator
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    for (int c = 0; c < gridColumns().size(); ++c)
        DBGrid1->setColumnWidth(c, gridColumns().at(c).width);
    // The filter catches Enter in the grid before the view handles it.
    DBGrid1->installEventFilter(this);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { BT_PredplnitClick(); });

    BT_Predplnit = new QPushButton(QStringLiteral("Predplniť"), this);
    BT_Predplnit->setObjectName(QStringLiteral("BT_Predplnit"));
    // Neither button is auto-default, so Enter does not press one of them; Enter in the grid goes
    // through eventFilter instead.
    BT_Predplnit->setAutoDefault(false);
    BT_Zatvorit = new QPushButton(QStringLiteral("Zatvoriť"), this);
    BT_Zatvorit->setObjectName(QStringLiteral("BT_Zatvorit"));
    BT_Zatvorit->setAutoDefault(false);
    connect(BT_Predplnit, &QPushButton::clicked, this, [this] { BT_PredplnitClick(); });
    connect(BT_Zatvorit, &QPushButton::clicked, this, [this] { BT_ZatvoritClick(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BT_Predplnit);
    buttons->addWidget(BT_Zatvorit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
}

void TForm_OberonObj::setDocuments(const QList<OberonDocument> &documents)
{
    m_documents = documents;
    // A new list drops any earlier choice, so a reused dialog cannot return a document from a
    // previous list.
    m_chosen.reset();
    m_model->removeRows(0, m_model->rowCount());
    for (const OberonDocument &d : documents) {
        QList<QStandardItem *> row = {new QStandardItem(QString::number(d.idnum)), new QStandardItem(d.cislo),
                                      new QStandardItem(d.nazov),
                                      new QStandardItem(QString::number(d.PocetPoloziek))};
        // The number columns, the first and the last, are right-aligned.
        row.first()->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.last()->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_model->appendRow(row);
    }
    // The first row is selected so that Predplniť takes a document even before any click; an empty
    // list selects nothing.
    if (!documents.isEmpty())
        DBGrid1->selectRow(0);
}

std::optional<qint64> TForm_OberonObj::choose(const QList<OberonDocument> &documents)
{
    setDocuments(documents);
    // The result of exec is not used: m_chosen alone tells what was taken.
    exec();
    return m_chosen;
}

void TForm_OberonObj::BT_PredplnitClick()
{
    const QModelIndex current = DBGrid1->currentIndex();
    // Without a current index the first document is taken; an empty list gives row -1, which
    // leaves m_chosen unchanged, yet the dialog is still accepted.
    const int row = current.isValid() ? current.row() : (m_documents.isEmpty() ? -1 : 0);
    if (row >= 0 && row < m_documents.size())
        m_chosen = m_documents.at(row).idnum;
    accept();
}

void TForm_OberonObj::BT_ZatvoritClick()
{
    m_chosen.reset();
    reject();
}

bool TForm_OberonObj::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BT_PredplnitClick();
            // Returning true keeps the key from reaching the grid and the dialog's own handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_OberonObj::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window is centred after the base show, on the primary screen whatever the parent is.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    DBGrid1->setFocus();
}

} // namespace zef
