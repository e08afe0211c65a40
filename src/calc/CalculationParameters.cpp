/*
 * Carries out the calculation parameter actions for the cards of the partner in
 * m_services.state.Partner. Typed text is trimmed and checked by looksWhole and parseWhole before
 * any statement runs, then bound as a value into a calcstatements block and run through
 * m_services.db. Results and refusals are shown through m_services.dialogs. The category list and
 * the existence check come from CalculationProposal, and the order-to-category action reads the
 * rows of WorkingOrder. Each typed action follows the same order: ask, check, store, inform.
 */
#include "calc/CalculationParameters.h"

#include "calc/CalcStatements.h"
#include "calc/CalculationProposal.h"
#include "order/WorkingOrder.h"
#include "services/Services.h"

namespace zef {

namespace {

// Used when nastavKategoriu gets a blank name; it is the same text that kPutIntoFixedCategory
// writes.
const QString kDefaultCategory = QStringLiteral("Nová kategória");

// A whole number as typed: digits with at most a leading minus sign.
bool looksWhole(const QString &trimmed)
{
    if (trimmed.isEmpty())
        return false;
    // Each character must be a digit, except a minus at index 0 when more follows. So "-12"
    // passes, while "-", "+3", "1-2" and "1 2" fail.
    for (qsizetype i = 0; i < trimmed.size(); ++i)
        if (!trimmed.at(i).isDigit() && !(i == 0 && trimmed.at(i) == QLatin1Char('-') && trimmed.size() > 1))
            return false;
    return true;
}

// toLongLong fails (ok false) on a run of digits too long for qint64, and the range check refuses
// the rest. With lowest 1, "0" gives nullopt; "1000000" is above kLargest 999999 and also gives
// nullopt.
std::optional<qint64> parseWhole(const QString &text, qint64 lowest)
{
    const QString trimmed = text.trimmed();
    if (!looksWhole(trimmed))
        return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    if (!ok || value < lowest || value > CalculationParameters::kLargest)
        return std::nullopt;
    return value;
}

// A whole number above the largest value (also one too long for any number
// type): the person is told the limit, not that the number is too small.
bool tooLarge(const QString &text)
{
    const QString trimmed = text.trimmed();
    // A negative number is never too large, so "-5" falls through to the "0 or greater" message
    // instead of the limit message.
    if (!looksWhole(trimmed) || trimmed.startsWith(QLatin1Char('-')))
        return false;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    // A digit string that overflows qint64 counts as too large. For example,
    // "99999999999999999999" makes ok false, and this returns true.
    return !ok || value > CalculationParameters::kLargest;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A whole number read back from the central database, as the person typed it.
QString wholeText(const QVariant &value)
{
    // A NULL from the database shows as an empty field, which the dialog buttons treat as no
    // input.
    if (value.isNull())
        return {};
    const double number = value.toDouble();
    // An integral value is printed through qint64, so 1000000 reads back as digits and not as the
    // "1e+06" that QString::number(double) would give. A fractional 2.5 stays "2.5", and
    // parseWhole refuses it if it is stored again.
    if (number == double(qint64(number)))
        return QString::number(qint64(number));
    return QString::number(number);
}

} // namespace

CalculationParameters::CalculationParameters(Services &services) : m_services(services)
{
}

std::optional<qint64> CalculationParameters::parseMinimum(const QString &text)
{
    // A minimum may be 0, while a rounding must be at least 1.
    return parseWhole(text, 0);
}

std::optional<qint64> CalculationParameters::parseRounding(const QString &text)
{
    return parseWhole(text, 1);
}

QString CalculationParameters::minimumRefusal(const QString &text)
{
    // The message depends on tooLarge: "1000000" gets the limit message, while "abc", "-3" and
    // "1.5" get the "whole number" message.
    return tooLarge(text) ? minimumTooLargeMessage() : badMinimumMessage();
}

QString CalculationParameters::roundingRefusal(const QString &text)
{
    return tooLarge(text) ? roundingTooLargeMessage() : badRoundingMessage();
}

CalculationParameters::CardParameters CalculationParameters::read(const QString &kodId)
{
    // Both queries bind the same partner and card, and value(0, 0) takes the first column of the
    // single dual row.
    const QVariantMap binds{{QStringLiteral("partner"), m_services.state.Partner},
                            {QStringLiteral("kod_id"), kodId}};
    CardParameters parameters;
    parameters.minimum = wholeText(m_services.db.query(calcstatements::kCardMinimum, binds).value(0, 0));
    parameters.zaokruhlenie =
        wholeText(m_services.db.query(calcstatements::kCardOrderRounding, binds).value(0, 0));
    return parameters;
}

QStringList CalculationParameters::categoryNames()
{
    QStringList names;
    // The unnamed category (cards whose category is NULL) has no name to offer, so it is left out.
    for (const ProposalCategory &category : CalculationProposal(m_services).categories())
        if (!category.unnamed)
            names << category.name;
    return names;
}

void CalculationParameters::storeMinimum(const QString &kodId, qint64 minimum)
{
    m_services.db.exec(calcstatements::kSetMinimum, {{QStringLiteral("partner"), m_services.state.Partner},
                                                     {QStringLiteral("kod_id"), kodId},
                                                     {QStringLiteral("minimum"), minimum}});
}

void CalculationParameters::storeRounding(const QString &kodId, qint64 rounding)
{
    m_services.db.exec(calcstatements::kSetOrderRounding,
                       {{QStringLiteral("partner"), m_services.state.Partner},
                        {QStringLiteral("kod_id"), kodId},
                        {QStringLiteral("objround"), rounding}});
}

bool CalculationParameters::zmenMinimum(const QString &kodId, const QString &typed)
{
    // Blank input ends with false and no message, just like an unchanged field.
    if (typed.trimmed().isEmpty())
        return false;
    const std::optional<qint64> minimum = parseMinimum(typed);
    if (!minimum) {
        m_services.dialogs.inform(minimumRefusal(typed));
        return false;
    }
    storeMinimum(kodId, *minimum);
    // The message quotes the parsed number, not the text typed, so " 007 " is reported as "7".
    m_services.dialogs.inform(
        QStringLiteral(
            "Na tovare bolo zmenené minimálne množstvo pre modul kalkulácií objednávok na hodnotu ") +
        quoted(QString::number(*minimum)) + QLatin1Char('.'));
    return true;
}

bool CalculationParameters::zmenZaokruhlenie(const QString &kodId, const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return false;
    const std::optional<qint64> rounding = parseRounding(typed);
    if (!rounding) {
        m_services.dialogs.inform(roundingRefusal(typed));
        return false;
    }
    storeRounding(kodId, *rounding);
    m_services.dialogs.inform(QStringLiteral("Na tovare bola zmenená min. objednávacia dávka na hodnotu ") +
                              quoted(QString::number(*rounding)) + QLatin1Char('.'));
    return true;
}

bool CalculationParameters::nastavKategoriu(const QString &kodId, const QString &minimumTyped,
                                            const QString &currentCategory, const QString &newName)
{
    // With a blank minimum the card still gets 1, so it stays in the calculation, because a
    // minimum of 0 takes it out.
    qint64 minimum = 1;
    if (!minimumTyped.trimmed().isEmpty()) {
        const std::optional<qint64> typed = parseMinimum(minimumTyped);
        if (!typed) {
            m_services.dialogs.inform(minimumRefusal(minimumTyped));
            return false;
        }
        minimum = *typed;
    }
    const QString name = newName.trimmed().isEmpty() ? kDefaultCategory : newName.trimmed();
    QVariantMap binds{{QStringLiteral("partner"), m_services.state.Partner},
                      {QStringLiteral("kod_id"), kodId},
                      {QStringLiteral("minimum"), QString::number(minimum)},
                      {QStringLiteral("nova"), name}};
    // The mode depends on currentCategory as given, untrimmed. Moving from "A" to "B" binds :stara
    // "A"; without a current category, kPutIntoCategory passes '' for the old name.
    if (!currentCategory.isEmpty()) {
        binds.insert(QStringLiteral("stara"), currentCategory);
        m_services.db.exec(calcstatements::kMoveToCategory, binds);
        m_services.dialogs.inform(QStringLiteral("Tovar bol preradený z kategórie ") +
                                  quoted(currentCategory) + QStringLiteral(" do kategórie ") + quoted(name) +
                                  QLatin1Char('.'));
    } else {
        m_services.db.exec(calcstatements::kPutIntoCategory, binds);
        m_services.dialogs.inform(QStringLiteral("Tovar bol vložený do kategórie ") + quoted(name) +
                                  QLatin1Char('.'));
    }
    return true;
}

std::optional<qint64> CalculationParameters::askNumber(const QString &title, const QString &prompt,
                                                       bool rounding)
{
    // A blank answer returns nullopt with no message. A refused one shows the matching refusal and
    // also returns nullopt, so callers only learn whether a value came.
    const QString answer = m_services.dialogs.inputBox(title, prompt, QString());
    if (answer.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<qint64> value = rounding ? parseRounding(answer) : parseMinimum(answer);
    if (!value)
        m_services.dialogs.inform(rounding ? roundingRefusal(answer) : minimumRefusal(answer));
    return value;
}

bool CalculationParameters::minimumZNavrhu(const QString &kodId)
{
    const std::optional<qint64> minimum =
        askNumber(QStringLiteral("Zmena minima na tovare"),
                  QStringLiteral("Zadajte prosím nové minimálne množstvo pre kalkuláciu objednávky:"), false);
    if (!minimum)
        return false;
    // Unlike zmenMinimum, this stores without a confirmation message.
    storeMinimum(kodId, *minimum);
    return true;
}

bool CalculationParameters::zaokruhlenieZNavrhu(const QString &kodId)
{
    const std::optional<qint64> rounding = askNumber(
        QStringLiteral("Zmena objednávacieho množstva"),
        QStringLiteral("Zadajte prosím nové objednávacie množstvo pre kalkuláciu objednávky:"), true);
    if (!rounding)
        return false;
    storeRounding(kodId, *rounding);
    return true;
}

void CalculationParameters::doPevnejKategorie(const QString &kodId, const QVariant &minimum)
{
    // The minimum is bound exactly as shown on the proposal line; it does not pass parseMinimum
    // here.
    m_services.db.exec(calcstatements::kPutIntoFixedCategory,
                       {{QStringLiteral("partner"), m_services.state.Partner},
                        {QStringLiteral("kod_id"), kodId},
                        {QStringLiteral("minimum"), minimum}});
}

CalculationParameters::Rename CalculationParameters::premenujKategoriu(const ProposalCategory &category)
{
    const QString answer = m_services.dialogs
                               .inputBox(QStringLiteral("Premenovanie záložky"),
                                         QStringLiteral("Zadajte nový názov záložky:"), QString())
                               .trimmed();
    if (answer.isEmpty())
        return Rename::Canceled;
    // Existence is checked after the person has typed, because another workstation may have
    // renamed or emptied the category while the input box was open.
    if (!CalculationProposal(m_services).exists(category)) {
        m_services.dialogs.inform(CalculationProposal::goneMessage(category));
        return Rename::Gone;
    }
    QVariantMap binds{{QStringLiteral("partner"), m_services.state.Partner},
                      {QStringLiteral("nova"), answer}};
    // The unnamed category is matched by "is null", because an equality with its name would match
    // no row.
    if (category.unnamed) {
        m_services.db.exec(calcstatements::kNameCardsWithoutCategory, binds);
    } else {
        // The update only sets the column, so a new name already in use joins both sets of cards
        // into one category.
        binds.insert(QStringLiteral("stara"), category.name);
        m_services.db.exec(calcstatements::kRenameCategory, binds);
    }
    return Rename::Renamed;
}

void CalculationParameters::kategoriaZObjednavky()
{
    const SqlRows items = WorkingOrder(m_services).rows();
    // An empty working order ends silently, before any input box is shown.
    if (items.isEmpty())
        return;
    const QString answer =
        m_services.dialogs
            .inputBox(QStringLiteral("Nová kategória"), QStringLiteral("Zadajte názov kategórie:"), QString())
            .trimmed();
    if (answer.isEmpty())
        return;
    // Each order row is stored by its own call, with its quantity from the "pocet" column bound as
    // the minimum without parseMinimum's checks.
    for (int i = 0; i < items.count(); ++i)
        m_services.db.exec(calcstatements::kOrderIntoCategory,
                           {{QStringLiteral("partner"), m_services.state.Partner},
                            {QStringLiteral("kod_id"), items.value(i, QStringLiteral("kod_id"))},
                            {QStringLiteral("minimum"), items.value(i, QStringLiteral("pocet"))},
                            {QStringLiteral("kategoria"), answer}});
    // The message is shown once, after every row has been stored.
    m_services.dialogs.inform(
        QStringLiteral("Tovary z rozpracovanej objednávky boli vložené do kategórie: ") + quoted(answer) +
        QLatin1Char('.'));
}

} // namespace zef
