#pragma once

#include "centraldb/CentralDb.h"
#include "order/EntryFacts.h"

#include <QString>

#include <optional>

namespace zef {

struct Services;
class RegionalFormat;
class OrderPageParameters;

// A goods item as the order page shows it once found.
struct FoundGoods {
    qint64 kodId = 0;
    QString tovarText;    // EB_Tovar: int_kod + " / " + nazov
    QString balenie;      // LB_Balenie
    QString kusovyPredaj; // LB_KusovyPredaj
    QString skladom;      // LB_Skladom
    double vb = 0;        // the package size
    bool kusovy = true;   // sold by the piece
    // A carton's barcode: the pieces it stands for (0 for a single piece),
    // the line shown beside the packaging facts and the quantity proposed
    // in the quantity box.
    int kartonKs = 0;
    QString karton;
    QString proposedQuantity;
    // What entering its quantity needs, when the lookup read it.
    std::optional<EntryFacts> facts;
};

// The goods chooser as the lookup sees it: shown modally over the goods box
// with the folded search text.
class GoodsChooser {
public:
    enum class Outcome {
        Chosen,  // a row was taken
        Escaped, // Esc: no "not found" message, goods box emptied
        Empty,   // taken with no rows: goods box emptied
        Closed,  // closed any other way
    };
    struct Result {
        Outcome outcome = Outcome::Closed;
        FoundGoods goods;
    };
    virtual ~GoodsChooser() = default;
    virtual Result choose(const QString &fulltext) = 0;
};

struct LookupResult {
    enum class Status { TooShort, Found, NotFound, Escaped };
    Status status = Status::NotFound;
    FoundGoods goods;           // when Found
    bool clearGoodsBox = false; // the chooser emptied the goods box
    bool najdene() const { return status == Status::Found; }
};

// The entry facts in a row of a statement with entryFactsColumns().
EntryFacts entryFactsFromRow(const SqlRows &rows, int row);

// NacitajZadanyTovar: barcode, then internal code, then full text with the
// chooser. The typed text reaches the database only as a bound value.
class GoodsLookup {
public:
    explicit GoodsLookup(Services &services);
    // The order page's parameters, read when the page was entered: the scan
    // reads none of its own, and the goods found bring their entry facts.
    void setPageParameters(const OrderPageParameters *parameters) { m_page = parameters; }

    LookupResult NacitajZadanyTovar(const QString &text, GoodsChooser &chooser);

    // A barcode of ciarove_kody; a carton's code (bal > 1) also proposes its
    // pieces. A 14-digit carton GTIN that is not in the table is tried as
    // the EAN-13 it wraps, as one package of the goods (server parameter
    // ObjKartonoveKody "0" switches both off).
    std::optional<FoundGoods> findByBarcode(const QString &ean);
    std::optional<FoundGoods> findByInternalCode(const QString &intKod);
    // Blanks become "%", diacritics folded, upper case.
    static QString fullTextPattern(const QString &text);
    bool fullTextHasMatch(const QString &pattern);
    // The chooser's rows: goods of earlier orders ("OBJ."), then names
    // starting with the pattern, then names containing it elsewhere.
    SqlRows chooserRows(const QString &fulltext);
    // The display of a row with int_kod, nazov, kod_id, vb, ks_predaj, skladom.
    FoundGoods goodsFromRow(const SqlRows &rows, int row) const;

    // A line of the goods-lookup trace, written only in debug mode.
    void trace(const QString &line);
    // Numbers shown to the person.
    const RegionalFormat &regional() const;

private:
    std::optional<FoundGoods> findOne(const QString &sql, const QVariantMap &given);
    std::optional<FoundGoods> findByBarcodeOnly(const QString &ean);
    // Marks found goods as a carton of pieces pieces.
    void asCarton(FoundGoods &goods, int pieces);
    bool cartonCodes();
    bool quantitiesInPackages();
    Services &m_services;
    const OrderPageParameters *m_page = nullptr;
    int m_lastPieces = 1; // the pieces of the barcode the last lookup found
};

} // namespace zef
