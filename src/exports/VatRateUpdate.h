#pragma once

#include "exports/PriceJobCommon.h"

namespace zef::exports {

// Job type "8": moves the shop's cards to the VAT rates 23, 19 and 5 (from
// 20 and 10) and recomputes their sale prices without VAT. A card's rate
// comes, each source overriding the one before, from the shop's own choice
// in the customs-tariff field, the central goods register, the central list
// karty_dph; cards still at 20 or 10 then move to 23 or 5.
//
// Everything that sets a rate or a price without VAT (the customs-tariff
// rates to the purchase rate) is one unit at READ COMMITTED, so no card is
// left at a new rate with its old price without VAT and the barcode scans
// lock only the cards they change. Every message comes before the unit opens
// or after it ends. With a report folder (CESTA), each card whose rate,
// purchase rate, rounding or prices changed is listed with old and new values.
ExportOutcome runVatRateUpdate(Services &services, Feedback &feedback, const PriceJobInput &input);

} // namespace zef::exports
