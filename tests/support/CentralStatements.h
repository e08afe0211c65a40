/*
 * Holds the statement list as literal Oracle text built by one inline function. The only work done
 * is string concatenation. CentralStatementCheck's functions consume the list: addStatementRows
 * makes test rows from it, statementProblem prepares each entry, and queryProblem runs those that
 * translate to queries or to the session setting. A statement added here is checked by every test
 * that uses the list, with no other registration needed.
 */
#pragma once

// Every statement the client sends to the central database, in Oracle's
// dialect, with bound values in place of the values the program splices in.
// Tests translate them, prepare them against the embedded schema and run the
// queries on the demo data.

#include <QStringList>

namespace zef::test {

// Defined inline so the header can be included in several test sources. Each call builds and
// returns a new list.
inline QStringList centralStatements()
{
    // The spaces on both sides keep the words apart when it is spliced between "and" clauses.
    // Three statements splice it: the ean lookup, the name search and the objimport sum. Two other
    // statements carry the literal " 1=1 " in the same position instead, so the list holds both
    // texts.
    const QString goodsCondition = QStringLiteral(" KARTY.USED=1 ");
    // The entries cover select, insert, update and delete, anonymous begin…end blocks written with
    // newlines, and a session setting. They use Oracle forms such as decode, nvl, rownum, sysdate,
    // dual, to_char with FM masks, to_date and || in like patterns. Database links appear on
    // tables and on package routines. Several statements repeat a bind name, such as :k, :r and :i
    // three times in one insert. Some statements have no binds at all. Literals like 'Áno' and
    // 'Nová kategória' reach QString through implicit UTF-8 conversion.
    const QStringList statements = {
        "ALTER SESSION SET NLS_SORT=XCZECH",
        "select id, ext_id, nazov, ulica, ext_cislo from partneri where id=:partner and heslo=:heslo",
        "select * from ini",
        "select ext_id from partneri where id=:partner",
        "select id_partner from miesta_dodania@kelto where rid=:rid",
        "select val from ini where upper(ini)=upper(:nazov) and partner=:partner",
        "select val from ini_default where upper(ini)=upper(:nazov)",
        "insert into logy (partner,datum,verzia,ip,operacia) values (:partner,sysdate,:verzia,:ip,:operacia)",
        "select objekt,viditelny,url_img,url_odkaz from app_web where partner in (-1,:partner)",
        "select karty.int_kod,karty.nazov,obj.pocet,obj.id,obj.cena,(obj.cena*obj.pocet) as "
        "celkom,karty.kod_id,ZEF.GETZASOBA(:partner,karty.kod_id) as zasoba,karty.zasoba as zasoba_kelto, "
        "decode(karty.predaj_na_vb,0,'Áno','Nie') as ks_predaj, karty.vb, zef.geturlobrazok(karty.kod_id) as "
        "urlobrazok, ZEF.GETMINIMUM(:partner,karty.kod_id) as minimum, decode(oznacenie,0,'',1,'*') as "
        "oznacenie, karty.c_1,ZEF.GETAKCIE(karty.kod_id) as akcie from obj,karty where "
        "karty.kod_id=obj.kod_id and obj.partner=:partner order by obj.id desc",
        "select round(nvl(sum(obj.cena*obj.pocet),0),2) as obj_celkom,count(*) as obj_pocet, "
        "nvl(sum(oznacenie),0) as ozn_pocet, round(nvl(sum((obj.cena*(1+(karty.dph/100)))*obj.pocet),0),2) "
        "as obj_sdph, round(1.03*nvl(sum((obj.cena*(1+(karty.dph/100)))*obj.pocet),0),2) as obj_listky from "
        "obj, karty where obj.kod_id=karty.kod_id and obj.partner=:partner",
        "update obj set oznacenie=0 where oznacenie=1 and id=:id and partner=:partner",
        "update obj set oznacenie=1 where oznacenie=0 and id=:id and partner=:partner",
        "select nvl(count(*),0) as pocet_oznacenych from obj where obj.partner=:partner and oznacenie=1",
        "delete from obj where id=:id and partner=:partner",
        "delete from obj where oznacenie=1 and partner=:partner",
        "delete from obj where partner=:partner",
        "select int_kod,nazov,kod_id,vb,decode(predaj_na_vb,0,'Áno','Nie') as KS_Predaj,zasoba as skladom "
        "from karty where rownum=1 and " +
            goodsCondition + " and kod_id in (select kod_id from ciarove_kody where rownum=1 and ean=:ean)",
        "select int_kod,nazov,kod_id,vb,decode(predaj_na_vb,0,'Áno','Nie') as KS_Predaj,zasoba as skladom "
        "from karty where rownum=1 and  1=1  and int_kod=:text",
        "select int_kod,nazov,kod_id from karty where " + goodsCondition +
            " and nazov_bez_diakritiky like '%'||:text||'%'",
        "select '1' as zotr,'OBJ.' as "
        "popis,karty.int_kod,karty.nazov,karty.kod_id,karty.vb,decode(karty.predaj_na_vb,0,'Áno','Nie') as "
        "KS_Predaj,to_char(vamor_zef.getcenu3@kelto(karty.kod_id,:rid,:idp),'FM99999990.0000') as "
        "cena,karty.zasoba as skladom, to_char(karty.c_1,'FM99999990.0000') as "
        "c_1,zef.getakcie(karty.kod_id) as akcie from obj_o, karty, obj_l where karty.used=1 and "
        "obj_l.id=obj_o.id and obj_l.partner=:partner and obj_o.kod_id=karty.kod_id and "
        "karty.nazov_bez_diakritiky like '%'||:f||'%' group by "
        "karty.int_kod,karty.nazov,karty.kod_id,karty.vb,decode(karty.predaj_na_vb,0,'Áno','Nie'),karty."
        "zasoba,karty.c_1,zef.getakcie(karty.kod_id) union all "
        "select '2' as zotr,'    ' as "
        "popis,int_kod,nazov,kod_id,karty.vb,decode(karty.predaj_na_vb,0,'Áno','Nie') as "
        "KS_Predaj,to_char(vamor_zef.getcenu3@kelto(karty.kod_id,:rid,:idp),'FM99999990.0000') as "
        "cena,karty.zasoba as skladom, to_char(karty.c_1,'FM99999990.0000') as "
        "c_1,zef.getakcie(karty.kod_id) as akcie from karty where used=1 and nazov_bez_diakritiky like "
        ":f||'%' union all "
        "select '3' as zotr,'    ' as "
        "popis,int_kod,nazov,kod_id,karty.vb,decode(karty.predaj_na_vb,0,'Áno','Nie') as "
        "KS_Predaj,to_char(vamor_zef.getcenu3@kelto(karty.kod_id,:rid,:idp),'FM99999990.0000') as "
        "cena,karty.zasoba as skladom, to_char(karty.c_1,'FM99999990.0000') as "
        "c_1,zef.getakcie(karty.kod_id) as akcie from karty where used=1 and nazov_bez_diakritiky like "
        "'%'||:f||'%' and nazov_bez_diakritiky not like :f||'%' order by 1,nazov",
        "select kk.int_kod as int_kod,kk.nazov as nazov from povolene_polozky pp, karty kk where "
        "pp.kod_id=kk.kod_id and pp.kod_id=:k",
        "select kk.int_kod as int_kod,kk.nazov as nazov from karty kk where kk.kod_id=:k",
        "select kod_id from karty x1 where x1.kod_id in (select x2.kod_id_obalu from karty x2 where "
        "x2.kod_id_obalu<>0) and x1.kod_id=:k",
        "select round(vb) as vb,predaj_na_vb,nvl(kod_id_obalu,0) from karty where used=1 and kod_id=:k",
        "select id from obj where partner=:p and kod_id=:k",
        "insert into obj(id,kod_id,pocet,partner,cena,celkom) values ((select nvl(max(id),0)+1 from obj "
        "where "
        "partner=:p),:k,:q,:p,vamor_zef.getcenu3@kelto(:k,:r,:i),(vamor_zef.getcenu3@kelto(:k,:r,:i))*(:q))",
        "insert into obj(id,kod_id,pocet,partner) values ((select nvl(max(id),0)+1 from obj where "
        "partner=:p),:k,:q,:p)",
        "update obj set pocet=:q,cena=vamor_zef.getcenu3@kelto(:k,:r,:i), "
        "celkom=(vamor_zef.getcenu3@kelto(:k,:r,:i))*(:q) where partner=:p and kod_id=:k",
        "update obj set pocet=:q where partner=:p and kod_id=:k",
        "delete from obj where partner=:p and kod_id=:k",
        "select int_kod from karty where kod_id=:k",
        "select nvl(sum(pocet),0) as pocet_obalov from obj, karty where obj.kod_id=karty.kod_id and "
        "obj.partner=:p and karty.kod_id_obalu=:k",
        "select id from obj_odb_l@kelto where datum>sysdate-2 and rownum=1 and ext_dokument=:d",
        "select max(id) from obj_l",
        "insert into obj_l(id, partner) values (:n,:p)",
        "insert into obj_o(id, id_r, kod_id, pocet) select :n as id,obj.id as id_r, obj.kod_id as kod_id, "
        "obj.pocet as pocet from obj where partner=:p",
        "insert into "
        "vamor_zef_obj@kelto(stav,cislo_obj,datum,idr,kod_id,pocet,cena,miesto_dod,poznamka,ext_dokument) "
        "select 0 as stav,:n as cislo_obj,trunc(sysdate) as datum,obj.id as idr, obj.kod_id as kod_id, "
        "obj.pocet as pocet,0 as cena, (select ext_id from partneri where id=:p) as miesto_dod,:poznamka as "
        "poznamka, :d as ext_dokument from obj where partner=:p",
        "begin\nvamor_zef.spraczefobj@kelto(:n);\nend;",
        "insert into obj (partner,id,kod_id,pocet,cena,celkom) select "
        ":partner,id_r,kod_id,pocet,cena,pocet*cena from faktura_obsah@kelto fo, faktura_list@kelto fl where "
        "fl.rid=fo.rid_o and fl.miesto_dod=:rid and fo.rid_o=:faktura",
        "select kategoria from minmax where partner=:CisloPartnera and min>0 group by kategoria order by "
        "kategoria",
        "select karty.kod_id, karty.int_kod, karty.nazov, karty.vb, "
        "decode(karty.predaj_na_vb,0,'áno',1,'nie','nez') as ks_predaj, \n"
        "ZEF.GETZASOBA(:CisloPartnera,karty.kod_id) as zasoba, "
        "ZEF.GetPredaj(:CisloPartnera,karty.kod_id,:PocetDni) as predajxdni, \n"
        "ZEF.GetZasobaNaDni(:CisloPartnera,karty.kod_id,:PocetDni) as zasoba_dni, minmax.min, "
        "ZEF.GetNavrhObjednavky(:CisloPartnera,karty.kod_id,:PocetDni) as treba_objednat, "
        "ZEF.GETObj(:CisloPartnera,karty.kod_id) as objednane, \n"
        "minmax.objround as MOM from karty, minmax where karty.vb>=1 and karty.kod_id=minmax.kod_id and "
        "minmax.min>0 and minmax.partner=:CisloPartnera and minmax.kategoria=:Kategoria order by 3,2,1",
        "select zef.getminimum(:p,:k) as minimum from dual",
        "select zef.getobjround(:p,:k) as objround from dual",
        "begin\nzef.setminmax(:p,:k,:v,'');\nend;",
        "begin\nzef.setobjround(:p,:k,:v);\nend;",
        "begin\nzef.setkategoria(:p,:k,:minimum,:stara,:nova);\nend;",
        "begin\nzef.setkategoria(:p,:k,:minimum,'',:nova);\nend;",
        "begin\nzef.setminmax(:p,:k,:min,'Nová kategória');\nend;",
        "update minmax set kategoria=:nova where kategoria=:stara and partner=:p",
        "select kod_id from ciarove_kody where ean=:ean",
        "begin\nzef.SetZasoba(:p,:k,:mnozstvo);\nend;",
        "begin\nzef.SetPredaj(:p,to_date(:den,'DD.MM.YYYY'),:k,:mnozstvo);\nend;",
        "update ini set val=to_char(sysdate-2/24,'YYYY-MM-DD hh24:mi:ss') where ini='KalkulaciaZasoby' and "
        "partner=:p",
        "update ini set val=to_char(sysdate-2/24,'YYYY-MM-DD hh24:mi:ss') where ini='KalkulaciaPredaje' and "
        "partner=:p",
        "delete from objimport where partner=:p",
        "select count(*) as pocet from objimport where partner=:p",
        "insert into objimport(int_kod,pocet,zef_identifikator,partner,poznamka) values (:f1,:f2,:f3,:p,:f4)",
        "select karty.kod_id,sum(objimport.pocet) from objimport, karty where objimport.partner=:p and "
        "OBJIMPORT.INT_KOD=KARTY.INT_KOD and " +
            goodsCondition + " group by karty.kod_id",
        "select zef_identifikator from objimport where partner=:p and zef_identifikator is not null group by "
        "zef_identifikator order by zef_identifikator",
        "select karty.kod_id,sum(objimport.pocet),min(objimport.poznamka) from objimport, karty where "
        "objimport.partner=:p and OBJIMPORT.INT_KOD=KARTY.INT_KOD and  1=1  and "
        "OBJIMPORT.ZEF_IDENTIFIKATOR=:id group by karty.kod_id",
        "delete from objimport where partner=:p and zef_identifikator=:id",
        "select kk.int_kod,kk.nazov, oo.pocet, oo.zef_identifikator,(select nazov from partneri \n"
        "where "
        "id=substr(oo.zef_identifikator,1,1)||substr(oo.zef_identifikator,3,1)||substr(oo.zef_identifikator,"
        "5,1)||substr(oo.zef_identifikator,7,1)||substr(oo.zef_identifikator,9,1)) as partnernazov "
        "from objimport oo, karty kk where oo.int_kod=kk.int_kod and oo.partner=:p and kk.used=0 order by "
        "kk.int_kod",
        "select oo.int_kod, oo.pocet, oo.zef_identifikator,(select nazov from partneri \n"
        "where "
        "id=substr(oo.zef_identifikator,1,1)||substr(oo.zef_identifikator,3,1)||substr(oo.zef_identifikator,"
        "5,1)||substr(oo.zef_identifikator,7,1)||substr(oo.zef_identifikator,9,1)) as partnernazov "
        "from objimport oo where oo.int_kod not in (select int_kod from karty) and oo.partner=:p order by "
        "oo.int_kod",
        "select ol.datum,ol.id,ol.partner, ol.pocet_pol,(select nazov from miesta_dodania@kelto where "
        "rid=ol.miesto_dod) as parner_prevadzka,ol.suma_m, round(sum(((select hmotnost from "
        "sklad_karta@kelto where id=oo.kod_id)*oo.pocet)/1000),0) as hmotnost_kg \n"
        "from obj_odb_l@kelto ol, obj_odb_o@kelto oo where ol.rid=oo.rid_o and ol.datum>=trunc(sysdate)-2 "
        "and c_stamp.getuserc@kelto(ol.i_stamp)=1000 and ol.partner=34943 and ol.suma_m>0 \n"
        "group by ol.datum,ol.id,ol.partner, ol.pocet_pol,ol.miesto_dod,ol.suma_m order by ol.id",
        "select kk.int_kod,kk.nazov, oo.pocet \nfrom objimport oo, karty kk where oo.int_kod=kk.int_kod and "
        "oo.partner=:p and kk.used=0 order by kk.int_kod",
        "insert into objimportean(ean,pocet,partner) values (:ean,:pocet,:partner)",
        "delete from objimportean where partner=:p",
        "insert into objimport (int_kod,pocet,partner) select (select int_kod from karty where "
        "kod_id=(select kod_id from ciarove_kody where ean=objimportean.ean and rownum=1)),pocet,partner "
        "from objimportean where partner=:p",
        "select (select ciarove_kody.ean from ciarove_kody where kod_id=obj.kod_id and rownum=1) as ean, "
        "karty.int_kod, karty.nazov, karty.vb, karty.pj,vamor_zef.getcenu5@kelto(karty.kod_id) as Cena5 from "
        "obj, karty where karty.kod_id=obj.kod_id and obj.partner=:p order by obj.id",
        "select (select ciarove_kody.ean from ciarove_kody where kod_id=obj.kod_id and rownum=1) as ean, "
        "karty.int_kod, karty.nazov, karty.vb, karty.pj from obj, karty where karty.kod_id=obj.kod_id and "
        "obj.partner=:p order by obj.id",
        "select ck.ean as ean, karty.int_kod, karty.nazov, "
        "obj.cena,karty.pj,vamor_zef.getcenu5@kelto(karty.kod_id) as Cena5, "
        "vamor.ZOZNAMKSEANKODOVODDPalickami@kelto(karty.kod_id) as KSEany, "
        "skl.dph,skl.hmotnost_netto,substr(url,1,instr(url,'/')-1) as "
        "JC_Jednotka,substr(url,instr(url,'/')+1,50) as JC_Hmotnost,"
        "decode(substr(skl.typ_t,1,4),'0800','Tabak','Other') as TypTovaru, "
        "vamor.GetMOPCsDPHZakladna@kelto(obj.kod_id,22) as MOC, skl.mnozstvo_alkoholu,skl.objem_netto,obj.id "
        "as OBJID, "
        "nvl((select to_char(nvl(int_kod,0)) from karty kartyobal where "
        "kartyobal.kod_id=karty.kod_id_obalu),'0') as obal "
        "from obj, karty, sklad_karta@kelto skl, ciarove_kody ck "
        "where ck.bal=1 and ck.kod_id=karty.kod_id and skl.id=karty.kod_id and karty.kod_id=obj.kod_id and "
        "length(ck.ean)>=8 and vamor.ZOZNAMKSEANKODOVODDPalickami@kelto(karty.kod_id) is not null and "
        "karty.dph<>0 and obj.partner=:partner union all "
        "select ck.ean as ean, karty.int_kod, karty.nazov, "
        "obj.cena,karty.pj,vamor_zef.getcenu5@kelto(karty.kod_id) as Cena5, '|'||karty.int_kod||'|' as "
        "KSEany, skl.dph,skl.hmotnost_netto,'kg' as JC_Jednotka,'1' as JC_Hmotnost,"
        "'Other' as TypTovaru, vamor.GetMOPCsDPHZakladna@kelto(obj.kod_id,22) as MOC, "
        "skl.mnozstvo_alkoholu,skl.objem_netto,obj.id as OBJID, '0' obal "
        "from obj, karty, sklad_karta@kelto skl, ciarove_kody ck "
        "where ck.bal=1 and ck.kod_id=karty.kod_id and skl.id=karty.kod_id and karty.kod_id=obj.kod_id and "
        "length(ck.ean)=5 and karty.dph<>0 and obj.partner=:partner order by OBJID",
        "select (select ciarove_kody.ean from ciarove_kody where kod_id=obj.kod_id and rownum=1) as ean, "
        "karty.int_kod, obj.pocet,obj.cena, obj.id from obj, karty where karty.kod_id=obj.kod_id and "
        "obj.partner=:p",
        "select count(*) as pocet from ciselnik_kariet where partner=:p",
        "select ck.dod_kod,ck.nazov,ck.hmotnost,ck.mj,ck.ean,ck.kod_polozky,ck.dph,ck.cena, "
        "ck.jc_mj,ck.jc_koeficient, ck.mnozstvo,ck.nakup from ciselnik_kariet ck where rownum=1 and "
        "partner=:p and ck.kod_polozky=:kod",
        "select sk.int_kod,sk.nazov,sk.hmotnost_netto/1000 as hmotnost,sk.p_jednotka as MJ, bku.bal, "
        "bku.skratka as ean, sk.dph, substr(sk.url,1,instr(sk.url,'/')-1) as jc_mj, "
        "substr(sk.url,instr(sk.url,'/')+1,200)/1000 as jc_koeficient "
        "from sklad_karta@kelto sk, b_kod_u@kelto bku where rownum=1 and sk.id=bku.kod_id and "
        "bku.skratka=:kod",
        "select sk.int_kod,sk.nazov,sk.hmotnost_netto/1000 as hmotnost,sk.p_jednotka as MJ, bku.bal, "
        "bku.skratka as ean, sk.dph, 'ks' as jc_mj, '0' as jc_koeficient "
        "from sklad_karta@kelto sk, b_kod_u@kelto bku where rownum=1 and sk.id=bku.kod_id and "
        "bku.skratka=:kod",
        "select ck.dod_kod,ck.nazov,ck.hmotnost,ck.mj,ck.ean,ck.kod_polozky,ck.dph,ck.cena, "
        "ck.jc_mj,ck.jc_koeficient, ck.mnozstvo,ck.nakup,ck.partner from ciselnik_kariet ck where rownum=1 "
        "and ck.ean=:kod order by priorita desc",
        "insert into ciselnik_kariet "
        "(partner,nazov,ean,kod_polozky,mj,dph,cena,jc_mj,jc_koeficient,dod_kod,hmotnost,mnozstvo,nakup) "
        "values (:p,:nazov,:ean,:kod,:mj,:dph,:cena,:jcmj,:jck,:dod,:hm,:mn,:nakup)",
        "delete from ciselnik_kariet where partner=:p and (ean=:ean or kod_polozky=:kod)",
        "select pp.id, pp.nazov from prehlady pp where nvl(used,1)=1 order by poradie,id",
        "select pp.id, pp.nazov from prehlady pp order by id",
        "select * from payments where partner=:p and id_prehladu=:id",
        "select k.nazov as nazov,ck.ean as ean,k.dph as dph,k.int_kod as int_kod from karty k, ciarove_kody "
        "ck where k.kod_id=ck.kod_id and k.used=1 and k.dph<>0 and length(ck.ean)>=8",
        "select nazov,ean,dph,used from karty_dph where used=1 and dph<>0 and length(ean)>=8",
        "delete from akcie_import",
        "delete from sorba_extra_o",
        "insert into akcie_import "
        "(id,int_kod,poznamka,nazov_tovar,nakup_mini,dph,cena,ean,datum_od,datum_do,nazov_akcie,platnost_"
        "vychod,platnost_stred_zapad,volitelny_sortiment) values "
        "(:r,:c1,:c2,:c3,:c4,:c5,:c6,:c7,:c8,:c9,:c10,:c11,:c12,:c14)",
        "insert into sorba_sezona_l (nazov,datum_od,datum_do) values (:nazov,:od,:do)",
        "insert into sorba_sezona_o (id,ck,nazov,cena,int_kod,dph,poznamka) values "
        "(:r,:c14,:c4,:cena,:c1,:c9,:c2)",
    };
    // The order of the list fixes the numbering that addStatementRows puts in row names, so
    // inserting an entry renumbers every row after it.
    return statements;
}

} // namespace zef::test
