#pragma once

// The goods the demo data set is built from: what a Slovak grocery
// wholesaler sells, with packaging, VAT and typical prices.

#include <vector>

namespace zef::embedded {

enum class DemoKind {
    Plain,
    Beer,    // bottles carrying deposit packaging
    Tobacco, // fixed retail price, goods type 0800
    Spirits, // alcohol content and volume
    Loose,   // weighed goods with a 5-digit code
};

struct DemoProduct {
    const char *name;     // the brand goes where "|" stands
    const char *category; // the shop's calculation category
    const char *unit;     // sale unit
    int dph;              // VAT percent
    int vb;               // pieces per package
    int wholePackagesOnly;
    double price;          // wholesale price per piece without VAT
    int grams;             // weight of a piece
    const char *unitPrice; // unit-price unit "/" quantity in thousandths
    DemoKind kind = DemoKind::Plain;
};

const std::vector<DemoProduct> &demoProducts();
const std::vector<const char *> &demoBrands();
const std::vector<const char *> &demoVariants();

} // namespace zef::embedded
