#pragma once

#include "services/ServiceStatements.h"

#include <QString>
#include <QStringList>

namespace zef {

// What describes the current run: the main window's fields that every
// operation reads. One instance, owned by the main window (or by a job/test).
struct RunState {
    QString VerziaProgramu = QStringLiteral("9.9");
    // The program's arguments as the process got them (the program first):
    // the first argument names an unattended job ("synchro", "import", ...).
    QStringList arguments;
    QString Identifikator;
    QString Partner = QStringLiteral("0"); // "0" = not identified
    QString Heslo = QStringLiteral("0");
    QString Partner_Ext_Id;
    QString RID_MD;
    QString ID_Partner;
    bool CenyOnline = false;
    bool Debug_mod = false;

    QString INI_PodmienkaObjPlatneKarty = servicestatements::kGoodsInUse;
    QString INI_PodmienkaImportObjPlatneKarty = servicestatements::kGoodsInUse;

    bool ZoskenovanieCislaFaktury_ZamedzitOdoslanieObj = false;
    QString PoznamkaKObj;
    QString ObjImportNazovSuboru;
    int NewCisloObj = 0;
    QString NewCisloObjVlozenej;
    // An order recorded and handed over whose processing by the wholesaler
    // failed and could not be withdrawn: the next send of that partner's
    // working order goes under the same number (0: none).
    int unprocessedOrder = 0;
    QString unprocessedOrderPartner;
    bool ImportJednejObjednavkyZTabulkyObjImport_MazaniePoloziek = true;
    // Set while the calculation fill or an Oberon takeover inserts goods:
    // quantities are then pieces, never packages.
    bool VkladanieTovaruDoObjednavkyZKalkulacie = false;
    // Set by the return button of the calculation page: a stock and sales
    // synchronisation still running stops at its next row. Cleared when the
    // synchronisation of an Oberon shop starts.
    bool SynchronizaciaUkoncenie_KliknutieNaZatvor = false;

    bool isIdentified() const { return Partner != QLatin1String("0"); }
    // The unattended stock and sales synchronisation: nobody is there to
    // read a message about a shop server that does not answer.
    bool isSynchroJob() const { return arguments.value(1) == QLatin1String("synchro"); }

    // Characters 1,3,5,7,9 form the partner number, 2,4,6,8,10 the password;
    // positions beyond the end contribute nothing.
    void splitIdentifier(const QString &identifier);
    // Ten characters whose partner part is a number: anything else is an
    // invalid identifier before it reaches the central database, where the
    // partner is a number column.
    static bool isWellFormedIdentifier(const QString &identifier);
};

} // namespace zef
