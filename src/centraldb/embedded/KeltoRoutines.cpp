// The wholesaler's routines behind the link @kelto: prices, the processing of
// the order rows the ordering service hands over, the goods' piece barcodes
// and record stamps.

#include "centraldb/embedded/Routines.h"

#include <algorithm>
#include <cmath>

namespace zef::embedded {

namespace {

// The user code that the wholesaler's system stamps on orders it creates from
// the ordering service's hand-over.
constexpr int kOrderingServiceUser = 1000;

// The kind of price that GetMOPCsDPHZakladna gives for code 22: the fixed
// retail price with VAT of tobacco goods.
constexpr int kFixedRetailPrice = 22;

// getcenu3(kod_id, delivery place, wholesaler partner number): the partner's
// price per piece without VAT: a price agreed with that partner, else the
// price level of the delivery place (1 when the place is unknown, levels
// above 5 count as 1); NULL for goods the wholesaler does not know.
QVariant partnerPrice(RoutineCall &call, const QVariant &kodId, const QVariant &place,
                      const QVariant &partner)
{
    // One statement: the goods lookup asks for a price on every row it shows.
    return call.scalar(
        "SELECT coalesce((SELECT cena FROM kelto.ceny_partnera WHERE id_partner = ?3 AND kod_id = ?1),"
        " CASE coalesce((SELECT cenova_hladina FROM kelto.miesta_dodania WHERE rid = ?2), 1)"
        " WHEN 2 THEN c_2 WHEN 3 THEN c_3 WHEN 4 THEN c_4 WHEN 5 THEN c_5 ELSE c_1 END)"
        " FROM kelto.sklad_karta WHERE id = ?1",
        {kodId, place, partner});
}

QVariant getcenu3(RoutineCall &call)
{
    const QString place = call.text(1);
    return partnerPrice(call, call.key(0), place.isEmpty() ? QVariant() : QVariant(place),
                        call.isNull(2) ? QVariant() : call.key(2));
}

// getcenu5(kod_id): the wholesaler's price level 5 (the recommended price for
// the shop's own cards).
QVariant getcenu5(RoutineCall &call)
{
    return call.scalar("SELECT c_5 FROM kelto.sklad_karta WHERE id = ?1", {call.key(0)});
}

// spraczefobj(order number): turns the waiting hand-over rows (stav 0) of
// that cislo_obj into one wholesaler order: a header in obj_odb_l stamped now
// (so today's date), with the rows' ext_dokument, delivery place, note and
// the wholesaler partner of the place, a line in obj_odb_o per row at the
// partner's price, and the amount; the rows are then marked taken (stav 1).
// Without waiting rows it does nothing (an empty order makes no wholesaler
// order, and the client reports it as not generated). It ends with a commit
// of its own, as the wholesaler's routines may: called inside the caller's
// transaction with changes it fails (ORA-02074), as on Oracle.
QVariant spraczefobj(RoutineCall &call)
{
    const QVariant number = call.key(0);
    const auto rows = call.rows("SELECT idr, kod_id, pocet, miesto_dod, poznamka, ext_dokument"
                                " FROM kelto.vamor_zef_obj WHERE cislo_obj = ?1 AND stav = 0 ORDER BY idr",
                                {number});
    if (rows.empty())
        return {};
    const QVariant place = rows.front().at(3);
    const QVariant note = rows.front().at(4);
    const QVariant document = rows.front().at(5);
    const QVariant partner =
        place.isNull() ? QVariant()
                       : call.scalar("SELECT id_partner FROM kelto.miesta_dodania WHERE rid = ?1", {place});

    const qlonglong id = call.scalar("SELECT coalesce(max(id), 0) + 1 FROM kelto.obj_odb_l", {}).toLongLong();
    const QString rid = QStringLiteral("03%1").arg(id, 8, 10, QLatin1Char('0'));
    const QDateTime now = call.now();
    const QString stamp =
        QStringLiteral("%1:%2").arg(kOrderingServiceUser).arg(now.toString(QStringLiteral("yyyyMMddHHmmss")));
    call.run(
        "INSERT INTO kelto.obj_odb_l (id, rid, datum, ext_dokument, partner, miesto_dod, suma_m, pocet_pol,"
        " i_stamp, poznamka) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 0, ?7, ?8, ?9)",
        {id, rid, dateText(now), document, partner, place, qlonglong(rows.size()), stamp, note});

    double amount = 0;
    int line = 0;
    for (const QVariantList &row : rows) {
        const QVariant price = partnerPrice(call, row.at(1), place, partner);
        amount += price.toDouble() * row.at(2).toDouble();
        call.run("INSERT INTO kelto.obj_odb_o (rid_o, id_r, kod_id, pocet, cena) VALUES (?1, ?2, ?3, ?4, ?5)",
                 {rid, ++line, row.at(1), row.at(2), price});
    }
    call.run("UPDATE kelto.obj_odb_l SET suma_m = ?2 WHERE id = ?1", {id, std::round(amount * 100) / 100});
    call.run("UPDATE kelto.vamor_zef_obj SET stav = 1 WHERE cislo_obj = ?1 AND stav = 0", {number});
    return {};
}

// ZOZNAMKSEANKODOVODDPalickami(kod_id): the goods' piece barcodes (packaging
// 1, at least 8 characters) in Oberon's list form, each between two "|";
// NULL when there is none.
QVariant pieceBarcodes(RoutineCall &call)
{
    const auto rows = call.rows("SELECT skratka FROM kelto.b_kod_u WHERE kod_id = ?1 AND bal = 1"
                                " AND length(skratka) >= 8 ORDER BY rowid",
                                {call.key(0)});
    QString list;
    for (const QVariantList &row : rows)
        list += QLatin1Char('|') + row.at(0).toString() + QLatin1Char('|');
    return list.isEmpty() ? QVariant() : QVariant(list);
}

// GetMOPCsDPHZakladna(kod_id, price kind): for kind 22 the fixed retail price
// with VAT (tobacco goods); NULL for goods without one and for other kinds.
QVariant fixedRetailPrice(RoutineCall &call)
{
    if (call.requiredNumber(1) != kFixedRetailPrice)
        return {};
    return call.scalar("SELECT moc FROM kelto.sklad_karta WHERE id = ?1", {call.key(0)});
}

// getuserc(record stamp): the user code of a record stamp "user:yyyyMMddHHmmss";
// NULL for an empty or foreign stamp.
QVariant stampUser(RoutineCall &call)
{
    const QString stamp = call.text(0);
    bool ok = false;
    const qlonglong user = stamp.section(QLatin1Char(':'), 0, 0).toLongLong(&ok);
    return ok ? QVariant(user) : QVariant();
}

} // namespace

const std::vector<RoutineDefinition> &keltoRoutines()
{
    static const std::vector<RoutineDefinition> routines = {
        {"vamor_zef.getcenu3", 3, true, getcenu3},
        {"vamor_zef.getcenu5", 1, true, getcenu5},
        {"vamor_zef.spraczefobj", 1, true, spraczefobj, true},
        {"vamor.zoznamkseankodovoddpalickami", 1, true, pieceBarcodes},
        {"vamor.getmopcsdphzakladna", 2, true, fixedRetailPrice},
        {"c_stamp.getuserc", 1, true, stampUser},
    };
    return routines;
}

} // namespace zef::embedded
