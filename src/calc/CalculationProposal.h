#pragma once

#include "calc/ProposalCategory.h"
#include "centraldb/CentralDb.h"

#include <optional>

namespace zef {

class Feedback;
struct Services;

// The order proposal of the calculation page: the partner's categories, the
// proposal of one category, and the fill of the working order from it.
class CalculationProposal {
public:
    explicit CalculationProposal(Services &services);

    // The tabs, in the order of the category query (the unnamed cards where
    // the database sorts NULL: last).
    ProposalCategories categories();

    // KalkulaciaPocetDni as a whole number of days of at least 1. Anything
    // else throws an Error that names the parameter and its value: the
    // stored functions would compute nothing sensible from it.
    int pocetDni();

    // The proposal rows of a category (columns kod_id, int_kod, nazov, vb,
    // ks_predaj, zasoba, predajxdni, zasoba_dni, min, treba_objednat,
    // objednane, mom), sorted by name, internal code, card. Without a
    // category the name "NULL" is bound, which matches none.
    SqlRows load(const std::optional<ProposalCategory> &category, int days);

    // Whether any card of the partner still carries the category, whatever
    // its minimum.
    bool exists(const ProposalCategory &category);

    // Copies every positive proposal into the working order as pieces, row by
    // row, reporting on feedback; a cancel ends it before its next row. The
    // calculation flag of the run state is set only while it runs, also when
    // it ends by an error. Items are committed a few at a time (FillUnits):
    // before each message and after an error, whatever was written before
    // stays. Returns the number of items inserted.
    int fill(const SqlRows &rows, Feedback &feedback);

    static QString noGoodsStatus(const ProposalCategory &category);
    static QString goneMessage(const ProposalCategory &category);

private:
    Services &m_services;
};

} // namespace zef
