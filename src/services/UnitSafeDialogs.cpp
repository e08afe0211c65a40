/*
 * Queues inform and error calls while the database reports an open unit and replays them through
 * the wrapped dialogs when the outermost unit ends; it listens from construction to destruction.
 */
#include "services/UnitSafeDialogs.h"

#include "centraldb/CentralDb.h"

namespace zef {

UnitSafeDialogs::UnitSafeDialogs(Dialogs &shown, CentralDb &db) : m_shown(shown), m_db(db)
{
    m_db.addUnitEndListener(this);
}

UnitSafeDialogs::~UnitSafeDialogs()
{
    m_db.removeUnitEndListener(this);
}

bool UnitSafeDialogs::unitOpen() const
{
    return m_db.unitDepth() > 0;
}

void UnitSafeDialogs::inform(const QString &text)
{
    if (unitOpen())
        m_held.append({false, text});
    else
        m_shown.inform(text);
}

void UnitSafeDialogs::error(const QString &text)
{
    if (unitOpen())
        m_held.append({true, text});
    else
        m_shown.error(text);
}

void UnitSafeDialogs::outermostUnitEnded(bool)
{
    // Taken first: a message shown now may start a unit of its own.
    const QList<Held> held = std::exchange(m_held, {});
    // Replayed in arrival order, errors and messages interleaved as raised, whether the unit
    // committed or not.
    for (const Held &message : held) {
        if (message.isError)
            m_shown.error(message.text);
        else
            m_shown.inform(message.text);
    }
}

} // namespace zef
