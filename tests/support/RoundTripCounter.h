#pragma once

// The round trips the central database would cost over the network, counted
// on any route (the embedded one in tests and benchmarks) through the
// driver's seam: a statement, a batch, a fetch of the next row set of a
// query, the start and end of a unit of work. A benchmark may also have each
// round trip wait, as the shop's internet line would.

#include "centraldb/CentralDb.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <memory>

namespace zef::test {

class RoundTripCounter {
public:
    // rowsPerFetch: the rows a round trip brings of a query (Oracle's prefetch).
    explicit RoundTripCounter(int rowsPerFetch = CentralDbConfig::kDefaultPrefetchRows);

    // Counts on db from now on (the wrapper stays for reopened connections).
    void attach(CentralDb &db);

    qint64 count() const;
    void reset();
    // The statements that cost the most round trips since the last reset,
    // each with its count, most first (for finding what to cut).
    QList<QPair<QString, qint64>> topStatements(int n) const;

    // Every round trip also waits this long (0: none).
    void setLatency(std::chrono::microseconds latency);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace zef::test
