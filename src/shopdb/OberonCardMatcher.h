#pragma once

#include <QHash>
#include <QString>

#include <vector>

namespace zef {

class ShopConnection;

// The stock-card run's look-ups of an item in Oberon's card table, answered
// from one read of the table instead of a pass over it per code, per KP and
// per Katalog (three or more full passes per ordered item, as no index can
// serve "ean like '%code%'"). The counts are those the look-up statements
// give: a code of 8 or more characters anywhere in a card's code list, a
// shorter one as the whole list "|code|", KP and Katalog equal to the item's
// internal code; compared as Oberon's MySQL collation does, without regard
// to case and to trailing blanks.
//
// Cards written after the first read (by this run, by the till or by another
// workstation) carry higher numbers: refresh() reads them before each item,
// so a card made for an earlier item is found. A change to the code list of
// an older card made by someone else during the run is not seen.
class OberonCardMatcher {
public:
    OberonCardMatcher(ShopConnection &shop, QString table);

    // Reads the cards numbered past the highest seen (all of them the first time).
    void refresh();

    struct CodeMatch {
        qint64 pocet = 0;
        QString idNumKarty; // the lowest number among them; "" when none
    };
    CodeMatch matchCode(const QString &code) const;
    qint64 countKp(const QString &intKod) const;
    qint64 countKatalog(const QString &intKod) const;

    // This run replaced a card's code list.
    void setEan(qint64 idnum, const QString &ean);

private:
    struct Card {
        qint64 idnum;
        QString ean; // case-folded
    };
    static QString folded(const QString &text);

    ShopConnection &m_shop;
    QString m_table;
    std::vector<Card> m_cards;
    QHash<qint64, size_t> m_position;
    QHash<QString, qint64> m_kp;
    QHash<QString, qint64> m_katalog;
    qint64 m_highest = -1;
    bool m_read = false;
};

} // namespace zef
