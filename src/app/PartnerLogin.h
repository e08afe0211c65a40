#pragma once

#include <QString>

#include <optional>

namespace zef {

struct Services;

// The local log's line when a headless run has no partner identifier to work with.
inline const QString kNoIdentifierLogLine =
    QStringLiteral("V subore zef.ini nie je nastaveny ZEF identifikator partnera, uloha sa neda vykonat.");

// The partner's row of partneri, as the order page and the card register
// show it.
struct PartnerRow {
    QString id;
    QString ext_id;
    QString nazov;
    QString ulica;
    QString ext_cislo;

    // "(" ext_cislo ") " nazov ", " ulica
    QString nazovLine() const;
};

// Identifying the partner from the 10-character identifier: on the first run
// by asking for it, later by checking the stored one against partneri. The
// order button and the card-register button both use it.
class PartnerLogin {
public:
    explicit PartnerLogin(Services &services);

    // The first-run question, asked again while the answer is empty. A valid
    // identifier is saved into the settings file and the prices-online
    // setting and delivery place are read at once, so the goods chooser can
    // price goods in this same run. True when the partner is now identified.
    // Without anyone to answer (a headless run) the question is asked once
    // and an empty answer ends it with a line in the local log.
    bool identifyFirstRun();

    // The identified partner's row. When the database no longer accepts the
    // identifier: says so, returns to not identified and removes the stored
    // identifier so that the next start asks again.
    std::optional<PartnerRow> confirmPartner();

private:
    QList<PartnerRow> partnerRows();
    void rejectIdentifier();

    Services &m_services;
};

} // namespace zef
