#pragma once

namespace zef {

struct Services;

// Replaces the working order with the lines of a wholesaler invoice (to
// create stock cards for them) and blocks sending for the rest of the run.
class InvoicePrefill {
public:
    explicit InvoicePrefill(Services &services);
    // True when the working order was replaced (the grid should be re-read).
    bool BT_IMG_NacitajPolozkyFakturyClick();

private:
    Services &m_services;
};

} // namespace zef
