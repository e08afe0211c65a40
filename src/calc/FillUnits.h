#pragma once

#include "centraldb/CentralDb.h"
#include "platform/Dialogs.h"

#include <optional>

namespace zef {

// The calculation fill writes its items in units of work of many items each
// instead of committing every statement on its own: on the embedded database
// each commit costs more than the item it writes.
//
// Two things stay as with one commit per statement. No message waits for the
// person while a unit is open: every dialog of an item first commits what is
// written (the unit holds the writer's lock of the shared file, which another
// workstation waits for) and is then shown at once, in its place among the
// items. And a failure keeps what the fill wrote before it: the unit is
// committed and the error goes on its way. Only where the database itself
// has ended the unit (a full disk, an I/O error) is the current unit lost.
class FillUnits : public Dialogs {
public:
    // Items per unit: short enough that another program's write waits only
    // a moment for the lock.
    static constexpr int kItemsPerUnit = 100;

    FillUnits(CentralDb &db, Dialogs &shown);
    ~FillUnits() override;
    FillUnits(const FillUnits &) = delete;
    FillUnits &operator=(const FillUnits &) = delete;

    // Before an item is written: opens a unit, or commits a full one and
    // opens the next.
    void itemStarts();
    // Commits what is written so far (at the end of the fill, before a
    // message, after a failure).
    void commit();
    // After a failure: keeps what can be kept, without replacing the error.
    void commitAfterFailure() noexcept;

    void inform(const QString &text) override;
    void error(const QString &text) override;
    bool confirm(const QString &text) override;
    QString inputBox(const QString &title, const QString &prompt, const QString &defaultText) override;
    QString openFileName(const QString &title, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &filter, const QString &suggestedName) override;
    QString saveFileNameIn(const QString &title, const QString &folder, const QString &suggestedName,
                           bool askOverwrite) override;
    void processEvents() override { m_shown.processEvents(); }
    bool attended() const override { return m_shown.attended(); }

private:
    CentralDb &m_db;
    Dialogs &m_shown;
    std::optional<CentralDb::Transaction> m_unit;
    int m_itemsInUnit = 0;
};

} // namespace zef
