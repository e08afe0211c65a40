#pragma once

#include "exports/PriceJobCommon.h"

namespace zef::exports {

// Job type "7": the "previous price" the law requires beside a promotion
// price. Every card in a promotion that has not ended gets, as its fourth
// sale price with VAT, the lowest unit price at which it was sold (book 3 of
// the stock movements) in the 30 days before the latest promotion began, or
// its regular price with VAT when it had no such sale. The shop computes
// the minimum itself through two views the job (re)creates.
//
// The change report lets the shop show an inspector why a price is what it
// is: it opens with the reference promotion and the sales window, and each
// card's block lists its old price and its lowest sale price per day, the
// minimum's day marked.
//
// The expired flyer rules go in one unit, the views are created (DDL takes
// effect at once), then all cards are written in one unit by their own key:
// an error leaves no card changed and no new report.
ExportOutcome runMinPrice30Days(Services &services, Feedback &feedback, const PriceJobInput &input);

} // namespace zef::exports
