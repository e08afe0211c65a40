#pragma once

namespace zef {

struct Services;

// Reads zef.ini into the run state (identifier, partner, password, debug
// switch), then the prices-online switch and the partner's delivery place in
// the wholesaler's database. Called once at start-up when the file exists.
void NacitajINI(Services &services);

// The delivery-place part of NacitajINI: CenyOnline, RID_MD and ID_Partner
// from the server (defaults "062000000" and "0").
void NacitajCenyOnlineAMiestoDodania(Services &services);

} // namespace zef
