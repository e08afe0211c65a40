#pragma once

#include "calc/ProposalCategory.h"

#include <QStringList>

#include <optional>

namespace zef {

struct Services;

// The per-card parameters of the order calculation (minimum, order rounding,
// category) and the category actions: what the parameter dialog, the
// proposal's menus, the tab menu and the working order's menu change. Every
// value the person types is checked first and bound into the statements, so
// a name with an apostrophe is stored as typed and a typed number never
// becomes SQL. A refused value is told and nothing is stored; a cancelled
// input box ends the action silently.
class CalculationParameters {
public:
    explicit CalculationParameters(Services &services);

    static constexpr qint64 kLargest = 999999;
    static QString badMinimumMessage()
    {
        return QStringLiteral("Minimum musí byť celé číslo 0 alebo väčšie.");
    }
    static QString badRoundingMessage()
    {
        return QStringLiteral("Zaokrúhlenie musí byť celé číslo 1 alebo väčšie.");
    }
    static QString minimumTooLargeMessage()
    {
        return QStringLiteral("Minimum je príliš veľké, najviac môže byť %1.").arg(kLargest);
    }
    static QString roundingTooLargeMessage()
    {
        return QStringLiteral("Zaokrúhlenie je príliš veľké, najviac môže byť %1.").arg(kLargest);
    }
    // A minimum: a whole number from 0 (0 takes the card out of the
    // calculation) to kLargest. A rounding: a whole number from 1 to kLargest.
    static std::optional<qint64> parseMinimum(const QString &text);
    static std::optional<qint64> parseRounding(const QString &text);
    // What the person is told when parse refused the text.
    static QString minimumRefusal(const QString &text);
    static QString roundingRefusal(const QString &text);

    // The card's current minimum and rounding as whole numbers ("5"), so an
    // unchanged value passes the check when it is stored again.
    struct CardParameters {
        QString minimum;
        QString zaokruhlenie;
    };
    CardParameters read(const QString &kodId);
    // The partner's named categories, for the dialog's list.
    QStringList categoryNames();

    // The dialog's buttons; each shows its message and returns true when it
    // stored the value.
    bool zmenMinimum(const QString &kodId, const QString &typed);
    bool zmenZaokruhlenie(const QString &kodId, const QString &typed);
    // Re-categorise mode when currentCategory is not empty, insert mode
    // otherwise; an empty minimum passes 1, an empty name "Nová kategória".
    bool nastavKategoriu(const QString &kodId, const QString &minimumTyped, const QString &currentCategory,
                         const QString &newName);

    // The proposal's menu: asks with an input box; true when something was
    // stored (the proposal is then re-read).
    bool minimumZNavrhu(const QString &kodId);
    bool zaokruhlenieZNavrhu(const QString &kodId);
    // Puts the card into "Nová kategória" with its minimum as shown.
    void doPevnejKategorie(const QString &kodId, const QVariant &minimum);

    // The tab menu's rename. Gone: the category has no card any more (it was
    // renamed or emptied elsewhere); the message was shown.
    enum class Rename { Canceled, Renamed, Gone };
    Rename premenujKategoriu(const ProposalCategory &category);

    // The working order's items become a category, each with its ordered
    // quantity as minimum.
    void kategoriaZObjednavky();

private:
    std::optional<qint64> askNumber(const QString &title, const QString &prompt, bool rounding);
    void storeMinimum(const QString &kodId, qint64 minimum);
    void storeRounding(const QString &kodId, qint64 rounding);

    Services &m_services;
};

} // namespace zef
