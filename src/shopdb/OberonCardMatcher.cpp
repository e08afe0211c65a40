/*
 * Answers the card look-ups from memory. refresh() appends cards numbered past the highest read so
 * far to a vector, indexes each card's position by its number, and counts KP and Katalog values in
 * two hashes, all case-folded. matchCode() scans the vector, countKp() and countKatalog() read the
 * hashes, and setEan() overwrites the stored code list of a card already read. A new object holds
 * no cards, so refresh() must run before the look-ups.
 */
#include "shopdb/OberonCardMatcher.h"

#include "shopdb/ShopConnection.h"

#include <QStringMatcher>

namespace zef {

OberonCardMatcher::OberonCardMatcher(ShopConnection &shop, QString table)
    : m_shop(shop), m_table(std::move(table))
{
}

QString OberonCardMatcher::folded(const QString &text)
{
    // MySQL's general collations ignore case and pad with blanks.
    QString result = text.toCaseFolded();
    // Only trailing blanks go: "AB12 " folds to "ab12", while " ab12" keeps its leading blank.
    while (result.endsWith(u' '))
        result.chop(1);
    return result;
}

void OberonCardMatcher::refresh()
{
    // The first call reads the whole table; later calls bind the highest number seen, so only
    // newer cards come back.
    ShopQuery cards = m_read ? m_shop.query(QStringLiteral("select idnum, ean, KP, katalog from ") + m_table +
                                                QStringLiteral(" where idnum > :posledna order by idnum"),
                                            {{QStringLiteral("posledna"), m_highest}})
                             : m_shop.query(QStringLiteral("select idnum, ean, KP, katalog from ") + m_table +
                                            QStringLiteral(" order by idnum"));
    m_read = true;
    while (cards.next()) {
        const qint64 idnum = cards.value(0).toLongLong();
        // A number already held is skipped, so a card is never counted twice in KP or Katalog.
        if (!m_position.contains(idnum)) {
            m_position.insert(idnum, m_cards.size());
            m_cards.push_back({idnum, folded(cards.text(1))});
            if (!cards.isNull(QStringLiteral("KP")))
                ++m_kp[folded(cards.text(2))];
            if (!cards.isNull(QStringLiteral("katalog")))
                ++m_katalog[folded(cards.text(3))];
        }
        // The highest number also moves for skipped rows, so the next refresh starts past every
        // row returned.
        m_highest = std::max(m_highest, idnum);
    }
    cards.finish();
}

OberonCardMatcher::CodeMatch OberonCardMatcher::matchCode(const QString &code) const
{
    CodeMatch match;
    qint64 lowest = 0;
    const QString wanted = folded(code);
    // The length is measured on the code before folding.
    if (code.size() >= 8) {
        const QStringMatcher matcher(wanted);
        for (const Card &card : m_cards) {
            if (matcher.indexIn(card.ean) < 0)
                continue;
            // The first hit sets lowest, since its start value 0 would otherwise win every min.
            lowest = match.pocet == 0 ? card.idnum : std::min(lowest, card.idnum);
            ++match.pocet;
        }
    } else {
        const QString whole = folded(u'|' + code + u'|');
        for (const Card &card : m_cards) {
            if (card.ean != whole)
                continue;
            lowest = match.pocet == 0 ? card.idnum : std::min(lowest, card.idnum);
            ++match.pocet;
        }
    }
    if (match.pocet > 0)
        match.idNumKarty = QString::number(lowest);
    return match;
}

qint64 OberonCardMatcher::countKp(const QString &intKod) const
{
    // A value never read gives 0.
    return m_kp.value(folded(intKod));
}

qint64 OberonCardMatcher::countKatalog(const QString &intKod) const
{
    return m_katalog.value(folded(intKod));
}

void OberonCardMatcher::setEan(qint64 idnum, const QString &ean)
{
    const auto found = m_position.constFind(idnum);
    // A number not read yet is ignored.
    if (found != m_position.cend())
        m_cards[*found].ean = folded(ean);
}

} // namespace zef
