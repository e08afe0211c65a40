#pragma once

#include "exports/PriceJobCommon.h"

namespace zef::exports {

// Job type "4": the chain's sale prices from the cloud's cards onto the
// shop's cards with the same barcode list (where the price with VAT
// differs) and onto the items of the shop's promotion rules of priority up
// to 50, after the expired ones are deleted. Each changed card is listed in
// the change report.
//
// The expired rules go in one unit; then each cloud card's card update and
// rule-item update form one unit, so an error leaves every card either
// fully updated or as it was, and the shop's tills are never locked out for
// the whole run. After an error the report keeps the cards changed so far
// and says that the run stopped.
ExportOutcome runCloudPriceUpdate(Services &services, Feedback &feedback, const PriceJobInput &input);

} // namespace zef::exports
