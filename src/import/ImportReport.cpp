/*
 * Turns an ImportReport, the record of one import run, into three outputs: a JSON document, a file
 * written from that document, and lines for the local log. Each reason maps to a fixed code and a
 * Slovak text through the kReasons table, and both the JSON and the log lines read it through
 * reasonCode and reasonText. Counts and values are not stored but worked out on demand from the
 * shops and lines, so exitCode, the totals and the summary line always agree with the lists as
 * they stand. write and logLines print the lists in the order they hold, which
 * ImportReportBuilder::finish sets by calling sort.
 */
#include "import/ImportReport.h"

#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace zef {

namespace {

// Pairs a reason with its machine code and with the Slovak text shown to people; None maps to
// empty strings.
struct ReasonName {
    ImportReason reason;
    const char *code;
    const char *text;
};

// The codes are the report's interface: never renamed, only added to.
const ReasonName kReasons[] = {
    {ImportReason::None, "", ""},
    {ImportReason::UnknownCode, "UNKNOWN_CODE", "Neznámy kód tovaru"},
    {ImportReason::NotOrderable, "NOT_ORDERABLE", "Tovar sa nedá objednať (vyradená karta)"},
    {ImportReason::NotAllowed, "NOT_ALLOWED", "Tovar nie je v zozname povolených položiek"},
    {ImportReason::Packaging, "PACKAGING", "Tovar je obal, nedá sa objednať samostatne"},
    {ImportReason::ZeroQuantity, "ZERO_QUANTITY", "Množstvo je 0 kusov"},
    {ImportReason::QuantityRefused, "QUANTITY_REFUSED", "Množstvo nie je celé číslo od 0 do 999999"},
    {ImportReason::NoIdentifier, "NO_IDENTIFIER",
     "Riadok bez ZEF identifikátora v súbore viacerých prevádzok, zostáva rozpracovaný"},
    {ImportReason::ShopRefused, "SHOP_REFUSED", "Neplatný ZEF identifikátor, riadky zostávajú rozpracované"},
    {ImportReason::NotTextFile, "NOT_TEXT_FILE", "Súbor nie je textový súbor CSV"},
    {ImportReason::ImportPending, "IMPORT_PENDING",
     "V systéme bol rozpracovaný predchádzajúci import, súbor sa neimportoval"},
    {ImportReason::Stopped, "STOPPED", "Import sa zastavil chybou"},
};

// Scans kReasons in order; a reason with no entry falls back to the first entry, so callers get
// empty strings rather than a failure.
const ReasonName &nameOf(ImportReason reason)
{
    for (const ReasonName &name : kReasons)
        if (name.reason == reason)
            return name;
    return kReasons[0];
}

// Gives the spelling written under "mode" in the JSON; a value outside the five enumerators falls
// through the switch to an empty string.
QString modeName(ImportReport::Mode mode)
{
    switch (mode) {
    case ImportReport::Mode::DryRun:
        return QStringLiteral("dryRun");
    case ImportReport::Mode::Manual:
        return QStringLiteral("manual");
    case ImportReport::Mode::Resume:
        return QStringLiteral("resume");
    case ImportReport::Mode::Automatic:
        return QStringLiteral("automatic");
    case ImportReport::Mode::AutomaticResume:
        return QStringLiteral("automaticResume");
    }
    return {};
}

// Gives the spelling written under "kind" for each shop; as with modeName, an unlisted value
// yields an empty string.
QString kindName(ImportReportShop::Kind kind)
{
    switch (kind) {
    case ImportReportShop::Kind::Shop:
        return QStringLiteral("shop");
    case ImportReportShop::Kind::SingleOrder:
        return QStringLiteral("singleOrder");
    case ImportReportShop::Kind::WithoutIdentifier:
        return QStringLiteral("withoutIdentifier");
    }
    return {};
}

// Empty text becomes JSON null, so readers can tell an absent identifier, partner or name from a
// present one.
QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// None yields null, so an ordered line or a clean shop carries "reason": null; any other reason
// yields an object with code and text, plus detail only when one was given.
QJsonValue reasonJson(ImportReason reason, const QString &detail = {})
{
    if (reason == ImportReason::None)
        return QJsonValue(QJsonValue::Null);
    QJsonObject object{{QStringLiteral("code"), reasonCode(reason)},
                       {QStringLiteral("text"), reasonText(reason)}};
    if (!detail.isEmpty())
        object.insert(QStringLiteral("detail"), detail);
    return object;
}

// Writes the quantity as a number only when it parses as a whole integer, and keeps the file's
// text otherwise: "12" becomes 12, while "1,5" stays the string "1,5" so the report shows exactly
// what was refused.
QJsonValue quantityJson(const QString &quantity)
{
    bool whole = false;
    const qint64 value = quantity.toLongLong(&whole);
    return whole ? QJsonValue(value) : QJsonValue(quantity);
}

QJsonObject lineJson(const ImportReportLine &line)
{
    return {{QStringLiteral("line"), line.line > 0 ? QJsonValue(line.line) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("intKod"), line.intKod},
            {QStringLiteral("quantity"), quantityJson(line.quantity)},
            {QStringLiteral("kodId"), textOrNull(line.kodId)},
            {QStringLiteral("name"), textOrNull(line.name)},
            {QStringLiteral("ordered"), line.reason == ImportReason::None},
            {QStringLiteral("reason"), reasonJson(line.reason)}};
}

QJsonValue numberOrNull(const std::optional<double> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Rounds to two decimals, with halves away from zero: 0.333 * 3 = 0.999 gives round(99.9) = 100,
// so 1.0.
double cents(double value)
{
    return std::round(value * 100) / 100;
}

// Label for log lines; the two non-shop kinds have an empty identifier, so they get a fixed phrase
// instead.
QString shopLabel(const ImportReportShop &shop)
{
    if (shop.kind == ImportReportShop::Kind::SingleOrder)
        return QStringLiteral("objednavka bez identifikatora");
    if (shop.kind == ImportReportShop::Kind::WithoutIdentifier)
        return QStringLiteral("riadky bez identifikatora");
    return QStringLiteral("identifikator ") + shop.identifier;
}

} // namespace

QString reasonCode(ImportReason reason)
{
    return QString::fromLatin1(nameOf(reason).code);
}

QString reasonText(ImportReason reason)
{
    return QString::fromUtf8(nameOf(reason).text);
}

// A line counts as ordered when it has no reason; notOrderedLines counts the rest of the same
// list.
int ImportReportShop::orderedLines() const
{
    return int(std::count_if(lines.begin(), lines.end(),
                             [](const ImportReportLine &line) { return line.reason == ImportReason::None; }));
}

// Sums price times pieces over the items and rounds once, at the end; a single item without a
// price makes the whole value unknown. Items of 2 pieces at 1.50 and 3 pieces at 0.99 give 3.00 +
// 2.97 = 5.97, and a shop without items gives 0.
std::optional<double> ImportReportShop::value() const
{
    double sum = 0;
    for (const ImportReportItem &item : items) {
        if (!item.price)
            return std::nullopt;
        sum += *item.price * double(item.quantity);
    }
    return cents(sum);
}

// The checks run in order: a stopped run that already sent at least one order returns 2, any other
// file reason returns 1, then any shop with a reason or any unordered line returns 2. So Stopped
// with no order sent gives 1, and a clean file whose lines-without-identifier group carries
// NoIdentifier gives 2.
int ImportReport::exitCode() const
{
    // A run an error stopped after it sent shops did part of its work.
    if (fileReason == ImportReason::Stopped && sentOrders() > 0)
        return 2;
    if (fileReason != ImportReason::None)
        return 1;
    for (const ImportReportShop &shop : shops)
        if (shop.reason != ImportReason::None || shop.notOrderedLines() > 0)
            return 2;
    return 0;
}

// An order counts as sent when the shop holds an order number; in a dry run none is set, so this
// is 0.
int ImportReport::sentOrders() const
{
    return int(std::count_if(shops.begin(), shops.end(),
                             [](const ImportReportShop &shop) { return !shop.orderNumber.isEmpty(); }));
}

int ImportReport::notOrderedLines() const
{
    // Starts from the lines the file rules refused, which belong to no shop, and then adds each
    // shop's unordered lines.
    int count = int(refusedLines.size());
    for (const ImportReportShop &shop : shops)
        count += shop.notOrderedLines();
    return count;
}

void ImportReport::sort()
{
    // Shop-kind entries come first, then the single order or the lines without identifier; the
    // sort is stable, so entries that compare equal, such as two with an empty identifier, keep
    // the order in which they were added.
    std::stable_sort(shops.begin(), shops.end(), [](const ImportReportShop &a, const ImportReportShop &b) {
        const bool aLast = a.kind != ImportReportShop::Kind::Shop;
        const bool bLast = b.kind != ImportReportShop::Kind::Shop;
        if (aLast != bLast)
            return bLast;
        // Identifiers compare as strings, not as numbers.
        return a.identifier < b.identifier;
    });
    for (ImportReportShop &shop : shops)
        std::stable_sort(shop.items.begin(), shop.items.end(),
                         [](const ImportReportItem &a, const ImportReportItem &b) {
                             // Goods numbers compare as integers, so "9" comes before "10"; a
                             // number that does not parse counts as 0.
                             return a.kodId.toLongLong() < b.kodId.toLongLong();
                         });
}

QJsonObject ImportReport::toJson() const
{
    QJsonArray shopArray;
    // The totals start with the refused file lines, which count as read but never as ordered.
    int linesRead = int(refusedLines.size());
    int linesOrdered = 0;
    // Starts at 0 and becomes empty as soon as one shop's value is unknown; once empty it stays
    // so, because the condition below then fails for every later shop.
    std::optional<double> value = 0.0;
    for (const ImportReportShop &shop : shops) {
        QJsonArray lineArray;
        for (const ImportReportLine &line : shop.lines)
            lineArray.append(lineJson(line));
        QJsonArray itemArray;
        for (const ImportReportItem &item : shop.items)
            itemArray.append(QJsonObject{{QStringLiteral("kodId"), item.kodId},
                                         {QStringLiteral("intKod"), item.intKod},
                                         {QStringLiteral("name"), item.name},
                                         {QStringLiteral("quantity"), item.quantity},
                                         {QStringLiteral("deposit"), item.deposit},
                                         {QStringLiteral("price"), numberOrNull(item.price)}});
        shopArray.append(QJsonObject{{QStringLiteral("kind"), kindName(shop.kind)},
                                     {QStringLiteral("identifier"), textOrNull(shop.identifier)},
                                     {QStringLiteral("partner"), textOrNull(shop.partner)},
                                     {QStringLiteral("name"), textOrNull(shop.name)},
                                     {QStringLiteral("valid"), shop.reason != ImportReason::ShopRefused},
                                     {QStringLiteral("reason"), reasonJson(shop.reason, shop.reasonDetail)},
                                     {QStringLiteral("orderNumber"), textOrNull(shop.orderNumber)},
                                     {QStringLiteral("linesRead"), int(shop.lines.size())},
                                     {QStringLiteral("linesOrdered"), shop.orderedLines()},
                                     {QStringLiteral("linesNotOrdered"), shop.notOrderedLines()},
                                     {QStringLiteral("valueWithoutVat"), numberOrNull(shop.value())},
                                     {QStringLiteral("items"), itemArray},
                                     {QStringLiteral("lines"), lineArray}});
        linesRead += int(shop.lines.size());
        linesOrdered += shop.orderedLines();
        // Each shop value is already rounded to cents; the sum is rounded once more below to drop
        // floating-point residue.
        if (value && shop.value())
            *value += *shop.value();
        else
            value.reset();
    }
    QJsonArray refusedArray;
    for (const ImportReportLine &line : refusedLines)
        refusedArray.append(lineJson(line));
    // Timestamps are written without a zone offset.
    const QString format = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
    QJsonObject json{
        {QStringLiteral("schema"), QStringLiteral("zef-import-report/1")},
        {QStringLiteral("mode"), modeName(mode)},
        {QStringLiteral("dryRun"), dryRun()},
        {QStringLiteral("file"), textOrNull(file)},
        {QStringLiteral("partner"), partner},
        {QStringLiteral("started"), started.toString(format)},
        {QStringLiteral("finished"), finished.toString(format)},
        {QStringLiteral("exitCode"), exitCode()},
        {QStringLiteral("fileReason"), reasonJson(fileReason, fileReasonDetail)},
        {QStringLiteral("refusedLines"), refusedArray},
        {QStringLiteral("totals"),
         QJsonObject{{QStringLiteral("shops"), int(shops.size())},
                     {QStringLiteral("ordersSent"), sentOrders()},
                     {QStringLiteral("linesRead"), linesRead},
                     {QStringLiteral("linesOrdered"), linesOrdered},
                     {QStringLiteral("linesNotOrdered"), notOrderedLines()},
                     {QStringLiteral("valueWithoutVat"),
                      numberOrNull(value ? std::optional<double>(cents(*value)) : std::nullopt)}}},
        {QStringLiteral("shops"), shopArray}};
    // Only an unattended run parks lines: the other reports stay as they were.
    if (parkedLines > 0)
        json.insert(QStringLiteral("parked"), QJsonObject{{QStringLiteral("file"), parkedFile},
                                                          {QStringLiteral("lines"), parkedLines}});
    return json;
}

QString ImportReport::fileName() const
{
    // The name has only seconds resolution; write adds a counter when two reports start in the
    // same second.
    return QStringLiteral("import-report-") + started.toString(QStringLiteral("yyyyMMdd-HHmmss")) +
           QStringLiteral(".json");
}

QString ImportReport::write(const QString &folder) const
{
    const QDir dir(folder);
    QString path = dir.filePath(fileName());
    // Tries -2, -3 and so on until a name is free: when import-report-X.json and its -2 file both
    // exist, the report goes to -3.
    for (int n = 2; QFile::exists(path); ++n)
        path = dir.filePath(QStringLiteral("import-report-") +
                            started.toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                            QStringLiteral("-%1.json").arg(n));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves no partial report; the thrown message names the path and the device's error.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(QJsonDocument(toJson()).toJson(QJsonDocument::Indented)) < 0 || !out.commit())
        throw FileError(
            QStringLiteral("Report importu %1 sa nepodarilo zapísať: %2").arg(path, out.errorString()));
    return path;
}

QStringList ImportReport::logLines() const
{
    // The prefix tells a dry run's lines apart from a real import's in the log.
    const QString prefix = dryRun() ? QStringLiteral("Skuska importu - ") : QStringLiteral("Import - ");
    QStringList lines;
    // The first arg fills %1 with the line number, and the arg with four strings then fills %2 to
    // %5 in order.
    for (const ImportReportLine &line : refusedLines)
        lines << prefix +
                     QStringLiteral("odmietnuty riadok %1 (kod %2, pocet \"%3\"): %4 - %5")
                         .arg(line.line)
                         .arg(line.intKod, line.quantity, reasonCode(line.reason), reasonText(line.reason));
    for (const ImportReportShop &shop : shops) {
        if (shop.reason != ImportReason::None)
            lines << prefix + QStringLiteral("neodoslana objednavka, %1: %2 - %3%4")
                                  .arg(shopLabel(shop), reasonCode(shop.reason), reasonText(shop.reason),
                                       shop.reasonDetail.isEmpty()
                                           ? QString()
                                           : QStringLiteral(" (") + shop.reasonDetail + u')');
        for (const ImportReportLine &line : shop.lines) {
            // Lines that only repeat their shop's reason are skipped, because the shop line above
            // already reports it; ordered lines are never logged.
            if (line.reason == ImportReason::None || line.reason == shop.reason)
                continue;
            lines << prefix + QStringLiteral("neobjednany riadok %1, %2 (kod %3, pocet %4): %5 - %6")
                                  .arg(line.line > 0 ? QString::number(line.line)
                                                     : QStringLiteral("z rozpracovaneho importu"),
                                       shopLabel(shop), line.intKod, line.quantity, reasonCode(line.reason),
                                       reasonText(line.reason));
        }
    }
    lines << summaryLine();
    return lines;
}

QString ImportReport::summaryLine() const
{
    const QString prefix = dryRun() ? QStringLiteral("Skuska importu - ") : QStringLiteral("Import - ");
    // A dry run sets no order numbers, so it counts only shop-kind entries with no reason, that
    // is, the orders the run would send.
    const int orders = dryRun() ? int(std::count_if(shops.begin(), shops.end(),
                                                    [](const ImportReportShop &shop) {
                                                        return shop.kind == ImportReportShop::Kind::Shop &&
                                                               shop.reason == ImportReason::None;
                                                    }))
                                : sentOrders();
    QString line = prefix + QStringLiteral("subor %1: prevadzok %2, %3 %4, neobjednanych riadkov %5, kod %6")
                                .arg(file.isEmpty() ? QStringLiteral("(rozpracovany import)") : file,
                                     QString::number(shops.size()),
                                     dryRun() ? QStringLiteral("objednavok na odoslanie")
                                              : QStringLiteral("odoslanych objednavok"),
                                     QString::number(orders), QString::number(notOrderedLines()),
                                     QString::number(exitCode()));
    // The file reason, with its detail when there is one, is appended so that a refused or stopped
    // file shows why in the one summary line.
    if (fileReason != ImportReason::None)
        line += QStringLiteral(", ") + reasonCode(fileReason) + QStringLiteral(" - ") +
                reasonText(fileReason) +
                (fileReasonDetail.isEmpty() ? QString() : QStringLiteral(": ") + fileReasonDetail);
    return line;
}

} // namespace zef
