#include "support/EuroOfficeStandIn.h"

#include "platform/sql/DbError.h"
#include "sqldialect/TSqlDialect.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlRecord>

namespace zef::test {

namespace {

// A number column as SQL Server keeps it: text that is no number is refused,
// where SQLite would store it as text and count it as 0 in sum().
QString number(const char *column)
{
    // NUMERIC affinity converts number-like text before the CHECK runs, so '0.00' is stored as 0
    // and passes, while '12,5' stays text and fails the typeof test.
    return QStringLiteral("%1 NUMERIC CHECK (typeof(%1) IN ('integer','real','null'))")
        .arg(QLatin1String(column));
}
QString requiredNumber(const char *column)
{
    // The same check without 'null' and with NOT NULL, so a key column left out makes the insert
    // fail.
    return QStringLiteral("%1 NUMERIC NOT NULL CHECK (typeof(%1) IN ('integer','real'))")
        .arg(QLatin1String(column));
}
// A datetime column: one text form only, so text order is time order.
QString dateTime(const char *column)
{
    // datetime() returns the canonical 'YYYY-MM-DD HH:MM:SS' text, so the equality holds only for
    // text already in that form: '2024-03-01 10:00' fails because datetime() gives '2024-03-01
    // 10:00:00'. NULL passes through the IS NULL branch.
    return QStringLiteral("%1 TEXT CHECK (%1 IS NULL OR %1 = datetime(%1))").arg(QLatin1String(column));
}
QString text(const char *column)
{
    return QStringLiteral("%1 TEXT").arg(QLatin1String(column));
}

QString table(const char *name, const QStringList &columns)
{
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(QLatin1String(name), columns.join(QStringLiteral(", ")));
}

// EuroOffice's tables with the columns the program relies on. The keys are
// the stand-in's choice: they make a duplicated document or line fail loudly.
QStringList schema()
{
    // seq is an INTEGER PRIMARY KEY that SQLite fills on each insert, so ordering by it gives the
    // calls in the order they were recorded.
    return {
        table("sklad_karty",
              {QStringLiteral("id INTEGER NOT NULL PRIMARY KEY"), text("nazov"), text("int_kod"),
               number("dph"), text("jednotka_p"), text("dod_kod"), text("jednotka_m"), number("obal"),
               number("zlomky_skala"), number("c_1"), number("dodavatel")}),
        table("ciarove_kody",
              {requiredNumber("sk_id"), text("ck"), number("balenie"), number("id_sklad"), number("skala")}),
        table("sklad_zasoby", {requiredNumber("sk_id"), requiredNumber("id_sklad"), number("mnozstvo")}),
        table("kasy_popis", {QStringLiteral("id INTEGER NOT NULL PRIMARY KEY"), number("vydaj_sklad")}),
        table("uhrady_l",
              {QStringLiteral("id INTEGER NOT NULL PRIMARY KEY"), dateTime("datum"), number("kasa")}),
        table("uhrady_o", {requiredNumber("id_dokl"), number("sk_id"), number("mnozstvo")}),
        table("objd_l", {requiredNumber("id"), QStringLiteral("rid TEXT NOT NULL UNIQUE"), number("partner"),
                         text("cislo_int"), number("kod_op"), dateTime("datum_p"), requiredNumber("id_sklad"),
                         number("vystavil"), dateTime("datum_i"), QStringLiteral("UNIQUE (id_sklad, id)")}),
        table("objd_o", {number("id_r"), number("sk_id"), number("mnozstvo"), text("rid_o"),
                         QStringLiteral("id INTEGER NOT NULL UNIQUE"), number("dph"), number("cena_s")}),
        QStringLiteral("CREATE TABLE %1 (seq INTEGER PRIMARY KEY, proc TEXT NOT NULL, arg TEXT)")
            .arg(QLatin1String(sqldialect::kStandInCallsTable)),
    };
}

// Callers pass bind names without ':', and the prefix is added here. The shown text goes into
// DbError in place of the executed SQL, so a failure of a translated statement reports the T-SQL
// the test wrote. The query is forward-only because every reader only steps ahead.
QSqlQuery prepared(QSqlDatabase &db, const QString &sql, const QVariantMap &binds, const QString &shown)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError(query.lastError().text(), shown, query.lastError().nativeErrorCode());
    for (auto it = binds.begin(); it != binds.end(); ++it)
        query.bindValue(u':' + it.key(), it.value());
    if (!query.exec())
        throw DbError(query.lastError().text(), shown, query.lastError().nativeErrorCode());
    return query;
}

QList<QVariantList> allRows(QSqlQuery &query)
{
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i);
        rows << row;
    }
    return rows;
}

} // namespace

EuroOfficeStandIn::EuroOfficeStandIn()
{
    static QAtomicInt counter;
    if (!m_dir.isValid())
        throw Error(QStringLiteral("Dočasný priečinok pre databázu EuroOffice sa nepodarilo vytvoriť."));
    m_connectionName = QStringLiteral("eurooffice-standin-%1").arg(counter.fetchAndAddRelaxed(1));
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(databaseFile());
    if (!m_db.open())
        throw DbError(m_db.lastError().text(), databaseFile());
    // The lambda reads m_clock on every call, so setting clock() after construction changes what
    // GETDATE() returns from then on.
    sqldialect::registerTSqlFunctions(m_db, [this] { return m_clock.now(); });
    // A test database need not survive a power cut; WAL lets the code under
    // test write on its own connection while this one reads.
    sqlite(QStringLiteral("PRAGMA synchronous=OFF"));
    // WAL lets the code under test write on its own connection while this one reads.
    sqlite(QStringLiteral("PRAGMA journal_mode=WAL"));
    // All tables are created in one transaction, so they appear together.
    write(QStringLiteral("BEGIN"), {});
    for (const QString &statement : schema())
        write(statement, {});
    write(QStringLiteral("COMMIT"), {});
}

EuroOfficeStandIn::~EuroOfficeStandIn()
{
    m_db.close();
    // The handle is emptied before removeDatabase, because Qt warns when a connection is removed
    // while a QSqlDatabase still refers to it.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString EuroOfficeStandIn::databaseFile() const
{
    return m_dir.filePath(QStringLiteral("eurooffice.db"));
}

QSqlQuery EuroOfficeStandIn::exec(const QString &tsql, const QVariantMap &binds)
{
    // The translated text is executed, and the caller's T-SQL is what any error shows.
    return prepared(m_db, sqldialect::translateTSql(tsql), binds, tsql);
}

QList<QVariantList> EuroOfficeStandIn::rows(const QString &tsql, const QVariantMap &binds)
{
    QSqlQuery query = exec(tsql, binds);
    return allRows(query);
}

QList<QVariantList> EuroOfficeStandIn::sqlite(const QString &sqliteSql, const QVariantMap &binds)
{
    QSqlQuery query = prepared(m_db, sqliteSql, binds, sqliteSql);
    return allRows(query);
}

void EuroOfficeStandIn::write(const QString &sqliteSql, const QVariantMap &binds)
{
    // Only the side effect matters here, so the returned query is discarded at once.
    prepared(m_db, sqliteSql, binds, sqliteSql);
}

void EuroOfficeStandIn::addCard(const Card &card)
{
    write(QStringLiteral(
              "INSERT INTO sklad_karty (id, nazov, int_kod, dph, jednotka_p, dod_kod, jednotka_m, obal, "
              "zlomky_skala, c_1, dodavatel) VALUES (:id, :nazov, :int_kod, :dph, :jednotka_p, :dod_kod, "
              ":jednotka_m, :obal, :zlomky_skala, :c_1, :dodavatel)"),
          {{QStringLiteral("id"), card.id},
           {QStringLiteral("nazov"), card.nazov},
           {QStringLiteral("int_kod"), card.intKod},
           {QStringLiteral("dph"), card.dph},
           {QStringLiteral("jednotka_p"), card.jednotkaP},
           {QStringLiteral("dod_kod"), card.dodKod},
           {QStringLiteral("jednotka_m"), card.jednotkaM},
           {QStringLiteral("obal"), card.obal},
           {QStringLiteral("zlomky_skala"), card.zlomkySkala},
           {QStringLiteral("c_1"), card.c1},
           {QStringLiteral("dodavatel"), card.dodavatel}});
}

// int_kod is set equal to dod_kod, and every other column keeps the Card defaults (for example
// jednotka 'ks', dodavatel -1).
void EuroOfficeStandIn::addCard(int id, const QString &nazov, const QString &dodKod, const QVariant &dph)
{
    Card card;
    card.id = id;
    card.nazov = nazov;
    card.intKod = dodKod;
    card.dodKod = dodKod;
    card.dph = dph;
    addCard(card);
}

void EuroOfficeStandIn::addBarcode(int skId, const QString &ck, const QVariant &idSklad)
{
    // balenie is fixed at 1 and skala at NULL.
    write(
        QStringLiteral("INSERT INTO ciarove_kody (sk_id, ck, balenie, id_sklad, skala) "
                       "VALUES (:sk_id, :ck, 1, :id_sklad, NULL)"),
        {{QStringLiteral("sk_id"), skId}, {QStringLiteral("ck"), ck}, {QStringLiteral("id_sklad"), idSklad}});
}

void EuroOfficeStandIn::addStock(int skId, int idSklad, const QVariant &mnozstvo)
{
    write(
        QStringLiteral("INSERT INTO sklad_zasoby (sk_id, id_sklad, mnozstvo) VALUES (:sk_id, :id_sklad, :m)"),
        {{QStringLiteral("sk_id"), skId},
         {QStringLiteral("id_sklad"), idSklad},
         {QStringLiteral("m"), mnozstvo}});
}

void EuroOfficeStandIn::addCashRegister(int id, int vydajSklad)
{
    write(QStringLiteral("INSERT INTO kasy_popis (id, vydaj_sklad) VALUES (:id, :sklad)"),
          {{QStringLiteral("id"), id}, {QStringLiteral("sklad"), vydajSklad}});
}

void EuroOfficeStandIn::addReceipt(int id, int kasa, const QString &datum)
{
    // tsql_datetime turns a loose form like '2024-3-1 8:15' into the one text form the datum
    // column's CHECK accepts.
    write(QStringLiteral("INSERT INTO uhrady_l (id, datum, kasa) VALUES (:id, tsql_datetime(:datum), :kasa)"),
          {{QStringLiteral("id"), id}, {QStringLiteral("datum"), datum}, {QStringLiteral("kasa"), kasa}});
}

void EuroOfficeStandIn::addReceiptLine(int idDokl, int skId, const QVariant &mnozstvo)
{
    write(
        QStringLiteral("INSERT INTO uhrady_o (id_dokl, sk_id, mnozstvo) VALUES (:dokl, :sk_id, :m)"),
        {{QStringLiteral("dokl"), idDokl}, {QStringLiteral("sk_id"), skId}, {QStringLiteral("m"), mnozstvo}});
}

void EuroOfficeStandIn::addOrder(int id, const QString &rid, int idSklad, const QString &datumP)
{
    // Fixed filler values: partner -1, kod_op 10, vystavil 0. cislo_int is "<id>/24", so id 7
    // gives "7/24". datum_p and datum_i both come from datumP.
    write(QStringLiteral(
              "INSERT INTO objd_l (id, rid, partner, cislo_int, kod_op, datum_p, id_sklad, vystavil, "
              "datum_i) VALUES (:id, :rid, -1, :cislo, 10, tsql_datetime(:datum), :sklad, 0, "
              "tsql_datetime(:datum))"),
          {{QStringLiteral("id"), id},
           {QStringLiteral("rid"), rid},
           {QStringLiteral("cislo"), QStringLiteral("%1/24").arg(id)},
           {QStringLiteral("datum"), datumP},
           {QStringLiteral("sklad"), idSklad}});
}

void EuroOfficeStandIn::refuseInsert(const QString &table, const QString &condition, const QString &message)
{
    // The static counter keeps trigger names distinct across every call and every instance. Single
    // quotes in the message are doubled for the SQL literal, so "can't" becomes "can''t". table
    // and condition are inserted unquoted.
    static QAtomicInt refusals;
    QString quoted = message;
    quoted.replace(u'\'', QLatin1String("''"));
    // RAISE(ABORT) stops the inserting statement and makes the message its error text.
    write(QStringLiteral(
              "CREATE TRIGGER refuse_%1_%2 BEFORE INSERT ON %1 WHEN %3 BEGIN SELECT RAISE(ABORT, '%4'); "
              "END")
              .arg(table)
              .arg(refusals.fetchAndAddRelaxed(1))
              .arg(condition, quoted),
          {});
}

std::function<QString(const QString &)> EuroOfficeStandIn::translator()
{
    return [this](const QString &tsql) {
        // Only the batch's first line is checked for a USE.
        const QString first = tsql.section(u'\n', 0, 0).trimmed();
        if (first.startsWith(QLatin1String("use "), Qt::CaseInsensitive)) {
            QString database = first.mid(4).trimmed();
            // A bracketed name is unwrapped and each "]]" inside becomes "]", so "[EK]]A]" is
            // recorded as "EK]A".
            if (database.startsWith(u'[') && database.endsWith(u']'))
                database =
                    database.mid(1, database.size() - 2).replace(QStringLiteral("]]"), QStringLiteral("]"));
            // The name is recorded before translation, so it stays in uses() even if translateTSql
            // later throws.
            m_uses << database;
            // A USE alone in its batch, naming any database other than EKASA, becomes a statement
            // that returns no rows. A USE of EKASA, or one followed by more lines, goes on to
            // translateTSql.
            if (!tsql.trimmed().contains(u'\n') &&
                database.compare(QLatin1String("EKASA"), Qt::CaseInsensitive) != 0)
                return QStringLiteral("SELECT NULL WHERE 0");
        }
        return sqldialect::translateTSql(tsql);
    };
}

QList<EuroOfficeStandIn::Call> EuroOfficeStandIn::calls()
{
    QList<Call> result;
    const QString sql = QStringLiteral("SELECT proc, arg FROM %1 ORDER BY seq")
                            .arg(QLatin1String(sqldialect::kStandInCallsTable));
    for (const QVariantList &row : sqlite(sql))
        result << Call{row.value(0).toString(), row.value(1).toString()};
    return result;
}

QString EuroOfficeStandIn::sqlServerErrorCodes(const QSqlError &error)
{
    // The constraint failure is recognised by SQLite's message text. Both texts map to SQL
    // Server's pair 2627;3621, and any other error, such as a CHECK failure, keeps SQLite's native
    // code.
    const QString text = error.databaseText();
    if (text.contains(QLatin1String("UNIQUE constraint failed")) ||
        text.contains(QLatin1String("PRIMARY KEY constraint failed")))
        return QStringLiteral("2627;3621");
    return error.nativeErrorCode();
}

} // namespace zef::test
