#include "order/WorkingOrder.h"

#include "order/OrderEntry.h"
#include "platform/sql/NumberBind.h"
#include "services/Services.h"

namespace zef {

namespace {

const QString kRows = QStringLiteral(
    "select karty.int_kod,karty.nazov,obj.pocet,obj.id,obj.cena,(obj.cena*obj.pocet) as celkom,karty.kod_id,"
    "ZEF.GETZASOBA(:partner,karty.kod_id) as zasoba,karty.zasoba as zasoba_kelto, "
    "decode(karty.predaj_na_vb,0,'Áno','Nie') as ks_predaj, karty.vb, zef.geturlobrazok(karty.kod_id) as "
    "urlobrazok, "
    "ZEF.GETMINIMUM(:partner2,karty.kod_id) as minimum, decode(oznacenie,0,'',1,'*') as oznacenie, "
    "karty.c_1,ZEF.GETAKCIE(karty.kod_id) as akcie from obj,karty where karty.kod_id=obj.kod_id "
    "and obj.partner=:partner3 order by obj.id desc");
const QString kTotals = QStringLiteral(
    "select round(nvl(sum(obj.cena*obj.pocet),0),2) as obj_celkom,count(*) as obj_pocet, "
    "nvl(sum(oznacenie),0) as ozn_pocet, round(nvl(sum((obj.cena*(1+(karty.dph/100)))*obj.pocet),0),2) as "
    "obj_sdph, "
    "round(1.03*nvl(sum((obj.cena*(1+(karty.dph/100)))*obj.pocet),0),2) as obj_listky from obj, karty "
    "where obj.kod_id=karty.kod_id and obj.partner=:partner");
const QString kItemCount = QStringLiteral("select count(*) from obj where partner=:partner");
const QString kUnmark =
    QStringLiteral("update obj set oznacenie=0 where oznacenie=1 and id=:id and partner=:partner");
const QString kMark =
    QStringLiteral("update obj set oznacenie=1 where oznacenie=0 and id=:id and partner=:partner");
const QString kMarkedCount = QStringLiteral(
    "select nvl(count(*),0) as pocet_oznacenych from obj where obj.partner=:partner and oznacenie=1");
const QString kDeleteItem = QStringLiteral("delete from obj where id=:id and partner=:partner");
const QString kDeleteMarked = QStringLiteral("delete from obj where oznacenie=1 and partner=:partner");
const QString kDeleteAll = QStringLiteral("delete from obj where partner=:partner");
// The deposit packaging of the goods a deletion is about to remove.
const QString kPackagingOfItem = QStringLiteral("select distinct karty.kod_id_obalu from obj, karty where "
                                                "obj.kod_id=karty.kod_id and obj.partner=:partner "
                                                "and obj.id=:id and karty.kod_id_obalu<>0");
const QString kPackagingOfMarked = QStringLiteral("select distinct karty.kod_id_obalu from obj, karty where "
                                                  "obj.kod_id=karty.kod_id and obj.partner=:partner "
                                                  "and obj.oznacenie=1 and karty.kod_id_obalu<>0");

} // namespace

WorkingOrder::WorkingOrder(Services &services) : m_services(services)
{
}

SqlRows WorkingOrder::rows()
{
    const QVariant p = numberBind(m_services.state.Partner);
    return m_services.db.query(
        kRows,
        {{QStringLiteral("partner"), p}, {QStringLiteral("partner2"), p}, {QStringLiteral("partner3"), p}});
}

QString WorkingOrder::totalsLine()
{
    const SqlRows t =
        m_services.db.query(kTotals, {{QStringLiteral("partner"), numberBind(m_services.state.Partner)}});
    auto field = [&](const char *name) {
        return t.isEmpty() ? QString() : m_services.regional.fieldText(t.value(0, QLatin1String(name)));
    };
    return QStringLiteral("Počet položiek: ") + field("obj_pocet") + QStringLiteral(" (Označených: ") +
           field("ozn_pocet") + QStringLiteral("), Suma celkom bez DPH: ") + field("obj_celkom") +
           QStringLiteral(" Eur, Suma celkom s DPH: ") + field("obj_sdph") +
           QStringLiteral(" Eur, Suma celkom s DPH + 3%: ") + field("obj_listky") + QStringLiteral(" Eur");
}

int WorkingOrder::itemCount()
{
    return m_services.db
        .query(kItemCount, {{QStringLiteral("partner"), numberBind(m_services.state.Partner)}})
        .firstText()
        .toInt();
}

void WorkingOrder::OznaceniePolozkyVObjednavke(const QString &id, bool marked)
{
    m_services.db.exec(marked ? kUnmark : kMark,
                       {{QStringLiteral("id"), numberBind(id)},
                        {QStringLiteral("partner"), numberBind(m_services.state.Partner)}});
}

bool WorkingOrder::VymazaniePolozkyZObjednavky(const QString &id)
{
    if (!m_services.dialogs.confirm(QStringLiteral("Naozaj chcete zmazať tovar z objednávky ?")))
        return false;
    const QVariant p = numberBind(m_services.state.Partner);
    const QString marked = m_services.db.query(kMarkedCount, {{QStringLiteral("partner"), p}}).firstText();
    if (marked.toLongLong() == 0) {
        deleteAndKeepPackagingInStep(
            kPackagingOfItem, kDeleteItem,
            {{QStringLiteral("partner"), p}, {QStringLiteral("id"), numberBind(id)}});
        return true;
    }
    if (!m_services.dialogs.confirm(QStringLiteral("V rozpracovanej objednávke máte označených ") + marked +
                                    QStringLiteral(" tovarov. Prajete si zmazať všetky označené tovary ?")))
        return true;
    deleteAndKeepPackagingInStep(kPackagingOfMarked, kDeleteMarked, {{QStringLiteral("partner"), p}});
    return true;
}

bool WorkingOrder::BT_IMG_VymazCeluClick()
{
    if (!m_services.dialogs.confirm(
            QStringLiteral("Upozornenie ! Daná voľba vymaže celú rozpracovanú objednávku.\n\r"
                           "Chcete pokračovať ?")))
        return false;
    m_services.db.exec(kDeleteAll, {{QStringLiteral("partner"), numberBind(m_services.state.Partner)}});
    return true;
}

QString WorkingOrder::quantityPrefill(const SqlRows &rows, int row)
{
    const double vb = rows.value(row, QStringLiteral("vb")).toDouble();
    if (m_services.GetINI(QStringLiteral("PocetKsZadanimVB")) == QLatin1String("1") &&
        rows.text(row, QStringLiteral("ks_predaj")) == QStringLiteral("Nie") && vb > 1)
        return m_services.regional.formatNumber(rows.value(row, QStringLiteral("pocet")).toDouble() / vb);
    return m_services.regional.fieldText(rows.value(row, QStringLiteral("pocet")));
}

QString WorkingOrder::hintHtml(const SqlRows &rows, int row) const
{
    auto f = [&](const char *name) {
        return m_services.regional.fieldText(rows.value(row, QLatin1String(name))).toHtmlEscaped();
    };
    return QStringLiteral("Kód tovaru: <b>") + f("int_kod") + QStringLiteral("</b><br>Názov tovaru: <b>") +
           f("nazov") + QStringLiteral("</b><br>Balenie: <b>") + f("vb") +
           QStringLiteral("</b><br>Kusový predaj: <b>") + f("ks_predaj") +
           QStringLiteral("</b><br>Zásoba KELTO: <b>") + f("zasoba_kelto") +
           QStringLiteral("</b><br><br>---Automatické návrhy objednávky---<br>Vaša zásoba: <b>") +
           f("zasoba") + QStringLiteral("</b><br>Vaše minimum: <b>") + f("minimum") + QStringLiteral("</b>");
}

void WorkingOrder::deleteAndKeepPackagingInStep(const QString &packagingSql, const QString &deleteSql,
                                                const QVariantMap &binds)
{
    // The deposit-packaging item counts the pieces of the goods using it;
    // after they leave the order it must count only what is still ordered.
    CentralDb::Transaction transaction(m_services.db);
    const SqlRows packaging = m_services.db.query(packagingSql, binds);
    m_services.db.exec(deleteSql, binds);
    OrderEntry entry(m_services);
    for (int i = 0; i < packaging.count(); ++i)
        entry.VlozObalDoObj(packaging.text(i, 0));
    transaction.commit();
}

} // namespace zef
