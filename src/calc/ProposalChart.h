#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace zef {

struct Services;

// What the small picture of a proposal line draws: the daily sales of the
// days the proposal counts (the oldest first, a day without sales as 0), and
// the card's stock and minimum as two levels.
struct ProposalChartData {
    QList<QDate> days;
    QList<double> sales;
    double zasoba = 0;
    double minimum = 0;

    bool isEmpty() const { return days.isEmpty(); }
    // The highest value the picture must hold (at least 1).
    double top() const;
};

// Reads the daily sales of one card with one query on the central database.
class ProposalChart {
public:
    explicit ProposalChart(Services &services) : m_services(services) {}

    // The pocetDni days up to today (the days ZEF.GetPredaj sums); zasoba and
    // minimum are the line's own figures. No days for pocetDni below 1.
    ProposalChartData load(const QString &kodId, int pocetDni, double zasoba, double minimum);

private:
    Services &m_services;
};

} // namespace zef
