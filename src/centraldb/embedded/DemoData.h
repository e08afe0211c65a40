#pragma once

// A realistic, deterministic demo data set for the embedded central database:
// Slovak goods with valid EAN-8/EAN-13 barcodes, packaging, deposit
// packaging, VAT rates, partners with their identifiers, delivery places and
// prices of the wholesaler, the shop's stock and sales, categories, sent
// orders, invoices, overviews and server parameters. The same seed always
// gives the same rows; dates are counted from the database's clock.

#include <QDateTime>

#include <functional>

namespace zef {
class CentralDb;
}

namespace zef::embedded {

struct DemoOptions {
    int cards = 300; // goods cards; 100000 for the benchmarks
    quint64 seed = 20240301;
    // Cards of one more calculation category of the demo partner ("Veľký
    // sortiment"), with stock, 30 days of sales and a few recent wholesaler
    // orders: the calculation benchmark shows it. 0 = none.
    int largeCategoryCards = 0;
    // Called now and then while the cards are written (done, total).
    std::function<void(int, int)> progress;
};

// The partner to log in with in the demo: identifier "1627384950"
// (partner 12345, password 67890).
inline constexpr const char *kDemoIdentifier = "1627384950";

// Fills an empty embedded central database. Throws DbError (for example when
// the database already holds rows).
void createDemoData(CentralDb &db, const DemoOptions &options);

// The 13th (or 8th) digit of an EAN-13 (EAN-8) code from its first 12 (7).
int eanCheckDigit(const QString &digits);

} // namespace zef::embedded
