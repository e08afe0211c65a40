#include "order/GoodsLookup.h"

#include "platform/sql/NumberBind.h"
#include "services/Helpers.h"
#include "services/Services.h"

namespace zef {

namespace {

// The goods condition is one of two fixed fragments of the run state, never
// typed text; anything else is refused rather than put into a statement.
QString goodsCondition(const RunState &state)
{
    const QString &c = state.INI_PodmienkaObjPlatneKarty;
    if (c == QLatin1String(" KARTY.USED=1 ") || c == QLatin1String(" 1=1 "))
        return c;
    throw Error(QStringLiteral("Neplatná podmienka platných kariet: ") + c);
}

QString goodsSelect(const RunState &state)
{
    return QStringLiteral("select int_kod,nazov,kod_id,vb,decode(predaj_na_vb,0,'Áno','Nie') as KS_Predaj,"
                          "zasoba as skladom from karty where rownum=1 and ") +
           goodsCondition(state);
}

// The chooser's three groups; each price is the partner's own from the wholesaler.
const QString kChooserGroup1 = QStringLiteral(
    "select '1' as zotr,'OBJ.' as popis,karty.int_kod,karty.nazov,karty.kod_id,karty.vb,"
    "decode(karty.predaj_na_vb,0,'Áno','Nie') as KS_Predaj,"
    "to_char(vamor_zef.getcenu3@kelto(karty.kod_id,:rid1,:idp1),'FM99999990.0000') as cena,"
    "karty.zasoba as skladom, to_char(karty.c_1,'FM99999990.0000') as c_1,zef.getakcie(karty.kod_id) as "
    "akcie "
    "from obj_o, karty, obj_l where karty.used=1 and obj_l.id=obj_o.id and obj_l.partner=:partner "
    "and obj_o.kod_id=karty.kod_id and karty.nazov_bez_diakritiky like :contains1 "
    "group by karty.int_kod,karty.nazov,karty.kod_id,karty.vb,decode(karty.predaj_na_vb,0,'Áno','Nie'),"
    "karty.zasoba,karty.c_1,zef.getakcie(karty.kod_id) union all ");
const QString kChooserGroup2 =
    QStringLiteral("select '2' as zotr,'    ' as popis,int_kod,nazov,kod_id,karty.vb,"
                   "decode(karty.predaj_na_vb,0,'Áno','Nie') as KS_Predaj,"
                   "to_char(vamor_zef.getcenu3@kelto(karty.kod_id,:rid2,:idp2),'FM99999990.0000') as cena,"
                   "karty.zasoba as skladom, to_char(karty.c_1,'FM99999990.0000') as "
                   "c_1,zef.getakcie(karty.kod_id) as akcie "
                   "from karty where used=1 and nazov_bez_diakritiky like :starts2 union all ");
const QString kChooserGroup3 =
    QStringLiteral("select '3' as zotr,'    ' as popis,int_kod,nazov,kod_id,karty.vb,"
                   "decode(karty.predaj_na_vb,0,'Áno','Nie') as KS_Predaj,"
                   "to_char(vamor_zef.getcenu3@kelto(karty.kod_id,:rid3,:idp3),'FM99999990.0000') as cena,"
                   "karty.zasoba as skladom, to_char(karty.c_1,'FM99999990.0000') as "
                   "c_1,zef.getakcie(karty.kod_id) as akcie "
                   "from karty where used=1 and nazov_bez_diakritiky like :contains3 "
                   "and nazov_bez_diakritiky not like :starts3 order by 1,nazov");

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
    if (text.size() < 2) {
        m_services.dialogs.inform(QStringLiteral("Zadajte prosím aspoň 2 znaky na vyhľadávanie..."));
        result.status = LookupResult::Status::TooShort;
        return result;
    }

    std::optional<FoundGoods> found;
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
        const bool any = fullTextHasMatch(pattern);
        trace(kTraceFull + QStringLiteral("After open select"));
        if (any) {
            trace(kTraceFull + QStringLiteral("Nasiel sa nejaky vyskyt, volam FormTovarKoder.Showmodal"));
            const GoodsChooser::Result chosen = chooser.choose(pattern);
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
    if (result.status != LookupResult::Status::Escaped) {
        trace(QStringLiteral("Vkladanie tovaru - Nenaslo sa ani podla ean, ani int_kod, ani fulltext, "
                             "zobrazujem Tovar Nenajdeny"));
        m_services.dialogs.inform(QStringLiteral("Tovar nenájdený."));
        result.status = LookupResult::Status::NotFound;
    }
    return result;
}

std::optional<FoundGoods> GoodsLookup::findByBarcode(const QString &ean)
{
    const QString sql =
        goodsSelect(m_services.state) +
        QStringLiteral(" and kod_id in (select kod_id from ciarove_kody where rownum=1 and ean=:ean)");
    trace(kTraceEan + QStringLiteral("SQL:") + sql);
    return findOne(sql, {{QStringLiteral("ean"), ean}});
}

std::optional<FoundGoods> GoodsLookup::findByInternalCode(const QString &intKod)
{
    return findOne(goodsSelect(m_services.state) + QStringLiteral(" and int_kod=:int_kod"),
                   {{QStringLiteral("int_kod"), intKod}});
}

QString GoodsLookup::fullTextPattern(const QString &text)
{
    QString t = text;
    t.replace(u' ', u'%');
    return BezDiakritiky(t).toUpper();
}

bool GoodsLookup::fullTextHasMatch(const QString &pattern)
{
    // Only whether some goods match counts here (the chooser lists them):
    // the first match is enough.
    const QString sql = QStringLiteral("select int_kod,nazov,kod_id from karty where ") +
                        goodsCondition(m_services.state) +
                        QStringLiteral(" and nazov_bez_diakritiky like :pattern and rownum=1");
    return !m_services.db.query(sql, {{QStringLiteral("pattern"), u'%' + pattern + u'%'}}).isEmpty();
}

SqlRows GoodsLookup::chooserRows(const QString &fulltext)
{
    const RunState &state = m_services.state;
    const QString contains = u'%' + fulltext + u'%';
    const QString starts = fulltext + u'%';
    const QVariant idPartner = numberBind(state.ID_Partner);
    return m_services.db.query(kChooserGroup1 + kChooserGroup2 + kChooserGroup3,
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
    goods.tovarText = regional.fieldText(rows.value(row, QStringLiteral("int_kod"))) + QStringLiteral(" / ") +
                      rows.text(row, QStringLiteral("nazov"));
    goods.balenie = QStringLiteral("Balenie: ") + regional.fieldText(rows.value(row, QStringLiteral("vb")));
    goods.kusovyPredaj = QStringLiteral("Kusový predaj: ") + rows.text(row, QStringLiteral("ks_predaj"));
    goods.skladom =
        QStringLiteral("Skladom: ") + regional.fieldText(rows.value(row, QStringLiteral("skladom")));
    return goods;
}

std::optional<FoundGoods> GoodsLookup::findOne(const QString &sql, const QVariantMap &binds)
{
    const SqlRows rows = m_services.db.query(sql, binds);
    if (rows.count() != 1)
        return std::nullopt;
    return goodsFromRow(rows, 0);
}

} // namespace zef
