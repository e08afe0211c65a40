#pragma once

#include <QDate>
#include <QDateTime>

namespace zef {

// Now and today, injectable so that date rules are tested at fixed moments.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime moment = QDateTime(QDate(2024, 3, 1), QTime(10, 0)))
        : m_now(std::move(moment))
    {
    }
    QDateTime now() const override { return m_now; }
    void setNow(const QDateTime &moment) { m_now = moment; }
    void advanceSeconds(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
};

} // namespace zef
