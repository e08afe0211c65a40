/*
 * Shows the list of overviews and runs the one the person picks. The constructor lays out every
 * widget at fixed coordinates below a top band that paintEvent draws. refresh loads the model and
 * resets the column widths. A double click or Enter on a row leads to DBGridPrehladyDblClick,
 * which runs the chosen overview through ExportEngine inside runGuarded. The list and the back
 * button are disabled during the run, and resultLine turns the outcome into the status line's
 * text.
 */
#include "exports/widgets/OverviewPage.h"

#include "exports/ExportEngine.h"
#include "exports/OverviewListModel.h"
#include "platform/widgets/Look.h"
#include "services/GeneralErrorHandler.h"
#include "services/Services.h"

#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTableView>
#include <QToolButton>

namespace zef::exports {

namespace {
// The page's design width; the version label and the status line are placed against it, not
// against the actual width.
constexpr int kWidth = 1018;
constexpr int kBandHeight = 64;
constexpr int kGridLeft = 150;
constexpr int kIdWidth = 60;
// The grid and its heading strip are kIdWidth + kNameWidth + 20 = 680 wide, leaving 20 beyond the
// two columns.
constexpr int kNameWidth = 600;

// Keeps the person from starting a second overview, or leaving the page,
// while one runs; restored however the run ends.
class DisabledWhileRunning {
public:
    // Disables both widgets on construction and enables them again on destruction, so leaving the
    // scope by an exception also restores them. The widgets are not owned and must outlive the
    // guard.
    DisabledWhileRunning(QWidget *a, QWidget *b) : m_a(a), m_b(b)
    {
        m_a->setEnabled(false);
        m_b->setEnabled(false);
    }
    ~DisabledWhileRunning()
    {
        m_a->setEnabled(true);
        m_b->setEnabled(true);
    }

private:
    QWidget *m_a;
    QWidget *m_b;
};

} // namespace

OverviewPage::OverviewPage(Services &services, QWidget *parent)
    : PageBase(parent), m_services(services), m_model(new OverviewListModel(this))
{
    setObjectName(QStringLiteral("TabSheet4"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    BT_IMG_Navrat_Prehlady =
        look::backButton(QStringLiteral("BT_IMG_Navrat_Prehlady"), QStringLiteral("Návrat"), this);
    BT_IMG_Navrat_Prehlady->setGeometry(14, 10, 44, 44);
    connect(BT_IMG_Navrat_Prehlady, &QToolButton::clicked, this, &PageBase::backRequested);

    auto *title = new QLabel(QStringLiteral("Prehľady a exporty"), this);
    title->setStyleSheet(QStringLiteral("color: #1F5FA8; font-size: 22px; font-weight: bold;"));
    title->setGeometry(72, 16, 600, 32);

    LB_Verzia_Zalozka4 = look::versionLabel(QStringLiteral("LB_Verzia_Zalozka4"), this);
    LB_Verzia_Zalozka4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label spans 804 to 1004 on the 1018-wide design, leaving the same 14-pixel margin on the
    // right as the back button leaves on the left.
    LB_Verzia_Zalozka4->setGeometry(kWidth - 214, 22, 200, 20);
    setVersionLabel(LB_Verzia_Zalozka4);

    // The headings stand over the two columns of the grid.
    Label16 = new QLabel(this);
    Label16->setObjectName(QStringLiteral("Label16"));
    Label16->setFont(look::tahoma(14, true));
    // Same left edge and width as the grid, so the two child labels, inset by 4, line up over the
    // number and name columns.
    Label16->setGeometry(kGridLeft, 80, kIdWidth + kNameWidth + 20, 22);
    auto *number = new QLabel(QStringLiteral("Číslo"), Label16);
    number->setGeometry(4, 0, kIdWidth, 22);
    auto *name = new QLabel(QStringLiteral("Názov prehľadu / exportu"), Label16);
    name->setGeometry(kIdWidth + 4, 0, kNameWidth, 22);

    DBGridPrehlady = new QTableView(this);
    DBGridPrehlady->setObjectName(QStringLiteral("DBGridPrehlady"));
    DBGridPrehlady->setModel(m_model);
    DBGridPrehlady->setFont(look::tahoma(16, true));
    DBGridPrehlady->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridPrehlady->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridPrehlady->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridPrehlady->setShowGrid(true);
    // The table's own headers are hidden; Label16 stands in for them.
    DBGridPrehlady->horizontalHeader()->hide();
    DBGridPrehlady->verticalHeader()->hide();
    DBGridPrehlady->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // refresh sets these widths again after every load.
    DBGridPrehlady->setColumnWidth(0, kIdWidth);
    DBGridPrehlady->setColumnWidth(1, kNameWidth);
    DBGridPrehlady->setGeometry(kGridLeft, 104, kIdWidth + kNameWidth + 20, 380);
    // The clicked index is ignored; the run uses the table's current index, the same path that
    // Enter takes.
    connect(DBGridPrehlady, &QTableView::doubleClicked, this, [this] { DBGridPrehladyDblClick(); });
    // Enter on a row runs it, as the double click does.
    DBGridPrehlady->installEventFilter(this);

    Label15 = new QLabel(
        QStringLiteral("Prosím vyberte si dvojklikom export, štatistiku, prehľad alebo funkcionalitu zo "
                       "zoznamu na vykonanie danej akcie."),
        this);
    Label15->setObjectName(QStringLiteral("Label15"));
    Label15->setWordWrap(true);
    Label15->setAlignment(Qt::AlignCenter);
    Label15->setStyleSheet(QStringLiteral("color: #5F6B7A; font-size: 15px;"));
    Label15->setGeometry(kGridLeft, 490, kIdWidth + kNameWidth + 20, 44);

    // What the last run left behind (a file written silently shows no box).
    LB_Prehlady_Status = new QLabel(this);
    LB_Prehlady_Status->setObjectName(QStringLiteral("LB_Prehlady_Status"));
    LB_Prehlady_Status->setFont(look::tahoma(13, true));
    LB_Prehlady_Status->setStyleSheet(QStringLiteral("QLabel#LB_Prehlady_Status { color: #2E7D32; }"));
    LB_Prehlady_Status->setAlignment(Qt::AlignCenter);
    LB_Prehlady_Status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LB_Prehlady_Status->setGeometry(14, 540, kWidth - 28, 24);
}

// Return and Enter on the grid are consumed so the table never handles them itself; every other
// event goes to the base class.
bool OverviewPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGridPrehlady && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DBGridPrehladyDblClick();
            return true;
        }
    }
    return PageBase::eventFilter(watched, event);
}

void OverviewPage::refresh()
{
    m_model->load(m_services.db, OverviewListModel::Listing::InUse);
    DBGridPrehlady->setColumnWidth(0, kIdWidth);
    DBGridPrehlady->setColumnWidth(1, kNameWidth);
}

void OverviewPage::setDefaultFocus()
{
    DBGridPrehlady->setFocus();
    // Selecting the first row makes the current index valid, so Enter works at once without a
    // click.
    if (m_model->rowCount() > 0)
        DBGridPrehlady->setCurrentIndex(m_model->index(0, 0));
}

void OverviewPage::DBGridPrehladyDblClick()
{
    const QModelIndex current = DBGridPrehlady->currentIndex();
    // An empty list or no current row does nothing: no log line and no cleared status.
    if (m_model->rowCount() == 0 || !current.isValid())
        return;
    const QString id = m_model->idAt(current.row());
    // Cleared before the run, so a run that throws or writes nothing leaves the line empty.
    LB_Prehlady_Status->clear();
    runGuarded(m_services.dialogs, [&] {
        m_services.Logovanie(QStringLiteral("Modul Prehlady - Vyber prehladu c.:") + id);
        // The guard lives inside the lambda, so the list and the back button come back enabled
        // when the lambda is left, normally or by an exception.
        DisabledWhileRunning disabled(DBGridPrehlady, BT_IMG_Navrat_Prehlady);
        // m_feedback is never null: it points to the silent feedback until setFeedback supplies a
        // window.
        ExportEngine engine(m_services, *m_feedback, true);
        LB_Prehlady_Status->setText(resultLine(engine.Export_Dat_Do_Suboru_Cez_Prehlady(id)));
    });
}

// For example, Done with 3 rows and no target gives "Zmenené karty: 3". NotConnected, Stopped or
// any other status gives an empty line.
QString OverviewPage::resultLine(const ExportOutcome &outcome)
{
    switch (outcome.status) {
    case ExportOutcome::Status::Written:
        return QStringLiteral("Zapísané riadky: %1 – %2")
            .arg(outcome.rows)
            .arg(QDir::toNativeSeparators(outcome.target));
    case ExportOutcome::Status::Done:
        return outcome.target.isEmpty() ? QStringLiteral("Zmenené karty: %1").arg(outcome.rows)
                                        : QStringLiteral("Zmenené karty: %1 – %2")
                                              .arg(outcome.rows)
                                              .arg(QDir::toNativeSeparators(outcome.target));
    default:
        return QString();
    }
}

void OverviewPage::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // The 64-pixel band spans the real width and holds the back button (y 10 to 54) and the title
    // (y 16 to 48); a border line is drawn on its lower edge.
    painter.fillRect(0, 0, width(), kBandHeight, look::kPanel);
    painter.setPen(look::kPanelBorder);
    painter.drawLine(0, kBandHeight, width(), kBandHeight);
}

} // namespace zef::exports
