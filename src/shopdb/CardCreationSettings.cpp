/*
 * Builds CardCreationSettings from eight separate GetINI reads, each its own round trip, fills
 * empty margin and VAT values with "0", and writes the values other than user and password to the
 * local log between start and end marks.
 */
#include "shopdb/CardCreationSettings.h"

#include "services/Services.h"

namespace zef {

CardCreationSettings loadCardCreationSettings(Services &services)
{
    services.Logovanie(
        QStringLiteral("Po pripojeni na MySQL sa idu robit veci ohladom vkladania kariet do DB"));
    services.LogovanieSubor(QStringLiteral("Začiatok načítania INI parametrov..."));

    CardCreationSettings s;
    // Any parameter that cannot be read comes back as "" (or throws inside a JobReads scope), so
    // only the two defaulted below are sure to get a value.
    s.INI_ExternalDB_IP = services.GetINI(QStringLiteral("ExternalDB_IP"));
    s.INI_ExternalDB_Database = services.GetINI(QStringLiteral("ExternalDB_Database"));
    s.INI_ExternalDB_User = services.GetINI(QStringLiteral("ExternalDB_User"));
    s.INI_ExternalDB_Password = services.GetINI(QStringLiteral("ExternalDB_Password"));
    s.INI_ExternalDB_Sklad = services.GetINI(QStringLiteral("ExternalDB_Sklad"));
    s.INI_ExternalDB_GetCenaMO = services.GetINI(QStringLiteral("ExternalDB_GetCenaMO"));
    s.INI_ExternalDB_IdNumSklad = services.GetINI(QStringLiteral("ExternalDB_IDNumSkl"));
    s.INI_NeplatcaDPH = services.GetINI(QStringLiteral("NeplatcaDPH"));
    // Overwrites the struct's "0" default because GetINI returns "" for a missing parameter, not
    // the field's initial value.
    if (s.INI_ExternalDB_GetCenaMO.isEmpty())
        s.INI_ExternalDB_GetCenaMO = QStringLiteral("0");
    if (s.INI_NeplatcaDPH.isEmpty())
        s.INI_NeplatcaDPH = QStringLiteral("0");

    services.LogovanieSubor(QStringLiteral("IP MySQL Servera: ") + s.INI_ExternalDB_IP);
    services.LogovanieSubor(QStringLiteral("Názov databázy: ") + s.INI_ExternalDB_Database);
    services.LogovanieSubor(QStringLiteral("Sklad: ") + s.INI_ExternalDB_Sklad);
    services.LogovanieSubor(QStringLiteral("Nastavenie marze na predajnu cenu: ") +
                            s.INI_ExternalDB_GetCenaMO);
    services.LogovanieSubor(QStringLiteral("Koniec načítania INI parametrov..."));
    return s;
}

} // namespace zef
