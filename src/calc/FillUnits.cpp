#include "calc/FillUnits.h"

namespace zef {

FillUnits::FillUnits(CentralDb &db, Dialogs &shown) : m_db(db), m_shown(shown)
{
}

// Leaving scope without commit() (an error on its way that nobody caught)
// still keeps the items written: the unit's own destructor would undo them.
FillUnits::~FillUnits()
{
    commitAfterFailure();
}

void FillUnits::itemStarts()
{
    if (m_unit && m_itemsInUnit >= kItemsPerUnit)
        commit();
    if (!m_unit) {
        m_unit.emplace(m_db);
        m_itemsInUnit = 0;
    }
    ++m_itemsInUnit;
}

void FillUnits::commit()
{
    if (!m_unit)
        return;
    m_unit->commit();
    m_unit.reset();
}

void FillUnits::commitAfterFailure() noexcept
{
    try {
        commit();
    } catch (...) {
        // The unit is rolled back as it leaves: the error already on its way
        // is the one to report.
    }
    m_unit.reset();
}

void FillUnits::inform(const QString &text)
{
    commit();
    m_shown.inform(text);
}

void FillUnits::error(const QString &text)
{
    commit();
    m_shown.error(text);
}

bool FillUnits::confirm(const QString &text)
{
    commit();
    return m_shown.confirm(text);
}

QString FillUnits::inputBox(const QString &title, const QString &prompt, const QString &defaultText)
{
    commit();
    return m_shown.inputBox(title, prompt, defaultText);
}

QString FillUnits::openFileName(const QString &title, const QString &filter)
{
    commit();
    return m_shown.openFileName(title, filter);
}

QString FillUnits::saveFileName(const QString &title, const QString &filter, const QString &suggestedName)
{
    commit();
    return m_shown.saveFileName(title, filter, suggestedName);
}

QString FillUnits::saveFileNameIn(const QString &title, const QString &folder, const QString &suggestedName,
                                  bool askOverwrite)
{
    commit();
    return m_shown.saveFileNameIn(title, folder, suggestedName, askOverwrite);
}

} // namespace zef
