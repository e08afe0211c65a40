#pragma once

#include <QString>

namespace zef {

struct Services;

// The server parameters that shape every stock card the program writes into
// Oberon, read once before a run of card creation (ordered goods or the card
// register). The password is kept only because the parameter list names it;
// it is never logged nor shown.
struct CardCreationSettings {
    QString INI_ExternalDB_IP;
    QString INI_ExternalDB_Database;
    QString INI_ExternalDB_User;
    QString INI_ExternalDB_Password;
    QString INI_ExternalDB_Sklad;
    // Retail margin in percent for the sale price of new cards.
    QString INI_ExternalDB_GetCenaMO = QStringLiteral("0");
    // IDNumSklad of new cards; empty: the warehouse number as a number.
    QString INI_ExternalDB_IdNumSklad;
    // "1" not a VAT payer, "2" payer with the reduced rate, else an ordinary payer.
    QString INI_NeplatcaDPH = QStringLiteral("0");
};

// Reads the settings with their log lines; both callers use this one loader.
CardCreationSettings loadCardCreationSettings(Services &services);

} // namespace zef
