#pragma once

#include "calc/ProposalChart.h"

#include <QWidget>

namespace zef {

// The small picture beside the proposal's explanation: the daily sales as
// bars, the stock and the minimum as level lines.
class ProposalChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ProposalChartWidget(QWidget *parent = nullptr);

    // tip: what the picture shows, or why it shows nothing.
    void setData(const ProposalChartData &data, const QString &tip);
    const ProposalChartData &data() const { return m_data; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProposalChartData m_data;
};

} // namespace zef
