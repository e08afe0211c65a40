/*
 * Collects what an import run does, step by step, into an ImportReport and completes the report in
 * finish. The run feeds in the parsed lines through setLines, then file refusals or a stop, shop
 * checks, each card's entry plan, the order read or built, and the order numbers sent. setLines
 * creates the shops; the calls after it find a shop by identifier and silently skip one they do
 * not know, so setLines has to come first. Goods cards, goods names and the packaging set are read
 * from the database on first need and cached in members. finish turns the recorded plans into a
 * reason per line, reads partner prices when online prices are on, stamps the end time and sorts
 * the report.
 */
#include "import/ImportReportBuilder.h"

#include "import/ImportStatements.h"
#include "import/OrderImport.h"
#include "order/OrderStatements.h"
#include "platform/sql/NumberBind.h"
#include "services/Services.h"

#include <QMap>

#include <algorithm>

namespace zef {

namespace {

// The partner number spelled by characters 1, 3, 5, 7 and 9 of an identifier.
QString partnerOf(const QString &identifier)
{
    // A malformed identifier yields no partner rather than a partial one.
    if (!RunState::isWellFormedIdentifier(identifier))
        return {};
    QString partner;
    // Takes the characters at indices 0, 2, 4, 6 and 8: from "1a2b3c4d5e" the loop builds "12345".
    for (int i = 0; i < 10; i += 2)
        partner += identifier.at(i);
    return partner;
}

// Codes per read of the prices: one read for the goods of a usual import,
// and within the at most 1000 values of an IN list on Oracle.
constexpr int kPricesPerRead = 500;
// Internal codes per read of the cards, as many.
constexpr int kCardsPerRead = 500;

bool byGoodsNumber(const QPair<QString, qint64> &a, const QPair<QString, qint64> &b)
{
    // Orders goods numbers numerically, so "9" sorts before "10".
    return a.first.toLongLong() < b.first.toLongLong();
}

} // namespace

ImportReportBuilder::ImportReportBuilder(Services &services, ImportReport::Mode mode, const QString &file)
    : m_services(services)
{
    // The mode, file, partner and start time are fixed at construction, before any line is read.
    m_report.mode = mode;
    m_report.file = file;
    m_report.partner = services.state.Partner;
    m_report.started = services.clock.now();
}

void ImportReportBuilder::setLines(const QList<ImportLine> &lines)
{
    QStringList codes;
    for (const ImportLine &line : lines)
        codes << line.intKod;
    // Reads every card in batches first, so the per-line card lookups below are answered from the
    // cache.
    readCards(codes);
    // One non-empty identifier anywhere makes this a file of shops; otherwise every line goes into
    // one single order for the logged-in partner.
    const bool shops = std::any_of(lines.begin(), lines.end(),
                                   [](const ImportLine &line) { return !line.identifier.isEmpty(); });
    for (const ImportLine &line : lines) {
        ImportReportShop *shop = shopOf(line.identifier);
        if (!shop) {
            ImportReportShop added;
            added.identifier = line.identifier;
            if (!shops) {
                added.kind = ImportReportShop::Kind::SingleOrder;
                added.partner = m_services.state.Partner;
            } else if (line.identifier.isEmpty()) {
                added.kind = ImportReportShop::Kind::WithoutIdentifier;
                added.reason = ImportReason::NoIdentifier;
            } else {
                // The partner comes from the identifier until shopChecked supplies the checked
                // one.
                added.partner = partnerOf(line.identifier);
            }
            m_report.shops.append(added);
            // The pointer is taken after append, so it points at the copy stored in the report.
            shop = &m_report.shops.last();
        }
        ImportReportLine reported;
        reported.line = line.line;
        reported.intKod = line.intKod;
        reported.quantity = line.quantity;
        if (const Card *found = card(line.intKod)) {
            reported.kodId = found->kodId;
            reported.name = found->name;
        }
        shop->lines.append(reported);
        // The raw lines are kept per identifier for orderableCards, which needs their parsed piece
        // counts.
        m_lines[line.identifier].append(line);
    }
}

void ImportReportBuilder::refuseFile(ImportReason reason, const QString &detail,
                                     const QList<ImportLine> &refused)
{
    m_report.fileReason = reason;
    m_report.fileReasonDetail = detail;
    for (const ImportLine &line : refused) {
        ImportReportLine reported;
        reported.line = line.line;
        reported.intKod = line.intKod;
        reported.quantity = line.quantity;
        // Every line passed here is recorded as QuantityRefused, whatever the file reason, and
        // goes to refusedLines outside any shop.
        reported.reason = ImportReason::QuantityRefused;
        m_report.refusedLines.append(reported);
    }
}

void ImportReportBuilder::stop(ImportReason reason, const QString &detail)
{
    // Only the file reason is recorded here; finish then marks the unfinished shops and their
    // lines.
    m_report.fileReason = reason;
    m_report.fileReasonDetail = detail;
}

void ImportReportBuilder::shopChecked(const QString &identifier, bool valid, const QString &partner,
                                      const QString &name)
{
    // An identifier that no line in setLines had is ignored.
    ImportReportShop *shop = shopOf(identifier);
    if (!shop)
        return;
    // An empty partner keeps the one derived from the identifier.
    if (!partner.isEmpty())
        shop->partner = partner;
    shop->name = name;
    if (!valid)
        shop->reason = ImportReason::ShopRefused;
}

void ImportReportBuilder::entered(const QString &identifier, const QString &kodId,
                                  const OrderEntry::Plan &plan)
{
    // A second plan for the same card replaces the first.
    m_entries[identifier].insert(kodId, plan);
}

void ImportReportBuilder::orderRead(const QString &identifier, const QList<QPair<QString, qint64>> &items)
{
    ImportReportShop *shop = shopOf(identifier);
    if (!shop)
        return;
    // Replaces any items stored before, so the last order read wins.
    shop->items.clear();
    for (const auto &[kodId, quantity] : items)
        shop->items.append(item(kodId, quantity));
}

void ImportReportBuilder::orderFromEntries(const QString &identifier)
{
    // As the entry rules leave the working order: every goods item written
    // with its pieces, and per deposit packaging the pieces of all goods
    // that use it.
    QList<QPair<QString, qint64>> items;
    // Keyed by the packaging's goods number as an integer: goods planned at 12 and 6 pieces that
    // both use packaging 501 add one item 501 with 18 pieces.
    QMap<qint64, qint64> deposits;
    const QHash<QString, OrderEntry::Plan> entries = m_entries.value(identifier);
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const OrderEntry::Plan &plan = it.value();
        if (plan.outcome != OrderEntry::Plan::Outcome::Write)
            continue;
        if (plan.pieces > 0)
            items.append({it.key(), plan.pieces});
        // An empty packaging or "0" means the goods need no deposit packaging.
        if (!plan.packaging.isEmpty() && plan.packaging != QLatin1String("0"))
            deposits[plan.packaging.toLongLong()] += plan.pieces;
    }
    for (auto it = deposits.begin(); it != deposits.end(); ++it)
        if (it.value() > 0)
            items.append({QString::number(it.key()), it.value()});
    // QHash iterates in no fixed order and the deposits are appended last, so the whole list is
    // sorted by goods number before it is stored.
    std::sort(items.begin(), items.end(), byGoodsNumber);
    orderRead(identifier, items);
}

void ImportReportBuilder::sent(const QString &identifier, const QString &orderNumber)
{
    if (ImportReportShop *shop = shopOf(identifier))
        shop->orderNumber = orderNumber;
}

QList<QPair<QString, qint64>> ImportReportBuilder::orderableCards(const QString &identifier) const
{
    QMap<qint64, qint64> sums;
    // Lines whose code matched no card, or only a card that is not importable, are left out;
    // pieces of lines that share a card are added up, and the map keeps them in goods-number
    // order.
    for (const ImportLine &line : m_lines.value(identifier)) {
        const auto found = m_cards.constFind(line.intKod);
        if (found == m_cards.constEnd() || !found->has_value() || !(*found)->importable)
            continue;
        sums[(*found)->kodId.toLongLong()] += line.pocet;
    }
    QList<QPair<QString, qint64>> cards;
    for (auto it = sums.begin(); it != sums.end(); ++it)
        cards.append({QString::number(it.key()), it.value()});
    return cards;
}

ImportReport ImportReportBuilder::finish()
{
    const bool stopped = m_report.fileReason == ImportReason::Stopped;
    for (ImportReportShop &shop : m_report.shops) {
        // A shop the stopped run did not finish keeps its lines pending.
        if (shop.reason == ImportReason::None && stopped &&
            (shop.kind == ImportReportShop::Kind::SingleOrder || shop.orderNumber.isEmpty())) {
            shop.reason = ImportReason::Stopped;
            shop.items.clear();
        }
        const QHash<QString, OrderEntry::Plan> entries = m_entries.value(shop.identifier);
        for (ImportReportLine &line : shop.lines) {
            // A shop-level reason overrides every line-level check.
            if (shop.reason != ImportReason::None) {
                line.reason = shop.reason;
                continue;
            }
            const Card *found = card(line.intKod);
            if (!found) {
                line.reason = ImportReason::UnknownCode;
                continue;
            }
            if (!found->importable) {
                line.reason = ImportReason::NotOrderable;
                continue;
            }
            const auto entry = entries.constFind(found->kodId);
            // No plan for the card means the run never entered it, so the line counts as stopped.
            if (entry == entries.constEnd()) {
                line.reason = ImportReason::Stopped;
                continue;
            }
            switch (entry->outcome) {
            case OrderEntry::Plan::Outcome::NotAllowed:
                line.reason = ImportReason::NotAllowed;
                break;
            case OrderEntry::Plan::Outcome::Packaging:
                line.reason = ImportReason::Packaging;
                break;
            case OrderEntry::Plan::Outcome::NotOrderable:
                line.reason = ImportReason::NotOrderable;
                break;
            case OrderEntry::Plan::Outcome::Write:
                // A written plan of 0 pieces is reported as ZeroQuantity.
                line.reason = entry->pieces > 0 ? ImportReason::None : ImportReason::ZeroQuantity;
                break;
            }
        }
    }
    // Prices are read after the items are final, so shops whose items were cleared need no lookup.
    readPrices();
    m_report.finished = m_services.clock.now();
    // Sorting here gives one order whichever calls built the report.
    m_report.sort();
    return m_report;
}

const ImportReportBuilder::Card *ImportReportBuilder::card(const QString &intKod)
{
    if (intKod.isEmpty())
        return nullptr; // stored as a null value, which matches no card
    auto found = m_cards.find(intKod);
    if (found == m_cards.end()) {
        const QString condition = OrderImport::importCondition(m_services.state);
        // The empty entry goes in before the query, so a code with no card is remembered and not
        // asked for again; takeCards overwrites it when a row comes back.
        m_cards.insert(intKod, std::nullopt);
        takeCards(m_services.db.query(importstatements::cardByInternalCode(condition),
                                      {{QStringLiteral("int_kod"), intKod}}));
        found = m_cards.find(intKod);
    }
    return found->has_value() ? &**found : nullptr;
}

void ImportReportBuilder::readCards(const QStringList &intKods)
{
    QStringList wanted;
    QSet<QString> seen;
    for (const QString &intKod : intKods)
        if (!intKod.isEmpty() && !m_cards.contains(intKod) && !seen.contains(intKod)) {
            seen.insert(intKod);
            wanted << intKod;
        }
    const QString condition = OrderImport::importCondition(m_services.state);
    for (qsizetype from = 0; from < wanted.size(); from += kCardsPerRead) {
        const QStringList part = wanted.mid(from, kCardsPerRead);
        QVariantMap binds;
        // The statement always has kCardsPerRead placeholders, so a short batch is padded with its
        // first code: for a batch of 3 codes, c3 to c499 all bind the first code.
        for (int i = 0; i < kCardsPerRead; ++i)
            binds.insert(QStringLiteral("c%1").arg(i), part.value(i, part.first()));
        // Every code asked for is first recorded as having no card, so codes for which the query
        // returns no row stay cached as not found.
        for (const QString &intKod : part)
            m_cards.insert(intKod, std::nullopt);
        takeCards(
            m_services.db.query(importstatements::cardsByInternalCodes(condition, kCardsPerRead), binds));
    }
}

void ImportReportBuilder::takeCards(const SqlRows &rows)
{
    for (int r = 0; r < rows.count(); ++r) {
        // The name of every card found serves the order's items.
        const QString kodId = rows.text(r, 0);
        const QString intKod = rows.text(r, 3);
        // Every row's goods number gets its formatted internal code and its name, for item() to
        // use.
        m_names.insert(kodId, {m_services.regional.fieldText(rows.value(r, 3)), rows.text(r, 1)});
        // Several cards of one code: the import orders those the condition takes.
        const bool importable = rows.value(r, 2).toInt() == 1;
        std::optional<Card> &looked = m_cards[intKod];
        // The first row for a code is kept unless a later row is importable and the stored one is
        // not.
        if (!looked || (importable && !looked->importable))
            looked = Card{kodId, rows.text(r, 1), importable};
    }
}

ImportReportShop *ImportReportBuilder::shopOf(const QString &identifier)
{
    // Searches by identifier in order; the single order and the group without identifier both have
    // an empty identifier, but setLines creates only one of the two in a report.
    for (ImportReportShop &shop : m_report.shops)
        if (shop.identifier == identifier)
            return &shop;
    return nullptr;
}

ImportReportItem ImportReportBuilder::item(const QString &kodId, qint64 quantity)
{
    auto name = m_names.find(kodId);
    // A goods number not met among the cards is looked up once; when there is no row, an empty
    // code and name are cached.
    if (name == m_names.end()) {
        const SqlRows goods =
            m_services.db.query(orderstatements::kGoodsName, {{QStringLiteral("kod_id"), numberBind(kodId)}});
        name = m_names.insert(
            kodId, goods.isEmpty() ? QPair<QString, QString>()
                                   : QPair<QString, QString>(m_services.regional.fieldText(goods.value(0, 0)),
                                                             goods.text(0, 1)));
    }
    // The set of deposit packaging goods is read once per builder, on first use.
    if (!m_packaging) {
        const SqlRows rows = m_services.db.query(orderstatements::kPackagingGoods);
        QSet<QString> packaging;
        for (int r = 0; r < rows.count(); ++r)
            packaging.insert(rows.text(r, 0));
        m_packaging = std::move(packaging);
    }
    ImportReportItem item;
    item.kodId = kodId;
    item.intKod = name->first;
    item.name = name->second;
    item.quantity = quantity;
    item.deposit = m_packaging->contains(kodId);
    return item;
}

void ImportReportBuilder::readPrices()
{
    const RunState &state = m_services.state;
    // Without online prices every item keeps an empty price, so the shop and total values come out
    // null.
    if (!state.CenyOnline)
        return;
    QStringList kodIds;
    QSet<QString> seen;
    for (const ImportReportShop &shop : m_report.shops)
        for (const ImportReportItem &item : shop.items)
            if (!seen.contains(item.kodId)) {
                seen.insert(item.kodId);
                kodIds << item.kodId;
            }
    QHash<QString, double> prices;
    try {
        // One round trip for a report's goods (an IN list of Oracle holds
        // at most 1000 values).
        for (qsizetype from = 0; from < kodIds.size(); from += kPricesPerRead) {
            const QStringList part = kodIds.mid(from, kPricesPerRead);
            QVariantMap binds{{QStringLiteral("rid"), state.RID_MD},
                              {QStringLiteral("id_partner"), numberBind(state.ID_Partner)}};
            for (int i = 0; i < kPricesPerRead; ++i)
                binds.insert(QStringLiteral("k%1").arg(i), numberBind(part.value(i, part.first())));
            const SqlRows rows =
                m_services.db.query(importstatements::partnerPricesOf(kPricesPerRead), binds);
            for (int r = 0; r < rows.count(); ++r)
                prices.insert(rows.text(r, 0), rows.value(r, 1).toDouble());
        }
    } catch (const Error &e) {
        // A failed read is logged and leaves every price empty instead of failing the report.
        m_services.LogovanieSubor(QStringLiteral("Report importu - ceny sa nenacitali: ") + e.message());
        return;
    }
    for (ImportReportShop &shop : m_report.shops)
        for (ImportReportItem &item : shop.items)
            item.price = prices.value(item.kodId, 0.0);
}

} // namespace zef
