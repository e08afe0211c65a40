#pragma once

#include "platform/sql/SqlTransaction.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace zef {

class CentralDb;
class Dialogs;
struct RunState;

// The central log: one row of logy per noteworthy operation. Never throws.
// A row written inside a central unit of work would vanish with the unit's
// rollback, leaving no trace of what was tried; such rows are kept until the
// unit has ended and written again after a rollback.
class CentralLog : private UnitEndListener {
public:
    CentralLog(CentralDb &db, RunState &state, Dialogs &dialogs);
    ~CentralLog() override;
    CentralLog(const CentralLog &) = delete;
    CentralLog &operator=(const CentralLog &) = delete;

    void Logovanie(const QString &Text);

private:
    struct Row {
        QVariant partner;
        QString verzia;
        QString operacia;
    };
    void write(const Row &row);
    void outermostUnitEnded(bool committed) override;

    CentralDb &m_db;
    RunState &m_state;
    Dialogs &m_dialogs;
    QList<Row> m_rowsInUnit;
};

} // namespace zef
