#pragma once

#include <QString>

namespace zef {

// The twelve fields of one card of the register as the page shows them, all text.
struct CardFields {
    QString nazov;
    QString ean;
    QString kodPolozky;
    QString mj;
    QString dph;
    QString cena;
    QString jcMj;
    QString jcKoeficient;
    QString dodKod;
    QString hmotnost;
    QString mnozstvo;
    QString nakup;

    bool operator==(const CardFields &) const = default;
};

} // namespace zef
