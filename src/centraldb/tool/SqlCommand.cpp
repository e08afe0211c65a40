/*
 * Runs each statement after the database file, in order, on one CentralDb. A statement that
 * changes data prints its changed row count. A query prints a tab-separated header line and then
 * one tab-separated line per row. The first statement that throws writes its message to the error
 * output and ends with 1, and the statements after it are not run.
 */
#include "centraldb/tool/Commands.h"

#include "centraldb/CentralDb.h"
#include "platform/Clock.h"

#include <QFileInfo>

namespace zef::tool {

int sqlCommand(const QStringList &arguments)
{
    // Needs the file and at least one statement: "sql db.sqlite" alone runs nothing and returns 1.
    if (arguments.size() < 2) {
        writeError(QStringLiteral("Použitie: zef-centraldb sql SÚBOR \"PRÍKAZ\" [\"PRÍKAZ\" ...]"));
        return 1;
    }
    const QString file = arguments.first();
    // A mistyped name must not quietly create a new, empty database.
    if (!QFileInfo(file).isFile()) {
        writeError(QStringLiteral("Centrálna databáza %1 neexistuje.").arg(file));
        return 1;
    }
    SystemClock clock;
    CentralDbConfig config;
    config.databaseFile = file;
    CentralDb db(config, clock);
    // One connection for all statements, so an ALTER SESSION holds for the next.
    for (const QString &statement : arguments.mid(1)) {
        try {
            const CentralDb::Result result = db.run(statement);
            if (!result.isQuery) {
                writeOut(QString::number(result.changed));
                continue;
            }
            const SqlRows &rows = result.rows;
            writeOut(rows.columns.join(QLatin1Char('\t')));
            for (int row = 0; row < rows.count(); ++row) {
                QStringList values;
                for (int column = 0; column < rows.columns.size(); ++column)
                    values << rows.text(row, column);
                writeOut(values.join(QLatin1Char('\t')));
            }
        } catch (const Error &error) {
            writeError(error.message());
            return 1;
        }
    }
    return 0;
}

} // namespace zef::tool
