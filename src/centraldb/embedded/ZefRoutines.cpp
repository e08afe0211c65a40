// Package zef of the central database: the figures of the order calculation
// (the shop's stock and sales, the partner's minimum, order rounding and
// category per card) and two facts shown beside the goods (promotion price,
// picture). Arguments arrive as Oracle would convert them: a text that is no
// number fails with ORA-01722.

#include "centraldb/embedded/Routines.h"

#include <algorithm>
#include <cmath>

namespace zef::embedded {

namespace {

// How long the wholesaler takes to deliver: a sent order older than this is
// taken to be on the shelf already, and so counted in the shop's stock.
constexpr int kDeliveryDays = 2;

// Shown as the stock in days when the card did not sell at all in the period.
constexpr double kStockDaysWithoutSales = 999;

QString today(const RoutineCall &call)
{
    return dateText(call.now().date());
}

// Whole days of the calculation period; nothing that is not a positive number.
int periodDays(const RoutineCall &call, int index)
{
    const std::optional<double> days = call.number(index);
    if (!days || *days < 1)
        return 0;
    return int(std::floor(*days));
}

double numberOr(const QVariant &value, double fallback)
{
    return value.isNull() ? fallback : value.toDouble();
}

// getzasoba(partner, kod_id): the shop's stock of the card in pieces, as the
// last synchronisation stored it (setzasoba); 0 when it never did.
double stock(RoutineCall &call)
{
    return numberOr(call.scalar("SELECT zasoba FROM main.zasoby WHERE partner = ?1 AND kod_id = ?2",
                                {call.key(0), call.key(1)}),
                    0);
}

// getpredaj(partner, kod_id, days): pieces sold over the last `days` days,
// today included (the synchronisation sends today's sales as well).
double sales(RoutineCall &call, int days)
{
    if (days <= 0)
        return 0;
    const QString from = dateText(call.now().date().addDays(-(days - 1)));
    return numberOr(call.scalar("SELECT coalesce(sum(pocet), 0) FROM main.predaje"
                                " WHERE partner = ?1 AND kod_id = ?2 AND den >= ?3",
                                {call.key(0), call.key(1), from}),
                    0);
}

// getminimum(partner, kod_id): the minimum the shop wants on the shelf; 0 = the
// card takes no part in the calculation.
double minimum(RoutineCall &call)
{
    return numberOr(call.scalar("SELECT min FROM main.minmax WHERE partner = ?1 AND kod_id = ?2",
                                {call.key(0), call.key(1)}),
                    0);
}

// getobjround(partner, kod_id): the order is rounded up to a multiple of this
// (a minimum order batch); 1 when not set.
double orderRounding(RoutineCall &call)
{
    return numberOr(call.scalar("SELECT objround FROM main.minmax WHERE partner = ?1 AND kod_id = ?2",
                                {call.key(0), call.key(1)}),
                    1);
}

// getobj(partner, kod_id): pieces already ordered and not yet in the shop's
// stock figure: the lines of the wholesaler's orders for the partner's
// delivery place that are younger than the stock figure of the card and than
// the delivery time.
double onOrder(RoutineCall &call)
{
    const QVariant place = call.scalar("SELECT ext_id FROM main.partneri WHERE id = ?1", {call.key(0)});
    if (place.isNull())
        return 0;
    QString since = dateText(call.now().addDays(-kDeliveryDays));
    const QVariant stockTaken = call.scalar(
        "SELECT datum FROM main.zasoby WHERE partner = ?1 AND kod_id = ?2", {call.key(0), call.key(1)});
    if (!stockTaken.isNull() && stockTaken.toString() > since)
        since = stockTaken.toString();
    return numberOr(call.scalar("SELECT coalesce(sum(o.pocet), 0) FROM kelto.obj_odb_l l"
                                " JOIN kelto.obj_odb_o o ON o.rid_o = l.rid"
                                " WHERE l.miesto_dod = ?1 AND o.kod_id = ?2 AND l.datum > ?3",
                                {place, call.key(1), since}),
                    0);
}

QVariant getzasoba(RoutineCall &call)
{
    return stock(call);
}

QVariant getminimum(RoutineCall &call)
{
    return minimum(call);
}

QVariant getobj(RoutineCall &call)
{
    return onOrder(call);
}

QVariant getobjround(RoutineCall &call)
{
    return orderRounding(call);
}

QVariant getpredaj(RoutineCall &call)
{
    return sales(call, periodDays(call, 2));
}

// getzasobanadni(partner, kod_id, days): for how many days the stock lasts at
// the average daily sales of the period, one decimal; 999 when nothing sold
// and there is stock, 0 without stock.
QVariant getzasobanadni(RoutineCall &call)
{
    const int days = periodDays(call, 2);
    const double onHand = stock(call);
    const double sold = sales(call, days);
    if (onHand <= 0)
        return 0.0;
    if (sold <= 0)
        return kStockDaysWithoutSales;
    return std::round(onHand / (sold / days) * 10) / 10;
}

// getnavrhobjednavky(partner, kod_id, days): whole pieces to order, by the
// order-up-to rule of periodic review (R, S) inventory systems:
//
//   S (order-up-to level) = average daily sales x days + minimum
//                          = sales of the last `days` days + minimum
//   inventory position     = stock (a negative stock counts as 0) + on order (getobj)
//   need                   = S - inventory position
//   proposal               = need rounded up to whole pieces, then up to a
//                            multiple of the order rounding; 0 when need <= 0
//
// The period `days` is both the sales history looked at and the time the
// order has to last; the minimum is the safety stock. With no period (days
// not a positive number) only the minimum counts. Packaging units are left
// to the working order, which rounds to whole packages itself.
QVariant getnavrhobjednavky(RoutineCall &call)
{
    const int days = periodDays(call, 2);
    const double orderUpTo = sales(call, days) + minimum(call);
    const double position = std::max(stock(call), 0.0) + onOrder(call);
    const double need = orderUpTo - position;
    if (need <= 1e-9)
        return 0;
    qint64 pieces = qint64(std::ceil(need - 1e-9));
    const qint64 rounding = qint64(std::llround(orderRounding(call)));
    if (rounding > 1)
        pieces = (pieces + rounding - 1) / rounding * rounding;
    return pieces;
}

// getakcie(kod_id): the lowest price of the wholesaler's promotions of the
// goods valid today; NULL without a promotion.
QVariant getakcie(RoutineCall &call)
{
    return call.scalar(
        "SELECT min(cena) FROM main.akcie WHERE kod_id = ?1"
        " AND (platne_od IS NULL OR platne_od <= ?2) AND (platne_do IS NULL OR platne_do >= ?3)",
        {call.key(0), dateText(call.now()), today(call)});
}

// geturlobrazok(kod_id): the goods picture's path below the web shop's
// picture address; NULL without a picture.
QVariant geturlobrazok(RoutineCall &call)
{
    return call.scalar("SELECT obrazok FROM main.karty WHERE kod_id = ?1", {call.key(0)});
}

// setminmax(partner, kod_id, minimum, category): stores the minimum; a
// category name also puts the card into that category, an empty one leaves
// the card's category as it is.
QVariant setminmax(RoutineCall &call)
{
    call.run("INSERT INTO main.minmax (partner, kod_id, min, objround, kategoria) VALUES (?1, ?2, ?3, 1, ?4)"
             " ON CONFLICT (partner, kod_id) DO UPDATE SET min = excluded.min,"
             " kategoria = coalesce(excluded.kategoria, minmax.kategoria)",
             {call.key(0), call.key(1), call.requiredNumber(2), call.text(3)});
    return {};
}

// setobjround(partner, kod_id, rounding): stores the order rounding.
QVariant setobjround(RoutineCall &call)
{
    call.run("INSERT INTO main.minmax (partner, kod_id, min, objround) VALUES (?1, ?2, 0, ?3)"
             " ON CONFLICT (partner, kod_id) DO UPDATE SET objround = excluded.objround",
             {call.key(0), call.key(1), call.requiredNumber(2)});
    return {};
}

// setkategoria(partner, kod_id, minimum, old category, new category): the
// card belongs to the new category from now on (a card has one category, so
// it leaves the old one), with the given minimum; an empty minimum keeps the
// card's minimum (1 for a card new to the calculation, so that it shows).
QVariant setkategoria(RoutineCall &call)
{
    const std::optional<double> newMinimum = call.number(2);
    const QVariant minimumValue = newMinimum ? QVariant(*newMinimum) : QVariant();
    const int changed = call.run("UPDATE main.minmax SET min = coalesce(?3, min), kategoria = ?4"
                                 " WHERE partner = ?1 AND kod_id = ?2",
                                 {call.key(0), call.key(1), minimumValue, call.text(4)});
    if (changed == 0)
        call.run("INSERT INTO main.minmax (partner, kod_id, min, objround, kategoria)"
                 " VALUES (?1, ?2, coalesce(?3, 1), 1, ?4)",
                 {call.key(0), call.key(1), minimumValue, call.text(4)});
    return {};
}

// setzasoba(partner, kod_id, stock): the shop's current stock of the card,
// stamped with the moment it was taken (getobj counts orders after it).
QVariant setzasoba(RoutineCall &call)
{
    call.run("INSERT INTO main.zasoby (partner, kod_id, zasoba, datum) VALUES (?1, ?2, ?3, ?4)"
             " ON CONFLICT (partner, kod_id) DO UPDATE SET zasoba = excluded.zasoba, datum = excluded.datum",
             {call.key(0), call.key(1), call.requiredNumber(2), dateText(call.now())});
    return {};
}

// setpredaj(partner, day, kod_id, pieces): the pieces sold on that day; the
// synchronisation sends days again, so a repeated call replaces the figure.
QVariant setpredaj(RoutineCall &call)
{
    const QString day = dateText(call.requiredDay(1));
    call.run("INSERT INTO main.predaje (partner, kod_id, den, pocet) VALUES (?1, ?2, ?3, ?4)"
             " ON CONFLICT (partner, kod_id, den) DO UPDATE SET pocet = excluded.pocet",
             {call.key(0), call.key(2), day, call.requiredNumber(3)});
    return {};
}

} // namespace

const std::vector<RoutineDefinition> &zefRoutines()
{
    static const std::vector<RoutineDefinition> routines = {
        {"zef.getzasoba", 2, false, getzasoba},
        {"zef.getminimum", 2, false, getminimum},
        {"zef.getobj", 2, false, getobj},
        {"zef.getobjround", 2, false, getobjround},
        {"zef.getpredaj", 3, false, getpredaj},
        {"zef.getzasobanadni", 3, false, getzasobanadni},
        {"zef.getnavrhobjednavky", 3, false, getnavrhobjednavky},
        {"zef.getakcie", 1, false, getakcie},
        {"zef.geturlobrazok", 1, false, geturlobrazok},
        {"zef.setminmax", 4, false, setminmax},
        {"zef.setobjround", 3, false, setobjround},
        {"zef.setkategoria", 5, false, setkategoria},
        {"zef.setzasoba", 3, false, setzasoba},
        {"zef.setpredaj", 4, false, setpredaj},
    };
    return routines;
}

} // namespace zef::embedded
