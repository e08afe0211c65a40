#pragma once

// The central database's round trips of a benchmark's operations. Every
// benchmark runs the central database embedded, where a statement costs
// microseconds; in the shops each round trip to the wholesaler's Oracle
// database costs tens of milliseconds. Each benchmark that touches the
// central database reports, per operation, "round_trips" and "at_20ms_ms":
// its own time plus 20 ms for each round trip. With ZEF_BENCH_LATENCY_MS set
// every round trip really waits that long (and the figure allows for it), so
// the computed figure can be checked against a slept one.
// ZEF_BENCH_PREFETCH=N counts N rows a fetch instead of the connection's
// setting (a figure for another prefetch). ZEF_BENCH_TOP=N prints the N statements with the most round trips
// after each benchmark.

#include "support/RoundTripCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace zef::benchsupport {

// The shop's internet line the figures are given for.
constexpr double kRoundTripSeconds = 0.020;

class CentralRoundTrips {
public:
    explicit CentralRoundTrips(CentralDb &db)
        : m_counter(qEnvironmentVariableIntValue("ZEF_BENCH_PREFETCH") > 0
                        ? qEnvironmentVariableIntValue("ZEF_BENCH_PREFETCH")
                        : db.config().prefetchRows),
          m_sleptSeconds(qEnvironmentVariableIntValue("ZEF_BENCH_LATENCY_MS") / 1000.0)
    {
        m_counter.setLatency(std::chrono::microseconds(qint64(m_sleptSeconds * 1e6)));
        m_counter.attach(db);
    }

    // The operations to be counted start now.
    void start() { m_counter.reset(); }
    qint64 count() const { return m_counter.count(); }

    // Puts the round trips of the counted operations and their time at
    // 20 ms a round trip on the benchmark, per operation; seconds is the
    // time measured for them.
    void report(benchmark::State &state, double seconds, int operations = 1) const
    {
        const double trips = double(count()) / operations;
        state.counters["round_trips"] = trips;
        state.counters["at_20ms_ms"] =
            1000 * (seconds / operations + trips * (kRoundTripSeconds - m_sleptSeconds));
        const int top = qEnvironmentVariableIntValue("ZEF_BENCH_TOP");
        if (top > 0) {
            for (const auto &[sql, n] : m_counter.topStatements(top))
                std::printf("%8lld  %s\n", static_cast<long long>(n), qPrintable(sql.simplified().left(150)));
        }
    }

private:
    test::RoundTripCounter m_counter;
    double m_sleptSeconds;
};

} // namespace zef::benchsupport
