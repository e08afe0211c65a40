/*
 * Finds the goods a person typed on the order page. A numeric text is tried as a barcode, then as
 * an internal code, and any text that found nothing so far is tried as a full-text pattern that
 * opens the chooser. Every code statement goes through findOne, which accepts exactly one row.
 * When page parameters are set, the statements also return the entry facts and the barcode's piece
 * count; findOne stores that count in m_lastPieces, and findByBarcode reads it straight
 * afterwards. Carton barcodes become a proposed quantity through asCarton, and each stage writes
 * debug trace lines.
 */
#include "order/GoodsLookup.h"

#include "order/CartonCode.h"
#include "order/NotFoundMessage.h"
#include "order/OrderPageParameters.h"
#include "order/OrderStatements.h"
#include "platform/sql/NumberBind.h"
#include "services/Helpers.h"
#include "services/ServiceStatements.h"
#include "services/Services.h"

#include <cmath>

namespace zef {

namespace {

// The goods condition is one of two fixed fragments of the run state, never
// typed text; anything else is refused rather than put into a statement.
QString goodsCondition(const RunState &state)
{
    const QString &c = state.INI_PodmienkaObjPlatneKarty;
    if (servicestatements::isGoodsCondition(c))
        return c;
    // Throwing here stops the lookup before any statement is built with the unexpected text.
    throw Error(QStringLiteral("Neplatná podmienka platných kariet: ") + c);
}

// These prefixes name the lookup stage that each trace line comes from.
const QString kTraceEan = QStringLiteral("Vkladanie tovaru - Zistovanie na ciarovy kod - ");
const QString kTraceIntKod = QStringLiteral("Vkladanie tovaru - Zistovanie na interny kod - ");
const QString kTraceFull = QStringLiteral("Vkladanie tovaru - Zistovanie na FULL Text - ");

} // namespace

GoodsLookup::GoodsLookup(Services &services) : m_services(services)
{
}

void GoodsLookup::trace(const QString &line)
{
    if (m_services.state.Debug_mod)
        m_services.LogovanieSubor(line);
}

const RegionalFormat &GoodsLookup::regional() const
{
    return m_services.regional;
}

LookupResult GoodsLookup::NacitajZadanyTovar(const QString &text, GoodsChooser &chooser)
{
    LookupResult result;
    // Fewer than two characters runs no query at all: the person is told, and the result is
    // TooShort.
    if (text.size() < 2) {
        m_services.dialogs.inform(QStringLiteral("Zadajte prosím aspoň 2 znaky na vyhľadávanie..."));
        result.status = LookupResult::Status::TooShort;
        return result;
    }

    std::optional<FoundGoods> found;
    // Only a numeric text tries the two code lookups; any other text goes straight to the
    // full-text stage.
    const bool isNumber = SkontrolujCiJeCislo(text, m_services.regional);
    if (isNumber) {
        trace(kTraceEan + QStringLiteral("Start"));
        found = findByBarcode(text);
        trace(kTraceEan + QStringLiteral("After open select"));
        if (found)
            trace(kTraceEan + QStringLiteral("Nasiel som 1xEAN kod"));
    }
    // A found item replaces the box's text, so the internal code is tried
    // only when the barcode found nothing.
    if (isNumber && !found) {
        trace(kTraceIntKod + QStringLiteral("Start"));
        found = findByInternalCode(text);
        trace(kTraceIntKod + QStringLiteral("After open select"));
        if (found)
            trace(kTraceIntKod + QStringLiteral("Nasiel som 1x INT_KOD"));
    }
    if (!found) {
        trace(kTraceFull + QStringLiteral("Start"));
        const QString pattern = fullTextPattern(text);
        trace(kTraceFull + QStringLiteral("After diakrtitika a zmeny medzery na percento"));
        // The match check runs before the chooser, so the chooser is never opened for a pattern
        // that matches no goods.
        const bool any = fullTextHasMatch(pattern);
        trace(kTraceFull + QStringLiteral("After open select"));
        if (any) {
            trace(kTraceFull + QStringLiteral("Nasiel sa nejaky vyskyt, volam FormTovarKoder.Showmodal"));
            const GoodsChooser::Result chosen = chooser.choose(pattern);
            // Only Chosen yields goods. Escaped marks the result so that no not-found message
            // follows. Empty and Closed leave found unset, so the not-found message is still shown
            // below.
            switch (chosen.outcome) {
            case GoodsChooser::Outcome::Chosen:
                found = chosen.goods;
                break;
            case GoodsChooser::Outcome::Escaped:
                result.status = LookupResult::Status::Escaped;
                result.clearGoodsBox = true;
                break;
            case GoodsChooser::Outcome::Empty:
                result.clearGoodsBox = true;
                break;
            case GoodsChooser::Outcome::Closed:
                break;
            }
        }
    }

    if (found) {
        trace(QStringLiteral("Vkladanie tovaru - Tovar najdeny, presuvam fokus na zadanie poctu"));
        result.status = LookupResult::Status::Found;
        result.goods = *found;
        return result;
    }
    // TooShort has already returned, so every unfound path except Escaped shows notFoundMessage
    // and ends as NotFound.
    if (result.status != LookupResult::Status::Escaped) {
        trace(QStringLiteral("Vkladanie tovaru - Nenaslo sa ani podla ean, ani int_kod, ani fulltext, "
                             "zobrazujem Tovar Nenajdeny"));
        m_services.dialogs.inform(notFoundMessage(m_services, text, isNumber));
        result.status = LookupResult::Status::NotFound;
    }
    return result;
}

std::optional<FoundGoods> GoodsLookup::findByBarcodeOnly(const QString &ean)
{
    const QString sql = orderstatements::goodsByBarcode(goodsCondition(m_services.state));
    trace(kTraceEan + QStringLiteral("SQL:") + sql);
    // With page parameters, the statement gains the entry-fact columns, and the barcode is bound
    // under both names the extended statement uses.
    if (m_page)
        return findOne(orderstatements::withEntryFacts(sql, m_page->guard().orders, true),
                       {{QStringLiteral("ean"), ean}, {QStringLiteral("ean2"), ean}});
    return findOne(sql, {{QStringLiteral("ean"), ean}});
}

bool GoodsLookup::cartonCodes()
{
    if (m_page)
        return m_page->cartonCodes();
    // Without page parameters, every server value except "0" turns carton codes on.
    return m_services.GetINI(QStringLiteral("ObjKartonoveKody")) != QLatin1String("0");
}

bool GoodsLookup::quantitiesInPackages()
{
    if (m_page)
        return m_page->quantitiesInPackages();
    // Only an exact "1" means quantities are typed in packages.
    return m_services.GetINI(QStringLiteral("PocetKsZadanimVB")) == QLatin1String("1");
}

std::optional<FoundGoods> GoodsLookup::findByBarcode(const QString &ean)
{
    std::optional<int> piecesRead;
    std::optional<FoundGoods> found = findByBarcodeOnly(ean);
    // m_lastPieces is taken at once, because the wrapped-EAN search below calls findOne again and
    // would overwrite it. Without page parameters, findOne never sets it.
    if (found && m_page)
        piecesRead = m_lastPieces;
    if (!cartonCodes())
        return found;
    if (found) {
        // The barcode table says how many pieces the scanned code stands for.
        int pieces = 1;
        if (piecesRead) {
            pieces = *piecesRead;
        } else {
            const SqlRows bal =
                m_services.db.query(orderstatements::kBarcodePieces, {{QStringLiteral("ean"), ean}});
            // A barcode with no row in the table stands for 1 piece. A stored 12.0 becomes 12.
            pieces = bal.isEmpty() ? 1 : int(std::lround(bal.value(0, 0).toDouble()));
        }
        // A count of 1 or less leaves the goods as a single piece, with kartonKs kept at 0.
        if (pieces > 1)
            asCarton(*found, pieces);
        return found;
    }
    // The wrapped EAN-13 is tried only when carton codes are on and the scanned code itself found
    // nothing.
    if (const std::optional<QString> wrapped = wrappedEan13(ean)) {
        found = findByBarcodeOnly(*wrapped);
        if (found)
            asCarton(*found, std::max(1, int(std::lround(found->vb))));
    }
    return found;
}

void GoodsLookup::asCarton(FoundGoods &goods, int pieces)
{
    goods.kartonKs = pieces;
    goods.karton = QStringLiteral("Kartón: %1 ks").arg(pieces);
    // The quantity rules apply to the proposal as to a typed number: where
    // a typed number counts packages, the carton is proposed in packages.
    const int vb = int(std::lround(goods.vb));
    const bool packages = !goods.kusovy && vb > 1 && quantitiesInPackages();
    // This is ceiling division. For 10 pieces with vb 6 and packages on, it gives (10 + 5) / 6 = 2
    // packages; otherwise the proposal is 10.
    goods.proposedQuantity = QString::number(packages ? (pieces + vb - 1) / vb : pieces);
}

std::optional<FoundGoods> GoodsLookup::findByInternalCode(const QString &intKod)
{
    const QString sql = orderstatements::goodsByInternalCode(goodsCondition(m_services.state));
    if (m_page)
        return findOne(orderstatements::withEntryFacts(sql, m_page->guard().orders, false),
                       {{QStringLiteral("int_kod"), intKod}});
    return findOne(sql, {{QStringLiteral("int_kod"), intKod}});
}

QString GoodsLookup::fullTextPattern(const QString &text)
{
    QString t = text;
    // Blanks become wildcards, so "mlieko 1l" matches names with anything between the words. After
    // folding it reads "MLIEKO%1L".
    t.replace(u' ', u'%');
    return BezDiakritiky(t).toUpper();
}

bool GoodsLookup::fullTextHasMatch(const QString &pattern)
{
    // Only whether some goods match counts here (the chooser lists them):
    // the first match is enough.
    const QString sql = orderstatements::goodsNameMatches(goodsCondition(m_services.state));
    // The surrounding % lets the pattern match anywhere in the name.
    return !m_services.db.query(sql, {{QStringLiteral("pattern"), u'%' + pattern + u'%'}}).isEmpty();
}

SqlRows GoodsLookup::chooserRows(const QString &fulltext)
{
    const RunState &state = m_services.state;
    // The chooser statement repeats the region and partner for each of its three parts, so each
    // occurrence has its own bind name. Parts 1 and 3 use the contains form, and parts 2 and 3 use
    // the starts form.
    const QString contains = u'%' + fulltext + u'%';
    const QString starts = fulltext + u'%';
    const QVariant idPartner = numberBind(state.ID_Partner);
    return m_services.db.query(orderstatements::kChooserRows,
                               {{QStringLiteral("rid1"), state.RID_MD},
                                {QStringLiteral("idp1"), idPartner},
                                {QStringLiteral("partner"), numberBind(state.Partner)},
                                {QStringLiteral("contains1"), contains},
                                {QStringLiteral("rid2"), state.RID_MD},
                                {QStringLiteral("idp2"), idPartner},
                                {QStringLiteral("starts2"), starts},
                                {QStringLiteral("rid3"), state.RID_MD},
                                {QStringLiteral("idp3"), idPartner},
                                {QStringLiteral("contains3"), contains},
                                {QStringLiteral("starts3"), starts}});
}

FoundGoods GoodsLookup::goodsFromRow(const SqlRows &rows, int row) const
{
    const RegionalFormat &regional = m_services.regional;
    FoundGoods goods;
    goods.kodId = rows.value(row, QStringLiteral("kod_id")).toLongLong();
    // The goods box text is the regionally formatted internal code, then " / ", then the name.
    goods.tovarText = regional.fieldText(rows.value(row, QStringLiteral("int_kod"))) + QStringLiteral(" / ") +
                      rows.text(row, QStringLiteral("nazov"));
    goods.balenie = QStringLiteral("Balenie: ") + regional.fieldText(rows.value(row, QStringLiteral("vb")));
    goods.kusovyPredaj = QStringLiteral("Kusový predaj: ") + rows.text(row, QStringLiteral("ks_predaj"));
    goods.skladom =
        QStringLiteral("Skladom: ") + regional.fieldText(rows.value(row, QStringLiteral("skladom")));
    goods.vb = rows.value(row, QStringLiteral("vb")).toDouble();
    // Every ks_predaj value other than exactly "Nie" counts as sold by the piece.
    goods.kusovy = rows.text(row, QStringLiteral("ks_predaj")) != QLatin1String("Nie");
    return goods;
}

std::optional<FoundGoods> GoodsLookup::findOne(const QString &sql, const QVariantMap &given)
{
    QVariantMap binds = given;
    // The partner is bound twice, once for each place the entry-facts part of the statement names
    // it.
    if (m_page) {
        const QVariant partner = numberBind(m_services.state.Partner);
        binds.insert(QStringLiteral("fp1"), partner);
        binds.insert(QStringLiteral("fp2"), partner);
    }
    const SqlRows rows = m_services.db.query(sql, binds);
    // Zero or several rows both count as not found, so an ambiguous code falls through to the next
    // lookup stage.
    if (rows.count() != 1)
        return std::nullopt;
    FoundGoods goods = goodsFromRow(rows, 0);
    if (m_page) {
        goods.facts = entryFactsFromRow(rows, 0);
        const int bal = rows.columnIndex(QStringLiteral("bal"));
        // A missing or null bal column counts as 1 piece; any other value is rounded.
        m_lastPieces =
            bal < 0 || rows.value(0, bal).isNull() ? 1 : int(std::lround(rows.value(0, bal).toDouble()));
    }
    return goods;
}

EntryFacts entryFactsFromRow(const SqlRows &rows, int row)
{
    EntryFacts facts;
    // The fact columns are numbers compared with 0, so counts read as flags.
    facts.packaging = rows.value(row, QStringLiteral("je_obal")).toDouble() > 0;
    facts.inUse = rows.value(row, QStringLiteral("fakty")).toDouble() > 0;
    // Package size, sale by package and packaging are read only for a card in use; otherwise they
    // keep their defaults, with obal "0".
    if (facts.inUse) {
        facts.vb = qint64(std::llround(rows.value(row, QStringLiteral("f_vb")).toDouble()));
        facts.soldByPackage = rows.value(row, QStringLiteral("f_predaj_na_vb")).toDouble() != 0;
        facts.obal = rows.text(row, QStringLiteral("f_obal"));
    }
    facts.itemExists = rows.value(row, QStringLiteral("polozka")).toDouble() > 0;
    facts.allowed = rows.value(row, QStringLiteral("povolene")).toDouble() > 0;
    const QVariant largest = rows.value(row, QStringLiteral("najviac"));
    // A null largest quantity leaves largestEarlier empty, which means the goods appear in none of
    // the partner's latest sent orders.
    if (!largest.isNull())
        facts.largestEarlier = qint64(std::llround(largest.toDouble()));
    return facts;
}

} // namespace zef
