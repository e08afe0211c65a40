#pragma once

// Proves the central statements a subsystem sends: each translates from
// Oracle's dialect, keeps no database link outside a quoted routine name,
// prepares against the embedded schema (its tables, columns and routines
// exist) without losing a bind, and each query runs on the demo data.

#include "centraldb/CentralDb.h"

#include <QStringList>

namespace zef::test {

// One row of the running test's data table per statement, in column "sql".
void addStatementRows(const QStringList &statements);

// What is wrong with sql on the embedded database db; empty when nothing is.
QString statementProblem(CentralDb &db, const QString &sql);

// Runs every query of statements (and the session statement) on db with
// plausible values for its binds. Returns what failed, empty when none did;
// queries counts the queries run.
QString queryProblem(CentralDb &db, const QStringList &statements, int *queries = nullptr);

} // namespace zef::test
