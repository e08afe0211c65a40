#pragma once

#include "platform/Dialogs.h"
#include "platform/sql/SqlTransaction.h"

#include <QStringList>

namespace zef {

class CentralDb;

// The person's messages never wait inside a central unit of work. On the
// embedded database an open unit holds the writer's lock of the shared file,
// so a message box waiting inside it (all night, in the bulk import) would
// lock out every other workstation. Messages and errors raised while a unit
// is open are held back and shown, in order, once the outermost unit has
// ended, committed or rolled back. Questions need their answer at once and
// pass straight through.
class UnitSafeDialogs : public Dialogs, private UnitEndListener {
public:
    UnitSafeDialogs(Dialogs &shown, CentralDb &db);
    ~UnitSafeDialogs() override;
    UnitSafeDialogs(const UnitSafeDialogs &) = delete;
    UnitSafeDialogs &operator=(const UnitSafeDialogs &) = delete;

    void inform(const QString &text) override;
    void error(const QString &text) override;
    bool confirm(const QString &text) override { return m_shown.confirm(text); }
    int choose(const QString &text, const QStringList &buttons) override
    {
        return m_shown.choose(text, buttons);
    }
    QString inputBox(const QString &title, const QString &prompt, const QString &defaultText) override
    {
        return m_shown.inputBox(title, prompt, defaultText);
    }
    QString openFileName(const QString &title, const QString &filter) override
    {
        return m_shown.openFileName(title, filter);
    }
    QString saveFileName(const QString &title, const QString &filter, const QString &suggestedName) override
    {
        return m_shown.saveFileName(title, filter, suggestedName);
    }
    void processEvents() override { m_shown.processEvents(); }
    bool attended() const override { return m_shown.attended(); }

private:
    struct Held {
        bool isError;
        QString text;
    };
    void outermostUnitEnded(bool committed) override;
    bool unitOpen() const;

    Dialogs &m_shown;
    CentralDb &m_db;
    QList<Held> m_held;
};

} // namespace zef
