#pragma once

// Where the order page's controls stand: shared by the code that builds the
// page and the code that moves the headings when the price columns change.
namespace zef::orderpagelayout {

constexpr int kGridLeft = 40;

// Left edges of the heading labels with the price columns shown; without
// them the two left headings move 160 pixels right and "Počet Ks" to 856.
constexpr int kZakladnaCenaLeft = 528;
constexpr int kAkcieLeft = 638;
constexpr int kKusovLeft = 696;
constexpr int kKusovLeftWithoutPrices = 856;
constexpr int kCenaKsLeft = 785;
constexpr int kCelkomLeft = 842;
constexpr int kHeadingsTop = 122;

} // namespace zef::orderpagelayout
