/*
 * Explains one proposal line in Slovak by replaying the order-up-to rule on the line's figures:
 * sales plus minimum, less the positive stock and what is on order, rounded up to the order batch.
 * When the replayed number matches the central proposal, the text shows the whole calculation, or
 * the minimum case when there are no sales, stock or orders. Otherwise it lists only the figures
 * and the central proposal. daysText supplies the Slovak plural used here and by the chart
 * tooltip.
 */
#include "calc/ProposalExplanation.h"

#include "platform/RegionalFormat.h"

#include <algorithm>
#include <cmath>

namespace zef {

namespace {

// Tolerance of the central figures, which arrive as floating-point numbers.
constexpr double kEpsilon = 1e-9;

double number(const QVariant &value)
{
    // A NULL figure counts as 0 in the replay.
    return value.isNull() ? 0.0 : value.toDouble();
}

// The proposal the order-up-to rule gives for these figures.
qint64 ruleProposal(double need, qint64 rounding)
{
    if (need <= kEpsilon)
        return 0;
    // Subtracting the tolerance keeps float noise from raising a whole need: 3.0000000001 gives 3,
    // while 3.2 gives 4. With rounding 6, 4 then becomes (4+5)/6*6 = 6.
    qint64 pieces = qint64(std::ceil(need - kEpsilon));
    if (rounding > 1)
        pieces = (pieces + rounding - 1) / rounding * rounding;
    return pieces;
}

} // namespace

QString daysText(int days)
{
    if (days == 1)
        return QStringLiteral("1 deň");
    // "dni" is used for 2 to 4 only; 0, 5 and above, and negatives get "dní".
    if (days >= 2 && days <= 4)
        return QStringLiteral("%1 dni").arg(days);
    return QStringLiteral("%1 dní").arg(days);
}

QString vysvetlenieNavrhu(const ProposalFigures &figures, int pocetDni, const RegionalFormat &regional)
{
    const auto n = [&](double value) { return regional.formatNumber(value); };
    const double stock = number(figures.zasoba);
    const double sold = number(figures.predajXDni);
    const double minimum = number(figures.minimum);
    const double onOrder = number(figures.objednane);
    // A missing, zero or negative rounding becomes 1, which means no batch; 2.6 rounds to a batch
    // of 3.
    const qint64 rounding = std::max<qint64>(
        1, std::llround(figures.zaokruhlenie.isNull() ? 1.0 : figures.zaokruhlenie.toDouble()));

    const double orderUpTo = sold + minimum;
    const double position = std::max(stock, 0.0) + onOrder;
    const double need = orderUpTo - position;
    const qint64 expected = ruleProposal(need, rounding);

    const bool known = !figures.trebaObjednat.isNull();
    const double proposal = number(figures.trebaObjednat);
    const QString batch = rounding > 1 ? QStringLiteral(", násobok %1").arg(rounding) : QString();
    const QString result =
        known ? QStringLiteral("návrh %1 ks").arg(n(proposal)) : QStringLiteral("bez návrhu");

    // A NULL proposal, or one that differs from the replay by more than the tolerance, gets only
    // the figures, so no derived number contradicts the row.
    if (!known || std::abs(proposal - double(expected)) > kEpsilon) {
        return QStringLiteral("Predaj za %1 %2 ks, minimum %3, zásoba %4, objednané %5%6: %7")
            .arg(daysText(pocetDni), n(sold), n(minimum), n(stock), n(onOrder), batch, result);
    }

    // Returns above sales make the sales negative: they lower what is ordered
    // up to, which only the full line shows.
    if (std::abs(sold) <= kEpsilon && stock <= 0 && onOrder <= 0) {
        return QStringLiteral("Bez predaja a bez zásoby sa objedná minimum %1 ks%2: %3")
            .arg(n(minimum), batch, result);
    }

    // The guard avoids dividing by zero days. Example: sold 10 over 5 days gives 2 per day; with
    // minimum 4, stock -2 and 3 on order, the order-up-to level is 14, the position 0+3=3 and the
    // need 11.
    const double perDay = pocetDni > 0 ? sold / pocetDni : 0.0;
    const QString stockText = stock < 0 ? QStringLiteral("zásoba %1 (počíta sa 0)").arg(n(stock))
                                        : QStringLiteral("zásoba %1").arg(n(stock));
    const QString shortage =
        need > kEpsilon ? QStringLiteral("chýba %1 ks").arg(n(need)) : QStringLiteral("nič nechýba");
    // The batch text appears only when something is missing, since rounding changes nothing
    // otherwise.
    return QStringLiteral("Predaj za %1 %2 ks (%3 ks/deň) + minimum %4 = %5 ks; %6 + objednané %7 = %8 ks; "
                          "%9%10: %11")
        .arg(daysText(pocetDni), n(sold), regional.locale().toString(perDay, 'f', 1), n(minimum),
             n(orderUpTo), stockText, n(onOrder), n(position), shortage)
        .arg(need > kEpsilon ? batch : QString(), result);
}

} // namespace zef
