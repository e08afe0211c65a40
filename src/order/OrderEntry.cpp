#include "order/OrderEntry.h"

#include "order/OrderStatements.h"
#include "platform/sql/NumberBind.h"
#include "services/Services.h"

#include <cmath>

namespace zef {

namespace {

// Pieces ordered for N entered, goods sold only in packages of vb (or by the piece).
qint64 roundedToPackages(qint64 n, qint64 vb, bool soldByPackage)
{
    if (!soldByPackage || vb == 1)
        return n;
    if (vb < n)
        return n % vb == 0 ? n : vb * (n / vb + 1);
    return n == 0 ? 0 : vb;
}

} // namespace

OrderEntry::OrderEntry(Services &services, Reads reads) : m_services(services), m_reads(reads)
{
}

QString OrderEntry::serverParameter(const QString &name)
{
    if (m_reads == Reads::EachItem)
        return m_services.GetINI(name);
    auto found = m_parameters.constFind(name);
    if (found == m_parameters.constEnd())
        found = m_parameters.insert(name, m_services.GetINI(name));
    return *found;
}

bool OrderEntry::isPackaging(const QVariant &k)
{
    if (m_reads == Reads::EachItem)
        return !m_services.db.query(orderstatements::kIsPackaging, {{QStringLiteral("kod_id"), k}}).isEmpty();
    // On the embedded database the list behind the question is built anew
    // at every asking (all goods sold with a deposit); a run asks once.
    if (!m_packaging) {
        const SqlRows rows = m_services.db.query(orderstatements::kPackagingGoods);
        QSet<qint64> packaging;
        for (int r = 0; r < rows.count(); ++r)
            packaging.insert(qint64(std::llround(rows.value(r, 0).toDouble())));
        m_packaging = std::move(packaging);
    }
    bool ok = false;
    const double kodId = k.toDouble(&ok);
    // Goods numbers are whole and within range: anything else matches no
    // goods, as in the query.
    constexpr double kLargestGoodsNumber = 1e15;
    return ok && kodId == std::floor(kodId) && std::abs(kodId) <= kLargestGoodsNumber &&
           m_packaging->contains(qint64(kodId));
}

OrderEntry::Plan OrderEntry::plan(const QString &kod_id, const QString &pocet)
{
    const RunState &state = m_services.state;
    CentralDb &db = m_services.db;
    const QVariant k = numberBind(kod_id);
    Plan plan;

    if (serverParameter(QStringLiteral("LenPovoleneTovary")) == QLatin1String("1") &&
        db.query(orderstatements::kAllowedGoods, {{QStringLiteral("kod_id"), k}}).isEmpty()) {
        plan.outcome = Plan::Outcome::NotAllowed;
        return plan;
    }
    if (isPackaging(k)) {
        plan.outcome = Plan::Outcome::Packaging;
        return plan;
    }

    const SqlRows facts = db.query(orderstatements::kGoodsFacts, {{QStringLiteral("kod_id"), k}});
    if (facts.isEmpty() && state.INI_PodmienkaObjPlatneKarty != servicestatements::kAllGoods) {
        plan.outcome = Plan::Outcome::NotOrderable;
        return plan;
    }
    qint64 vb = facts.isEmpty() ? 0 : qint64(std::llround(facts.value(0, 0).toDouble()));
    const bool soldByPackage = !facts.isEmpty() && facts.value(0, 1).toDouble() != 0;
    plan.packaging = facts.isEmpty() ? QStringLiteral("0") : facts.text(0, 2);
    // A packaging unit of 0 or less cannot be rounded to: such goods are
    // ordered piece by piece.
    if (soldByPackage && vb <= 0)
        vb = 1;

    const qint64 n = toInteger(pocet);
    plan.pieces = roundedToPackages(n, vb, soldByPackage);
    if (serverParameter(QStringLiteral("PocetKsZadanimVB")) == QLatin1String("1") &&
        !state.VkladanieTovaruDoObjednavkyZKalkulacie)
        plan.pieces = (soldByPackage && vb != 1) ? vb * n : n;
    return plan;
}

OrderEntry::Plan OrderEntry::VlozTovarDoObj(const QString &kod_id, const QString &pocet)
{
    CentralDb &db = m_services.db;
    const QVariant k = numberBind(kod_id);
    const Plan decided = plan(kod_id, pocet);

    switch (decided.outcome) {
    case Plan::Outcome::NotAllowed: {
        const SqlRows goods = db.query(orderstatements::kGoodsName, {{QStringLiteral("kod_id"), k}});
        const QString intKod = goods.isEmpty() ? QString() : m_services.regional.fieldText(goods.value(0, 0));
        const QString nazov = goods.isEmpty() ? QString() : goods.text(0, 1);
        m_services.dialogs.inform(
            QStringLiteral("Tovar ") + intKod + u'-' + nazov +
            QStringLiteral(" nie je možné objednať, nakoľko sa nenachádza v zozname povolených položiek. "
                           "Kontaktujte prosím oprávnenú osobu, ktorá zabezpečuje zalistovanie povolených "
                           "kariet na objednanie..."));
        return decided;
    }
    case Plan::Outcome::Packaging:
        m_services.dialogs.inform(QStringLiteral("Daný tovar je obal. Nie je možné ho modifikovať..."));
        return decided;
    case Plan::Outcome::NotOrderable: {
        // Goods taken off the list since they were found: nothing is shown,
        // the log keeps what was not ordered.
        const QString intKod =
            db.query(orderstatements::kInternalCode, {{QStringLiteral("kod_id"), k}}).firstText();
        const QString line =
            QStringLiteral("Funkciou VlozTovarDoObj sa nevlozil (zrejme kvoli vyradeniej karte) "
                           "tovar s kod_id:") +
            kod_id + QStringLiteral(", interny kod Kelto:") + intKod;
        m_services.Logovanie(line);
        m_services.LogovanieSubor(line);
        m_services.LogovanieSubor(
            QStringLiteral("--->>> Neobjednany tovar (interny kod;pocet;identifikator) <<<---"));
        m_services.LogovanieSubor(intKod + u';' + pocet + u';' + m_services.state.Identifikator);
        return decided;
    }
    case Plan::Outcome::Write:
        break;
    }

    writeItem(k, decided.pieces);

    if (decided.packaging != QLatin1String("0") && !decided.packaging.isEmpty())
        VlozObalDoObj(decided.packaging);
    return decided;
}

void OrderEntry::VlozObalDoObj(const QString &kod_id_obalu)
{
    const QVariant k = numberBind(kod_id_obalu);
    const SqlRows pieces = m_services.db.query(
        orderstatements::kPackagingPieces, {{QStringLiteral("partner"), numberBind(m_services.state.Partner)},
                                            {QStringLiteral("kod_id_obalu"), k}});
    const qint64 s = pieces.isEmpty() ? 0 : qint64(std::llround(pieces.value(0, 0).toDouble()));
    writeItem(k, s);
}

void OrderEntry::writeItem(const QVariant &k, qint64 q)
{
    const RunState &state = m_services.state;
    CentralDb &db = m_services.db;
    const QVariant p = numberBind(state.Partner);
    const bool exists = !db.query(orderstatements::kExistingItem,
                                  {{QStringLiteral("partner"), p}, {QStringLiteral("kod_id"), k}})
                             .isEmpty();
    QVariantMap binds{{QStringLiteral("partner"), p}, {QStringLiteral("kod_id"), k}};
    QString sql;
    if (q == 0) {
        sql = orderstatements::kDeleteGoods;
    } else {
        binds.insert(QStringLiteral("pocet"), q);
        if (!exists)
            binds.insert(QStringLiteral("partner2"), p);
        if (state.CenyOnline) {
            binds.insert(QStringLiteral("kod_id2"), k);
            binds.insert(QStringLiteral("kod_id3"), k);
            binds.insert(QStringLiteral("rid"), state.RID_MD);
            binds.insert(QStringLiteral("rid2"), state.RID_MD);
            binds.insert(QStringLiteral("id_partner"), numberBind(state.ID_Partner));
            binds.insert(QStringLiteral("id_partner2"), numberBind(state.ID_Partner));
            binds.insert(QStringLiteral("pocet2"), q);
            sql = exists ? orderstatements::kUpdateItemOnline : orderstatements::kInsertItemOnline;
        } else {
            sql = exists ? orderstatements::kUpdateItem : orderstatements::kInsertItem;
        }
    }
    db.exec(sql, binds);
}

} // namespace zef
