#include "centraldb/embedded/Schema.h"

#include "centraldb/embedded/Sqlite.h"

#include <sqlite3.h>

#include <vector>

namespace zef::embedded {

namespace {

// Oracle's types as SQLite understands them. NUMBER has numeric affinity, so
// '5' is stored as 5; a CHECK turns away what Oracle would refuse with
// ORA-01722 ('5,5'). VARCHAR2 has text affinity; a CHECK catches an empty
// text, which Oracle never stores (it is NULL). DATE is text
// 'YYYY-MM-DD HH:MM:SS' in local time, and a CHECK keeps it in that form.
enum class Type { Number, Text, Date };

struct Column {
    const char *name;
    Type type;
    const char *extra = ""; // NOT NULL, DEFAULT ...
};

struct Table {
    const char *name;
    std::vector<Column> columns;
    std::vector<const char *> keys = {};    // PRIMARY KEY (...), UNIQUE (...)
    std::vector<const char *> indexes = {}; // "name ON table (columns)"
};

constexpr auto N = Type::Number;
constexpr auto T = Type::Text;
constexpr auto D = Type::Date;

// Central tables. Where the program relies on a key (one working-order row
// per partner and goods, unique order numbers, a partner's card-register
// card by barcode and by till item code) it is declared here.
const std::vector<Table> &centralTables()
{
    static const std::vector<Table> tables = {
        {"partneri",
         {{"id", N, "NOT NULL"}, {"heslo", T}, {"ext_id", T}, {"nazov", T}, {"ulica", T}, {"ext_cislo", T}},
         {"PRIMARY KEY (id)"}},
        {"karty",
         {{"kod_id", N, "NOT NULL"},
          {"int_kod", T},
          {"nazov", T},
          {"nazov_bez_diakritiky", T},
          {"used", N, "DEFAULT 1"},
          {"vb", N, "DEFAULT 1"},
          {"predaj_na_vb", N, "DEFAULT 0"},
          {"zasoba", N, "DEFAULT 0"},
          {"c_1", N},
          {"dph", N},
          {"pj", T},
          {"kod_id_obalu", N, "DEFAULT 0"},
          {"obrazok", T}},
         {"PRIMARY KEY (kod_id)"},
         // The goods lookup: by internal code, by the start of the name (a LIKE
         // with a bound pattern that does not begin with a wildcard uses it).
         // Whether goods are someone's packaging is asked at every quantity
         // written ("in (select kod_id_obalu ... where kod_id_obalu<>0)"):
         // the partial index holds only the packaged goods, so the list is
         // built from those instead of from every card.
         {"karty_int_kod ON karty (int_kod)", "karty_nazov ON karty (nazov_bez_diakritiky)",
          "karty_obal ON karty (kod_id_obalu)",
          "karty_obal_balene ON karty (kod_id_obalu) WHERE kod_id_obalu<>0"}},
        {"ciarove_kody",
         {{"kod_id", N, "NOT NULL"}, {"ean", T, "NOT NULL"}, {"bal", N, "DEFAULT 1"}},
         {},
         {"ciarove_kody_ean ON ciarove_kody (ean)", "ciarove_kody_kod_id ON ciarove_kody (kod_id)"}},
        {"obj",
         {{"partner", N, "NOT NULL"},
          {"id", N, "NOT NULL"},
          {"kod_id", N, "NOT NULL"},
          {"pocet", N},
          {"cena", N},
          {"celkom", N},
          {"oznacenie", N, "DEFAULT 0"}},
         {"PRIMARY KEY (partner, id)", "UNIQUE (partner, kod_id)"}},
        {"obj_l",
         {{"id", N, "NOT NULL"}, {"partner", N, "NOT NULL"}},
         {"PRIMARY KEY (id)"},
         {"obj_l_partner ON obj_l (partner)"}},
        {"obj_o",
         {{"id", N, "NOT NULL"}, {"id_r", N, "NOT NULL"}, {"kod_id", N}, {"pocet", N}},
         {"PRIMARY KEY (id, id_r)"},
         {"obj_o_kod_id ON obj_o (kod_id)"}},
        {"ini",
         {{"ini", T, "NOT NULL"}, {"val", T}, {"partner", N, "NOT NULL"}},
         {},
         {"ini_nazov ON ini (partner, ini COLLATE NOCASE)"}},
        {"ini_default",
         {{"ini", T, "NOT NULL"}, {"val", T}},
         {},
         {"ini_default_nazov ON ini_default (ini COLLATE NOCASE)"}},
        {"logy", {{"partner", N}, {"datum", D}, {"verzia", T}, {"ip", T}, {"operacia", T}}},
        {"povolene_polozky", {{"kod_id", N, "NOT NULL"}}, {"PRIMARY KEY (kod_id)"}},
        {"app_web", {{"partner", N}, {"objekt", T}, {"viditelny", N}, {"url_img", T}, {"url_odkaz", T}}},
        // Calculation parameters of a partner's card: minimum, order rounding, category.
        {"minmax",
         {{"partner", N, "NOT NULL"},
          {"kod_id", N, "NOT NULL"},
          {"min", N, "DEFAULT 0"},
          {"objround", N, "DEFAULT 1"},
          {"kategoria", T}},
         {"PRIMARY KEY (partner, kod_id)"},
         {"minmax_kategoria ON minmax (partner, kategoria)"}},
        // The shop's stock and daily sales, written by zef.setzasoba / zef.setpredaj.
        {"zasoby",
         {{"partner", N, "NOT NULL"}, {"kod_id", N, "NOT NULL"}, {"zasoba", N}, {"datum", D}},
         {"PRIMARY KEY (partner, kod_id)"}},
        {"predaje",
         {{"partner", N, "NOT NULL"}, {"kod_id", N, "NOT NULL"}, {"den", D, "NOT NULL"}, {"pocet", N}},
         {"PRIMARY KEY (partner, kod_id, den)"}},
        // The wholesaler's promotions shown beside the goods (zef.getakcie).
        {"akcie",
         {{"kod_id", N, "NOT NULL"}, {"nazov", T}, {"cena", N}, {"platne_od", D}, {"platne_do", D}},
         {},
         {"akcie_kod_id ON akcie (kod_id)"}},
        {"objimport",
         {{"int_kod", T}, {"pocet", N}, {"zef_identifikator", T}, {"partner", N}, {"poznamka", T}},
         {},
         {"objimport_partner ON objimport (partner, zef_identifikator)"}},
        {"objimportean",
         {{"ean", T}, {"pocet", N}, {"partner", N}},
         {},
         {"objimportean_partner ON objimportean (partner)"}},
        {"prehlady",
         {{"id", N, "NOT NULL"}, {"nazov", T}, {"used", N}, {"poradie", N}},
         {"PRIMARY KEY (id)"}},
        // Overview configuration records, per partner and overview.
        {"payments",
         {{"partner", N},
          {"id_prehladu", N},
          {"sql_prikaz", T},
          {"typ", T},
          {"cesta", T},
          {"file_name_sql", T},
          {"auto_save", T},
          {"silent_save", T},
          {"open_after_save", T}},
         {},
         {"payments_partner ON payments (partner, id_prehladu)"}},
        // A partner's own card register; all values are texts as typed.
        {"ciselnik_kariet",
         {{"partner", N, "NOT NULL"},
          {"nazov", T},
          {"ean", T},
          {"kod_polozky", T},
          {"mj", T},
          {"dph", T},
          {"cena", T},
          {"jc_mj", T},
          {"jc_koeficient", T},
          {"dod_kod", T},
          {"hmotnost", T},
          {"mnozstvo", T},
          {"nakup", T},
          {"priorita", N, "DEFAULT 0"}},
         {"UNIQUE (partner, ean)", "UNIQUE (partner, kod_polozky)"},
         {"ciselnik_kariet_ean ON ciselnik_kariet (ean)"}},
        {"karty_dph", {{"nazov", T}, {"ean", T}, {"dph", N}, {"used", N}}},
        // The chain's flyer as imported from its workbook (dates as written there).
        {"akcie_import",
         {{"id", N},
          {"int_kod", T},
          {"poznamka", T},
          {"nazov_tovar", T},
          {"nakup_mini", T},
          {"dph", N},
          {"cena", N},
          {"ean", T},
          {"datum_od", T},
          {"datum_do", T},
          {"nazov_akcie", T},
          {"platnost_vychod", T},
          {"platnost_stred_zapad", T},
          {"volitelny_sortiment", T}}},
        {"sorba_letak_l", {{"id", N}, {"nazov", T}, {"platnost_od", T}, {"platnost_do", T}}},
        {"sorba_letak_o", {{"id_l", N}, {"ean", T}, {"int_kod", T}, {"nazov", T}, {"cena", N}, {"dph", N}}},
        {"sorba_vernostne_l", {{"id", N}, {"nazov", T}, {"platnost_od", T}, {"platnost_do", T}}},
        {"sorba_vernostne_o",
         {{"id_l", N}, {"ean", T}, {"int_kod", T}, {"nazov", T}, {"cena", N}, {"dph", N}}},
        {"sorba_mini_l", {{"id", N}, {"nazov", T}, {"platnost_od", T}, {"platnost_do", T}}},
        {"sorba_mini_o", {{"id_l", N}, {"ean", T}, {"int_kod", T}, {"nazov", T}, {"cena", N}, {"dph", N}}},
        {"sorba_extra_o", {{"id_l", N}, {"ean", T}, {"int_kod", T}, {"nazov", T}, {"cena", N}, {"dph", N}}},
        {"sorba_sezona_l", {{"nazov", T}, {"datum_od", T}, {"datum_do", T}}},
        {"sorba_sezona_o",
         {{"id", N}, {"ck", T}, {"nazov", T}, {"cena", N}, {"int_kod", T}, {"dph", N}, {"poznamka", T}}},
        {"dual", {{"dummy", T}}},
    };
    return tables;
}

// The wholesaler's side, reached through the link.
const std::vector<Table> &keltoTables()
{
    static const std::vector<Table> tables = {
        // Delivery places; cenova_hladina picks the price level 1 to 5 of sklad_karta.
        {"miesta_dodania",
         {{"rid", T, "NOT NULL"}, {"id_partner", N}, {"nazov", T}, {"cenova_hladina", N, "DEFAULT 1"}},
         {"PRIMARY KEY (rid)"},
         {"miesta_dodania_partner ON miesta_dodania (id_partner)"}},
        // Prices agreed with one wholesaler partner; they win over the price level.
        {"ceny_partnera",
         {{"id_partner", N, "NOT NULL"}, {"kod_id", N, "NOT NULL"}, {"cena", N}},
         {"PRIMARY KEY (id_partner, kod_id)"}},
        {"faktura_list",
         {{"rid", T, "NOT NULL"}, {"miesto_dod", T}, {"datum", D}, {"suma", N}},
         {"PRIMARY KEY (rid)"}},
        {"faktura_obsah",
         {{"rid_o", T, "NOT NULL"}, {"id_r", N, "NOT NULL"}, {"kod_id", N}, {"pocet", N}, {"cena", N}},
         {"PRIMARY KEY (rid_o, id_r)"}},
        {"obj_odb_l",
         {{"id", N, "NOT NULL"},
          {"rid", T, "NOT NULL"},
          {"datum", D},
          {"ext_dokument", T},
          {"partner", N},
          {"miesto_dod", T},
          {"suma_m", N},
          {"pocet_pol", N},
          {"i_stamp", T},
          {"poznamka", T}},
         {"PRIMARY KEY (id)", "UNIQUE (rid)"},
         {"obj_odb_l_dokument ON obj_odb_l (ext_dokument)",
          "obj_odb_l_miesto ON obj_odb_l (miesto_dod, datum)"}},
        {"obj_odb_o",
         {{"rid_o", T, "NOT NULL"}, {"id_r", N, "NOT NULL"}, {"kod_id", N}, {"pocet", N}, {"cena", N}},
         {"PRIMARY KEY (rid_o, id_r)"}},
        // The wholesaler's goods master: weights in grams, url = unit-price unit "/"
        // quantity in thousandths, typ_t "0800..." for tobacco, price levels c_1..c_5,
        // moc = fixed retail price with VAT of tobacco goods.
        {"sklad_karta",
         {{"id", N, "NOT NULL"},
          {"int_kod", T},
          {"nazov", T},
          {"hmotnost", N},
          {"hmotnost_netto", N},
          {"p_jednotka", T},
          {"dph", N},
          {"url", T},
          {"typ_t", T},
          {"mnozstvo_alkoholu", N},
          {"objem_netto", N},
          {"c_1", N},
          {"c_2", N},
          {"c_3", N},
          {"c_4", N},
          {"c_5", N},
          {"moc", N},
          {"zasoba", N}},
         {"PRIMARY KEY (id)"}},
        {"b_kod_u",
         {{"kod_id", N, "NOT NULL"}, {"bal", N}, {"skratka", T, "NOT NULL"}},
         {},
         {"b_kod_u_skratka ON b_kod_u (skratka)", "b_kod_u_kod_id ON b_kod_u (kod_id)"}},
        // Order rows handed over by the ordering service; stav 0 = waiting, 1 = taken.
        {"vamor_zef_obj",
         {{"stav", N, "DEFAULT 0"},
          {"cislo_obj", N},
          {"datum", D},
          {"idr", N},
          {"kod_id", N},
          {"pocet", N},
          {"cena", N},
          {"miesto_dod", T},
          {"poznamka", T},
          {"ext_dokument", T}},
         {},
         {"vamor_zef_obj_cislo ON vamor_zef_obj (cislo_obj, stav)"}},
        {"dual", {{"dummy", T}}},
    };
    return tables;
}

QByteArray columnSql(const char *table, const Column &column)
{
    const QByteArray name(column.name);
    const QByteArray where = QByteArray(table) + '.' + name;
    QByteArray sql = "  " + name;
    switch (column.type) {
    case Type::Number:
        sql += " NUMBER";
        break;
    case Type::Text:
        sql += " VARCHAR2";
        break;
    case Type::Date:
        sql += " DATE";
        break;
    }
    if (*column.extra)
        sql += ' ' + QByteArray(column.extra);
    switch (column.type) {
    case Type::Number:
        sql += " CONSTRAINT \"ORA-01722: invalid number (" + where + ")\" CHECK (typeof(" + name +
               ") IN ('integer','real','null'))";
        break;
    case Type::Text:
        sql += " CONSTRAINT \"empty text must be NULL (" + where + ")\" CHECK (" + name + " <> '')";
        break;
    case Type::Date:
        sql += " CONSTRAINT \"ORA-01861: date must be YYYY-MM-DD HH:MM:SS (" + where + ")\" CHECK (" + name +
               " IS NULL OR " + name + " IS datetime(" + name + ",'+0 days'))";
        break;
    }
    return sql;
}

void createTables(sqlite3 *db, const char *schema, const std::vector<Table> &tables)
{
    const QByteArray prefix = QByteArray(schema) + '.';
    execute(db, "BEGIN IMMEDIATE");
    try {
        for (const Table &table : tables) {
            QByteArrayList parts;
            for (const Column &column : table.columns)
                parts << columnSql(table.name, column);
            for (const char *key : table.keys)
                parts << "  " + QByteArray(key);
            execute(db,
                    "CREATE TABLE IF NOT EXISTS " + prefix + table.name + " (\n" + parts.join(",\n") + "\n)");
            for (const char *index : table.indexes)
                execute(db, "CREATE INDEX IF NOT EXISTS " + prefix + index);
        }
        execute(db, "INSERT INTO " + prefix + "dual (dummy) SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM " +
                        prefix + "dual)");
        execute(db, "PRAGMA " + prefix + "user_version = " + QByteArray::number(kSchemaVersion));
        execute(db, "COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace

void createCentralSchema(sqlite3 *db)
{
    createTables(db, "main", centralTables());
}

void createKeltoSchema(sqlite3 *db)
{
    createTables(db, "kelto", keltoTables());
}

QStringList dateColumnNames()
{
    QStringList names;
    for (const auto *tables : {&centralTables(), &keltoTables()}) {
        for (const Table &table : *tables) {
            for (const Column &column : table.columns) {
                if (column.type == Type::Date && !names.contains(QLatin1String(column.name)))
                    names << QLatin1String(column.name);
            }
        }
    }
    return names;
}

} // namespace zef::embedded
