/*
 * Reads and changes one partner's working order through the central database, always taking the
 * partner number from the shared run state. Each method runs one or a few statements with that
 * number bound, and turns rows into the text the order page shows: the totals line, the quantity
 * to prefill and the row's hint. The totals line comes from a row carrying the totals columns,
 * whether read alone, taken from the first grid row, or made up of zeros for an empty order.
 * Deleting items wraps the delete and the recount of deposit packaging in one transaction.
 */
#include "order/WorkingOrder.h"

#include "order/OrderEntry.h"
#include "order/OrderStatements.h"
#include "platform/sql/NumberBind.h"
#include "services/Services.h"

namespace zef {

WorkingOrder::WorkingOrder(Services &services) : m_services(services)
{
}

SqlRows WorkingOrder::rows()
{
    // The same partner value is bound under three names, one for each place the statement names
    // the partner.
    const QVariant p = numberBind(m_services.state.Partner);
    return m_services.db.query(
        orderstatements::kWorkingOrderRows,
        {{QStringLiteral("partner"), p}, {QStringLiteral("partner2"), p}, {QStringLiteral("partner3"), p}});
}

QString WorkingOrder::totalsLine(double *value)
{
    const SqlRows t =
        m_services.db.query(orderstatements::kWorkingOrderTotals,
                            {{QStringLiteral("partner"), numberBind(m_services.state.Partner)}});
    return totalsLineOf(t, value);
}

WorkingOrder::Refreshed WorkingOrder::refresh()
{
    const QVariant p = numberBind(m_services.state.Partner);
    Refreshed refreshed;
    refreshed.rows =
        m_services.db.query(orderstatements::kWorkingOrderWithTotals, {{QStringLiteral("partner"), p},
                                                                       {QStringLiteral("partner2"), p},
                                                                       {QStringLiteral("partner3"), p},
                                                                       {QStringLiteral("partner4"), p}});
    // The combined statement carries the totals in the grid's own rows, so an empty order has no
    // row to read them from; a row of zeros makes the line show 0 instead of blanks.
    if (refreshed.rows.isEmpty()) {
        // What the totals give for an empty order.
        SqlRows zeros;
        zeros.columns = QStringList{QStringLiteral("obj_celkom"), QStringLiteral("obj_pocet"),
                                    QStringLiteral("ozn_pocet"), QStringLiteral("obj_sdph"),
                                    QStringLiteral("obj_listky")};
        zeros.rows << QVariantList{0, 0, 0, 0, 0};
        refreshed.totalsLine = totalsLineOf(zeros, &refreshed.value);
    } else {
        // The totals are read from the first grid row only.
        refreshed.totalsLine = totalsLineOf(refreshed.rows, &refreshed.value);
    }
    return refreshed;
}

QString WorkingOrder::totalsLineOf(const SqlRows &t, double *value) const
{
    // An empty result gives 0, which is also what the zeros row yields.
    if (value)
        *value = t.isEmpty() ? 0 : t.value(0, QStringLiteral("obj_celkom")).toDouble();
    auto field = [&](const char *name) {
        // An empty result leaves every count blank rather than failing on row 0.
        return t.isEmpty() ? QString() : m_services.regional.fieldText(t.value(0, QLatin1String(name)));
    };
    // The sums beside the thresholds' amounts: every amount with two decimals.
    auto money = [&](const char *name) {
        return t.isEmpty() ? QString()
                           : m_services.regional.formatMoney(t.value(0, QLatin1String(name)).toDouble());
    };
    return QStringLiteral("Počet položiek: ") + field("obj_pocet") + QStringLiteral(" (Označených: ") +
           field("ozn_pocet") + QStringLiteral("), Suma celkom bez DPH: ") + money("obj_celkom") +
           QStringLiteral(" Eur, Suma celkom s DPH: ") + money("obj_sdph") +
           QStringLiteral(" Eur, Suma celkom s DPH + 3%: ") + money("obj_listky") + QStringLiteral(" Eur");
}

int WorkingOrder::itemCount()
{
    return m_services.db
        .query(orderstatements::kItemCount,
               {{QStringLiteral("partner"), numberBind(m_services.state.Partner)}})
        .firstText()
        .toInt();
}

void WorkingOrder::OznaceniePolozkyVObjednavke(const QString &id, bool marked)
{
    // marked is the state shown before the click, so a marked item is unmarked and an unmarked one
    // is marked.
    m_services.db.exec(marked ? orderstatements::kUnmarkItem : orderstatements::kMarkItem,
                       {{QStringLiteral("id"), numberBind(id)},
                        {QStringLiteral("partner"), numberBind(m_services.state.Partner)}});
}

bool WorkingOrder::VymazaniePolozkyZObjednavky(const QString &id)
{
    if (!m_services.dialogs.confirm(QStringLiteral("Naozaj chcete zmazať tovar z objednávky ?")))
        return false;
    const QVariant p = numberBind(m_services.state.Partner);
    const QString marked =
        m_services.db.query(orderstatements::kMarkedCount, {{QStringLiteral("partner"), p}}).firstText();
    // With nothing marked only the item under the cursor goes; with marked items the user is asked
    // about deleting all of them instead.
    if (marked.toLongLong() == 0) {
        deleteAndKeepPackagingInStep(
            orderstatements::kPackagingOfItem, orderstatements::kDeleteItem,
            {{QStringLiteral("partner"), p}, {QStringLiteral("id"), numberBind(id)}});
        return true;
    }
    // Answering No still returns true, so the caller re-reads the grid even though nothing was
    // deleted.
    if (!m_services.dialogs.confirm(QStringLiteral("V rozpracovanej objednávke máte označených ") + marked +
                                    QStringLiteral(" tovarov. Prajete si zmazať všetky označené tovary ?")))
        return true;
    deleteAndKeepPackagingInStep(orderstatements::kPackagingOfMarked, orderstatements::kDeleteMarked,
                                 {{QStringLiteral("partner"), p}});
    return true;
}

bool WorkingOrder::BT_IMG_VymazCeluClick()
{
    if (!m_services.dialogs.confirm(
            QStringLiteral("Upozornenie ! Daná voľba vymaže celú rozpracovanú objednávku.\n\r"
                           "Chcete pokračovať ?")))
        return false;
    // Runs only after the warning was confirmed; False from the dialog leaves the order untouched.
    m_services.db.exec(orderstatements::kDeleteWorkingOrder,
                       {{QStringLiteral("partner"), numberBind(m_services.state.Partner)}});
    return true;
}

QString WorkingOrder::quantityPrefill(const SqlRows &rows, int row)
{
    const double vb = rows.value(row, QStringLiteral("vb")).toDouble();
    // Packages are proposed only when the setting is "1", the goods are not sold by the piece and
    // a package holds more than one piece; vb > 1 also keeps the division away from zero. Example:
    // pocet 24, vb 6 gives 4.
    if (m_services.GetINI(QStringLiteral("PocetKsZadanimVB")) == QLatin1String("1") &&
        rows.text(row, QStringLiteral("ks_predaj")) == QStringLiteral("Nie") && vb > 1)
        return m_services.regional.formatNumber(rows.value(row, QStringLiteral("pocet")).toDouble() / vb);
    // Otherwise the stored piece count is shown as it stands.
    return m_services.regional.fieldText(rows.value(row, QStringLiteral("pocet")));
}

QString WorkingOrder::hintHtml(const SqlRows &rows, int row) const
{
    auto f = [&](const char *name) {
        // Each field is HTML-escaped so a name with < or & cannot break the b and br markup.
        return m_services.regional.fieldText(rows.value(row, QLatin1String(name))).toHtmlEscaped();
    };
    return QStringLiteral("Kód tovaru: <b>") + f("int_kod") + QStringLiteral("</b><br>Názov tovaru: <b>") +
           f("nazov") + QStringLiteral("</b><br>Balenie: <b>") + f("vb") +
           QStringLiteral("</b><br>Kusový predaj: <b>") + f("ks_predaj") +
           QStringLiteral("</b><br>Zásoba KELTO: <b>") + f("zasoba_kelto") +
           QStringLiteral("</b><br><br>---Automatické návrhy objednávky---<br>Vaša zásoba: <b>") +
           f("zasoba") + QStringLiteral("</b><br>Vaše minimum: <b>") + f("minimum") + QStringLiteral("</b>");
}

void WorkingOrder::deleteAndKeepPackagingInStep(const QString &packagingSql, const QString &deleteSql,
                                                const QVariantMap &binds)
{
    // The deposit-packaging item counts the pieces of the goods using it;
    // after they leave the order it must count only what is still ordered.
    CentralDb::Transaction transaction(m_services.db);
    // The packaging codes are read before the delete, while the items that use them are still in
    // the order.
    const SqlRows packaging = m_services.db.query(packagingSql, binds);
    m_services.db.exec(deleteSql, binds);
    OrderEntry entry(m_services);
    // Each packaging item is entered again so its count follows what remains ordered.
    for (int i = 0; i < packaging.count(); ++i)
        entry.VlozObalDoObj(packaging.text(i, 0));
    // Nothing is committed until every packaging item has been recounted.
    transaction.commit();
}

} // namespace zef
