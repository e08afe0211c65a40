#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>

namespace zef {

struct Services;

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
    };

    // The rules of VlozTovarDoObj without its effects: reads only, shows and
    // logs nothing (the import's dry run asks this).
    Plan plan(const QString &kod_id, const QString &pocet);

    // Adds goods kod_id (decimal text) with the typed quantity text to the partner's working order,
    // with every rule (allowed goods, deposit packaging, rounding, PocetKsZadanimVB, online prices, replace,
    // delete at 0). Returns what it did.
    Plan VlozTovarDoObj(const QString &kod_id, const QString &pocet);

    // Recomputes the deposit-packaging item kod_id_obalu from the goods in the
    // working order that use it (removed when none do).
    void VlozObalDoObj(const QString &kod_id_obalu);

private:
    // Inserts, replaces or (at 0) deletes the item of goods k with q pieces.
    void writeItem(const QVariant &k, qint64 q);
    QString serverParameter(const QString &name);
    // Whether goods k is the deposit packaging of some goods (such goods are
    // never changed by hand).
    bool isPackaging(const QVariant &k);

    Services &m_services;
    const Reads m_reads;
    QHash<QString, QString> m_parameters;
    std::optional<QSet<qint64>> m_packaging;
};

} // namespace zef
