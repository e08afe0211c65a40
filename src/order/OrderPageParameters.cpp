/*
 * Reads the order page's server parameters in one GetINIs call and derives from them the typo
 * guard, whose numeric settings fall back to their defaults when out of range, and the order
 * thresholds. Before read() every value is empty, so cartonCodes() answers true and
 * quantitiesInPackages() false.
 */
#include "order/OrderPageParameters.h"

#include "services/Services.h"

namespace zef {

namespace {

const QString kCartonCodes = QStringLiteral("ObjKartonoveKody");
const QString kInPackages = QStringLiteral("PocetKsZadanimVB");
const QString kOnlyAllowed = QStringLiteral("LenPovoleneTovary");
const QString kGuard = QStringLiteral("ObjKontrolaPoctu");
const QString kGuardMultiple = QStringLiteral("ObjKontrolaPoctuNasobok");
const QString kGuardFloor = QStringLiteral("ObjKontrolaPoctuMinimum");
const QString kGuardOrders = QStringLiteral("ObjKontrolaPoctuObjednavok");

// A whole number within [least, most]; anything else keeps the default.
qint64 wholeNumber(const QString &text, qint64 fallback, qint64 least, qint64 most)
{
    bool ok = false;
    // Example: " 12 " for the multiple (range 1 to 1000000) gives 12; "abc" or "0" leaves the
    // default 5.
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok && value >= least && value <= most ? value : fallback;
}

} // namespace

QString QuantityGuard::question(qint64 pieces, std::optional<qint64> largestEarlier) const
{
    // With the defaults, a quantity of 50 pieces or fewer is never asked about.
    if (!on || pieces <= floor)
        return {};
    // Example: multiple 5 and largest earlier 20 accept up to 100 pieces, so 80 passes and 120 is
    // asked about.
    if (largestEarlier && *largestEarlier > 0 && pieces <= multiple * *largestEarlier)
        return {};
    if (largestEarlier && *largestEarlier > 0)
        return QStringLiteral("Naozaj objednať %1 ks? Doteraz ste objednávali najviac %2 ks.")
            .arg(pieces)
            .arg(*largestEarlier);
    return QStringLiteral("Naozaj objednať %1 ks?").arg(pieces);
}

QStringList OrderPageParameters::names()
{
    // The thresholds' names are appended so the same single read fetches them too.
    return QStringList{kCartonCodes,   kInPackages, kOnlyAllowed, kGuard,
                       kGuardMultiple, kGuardFloor, kGuardOrders}
           << OrderThresholds::names();
}

void OrderPageParameters::read(Services &services)
{
    m_values = services.GetINIs(names());
    // Reset first, so a re-read falls back to the defaults and not to the values read last time.
    m_guard = QuantityGuard();
    // A missing or empty value keeps the guard on; only "0" turns it off.
    m_guard.on = m_values.value(kGuard) != QLatin1String("0");
    m_guard.multiple = wholeNumber(m_values.value(kGuardMultiple), m_guard.multiple, 1, 1000000);
    m_guard.floor = wholeNumber(m_values.value(kGuardFloor), m_guard.floor, 0, 1000000000);
    m_guard.orders = int(wholeNumber(m_values.value(kGuardOrders), m_guard.orders, 1, 1000));
    m_thresholds = OrderThresholds::fromValues(services.state.CenyOnline, m_values);
    m_read = true;
}

bool OrderPageParameters::cartonCodes() const
{
    return m_values.value(kCartonCodes) != QLatin1String("0");
}

bool OrderPageParameters::quantitiesInPackages() const
{
    return m_values.value(kInPackages) == QLatin1String("1");
}

} // namespace zef
