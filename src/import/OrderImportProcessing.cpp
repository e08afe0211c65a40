#include "import/OrderImport.h"

#include "import/ImportCommon.h"
#include "import/ImportStatements.h"
#include "import/ShopLines.h"
#include "order/OrderEntry.h"
#include "order/OrderSending.h"
#include "order/OrderStatements.h"
#include "order/OrderThresholds.h"
#include "platform/sql/NumberBind.h"
#include "services/RollbackNote.h"
#include "services/ServiceStatements.h"
#include "services/Services.h"

#include <optional>

// The processing of the pending import: the single order, and one sent
// order per shop of a bulk import.

namespace zef {

using namespace importcommon;

void OrderImport::ImportJednejObjednavkyZTabulkyObjImport()
{
    RunState &state = m_services.state;
    CentralDb &db = m_services.db;
    const QVariant partner = numberBind(state.Partner);
    OrderEntry entry(m_services);

    // The working order is built and the pending lines removed as one unit,
    // so an interruption leaves the lines pending and the order as it was.
    CentralDb::Transaction transaction(db);
    const RollbackNote rolledBack(m_services,
                                  QStringLiteral("Import z tabulky ObjImport - zmeny vratene (rollback), "
                                                 "objednavka sa nezmenila, import zostal rozpracovany"));
    if (state.ImportJednejObjednavkyZTabulkyObjImport_MazaniePoloziek)
        db.exec(orderstatements::kDeleteWorkingOrder, {{QStringLiteral("partner"), partner}});

    std::optional<ImportPhase> progress(std::in_place, m_feedback);
    m_feedback.setStatus(0, QStringLiteral("Vkladanie importovaných položiek do objednávky..."));
    m_feedback.setStatus(1, QString());
    m_feedback.setStatus(2, QString());

    const SqlRows items = db.query(importstatements::singleOrderItems(importCondition(m_services.state)),
                                   {{QStringLiteral("partner"), partner}});
    m_services.Logovanie(QStringLiteral("Import z tabulky ObjImport - start"));
    m_services.LogovanieSubor(QStringLiteral("Import z tabulky ObjImport - start"));

    const int n = items.count();
    m_feedback.setRange(1, std::max(1, n));
    for (int i = 0; i < n; ++i) {
        const QString kodId = items.text(i, 0);
        qint64 pocet = 0;
        if (!orderQuantity(items.value(i, 1), &pocet))
            throw Error(QStringLiteral("Množstvo tovaru %1 v importe nie je %2 (%3). Objednávka sa "
                                       "nezmenila; import zostal rozpracovaný.")
                            .arg(kodId, kQuantityRule, items.text(i, 1)));
        showItem(m_feedback, kOrderedItem, i + 1, n);
        m_services.LogovanieSubor(QStringLiteral("Import z tabulky ObjImport - polozka: ") + kodId +
                                  QStringLiteral(",pocet:") + QString::number(pocet));
        const OrderEntry::Plan done = entry.VlozTovarDoObj(kodId, QString::number(pocet));
        if (m_report)
            m_report->entered(QString(), kodId, done);
    }
    if (m_report)
        m_report->orderRead(QString(), workingOrderItems());
    m_services.Logovanie(QStringLiteral("Import z tabulky ObjImport - koniec"));
    m_services.LogovanieSubor(QStringLiteral("Import z tabulky ObjImport - koniec"));
    progress.reset(); // the window closes before the pending lines are removed

    db.exec(importstatements::kDeletePending, {{QStringLiteral("partner"), partner}});
    transaction.commit();
}

void OrderImport::ImportObjednavky_SpracovanieObjImportAGenerovanieObjednavok()
{
    m_refusedIdentifiers.clear();
    const SqlRows identifiers =
        m_services.db.query(importstatements::kShopIdentifiers,
                            {{QStringLiteral("partner"), numberBind(m_services.state.Partner)}});
    if (identifiers.isEmpty()) {
        ImportJednejObjednavkyZTabulkyObjImport();
        return;
    }
    processShops(identifiers);
}

void OrderImport::processShops(const SqlRows &identifiers)
{
    RunState &state = m_services.state;
    const QString importingPartner = state.Partner;
    m_refusedIdentifiers.clear();

    // While a shop is processed the run acts as that shop; whatever ends the
    // run, the importing partner is restored, so no later action works for a shop.
    struct RestorePartner {
        RunState &state;
        QString partner = state.Partner, heslo = state.Heslo, identifikator = state.Identifikator,
                poznamka = state.PoznamkaKObj;
        ~RestorePartner()
        {
            state.Partner = partner;
            state.Heslo = heslo;
            state.Identifikator = identifikator;
            state.PoznamkaKObj = poznamka;
        }
    } restore{state};

    const int n = identifiers.count();
    {
        const ImportPhase progress(m_feedback);
        m_feedback.setStatus(0, QStringLiteral("Počet prevádzok na spracovanie: ") + QString::number(n));
        m_feedback.setStatus(1, QString());
        m_feedback.setStatus(2, QString());
        m_feedback.setRange(1, n);
        m_services.logBoth(QStringLiteral("Import CSV hromadny - start, pocet prevadzok:") +
                           QString::number(n));

        for (int i = 0; i < n; ++i) {
            const QString identifier = identifiers.text(i, 0);
            // A malformed identifier is refused before anything is written
            // for it; meanwhile the run acts as the importing partner.
            const bool wellFormed = RunState::isWellFormedIdentifier(identifier);
            if (wellFormed) {
                state.splitIdentifier(identifier);
            } else {
                state.Partner = restore.partner;
                state.Heslo = restore.heslo;
                state.Identifikator = restore.identifikator;
            }
            const QString text = QStringLiteral("Aktuálne spracuvávaný identifikátor: ") + identifier +
                                 QStringLiteral(" (") + QString::number(i + 1) + QStringLiteral(" / ") +
                                 QString::number(n) + u')';
            m_feedback.setStatus(1, text);
            m_services.logBoth(text);
            m_feedback.setRange(1, n);
            m_feedback.step(i + 1);

            const SqlRows login =
                wellFormed ? m_services.db.query(servicestatements::kPartnerByLogin,
                                                 {{QStringLiteral("id"), numberBind(state.Partner)},
                                                  {QStringLiteral("heslo"), state.Heslo}})
                           : SqlRows();
            const bool known = login.count() == 1;
            if (m_report)
                m_report->shopChecked(identifier, known, QString(), known ? login.text(0, 2) : QString());
            if (known) {
                processShop(identifier, importingPartner);
            } else {
                m_refusedIdentifiers << identifier;
                // Headless, the parked lines and the report name the shop.
                if (m_services.dialogs.attended())
                    m_services.dialogs.inform(QStringLiteral("ZEF identifikátor ") + identifier +
                                              QStringLiteral(" je neplatný. Kontaktujte prosím support."));
            }
        }
    }
    state.Partner = restore.partner;
    state.Heslo = restore.heslo;
    state.Identifikator = restore.identifikator;
    m_services.logBoth(QStringLiteral("Import CSV hromadny - koniec"));
}

void OrderImport::processShop(const QString &identifier, const QString &importingPartner)
{
    RunState &state = m_services.state;
    CentralDb &db = m_services.db;
    const QVariant shopPartner = numberBind(state.Partner);

    // The shop's order and the removal of its lines are one unit: either the
    // order is sent and its lines are gone, or nothing of it is sent and its
    // lines stay pending, so a resume never sends a shop twice.
    const ShopLines lines = ShopLines::read(db, numberBind(importingPartner), identifier);
    CentralDb::Transaction transaction(db);
    RollbackNote rolledBack(m_services, QStringLiteral("Import CSV hromadny - prevadzka %1: zmeny vratene "
                                                       "(rollback), objednavka sa neodoslala, jej riadky "
                                                       "zostali rozpracovane")
                                            .arg(identifier));
    db.exec(orderstatements::kDeleteWorkingOrder, {{QStringLiteral("partner"), shopPartner}});
    const SqlRows items = db.query(importstatements::shopOrderItems(importCondition(m_services.state)),
                                   {{QStringLiteral("partner"), numberBind(importingPartner)},
                                    {QStringLiteral("zef_identifikator"), identifier}});
    OrderEntry entry(m_services);
    // The shop's working order was just emptied: its items are worked out
    // here from one read of the goods and stored as one array.
    if (db.batching()) {
        QStringList kodIds;
        for (int j = 0; j < items.count(); ++j)
            kodIds << items.text(j, 0);
        entry.startEmptyOrder(kodIds);
    }
    const int m = items.count();
    m_feedback.setRange(1, std::max(1, m));
    QString poznamka;
    for (int j = 0; j < m; ++j) {
        const QString kodId = items.text(j, 0);
        qint64 pocet = 0;
        if (!orderQuantity(items.value(j, 1), &pocet))
            throw Error(QStringLiteral("Množstvo tovaru %1 pre ZEF identifikátor %2 nie je %3 (%4). "
                                       "Objednávka tejto prevádzky sa neodoslala; jej riadky zostali "
                                       "v rozpracovanom importe.")
                            .arg(kodId, identifier, kQuantityRule, items.text(j, 1)));
        showItem(m_feedback, kOrderedItem, j + 1, m);
        m_services.LogovanieSubor(QStringLiteral("Import CSV hromadne - vnutorny kod polozky: ") + kodId +
                                  QStringLiteral(",pocet:") + QString::number(pocet));
        const OrderEntry::Plan done = entry.VlozTovarDoObj(kodId, QString::number(pocet));
        if (m_report)
            m_report->entered(identifier, kodId, done);
        poznamka = items.text(j, 2);
    }
    entry.sendItems();
    state.PoznamkaKObj = poznamka;
    if (m_report)
        m_report->orderRead(identifier, workingOrderItems());

    // Nobody can answer the question below the wholesaler's minimum here:
    // the order is sent, and the local log says so.
    if (const OrderThresholds thresholds = OrderThresholds::read(m_services); thresholds.minimum) {
        const double value = workingOrderValue(m_services);
        if (thresholds.belowMinimum(value))
            m_services.LogovanieSubor(thresholds.belowMinimumLogLine(state.Partner, value));
    }

    m_services.logBoth(QStringLiteral("Import CSV hromadny - vlozenie OBJ do IS KELTO - start"));
    const int handedOver = OrderSending(m_services).recordAndHandOver();
    const int orderNumber = state.NewCisloObj;

    db.exec(orderstatements::kDeleteWorkingOrder, {{QStringLiteral("partner"), shopPartner}});
    db.exec(importstatements::kDeleteShopLines, {{QStringLiteral("partner"), numberBind(importingPartner)},
                                                 {QStringLiteral("zef_identifikator"), identifier}});
    try {
        transaction.commit();
    } catch (const Error &e) {
        // The answer to a commit can be lost after the database applied it.
        // The shop's lines tell: gone, the order went; still pending, it did not.
        rolledBack.dismiss();
        try {
            transaction.rollback(); // nothing to undo when the commit went through
        } catch (const std::exception &) {
        }
        std::optional<bool> applied;
        try {
            applied = db.query(importstatements::kShopLineCount,
                               {{QStringLiteral("partner"), numberBind(importingPartner)},
                                {QStringLiteral("zef_identifikator"), identifier}})
                          .firstText()
                          .toInt() == 0;
        } catch (const Error &) {
        }
        if (!applied)
            throw Error(
                QStringLiteral("Nie je iste, ci sa objednavka prevadzky %1 (ZEF%2) odoslala - potvrdenie "
                               "zapisu sa stratilo (%3). Overte ju pred dalsim importom.")
                    .arg(identifier)
                    .arg(orderNumber)
                    .arg(e.message()));
        if (!*applied) {
            m_services.LogovanieSubor(QStringLiteral("Import CSV hromadny - prevadzka %1: zmeny vratene "
                                                     "(rollback), objednavka sa neodoslala, jej riadky "
                                                     "zostali rozpracovane")
                                          .arg(identifier));
            throw;
        }
    }
    rolledBack.dismiss(); // what follows says itself what became of the order
    // The wholesaler's routine may commit, so it runs after the unit; an
    // order it does not process is withdrawn and the lines come back.
    try {
        OrderSending(m_services).processHandedOver(handedOver, [&] { lines.restore(db); });
    } catch (const Error &) {
        if (state.unprocessedOrder == orderNumber) {
            // Recorded and handed over, its lines gone, but neither processed
            // nor withdrawn: it lasted, and the stop line names it. Another
            // night's order of the shop must never replace it.
            m_sentShops << QStringLiteral("%1 (ZEF%2, zapisana, velkoobchod ju nespracoval)")
                               .arg(identifier)
                               .arg(orderNumber);
            state.unprocessedOrder = 0;
        }
        throw;
    }
    // Said once the order is really recorded, processed and its lines gone.
    m_sentShops << QStringLiteral("%1 (ZEF%2)").arg(identifier).arg(orderNumber);
    m_services.logBoth(QStringLiteral("Import CSV hromadny - vlozenie OBJ do IS KELTO - koniec"));
    if (m_report)
        m_report->sent(identifier, QString::number(orderNumber));
}

QList<QPair<QString, qint64>> OrderImport::workingOrderItems()
{
    const SqlRows rows =
        m_services.db.query(importstatements::kWorkingOrderItems,
                            {{QStringLiteral("partner"), numberBind(m_services.state.Partner)}});
    QList<QPair<QString, qint64>> items;
    for (int r = 0; r < rows.count(); ++r)
        items.append({rows.text(r, 0), qint64(std::llround(rows.value(r, 1).toDouble()))});
    return items;
}

} // namespace zef
