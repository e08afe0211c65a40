#include "exports/widgets/OverviewPage.h"

#include "exports/ExportEngine.h"
#include "exports/OverviewListModel.h"
#include "platform/widgets/Look.h"
#include "services/GeneralErrorHandler.h"
#include "services/Services.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableView>
#include <QToolButton>

namespace zef::exports {

namespace {
constexpr int kWidth = 1018;
constexpr int kBandHeight = 64;
constexpr int kGridLeft = 150;
constexpr int kIdWidth = 60;
constexpr int kNameWidth = 600;

// Keeps the person from starting a second overview, or leaving the page,
// while one runs; restored however the run ends.
class DisabledWhileRunning {
public:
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
    LB_Verzia_Zalozka4->setGeometry(kWidth - 214, 22, 200, 20);
    setVersionLabel(LB_Verzia_Zalozka4);

    // The headings stand over the two columns of the grid.
    Label16 = new QLabel(this);
    Label16->setObjectName(QStringLiteral("Label16"));
    Label16->setFont(look::tahoma(14, true));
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
    DBGridPrehlady->horizontalHeader()->hide();
    DBGridPrehlady->verticalHeader()->hide();
    DBGridPrehlady->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGridPrehlady->setColumnWidth(0, kIdWidth);
    DBGridPrehlady->setColumnWidth(1, kNameWidth);
    DBGridPrehlady->setGeometry(kGridLeft, 104, kIdWidth + kNameWidth + 20, 420);
    connect(DBGridPrehlady, &QTableView::doubleClicked, this, [this] { DBGridPrehladyDblClick(); });

    Label15 = new QLabel(
        QStringLiteral("Prosím vyberte si dvojklikom export, štatistiku, prehľad alebo funkcionalitu zo "
                       "zoznamu na vykonanie danej akcie."),
        this);
    Label15->setObjectName(QStringLiteral("Label15"));
    Label15->setWordWrap(true);
    Label15->setAlignment(Qt::AlignCenter);
    Label15->setStyleSheet(QStringLiteral("color: #5F6B7A; font-size: 15px;"));
    Label15->setGeometry(kGridLeft, 536, kIdWidth + kNameWidth + 20, 48);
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
    if (m_model->rowCount() > 0)
        DBGridPrehlady->setCurrentIndex(m_model->index(0, 0));
}

void OverviewPage::DBGridPrehladyDblClick()
{
    const QModelIndex current = DBGridPrehlady->currentIndex();
    if (m_model->rowCount() == 0 || !current.isValid())
        return;
    const QString id = m_model->idAt(current.row());
    runGuarded(m_services.dialogs, [&] {
        m_services.Logovanie(QStringLiteral("Modul Prehlady - Vyber prehladu c.:") + id);
        DisabledWhileRunning disabled(DBGridPrehlady, BT_IMG_Navrat_Prehlady);
        ExportEngine engine(m_services, *m_feedback, true);
        engine.Export_Dat_Do_Suboru_Cez_Prehlady(id);
    });
}

void OverviewPage::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(0, 0, width(), kBandHeight, look::kPanel);
    painter.setPen(look::kPanelBorder);
    painter.drawLine(0, kBandHeight, width(), kBandHeight);
}

} // namespace zef::exports
