#include "order/OrderEntry.h"

#include "platform/sql/NumberBind.h"
#include "services/Services.h"

#include <cmath>

namespace zef {

namespace {

const QString kAllowedGoods =
    QStringLiteral("select kk.int_kod as int_kod,kk.nazov as nazov from povolene_polozky pp, karty kk "
                   "where pp.kod_id=kk.kod_id and pp.kod_id=:kod_id");
const QString kGoodsName =
    QStringLiteral("select kk.int_kod as int_kod,kk.nazov as nazov from karty kk where kk.kod_id=:kod_id");
const QString kIsPackaging =
    QStringLiteral("select kod_id from karty x1 where x1.kod_id in (select x2.kod_id_obalu from karty x2 "
                   "where x2.kod_id_obalu<>0) and x1.kod_id=:kod_id");
const QString kGoodsFacts = QStringLiteral(
    "select round(vb) as vb,predaj_na_vb,nvl(kod_id_obalu,0) from karty where used=1 and kod_id=:kod_id");
const QString kExistingItem = QStringLiteral("select id from obj where partner=:partner and kod_id=:kod_id");
const QString kInsertOnline = QStringLiteral(
    "insert into obj(id,kod_id,pocet,partner,cena,celkom) values ((select nvl(max(id),0)+1 from obj "
    "where partner=:partner),:kod_id,:pocet,:partner2,vamor_zef.getcenu3@kelto(:kod_id2,:rid,:id_partner),"
    "(vamor_zef.getcenu3@kelto(:kod_id3,:rid2,:id_partner2))*(:pocet2))");
const QString kInsert =
    QStringLiteral("insert into obj(id,kod_id,pocet,partner) values ((select nvl(max(id),0)+1 from obj "
                   "where partner=:partner),:kod_id,:pocet,:partner2)");
const QString kUpdateOnline =
    QStringLiteral("update obj set pocet=:pocet,cena=vamor_zef.getcenu3@kelto(:kod_id2,:rid,:id_partner), "
                   "celkom=(vamor_zef.getcenu3@kelto(:kod_id3,:rid2,:id_partner2))*(:pocet2) "
                   "where partner=:partner and kod_id=:kod_id");
const QString kUpdate =
    QStringLiteral("update obj set pocet=:pocet where partner=:partner and kod_id=:kod_id");
const QString kDelete = QStringLiteral("delete from obj where partner=:partner and kod_id=:kod_id");
const QString kPackagingPieces =
    QStringLiteral("select nvl(sum(pocet),0) as pocet_obalov from obj, karty where obj.kod_id=karty.kod_id "
                   "and obj.partner=:partner and karty.kod_id_obalu=:kod_id_obalu");
const QString kInternalCode = QStringLiteral("select int_kod from karty where kod_id=:kod_id");

// Pieces ordered for N entered, goods sold only in packages of vb (or by the piece).
qint64 roundedToPackages(qint64 n, qint64 vb, bool soldByPackage)
{
    if (!soldByPackage || vb == 1)
        return n;
    if (vb < n)
        return n % vb == 0 ? n : vb * (n / vb + 1);
    return n == 0 ? 0 : vb;
}

} // namespace

OrderEntry::OrderEntry(Services &services) : m_services(services)
{
}

void OrderEntry::VlozTovarDoObj(const QString &kod_id, const QString &pocet)
{
    RunState &state = m_services.state;
    CentralDb &db = m_services.db;
    const QVariant k = numberBind(kod_id);

    if (m_services.GetINI(QStringLiteral("LenPovoleneTovary")) == QLatin1String("1") &&
        db.query(kAllowedGoods, {{QStringLiteral("kod_id"), k}}).isEmpty()) {
        const SqlRows goods = db.query(kGoodsName, {{QStringLiteral("kod_id"), k}});
        const QString intKod = goods.isEmpty() ? QString() : m_services.regional.fieldText(goods.value(0, 0));
        const QString nazov = goods.isEmpty() ? QString() : goods.text(0, 1);
        m_services.dialogs.inform(
            QStringLiteral("Tovar ") + intKod + u'-' + nazov +
            QStringLiteral(" nie je možné objednať, nakoľko sa nenachádza v zozname povolených položiek. "
                           "Kontaktujte prosím oprávnenú osobu, ktorá zabezpečuje zalistovanie povolených "
                           "kariet na objednanie..."));
        return;
    }

    if (!db.query(kIsPackaging, {{QStringLiteral("kod_id"), k}}).isEmpty()) {
        m_services.dialogs.inform(QStringLiteral("Daný tovar je obal. Nie je možné ho modifikovať..."));
        return;
    }

    const SqlRows facts = db.query(kGoodsFacts, {{QStringLiteral("kod_id"), k}});
    if (facts.isEmpty() && state.INI_PodmienkaObjPlatneKarty != QLatin1String(" 1=1 ")) {
        // Goods taken off the list since they were found: nothing is shown,
        // the log keeps what was not ordered.
        const QString intKod = db.query(kInternalCode, {{QStringLiteral("kod_id"), k}}).firstText();
        const QString line =
            QStringLiteral("Funkciou VlozTovarDoObj sa nevlozil (zrejme kvoli vyradeniej karte) "
                           "tovar s kod_id:") +
            kod_id + QStringLiteral(", interny kod Kelto:") + intKod;
        m_services.Logovanie(line);
        m_services.LogovanieSubor(line);
        m_services.LogovanieSubor(
            QStringLiteral("--->>> Neobjednany tovar (interny kod;pocet;identifikator) <<<---"));
        m_services.LogovanieSubor(intKod + u';' + pocet + u';' + state.Identifikator);
        return;
    }
    qint64 vb = facts.isEmpty() ? 0 : qint64(std::llround(facts.value(0, 0).toDouble()));
    const bool soldByPackage = !facts.isEmpty() && facts.value(0, 1).toDouble() != 0;
    const QString obal = facts.isEmpty() ? QStringLiteral("0") : facts.text(0, 2);
    // A packaging unit of 0 or less cannot be rounded to: such goods are
    // ordered piece by piece.
    if (soldByPackage && vb <= 0)
        vb = 1;

    const qint64 n = toInteger(pocet);
    qint64 q = roundedToPackages(n, vb, soldByPackage);
    if (m_services.GetINI(QStringLiteral("PocetKsZadanimVB")) == QLatin1String("1") &&
        !state.VkladanieTovaruDoObjednavkyZKalkulacie)
        q = (soldByPackage && vb != 1) ? vb * n : n;

    writeItem(k, q);

    if (obal != QLatin1String("0") && !obal.isEmpty())
        VlozObalDoObj(obal);
}

void OrderEntry::VlozObalDoObj(const QString &kod_id_obalu)
{
    const QVariant k = numberBind(kod_id_obalu);
    const SqlRows pieces = m_services.db.query(
        kPackagingPieces, {{QStringLiteral("partner"), numberBind(m_services.state.Partner)},
                           {QStringLiteral("kod_id_obalu"), k}});
    const qint64 s = pieces.isEmpty() ? 0 : qint64(std::llround(pieces.value(0, 0).toDouble()));
    writeItem(k, s);
}

void OrderEntry::writeItem(const QVariant &k, qint64 q)
{
    const RunState &state = m_services.state;
    CentralDb &db = m_services.db;
    const QVariant p = numberBind(state.Partner);
    const bool exists =
        !db.query(kExistingItem, {{QStringLiteral("partner"), p}, {QStringLiteral("kod_id"), k}}).isEmpty();
    QVariantMap binds{{QStringLiteral("partner"), p}, {QStringLiteral("kod_id"), k}};
    QString sql;
    if (q == 0) {
        sql = kDelete;
    } else {
        binds.insert(QStringLiteral("pocet"), q);
        if (!exists)
            binds.insert(QStringLiteral("partner2"), p);
        if (state.CenyOnline) {
            binds.insert(QStringLiteral("kod_id2"), k);
            binds.insert(QStringLiteral("kod_id3"), k);
            binds.insert(QStringLiteral("rid"), state.RID_MD);
            binds.insert(QStringLiteral("rid2"), state.RID_MD);
            binds.insert(QStringLiteral("id_partner"), numberBind(state.ID_Partner));
            binds.insert(QStringLiteral("id_partner2"), numberBind(state.ID_Partner));
            binds.insert(QStringLiteral("pocet2"), q);
            sql = exists ? kUpdateOnline : kInsertOnline;
        } else {
            sql = exists ? kUpdate : kInsert;
        }
    }
    db.exec(sql, binds);
}

} // namespace zef
