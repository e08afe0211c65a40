/*
 * Draws a framed panel with a one-row legend above a plot of daily sales bars and two level lines,
 * for the stock and the minimum, all scaled against the data's top value. setData keeps the data,
 * sets the tooltip and asks for a repaint. paintEvent reads only m_data, so empty data leaves just
 * the frame.
 */
#include "calc/widgets/ProposalChartWidget.h"

#include "platform/widgets/Look.h"

#include <QPainter>

namespace zef {

namespace {

const QColor kStockColour(0x2E, 0x7D, 0x32);
const QColor kMinimumColour(0xC6, 0x28, 0x28);
constexpr int kLegendHeight = 16;
constexpr int kMargin = 6;

} // namespace

ProposalChartWidget::ProposalChartWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ProposalChart"));
}

void ProposalChartWidget::setData(const ProposalChartData &data, const QString &tip)
{
    m_data = data;
    setToolTip(tip);
    update();
}

void ProposalChartWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Shrinking by one pixel keeps the right and bottom border lines inside the widget.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(frame, look::kPanel);
    painter.setPen(look::kPanelBorder);
    painter.drawRect(frame);
    if (m_data.isEmpty())
        return;

    // The legend on top, the plot below it.
    QFont small = look::tahoma(10, false);
    painter.setFont(small);
    int x = kMargin;
    // Each call draws a swatch and its text at the running x, then moves x past the text plus a
    // 10-pixel gap, so the legend entries appear in call order.
    auto legend = [&](const QColor &colour, const QString &text, bool bar) {
        const int y = kMargin + kLegendHeight / 2;
        if (bar)
            painter.fillRect(x, y - 4, 8, 8, look::kBlueLight);
        else
            painter.fillRect(x, y - 1, 10, 2, colour);
        x += 13;
        painter.setPen(look::kText);
        const QRect box(x, kMargin, painter.fontMetrics().horizontalAdvance(text) + 2, kLegendHeight);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
        x += box.width() + 10;
    };
    legend(look::kBlueLight, QStringLiteral("predaj za deň"), true);
    legend(kStockColour, QStringLiteral("zásoba"), false);
    legend(kMinimumColour, QStringLiteral("minimum"), false);

    const QRect plot(kMargin, kMargin + kLegendHeight + 2, width() - 2 * kMargin,
                     height() - 2 * kMargin - kLegendHeight - 2);
    if (plot.height() < 4 || plot.width() < 4)
        return;
    const double top = m_data.top();
    // Value 0 lands on plot.bottom() and top lands height-1 pixels above it; e.g. height 101, top
    // 50, value 25 gives bottom minus 50.
    auto yOf = [&](double value) { return plot.bottom() - int(value / top * (plot.height() - 1)); };

    const int n = int(m_data.sales.size());
    const double step = double(plot.width()) / n;
    // Bars get a one-pixel gap only when a slot is at least 4 pixels wide: width 300 over 30 days
    // gives step 10 and bars 9 wide, step 2.5 gives bars 2 wide.
    const int barWidth = std::max(1, int(step) - (step >= 4 ? 1 : 0));
    for (int i = 0; i < n; ++i) {
        const double value = m_data.sales.at(i);
        if (value <= 0)
            continue;
        const int left = plot.left() + int(i * step);
        const int y = yOf(value);
        painter.fillRect(left, y, barWidth, plot.bottom() - y + 1, look::kBlueLight);
    }
    painter.setPen(QPen(look::kPanelBorder, 1));
    painter.drawLine(plot.left(), plot.bottom(), plot.right(), plot.bottom());

    painter.setPen(QPen(kStockColour, 2));
    painter.drawLine(plot.left(), yOf(m_data.zasoba), plot.right(), yOf(m_data.zasoba));
    painter.setPen(QPen(kMinimumColour, 2, Qt::DashLine));
    painter.drawLine(plot.left(), yOf(m_data.minimum), plot.right(), yOf(m_data.minimum));
}

} // namespace zef
