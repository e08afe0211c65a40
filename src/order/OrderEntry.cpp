/*
 * Writes typed or computed quantities of goods into the partner's working order. Each entry is
 * first planned into an outcome, a piece count and a packaging: plan serves direct callers, and
 * planTyped serves the order page with EntryFacts. write then either reports a refusal, or writes
 * the item and afterwards its deposit packaging. With Reads::EachItem every entry asks the
 * database afresh, while OncePerRun caches the packaging goods and the parameters. After
 * startEmptyOrder, items are kept in memory, with facts and allowed goods read in batches of 500,
 * until sendItems inserts them all at once. startEmptyOrder must therefore precede the kept
 * entries, and sendItems must follow them.
 */
#include "order/OrderEntry.h"

#include "order/GoodsLookup.h"
#include "order/OrderPageParameters.h"
#include "order/OrderStatements.h"
#include "platform/sql/NumberBind.h"
#include "services/Services.h"

#include <algorithm>
#include <cmath>

namespace zef {

namespace {

// Pieces ordered for N entered, goods sold only in packages of vb (or by the piece).
qint64 roundedToPackages(qint64 n, qint64 vb, bool soldByPackage)
{
    // Goods sold by the piece, or in packages of 1, keep the typed count.
    if (!soldByPackage || vb == 1)
        return n;
    // A count above vb is rounded up to the next whole package: 10 with vb 6 gives 6 × (1 + 1) =
    // 12, and 12 stays 12. Callers raise vb ≤ 0 to 1, so the modulo never divides by zero.
    if (vb < n)
        return n % vb == 0 ? n : vb * (n / vb + 1);
    // A nonzero count of at most vb becomes one package: 4 with vb 6 gives 6. A count of 0 stays
    // 0, which removes the item.
    return n == 0 ? 0 : vb;
}

// A goods number as the statements compare it: whole and within range, or no goods at all.
std::optional<qint64> goodsNumber(const QVariant &k)
{
    bool ok = false;
    const double kodId = k.toDouble(&ok);
    // This bound keeps the value exact as a double and well inside qint64 before the cast.
    constexpr double kLargestGoodsNumber = 1e15;
    // Text that is not a number, a fraction such as 12.5, or a number beyond the bound matches no
    // goods.
    if (!ok || kodId != std::floor(kodId) || std::abs(kodId) > kLargestGoodsNumber)
        return std::nullopt;
    return qint64(kodId);
}

// Goods numbers a statement of many goods asks for at once.
constexpr int kGoodsPerRead = 500;

// The binds :k0... of a statement of many goods: a short list repeats its first number.
QVariantMap goodsBinds(const QList<qint64> &ids)
{
    QVariantMap binds;
    for (int i = 0; i < kGoodsPerRead; ++i)
        binds.insert(QStringLiteral("k%1").arg(i), ids.value(i, ids.first()));
    return binds;
}

} // namespace

OrderEntry::OrderEntry(Services &services, Reads reads) : m_services(services), m_reads(reads)
{
}

void OrderEntry::readParameters()
{
    // Both parameters come in one round trip. The cache is replaced, which drops any other names
    // serverParameter had added to it.
    m_parameters =
        m_services.GetINIs({QStringLiteral("LenPovoleneTovary"), QStringLiteral("PocetKsZadanimVB")});
}

QString OrderEntry::serverParameter(const QString &name)
{
    // A name that readParameters did not fetch is read once and then kept.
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
    // Goods numbers are whole and within range: anything else matches no
    // goods, as in the query.
    const std::optional<qint64> kodId = goodsNumber(k);
    return kodId && m_packaging->contains(*kodId);
}

bool OrderEntry::isAllowed(const QVariant &k)
{
    // Outside a kept order, the database is asked at each entry. Inside one, the answer comes from
    // m_allowed, read at most once for each goods number.
    if (!m_keptOrder)
        return !m_services.db.query(orderstatements::kAllowedGoods, {{QStringLiteral("kod_id"), k}})
                    .isEmpty();
    const std::optional<qint64> kodId = goodsNumber(k);
    if (!kodId)
        return false;
    // readAllowed marks the number as read even when the goods are not allowed, so a refused goods
    // item is never asked about twice.
    if (!m_allowedRead.contains(*kodId))
        readAllowed({*kodId});
    return m_allowed.contains(*kodId);
}

std::optional<OrderEntry::GoodsFacts> OrderEntry::factsOf(const QVariant &k)
{
    const std::optional<qint64> kodId = goodsNumber(k);
    if (!kodId)
        return std::nullopt;
    if (!m_factsRead.contains(*kodId))
        readFacts({*kodId});
    const auto found = m_facts.constFind(*kodId);
    // Goods with no row, or with a card not in use, give no facts, just as the single statement
    // finds no card.
    if (found == m_facts.constEnd() || !found->inUse)
        return std::nullopt;
    return *found;
}

void OrderEntry::readFacts(const QList<qint64> &ids)
{
    QList<qint64> wanted;
    // Goods already read and duplicates within the list are dropped before any statement runs.
    for (qint64 id : ids)
        if (!m_factsRead.contains(id) && !wanted.contains(id))
            wanted << id;
    // The wanted numbers are read in slices: 1203 numbers make reads of 500, 500 and 203, and the
    // last slice is padded by goodsBinds.
    for (qsizetype from = 0; from < wanted.size(); from += kGoodsPerRead) {
        const QList<qint64> part = wanted.mid(from, kGoodsPerRead);
        const SqlRows rows =
            m_services.db.query(orderstatements::goodsFactsOf(kGoodsPerRead), goodsBinds(part));
        for (int r = 0; r < rows.count(); ++r) {
            const std::optional<qint64> kodId = goodsNumber(rows.value(r, 0));
            // Only the first row for a goods number is taken, which also skips the repeated rows
            // that padding produces.
            if (!kodId || m_facts.contains(*kodId))
                continue; // the first row counts, as in the single statement
            GoodsFacts f;
            // A card counts as in use only when the flag is exactly 1.
            f.inUse = rows.value(r, 1).toDouble() == 1;
            f.vb = qint64(std::llround(rows.value(r, 2).toDouble()));
            f.soldByPackage = rows.value(r, 3).toDouble() != 0;
            f.obal = rows.text(r, 4);
            // The packaging is kept both as text, which write passes on, and as a number, which
            // packagingPieces compares.
            f.obalId = qint64(std::llround(rows.value(r, 4).toDouble()));
            m_facts.insert(*kodId, f);
        }
        // Every number asked for is marked read, including goods that returned no row, so they are
        // not asked again.
        for (qint64 id : part)
            m_factsRead.insert(id);
    }
}

void OrderEntry::readAllowed(const QList<qint64> &ids)
{
    QList<qint64> wanted;
    for (qint64 id : ids)
        if (!m_allowedRead.contains(id) && !wanted.contains(id))
            wanted << id;
    for (qsizetype from = 0; from < wanted.size(); from += kGoodsPerRead) {
        const QList<qint64> part = wanted.mid(from, kGoodsPerRead);
        const SqlRows rows =
            m_services.db.query(orderstatements::allowedGoodsOf(kGoodsPerRead), goodsBinds(part));
        for (int r = 0; r < rows.count(); ++r)
            if (const std::optional<qint64> kodId = goodsNumber(rows.value(r, 0)))
                m_allowed.insert(*kodId);
        for (qint64 id : part)
            m_allowedRead.insert(id);
    }
}

void OrderEntry::startEmptyOrder(const QStringList &kodIds)
{
    // From here on the order is kept in memory, and the packaging goods and parameters are read
    // once, until sendItems.
    m_reads = Reads::OncePerRun;
    m_keptOrder = true;
    m_items.clear();
    // Emptied just now in the caller's unit: its items are numbered from 1.
    m_highestId = 0;
    QList<qint64> ids;
    for (const QString &kodId : kodIds)
        if (const std::optional<qint64> id = goodsNumber(numberBind(kodId)))
            ids << id.value();
    if (ids.isEmpty())
        return;
    readFacts(ids);
    // The packaging the goods name: its own packaging counts in the sums.
    QList<qint64> packaging;
    for (qint64 id : std::as_const(ids)) {
        const auto found = m_facts.constFind(id);
        if (found != m_facts.constEnd() && found->obalId != 0)
            packaging << found->obalId;
    }
    readFacts(packaging);
    readParameters();
    // The allowed goods are read only when the server restricts ordering to them.
    if (serverParameter(QStringLiteral("LenPovoleneTovary")) == QLatin1String("1"))
        readAllowed(ids);
}

void OrderEntry::sendItems()
{
    // Without a kept order there is nothing to send, and the call does nothing.
    if (!m_keptOrder)
        return;
    const RunState &state = m_services.state;
    const QVariant p = numberBind(state.Partner);
    QList<QVariantMap> rows;
    rows.reserve(m_items.size());
    for (const PendingItem &item : std::as_const(m_items)) {
        QVariantMap binds{{QStringLiteral("id"), item.id},
                          {QStringLiteral("kod_id"), item.kodId},
                          {QStringLiteral("pocet"), item.pocet},
                          {QStringLiteral("partner2"), p}};
        // With online prices, the insert also takes the goods, region, partner and count a second
        // time for its price parts.
        if (state.CenyOnline) {
            binds.insert(QStringLiteral("kod_id2"), item.kodId);
            binds.insert(QStringLiteral("kod_id3"), item.kodId);
            binds.insert(QStringLiteral("rid"), state.RID_MD);
            binds.insert(QStringLiteral("rid2"), state.RID_MD);
            binds.insert(QStringLiteral("id_partner"), numberBind(state.ID_Partner));
            binds.insert(QStringLiteral("id_partner2"), numberBind(state.ID_Partner));
            binds.insert(QStringLiteral("pocet2"), item.pocet);
        }
        rows << binds;
    }
    // All kept items go in one batch, each under the number it was given in keepItem.
    m_services.db.execBatch(state.CenyOnline ? orderstatements::kInsertNumberedItemOnline
                                             : orderstatements::kInsertNumberedItem,
                            rows);
    // Afterwards entries write straight to the database again, but m_reads stays OncePerRun.
    m_items.clear();
    m_keptOrder = false;
}

qint64 OrderEntry::packagingPieces(const QVariant &obal)
{
    // The items whose goods name this packaging (goods without a card do not join).
    const std::optional<qint64> obalId = goodsNumber(obal);
    // A packaging value that is not a goods number sums to 0, which removes the packaging item.
    if (!obalId)
        return 0;
    QList<qint64> unknown;
    for (const PendingItem &item : std::as_const(m_items))
        if (const std::optional<qint64> id = goodsNumber(item.kodId); id && !m_factsRead.contains(*id))
            unknown << *id;
    // The facts of items not yet read are fetched in one batch before summing.
    readFacts(unknown);
    qint64 sum = 0;
    for (const PendingItem &item : std::as_const(m_items)) {
        const std::optional<qint64> id = goodsNumber(item.kodId);
        const auto found = id ? m_facts.constFind(*id) : m_facts.constEnd();
        // Pieces are summed over the items whose goods name this packaging: items of 12 and 6
        // naming the same packaging give 18.
        if (found != m_facts.constEnd() && found->obalId == *obalId)
            sum += item.pocet;
    }
    return sum;
}

OrderEntry::Plan OrderEntry::plan(const QString &kod_id, const QString &pocet)
{
    const RunState &state = m_services.state;
    CentralDb &db = m_services.db;
    const QVariant k = numberBind(kod_id);
    // Both parameters an entry may check, in one round trip: afresh for
    // each typed entry, once for a run.
    if (m_reads == Reads::EachItem || m_parameters.isEmpty())
        readParameters();
    Plan plan;

    // The allowed-goods check comes first, and a refusal there skips every other read.
    if (serverParameter(QStringLiteral("LenPovoleneTovary")) == QLatin1String("1") && !isAllowed(k)) {
        plan.outcome = Plan::Outcome::NotAllowed;
        return plan;
    }

    bool packaging = false;
    std::optional<GoodsFacts> facts;
    // In a kept order, packaging and facts come from the caches. itemExists is not read, because
    // keepItem finds the item in memory.
    if (m_keptOrder) {
        packaging = isPackaging(k);
        if (!packaging)
            facts = factsOf(k);
    } else {
        // One round trip for what the single statements would ask one by one.
        const bool asksPackaging = m_reads == Reads::EachItem;
        QVariantMap binds{{QStringLiteral("partner"), numberBind(state.Partner)}};
        // With EachItem, the statement also answers the packaging question under k0. Otherwise it
        // starts at k1 and isPackaging's cache answers it.
        for (int i = asksPackaging ? 0 : 1; i <= 5; ++i)
            binds.insert(QStringLiteral("k%1").arg(i), k);
        const SqlRows read = db.query(asksPackaging ? orderstatements::kGoodsBeforeEntry
                                                    : orderstatements::kGoodsBeforeEntryInRun,
                                      binds);
        packaging = asksPackaging ? read.value(0, 0).toDouble() > 0 : isPackaging(k);
        // Columns 1 to 4 give the card in use, the package size, the sale by package and the
        // packaging; column 5 tells whether the item exists.
        if (read.value(0, 1).toDouble() > 0) {
            GoodsFacts f;
            f.inUse = true;
            f.vb = qint64(std::llround(read.value(0, 2).toDouble()));
            f.soldByPackage = read.value(0, 3).toDouble() != 0;
            f.obal = read.text(0, 4);
            facts = f;
        }
        plan.itemExists = read.value(0, 5).toDouble() > 0;
    }
    if (packaging) {
        plan.outcome = Plan::Outcome::Packaging;
        return plan;
    }
    // Goods without a card in use are refused unless every card is orderable. In that case they
    // are planned with vb 0 and not by package, so the typed count stands.
    if (!facts && state.INI_PodmienkaObjPlatneKarty != servicestatements::kAllGoods) {
        plan.outcome = Plan::Outcome::NotOrderable;
        return plan;
    }
    qint64 vb = facts ? facts->vb : 0;
    const bool soldByPackage = facts && facts->soldByPackage;
    // Packaging "0" means the goods name no deposit packaging.
    plan.packaging = facts ? facts->obal : QStringLiteral("0");
    // A packaging unit of 0 or less cannot be rounded to: such goods are
    // ordered piece by piece.
    if (soldByPackage && vb <= 0)
        vb = 1;

    const qint64 n = toInteger(pocet);
    plan.pieces = roundedToPackages(n, vb, soldByPackage);
    // roundedUp records that the package rounding raised the count, for example from 10 to 12.
    plan.roundedUp = plan.pieces > n;
    // With packages typed, 2 packages of goods with vb 6 give 12 pieces.
    if (serverParameter(QStringLiteral("PocetKsZadanimVB")) == QLatin1String("1") &&
        !state.VkladanieTovaruDoObjednavkyZKalkulacie) {
        // Packages typed: the pieces are the packages' content, nothing is rounded.
        plan.pieces = (soldByPackage && vb != 1) ? vb * n : n;
        plan.roundedUp = false;
    }
    return plan;
}

QString OrderEntry::roundingNote(const Plan &plan)
{
    if (plan.outcome != Plan::Outcome::Write || !plan.roundedUp)
        return QString();
    // The note appears only for a written entry that was rounded up, for example "… 12 ks".
    return QStringLiteral("zaokrúhlené na celé balenie: %1 ks").arg(plan.pieces);
}

OrderEntry::Plan OrderEntry::VlozTovarDoObj(const QString &kod_id, const QString &pocet)
{
    // This entry path plans and writes with no confirmation question.
    return write(kod_id, pocet, plan(kod_id, pocet));
}

std::optional<EntryFacts> OrderEntry::pageFacts(const QVariant &k)
{
    QVariantMap binds{{QStringLiteral("fp1"), numberBind(m_services.state.Partner)},
                      {QStringLiteral("fp2"), numberBind(m_services.state.Partner)}};
    // All eight goods binds name the same goods, and the partner is bound twice for the facts
    // statement.
    for (int i = 0; i < 8; ++i)
        binds.insert(QStringLiteral("k%1").arg(i), k);
    const SqlRows read =
        m_services.db.query(orderstatements::goodsBeforeEntryWithHistory(m_page->guard().orders), binds);
    // No row means no facts. enterTyped then plans with default EntryFacts, which are neither
    // allowed nor in use.
    if (read.isEmpty())
        return std::nullopt;
    return entryFactsFromRow(read, 0);
}

OrderEntry::Plan OrderEntry::planTyped(const QString &pocet, const EntryFacts &facts)
{
    const RunState &state = m_services.state;
    Plan plan;
    // The page's parameters, read when the page was entered, decide here instead of
    // serverParameter. m_page is set by enterTyped.
    if (m_page->value(QStringLiteral("LenPovoleneTovary")) == QLatin1String("1") && !facts.allowed) {
        plan.outcome = Plan::Outcome::NotAllowed;
        return plan;
    }
    if (facts.packaging) {
        plan.outcome = Plan::Outcome::Packaging;
        return plan;
    }
    if (!facts.inUse && state.INI_PodmienkaObjPlatneKarty != servicestatements::kAllGoods) {
        plan.outcome = Plan::Outcome::NotOrderable;
        return plan;
    }
    plan.itemExists = facts.itemExists;
    qint64 vb = facts.inUse ? facts.vb : 0;
    const bool soldByPackage = facts.inUse && facts.soldByPackage;
    plan.packaging = facts.inUse ? facts.obal : QStringLiteral("0");
    if (soldByPackage && vb <= 0)
        vb = 1;
    const qint64 n = toInteger(pocet);
    plan.pieces = roundedToPackages(n, vb, soldByPackage);
    plan.roundedUp = plan.pieces > n;
    // Whether quantities are typed in packages also comes from the page's parameters.
    if (m_page->quantitiesInPackages() && !state.VkladanieTovaruDoObjednavkyZKalkulacie) {
        // Packages typed: the pieces are the packages' content, nothing is rounded.
        plan.pieces = (soldByPackage && vb != 1) ? vb * n : n;
        plan.roundedUp = false;
    }
    return plan;
}

std::optional<OrderEntry::Plan> OrderEntry::enterTyped(const OrderPageParameters &parameters,
                                                       const QString &kod_id, const QString &pocet,
                                                       const EntryFacts *known)
{
    // The page parameters are stored as a pointer for planTyped and pageFacts, so they must
    // outlive the calls that use them.
    m_page = &parameters;
    const QVariant k = numberBind(kod_id);
    // Facts the lookup already read save a round trip; otherwise pageFacts reads them.
    std::optional<EntryFacts> facts = known ? std::optional<EntryFacts>(*known) : pageFacts(k);
    const Plan decided = planTyped(pocet, facts.value_or(EntryFacts()));
    // Only an entry that would be written, and that has facts, can raise the question. An empty
    // question writes without asking, and a declined question writes nothing and returns nullopt.
    if (decided.outcome == Plan::Outcome::Write && facts) {
        const QString question = parameters.guard().question(decided.pieces, facts->largestEarlier);
        if (!question.isEmpty() && !m_services.dialogs.confirm(question))
            return std::nullopt;
    }
    return write(kod_id, pocet, decided);
}

OrderEntry::Plan OrderEntry::write(const QString &kod_id, const QString &pocet, const Plan &decided)
{
    CentralDb &db = m_services.db;
    const QVariant k = numberBind(kod_id);

    switch (decided.outcome) {
    case Plan::Outcome::NotAllowed: {
        // Goods that are missing from the table give an empty code and name in the message.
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

    // The item is written before its packaging, because the packaging's count is summed from the
    // items already in the order.
    writeItem(k, decided.pieces, decided.itemExists);

    // Packaging is written only when it names goods, meaning neither "0" nor empty.
    if (decided.packaging != QLatin1String("0") && !decided.packaging.isEmpty())
        VlozObalDoObj(decided.packaging);
    return decided;
}

void OrderEntry::VlozObalDoObj(const QString &kod_id_obalu)
{
    const QVariant k = numberBind(kod_id_obalu);
    if (m_keptOrder) {
        // In a kept order, the packaging's count is the sum of the kept items that name it.
        writeItem(k, packagingPieces(k));
        return;
    }
    const SqlRows read =
        m_services.db.query(orderstatements::kPackagingBeforeEntry,
                            {{QStringLiteral("partner"), numberBind(m_services.state.Partner)},
                             {QStringLiteral("partner2"), numberBind(m_services.state.Partner)},
                             {QStringLiteral("kod_id_obalu"), k},
                             {QStringLiteral("kod_id"), k}});
    // Column 0 gives the packaging's total and column 1 tells whether the packaging item exists. A
    // null total reads as 0, so with no items naming the packaging the packaging item is deleted.
    writeItem(k, qint64(std::llround(read.value(0, 0).toDouble())), read.value(0, 1).toDouble() > 0);
}

void OrderEntry::writeItem(const QVariant &k, qint64 q, std::optional<bool> itemExists)
{
    if (m_keptOrder) {
        keepItem(k, q);
        return;
    }
    const RunState &state = m_services.state;
    CentralDb &db = m_services.db;
    const QVariant p = numberBind(state.Partner);
    // A caller's earlier answer is used as given; otherwise the database is asked.
    bool exists = itemExists ? *itemExists
                             : !db.query(orderstatements::kExistingItem,
                                         {{QStringLiteral("partner"), p}, {QStringLiteral("kod_id"), k}})
                                    .isEmpty();
    QVariantMap binds{{QStringLiteral("partner"), p}, {QStringLiteral("kod_id"), k}};
    QString sql;
    // A count of 0 deletes the item, whether or not it exists.
    if (q == 0) {
        sql = orderstatements::kDeleteGoods;
    } else {
        binds.insert(QStringLiteral("pocet"), q);
        // Only the insert statement takes the second partner bind.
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
    // The retry runs only when the existence came from the caller and the update changed no row.
    // The retry passes false, so it inserts and cannot recurse again.
    if (db.exec(sql, binds) == 0 && q != 0 && exists && itemExists) {
        // Told by an earlier read (the goods lookup), and gone meanwhile:
        // the item is added instead.
        writeItem(k, q, false);
    }
}

void OrderEntry::keepItem(const QVariant &k, qint64 q)
{
    // As the statements would: an item is found by its goods number, a new
    // one takes the highest number of the order plus one, 0 removes it.
    const std::optional<qint64> kodId = goodsNumber(k);
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (goodsNumber(m_items.at(i).kodId) == kodId && kodId)
            at = i;
    // A count of 0 removes the item, and does nothing when the item is not there.
    if (q == 0) {
        if (at >= 0)
            m_items.removeAt(at);
        return;
    }
    if (at >= 0) {
        m_items[at].pocet = q;
        return;
    }
    // A new item takes the highest number so far plus one: with items 1, 2 and 3 it gets 4. After
    // item 3 is removed, the next new item gets 3 again.
    qint64 highest = m_highestId;
    for (const PendingItem &item : std::as_const(m_items))
        highest = std::max(highest, item.id);
    m_items.append({highest + 1, k, q});
}

} // namespace zef
