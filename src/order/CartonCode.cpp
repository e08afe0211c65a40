/*
 * Validates 14-digit carton GTINs and unwraps them. gtinCheckDigit computes the mod-10 check
 * digit, and wrappedEan13 uses it twice: once to verify the GTIN's own last digit, and once to
 * compute a new check digit for the 12 inner digits.
 */
#include "order/CartonCode.h"

namespace zef {

namespace {

bool onlyDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    // Empty text is refused here, so a string with no characters never counts as digits.
    return !text.isEmpty();
}

} // namespace

int gtinCheckDigit(const QString &digits)
{
    int sum = 0;
    int weight = 3;
    // Weights run from the rightmost given digit. For "12": 2×3 + 1×1 = 7, so the result is (10 −
    // 7) % 10 = 3.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += (digits.at(i).unicode() - u'0') * weight;
        weight = weight == 3 ? 1 : 3;
    }
    // The outer % 10 turns a sum that is already a multiple of ten into 0 rather than 10.
    return (10 - sum % 10) % 10;
}

std::optional<QString> wrappedEan13(const QString &gtin14)
{
    if (gtin14.size() != 14 || !onlyDigits(gtin14))
        return std::nullopt;
    const int indicator = gtin14.at(0).unicode() - u'0';
    if (indicator < 1 || indicator > 8)
        return std::nullopt;
    if (gtinCheckDigit(gtin14.left(13)) != gtin14.at(13).unicode() - u'0')
        return std::nullopt;
    // The body keeps the same weights it had inside the 13 digits, but the indicator's share of
    // the sum is gone, so its check digit has to be recomputed.
    const QString body = gtin14.mid(1, 12);
    return body + QString::number(gtinCheckDigit(body));
}

} // namespace zef
