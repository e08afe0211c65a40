#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace zef {

struct Services;
class ShopConnection;

// The numbers of a EuroOffice order document, from the date, the warehouse
// and the next document id a: rid "005" + yy + sss + a (2025, warehouse 1,
// a 123: "00525001123"), cislo_int a + "/" + yy ("123/25"), datum_p the date
// without leading zeros ("2025-3-7").
struct EuroOfficeDocumentNumber {
    QString rid;
    QString cislo_int;
    QString datum_p;
};
EuroOfficeDocumentNumber euroOfficeDocumentNumber(const QDate &date, qint64 warehouse, qint64 a);

// One line of the document as EuroOffice takes it: the central order item,
// the EuroOffice card (0 without one) and its VAT rate.
struct EuroOfficeLine {
    qint64 id_r = 0;
    qint64 sk_id = 0;
    qint64 mnozstvo = 0;
    qint64 dph = 0;
    QVariant cena_s;
};

// Who issues the document, for which supplier and warehouse (server
// parameters ExternalDB_Sklad, ExternalDB_Partner, ExternalDB_Obsluha), and
// the shop's own database the connection returns to after EuroOffice's
// recalculation in EKASA (ExternalDB_Database).
struct EuroOfficeDocumentParties {
    qint64 warehouse = 1;
    qint64 supplier = -1;
    qint64 operatorId = 0;
    QString database;
};

// Writes one order document, header, lines and EuroOffice's recalculation,
// as one unit on shop: either all of it is there afterwards, or nothing.
// The next header and line ids are read under an update lock held to the
// end of the unit, so two clients of this program never take the same; a
// key taken meanwhile by a program that does not lock makes the unit start
// again with fresh numbers. However the unit ends, the connection is back in
// parties.database afterwards (closed when that cannot be done), so no later
// statement runs in EKASA. Returns the document's numbers. Throws DbError.
EuroOfficeDocumentNumber writeEuroOfficeDocument(ShopConnection &shop,
                                                 const EuroOfficeDocumentParties &parties,
                                                 const QList<EuroOfficeLine> &lines, const QDate &date);

// A sent order recorded in the shop's EuroOffice as a supplier order
// document, so the goods can be received against it.
class EuroOfficeOrderTransfer {
public:
    explicit EuroOfficeOrderTransfer(Services &services);

    // Copies the partner's working order into EuroOffice and tells the
    // document number. Writes nothing when the connection did not open (the
    // connect routine said why) or the working order is empty. Throws Error
    // naming a server parameter that is not a whole number, DbError when
    // EuroOffice refuses the document; nothing is written then.
    void VlozenieObjednavkyDoExternalDB();

private:
    Services &m_services;
};

} // namespace zef
