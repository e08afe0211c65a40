/*
 * Lists the goods that GoodsLookup::chooserRows returns for the typed text in a read-only grid,
 * and hands back the row the person picks. choose stores the lookup and loads the rows into a
 * private table model. The model maps each fixed chooser column to a field of the result set by
 * name. choose then selects the first row and runs the dialog modally. Enter or a double click
 * ends it through DBGrid1DblClick with Chosen or Empty; Esc ends it through escape with Escaped.
 * m_lookup is set only for the length of choose, so the handlers check it before tracing or
 * reading goods.
 */
#include "order/widgets/TFormTovarKoder.h"

#include "order/ChooserText.h"
#include "platform/RegionalFormat.h"
#include "platform/widgets/Look.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace zef {

namespace {

// The chooser's columns in order, with their widths; VB and KS_PREDAJ are
// carried but hidden.
struct ChooserColumn {
    // Name of the result-set field shown in this column; it is also the key passed to
    // chooserCellText and chooserHeading.
    const char *field;
    // Starting width in pixels; the constructor widens it to the heading's size hint when the
    // heading needs more.
    int width;
    Qt::Alignment alignment;
    // A hidden column still gets its data from the model; only the view hides it.
    bool visible;
};
// The order here is the model's column order, so an index into kColumns is a grid column number.
const ChooserColumn kColumns[] = {
    {"popis", 35, Qt::AlignLeft | Qt::AlignVCenter, true},
    {"int_kod", 50, Qt::AlignLeft | Qt::AlignVCenter, true},
    {"nazov", 290, Qt::AlignLeft | Qt::AlignVCenter, true},
    {"c_1", 60, Qt::AlignRight | Qt::AlignVCenter, true},
    {"akcie", 60, Qt::AlignLeft | Qt::AlignVCenter, true},
    {"vb", 60, Qt::AlignLeft | Qt::AlignVCenter, false},
    {"ks_predaj", 60, Qt::AlignLeft | Qt::AlignVCenter, false},
    {"cena", 60, Qt::AlignRight | Qt::AlignVCenter, true},
    {"skladom", 60, Qt::AlignLeft | Qt::AlignVCenter, true},
};
constexpr int kColumnCount = int(std::size(kColumns));
// Index of "nazov" in kColumns; the tooltip rule and the stretch mode use it, so it must move with
// that entry if the list is reordered.
constexpr int kNameColumn = 2;

class ChooserModel : public QAbstractTableModel {
public:
    explicit ChooserModel(QObject *parent) : QAbstractTableModel(parent) {}

    // Rebuilds the model from a new result set; m_source gets one entry per kColumns entry,
    // holding that field's column index in rows.
    void setRows(const SqlRows &rows, const RegionalFormat *regional)
    {
        // The reset brackets the swap so the view drops its selection and rereads the row and
        // column counts.
        beginResetModel();
        m_rows = rows;
        m_regional = regional;
        m_source.clear();
        for (const ChooserColumn &column : kColumns)
            m_source << m_rows.columnIndex(QLatin1String(column.field));
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat table: only the invisible root has rows.
        return parent.isValid() ? 0 : m_rows.count();
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : kColumnCount;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Guards against an index past the rows after a reset.
        if (!index.isValid() || index.row() >= m_rows.count())
            return {};
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(kColumns[index.column()].alignment);
        // A long name is cut by the column: the hint shows it whole.
        if (role != Qt::DisplayRole && !(role == Qt::ToolTipRole && index.column() == kNameColumn))
            return {};
        // Before the first setRows m_source is empty, so every column falls back to -1 and shows
        // an empty cell.
        const int source = m_source.value(index.column(), -1);
        if (source < 0)
            return {};
        const QVariant value = m_rows.value(index.row(), source);
        // Without a regional format the raw value's text is shown unformatted.
        if (!m_regional)
            return value.toString();
        return chooserCellText(QLatin1String(kColumns[index.column()].field), value, *m_regional);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only the horizontal display headings have text; the vertical header is hidden in the
        // constructor.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= kColumnCount)
            return {};
        return chooserHeading(QLatin1String(kColumns[section].field));
    }

private:
    SqlRows m_rows;
    const RegionalFormat *m_regional = nullptr;
    QList<int> m_source;
};

} // namespace

// Builds a single-row-selection, read-only grid that fills the dialog, with a 2-pixel margin.
TFormTovarKoder::TFormTovarKoder(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormTovarKoder"));
    look::makeLightBlueDialog(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_model = new ChooserModel(this);
    DBGrid1->setModel(m_model);
    DBGrid1->setFont(look::tahoma(11, true));
    DBGrid1->setShowGrid(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Headings over the columns: the chooser has no labels above it.
    DBGrid1->horizontalHeader()->setFont(look::tahoma(11, true));
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    DBGrid1->verticalHeader()->hide();
    // Rows are 18 pixels high.
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    // Selection stays visible while the grid has no focus.
    QPalette palette = DBGrid1->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    DBGrid1->setPalette(palette);
    // For example, the "popis" column starts at 35 pixels but grows to its heading's hint when
    // that is wider.
    for (int c = 0; c < kColumnCount; ++c) {
        // A heading is never cut: a column is at least as wide as its heading.
        DBGrid1->setColumnWidth(c,
                                std::max(kColumns[c].width, DBGrid1->horizontalHeader()->sectionSizeHint(c)));
        DBGrid1->setColumnHidden(c, !kColumns[c].visible);
    }
    // The chooser is only as wide as the goods box: every column stays in
    // sight, the name column takes what the others leave.
    DBGrid1->horizontalHeader()->setMinimumSectionSize(20);
    // With the horizontal scroll bar off, the name column absorbs the width left over by the other
    // columns, down to the 20-pixel minimum.
    DBGrid1->horizontalHeader()->setSectionResizeMode(kNameColumn, QHeaderView::Stretch);
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter sees Return, Enter and Esc before the grid and dialog do, so the outcome is set
    // before the dialog closes.
    DBGrid1->installEventFilter(this);
    // The clicked index is not used; DBGrid1DblClick reads currentIndex, which the click has
    // already moved.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    layout->addWidget(DBGrid1);
}

GoodsChooser::Result TFormTovarKoder::choose(GoodsLookup &lookup, const QString &fulltext,
                                             const QPoint &origin, int width)
{
    m_lookup = &lookup;
    Fulltext = fulltext;
    // Resets the result so an earlier call's outcome cannot leak into this one.
    m_result = {};
    // The dialog sits 152 pixels right and 153 pixels down from origin, with a fixed height of
    // 298.
    setGeometry(origin.x() + 152, origin.y() + 153, width, 298);
    lookup.trace(QStringLiteral("Vkladanie tovaru - Fulltext - Show start"));
    lookup.trace(QStringLiteral("Vkladanie tovaru - Fulltext - Before Select"));
    // The rows are kept in m_rows as well as in the model, because goodsFromRow reads from m_rows.
    m_rows = lookup.chooserRows(Fulltext);
    static_cast<ChooserModel *>(m_model)->setRows(m_rows, &lookup.regional());
    lookup.trace(QStringLiteral("Vkladanie tovaru - Fulltext - After Select"));
    // Preselects the first match, so an immediate Enter takes it.
    if (m_rows.count() > 0)
        DBGrid1->selectRow(0);
    exec();
    // The lookup is only borrowed for this call; clearing the pointer stops later handlers from
    // using it.
    m_lookup = nullptr;
    return m_result;
}

void TFormTovarKoder::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus on the grid makes typed keys pass through the event filter.
    DBGrid1->setFocus();
}

bool TFormTovarKoder::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DBGrid1DblClick();
            // Returning true consumes the key, so neither the grid nor QDialog handles it again.
            return true;
        }
        if (key == Qt::Key_Escape) {
            escape();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormTovarKoder::DBGrid1DblClick()
{
    if (m_lookup)
        m_lookup->trace(QStringLiteral("Vkladanie tovaru - Fulltext - DBGrid1DblClick Start"));
    // With no current index, row 0 is taken.
    const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    // An empty list still closes the dialog with accept; the caller tells the two cases apart by
    // outcome.
    if (m_rows.count() == 0) {
        if (m_lookup)
            m_lookup->trace(QStringLiteral("Vkladanie tovaru - Fulltext - DBGrid1DblClick Chyba"));
        m_result.outcome = GoodsChooser::Outcome::Empty;
    } else {
        m_result.outcome = GoodsChooser::Outcome::Chosen;
        // The outcome is Chosen even when no lookup is set; goods are filled only when one is.
        if (m_lookup)
            m_result.goods = m_lookup->goodsFromRow(m_rows, row);
        if (m_lookup)
            m_lookup->trace(QStringLiteral("Vkladanie tovaru - Fulltext - DBGrid1DblClick End"));
    }
    if (m_lookup)
        m_lookup->trace(QStringLiteral("Vkladanie tovaru - Fulltext - DBGrid1DblClick Zatvorenie Form"));
    accept();
}

void TFormTovarKoder::escape()
{
    // Escaped is set before reject, so choose returns it after exec.
    m_result.outcome = GoodsChooser::Outcome::Escaped;
    if (m_lookup)
        m_lookup->trace(QStringLiteral("Vkladanie tovaru - Fulltext - DBGrid1KeyPress Zatvorenie Form"));
    reject();
}

} // namespace zef
