#pragma once

// What the import's files share: the quantity rule, the progress window's
// phases and the few words a log line gives the pending import.

#include "platform/Feedback.h"
#include "platform/sql/SqlRows.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cmath>

namespace zef::importcommon {

// The one rule for an imported quantity, in the file check and in the
// processing alike: a whole number from 0 (the goods are removed) to this
// bound. A file that passes the check can therefore always be processed,
// the sums cannot overflow, and no negative quantity reaches the wholesaler.
constexpr qint64 kMaxQuantity = 999999;
inline const QString kQuantityRule = QStringLiteral("celé číslo od 0 do 999999");

inline bool isOrderQuantity(qint64 quantity)
{
    return quantity >= 0 && quantity <= kMaxQuantity;
}

// A summed quantity as the whole number of pieces it must be.
inline bool orderQuantity(const QVariant &value, qint64 *result)
{
    if (value.isNull())
        return false;
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d) || d != std::floor(d) || d < 0 || d > double(kMaxQuantity))
        return false;
    *result = qint64(d);
    return true;
}

// The pending import in a few words for one log line: the identifiers, and
// the lines without one (rows of kPendingByIdentifier).
inline QString pendingDescription(const SqlRows &pending)
{
    QStringList parts;
    for (int r = 0; r < pending.count(); ++r) {
        const QString identifier = pending.text(r, 0);
        if (identifier.isEmpty())
            parts << QStringLiteral("riadky bez identifikatora (%1)").arg(pending.text(r, 1));
        else
            parts << identifier;
    }
    return parts.isEmpty() ? QStringLiteral("ziadne") : parts.join(QStringLiteral(", "));
}

inline const QString kOrderedItem = QStringLiteral("Objednávaná položka: ");

// The item a loop is at, on the third status line ("label position / count"),
// and the bar moved there; the window processes pending events meanwhile.
inline void showItem(Feedback &feedback, const QString &label, int position, int count)
{
    feedback.setStatus(2, label + QString::number(position) + QStringLiteral(" / ") + QString::number(count));
    feedback.step(position);
}

// One phase of the import in the progress window, under the import's titles;
// the window closes when the phase ends, also by an error.
class ImportPhase {
public:
    explicit ImportPhase(Feedback &feedback) : m_feedback(feedback)
    {
        m_feedback.setTitle(QStringLiteral("Hromadné objednávanie tovaru - Import objednávky"),
                            QStringLiteral("Prosím čakajte..."));
        m_feedback.begin();
    }
    ~ImportPhase() { m_feedback.end(); }
    ImportPhase(const ImportPhase &) = delete;
    ImportPhase &operator=(const ImportPhase &) = delete;

private:
    Feedback &m_feedback;
};

} // namespace zef::importcommon
