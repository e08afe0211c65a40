#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

#include "order/EntryFacts.h"

namespace zef {

struct Services;
class OrderPageParameters;

// Every change of a working-order quantity goes through here: typed entries,
// the quantity dialog, the calculation fill and the imports.
class OrderEntry {
public:
    // What the entry may keep from one item to the next. A typed entry reads
    // everything afresh; a run that adds many items at once (the calculation
    // fill) reads the server parameters it checks and the list of deposit
    // packaging goods once, instead of once per item.
    enum class Reads { EachItem, OncePerRun };

    explicit OrderEntry(Services &services, Reads reads = Reads::EachItem);

    // A typed quantity longer than this is refused before it reaches the
    // order (the quantity box of the order page and of the quantity dialog),
    // with correctQuantityMessage() shown and the box kept for correction.
    static constexpr int kMaxQuantityLength = 5;
    static bool isQuantityTooLong(const QString &typed) { return typed.size() > kMaxQuantityLength; }
    static QString correctQuantityMessage()
    {
        return QStringLiteral("Prosím opravte počet kusov na objednanie.");
    }

    // What an entry of goods does to the working order, decided before
    // anything is written.
    struct Plan {
        enum class Outcome {
            Write,        // the item gets `pieces` (0 removes it)
            NotAllowed,   // not on the allowed list: a message, nothing changes
            Packaging,    // deposit packaging itself: a message, nothing changes
            NotOrderable, // no longer orderable: logged, nothing changes
        };
        Outcome outcome = Outcome::Write;
        qint64 pieces = 0;
        // Write: the deposit packaging that goes with the goods, "0" or empty for none.
        QString packaging;
        // Whether the working order holds the goods already, when the same
        // read told it (saves the writer a round trip).
        std::optional<bool> itemExists;
        // Write: the typed pieces were rounded up to whole packages.
        bool roundedUp = false;
    };

    // The line the order page shows once a rounded quantity was accepted
    // ("zaokrúhlené na celé balenie: 40 ks"); empty when nothing was rounded.
    static QString roundingNote(const Plan &plan);

    // The rules of VlozTovarDoObj without its effects: reads only, shows and
    // logs nothing (the import's dry run asks this).
    Plan plan(const QString &kod_id, const QString &pocet);

    // Adds goods kod_id (decimal text) with the typed quantity text to the partner's working order,
    // with every rule (allowed goods, deposit packaging, rounding, PocetKsZadanimVB, online prices, replace,
    // delete at 0). Returns what it did.
    Plan VlozTovarDoObj(const QString &kod_id, const QString &pocet);

    // A quantity typed on the order page (its box or the grid's quantity
    // dialog): the page's parameters instead of reads of its own, the facts
    // the goods lookup brought (nullptr: read with the entry, in the one
    // round trip the entry makes anyway), and the typo guard's question
    // before anything is written. Nothing when the person said No.
    std::optional<Plan> enterTyped(const OrderPageParameters &parameters, const QString &kod_id,
                                   const QString &pocet, const EntryFacts *known);

    // Recomputes the deposit-packaging item kod_id_obalu from the goods in the
    // working order that use it (removed when none do).
    void VlozObalDoObj(const QString &kod_id_obalu);

    // For a run that fills a working order it has just emptied in its open
    // unit of work, and that nothing else writes meanwhile (a shop of the
    // bulk import): the facts of the given goods are read at once, the items
    // are kept here, each with the number and quantity the single statements
    // would have left, and sendItems() stores them as one array. Over the
    // network this saves several round trips per item. Reads OncePerRun.
    void startEmptyOrder(const QStringList &kodIds);
    void sendItems();

private:
    struct GoodsFacts {
        bool inUse = false;
        qint64 vb = 0;
        bool soldByPackage = false;
        QString obal = QStringLiteral("0");
        qint64 obalId = 0;
    };
    struct PendingItem {
        qint64 id = 0;
        QVariant kodId;
        qint64 pocet = 0;
    };
    // The facts of goods k in the kept order, as the facts statement gives
    // them: nullopt when the goods are not in use (or unknown).
    std::optional<GoodsFacts> factsOf(const QVariant &k);
    // Whether goods k are on the list of allowed goods.
    bool isAllowed(const QVariant &k);
    // Reads the facts of the goods not known yet.
    void readFacts(const QList<qint64> &ids);
    void readAllowed(const QList<qint64> &ids);
    // The pieces of the kept order's goods that name this packaging.
    qint64 packagingPieces(const QVariant &obal);
    // writeItem() on the kept order.
    void keepItem(const QVariant &k, qint64 q);

    // Inserts, replaces or (at 0) deletes the item of goods k with q pieces.
    // itemExists: whether the order has the item, when already read.
    void writeItem(const QVariant &k, qint64 q, std::optional<bool> itemExists = std::nullopt);
    QString serverParameter(const QString &name);
    void readParameters();
    // Whether goods k is the deposit packaging of some goods (such goods are
    // never changed by hand).
    bool isPackaging(const QVariant &k);

    // The typed entry's facts (enterTyped()); plan() then reads none.
    std::optional<EntryFacts> pageFacts(const QVariant &k);
    Plan planTyped(const QString &pocet, const EntryFacts &facts);
    Plan write(const QString &kod_id, const QString &pocet, const Plan &decided);

    Services &m_services;
    Reads m_reads;
    const OrderPageParameters *m_page = nullptr;
    QHash<QString, QString> m_parameters;
    std::optional<QSet<qint64>> m_packaging;
    // The emptied working order of startEmptyOrder(): the goods' facts (also
    // of goods out of use, for the packaging they name) and the items.
    bool m_keptOrder = false;
    QHash<qint64, GoodsFacts> m_facts;
    QSet<qint64> m_factsRead;
    QSet<qint64> m_allowed, m_allowedRead;
    qint64 m_highestId = 0;
    QList<PendingItem> m_items;
};

} // namespace zef
