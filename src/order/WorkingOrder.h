#pragma once

#include "centraldb/CentralDb.h"

#include <QString>

namespace zef {

struct Services;

// The partner's working order: the rows of obj carrying its number, as the
// order grid shows them, with the totals line, marking and deleting.
class WorkingOrder {
public:
    explicit WorkingOrder(Services &services);

    // The grid's rows, newest item first (columns int_kod, nazov, pocet, id,
    // cena, celkom, kod_id, zasoba, zasoba_kelto, ks_predaj, vb, urlobrazok,
    // minimum, oznacenie, c_1, akcie).
    SqlRows rows();
    // "Počet položiek: ..." with the counts and the three sums; value, when
    // given, gets the sum without VAT (0 for an empty order).
    QString totalsLine(double *value = nullptr);

    // The grid's rows and the totals line in one round trip (what the
    // order page re-reads after every change).
    struct Refreshed {
        SqlRows rows;
        QString totalsLine;
        double value = 0;
    };
    Refreshed refresh();
    int itemCount();

    // Toggles the mark of item id; marked is what the grid shows for it.
    void OznaceniePolozkyVObjednavke(const QString &id, bool marked);
    // Deletes item id, or all marked items, after the questions. True when
    // something may have changed (the grid should be re-read).
    bool VymazaniePolozkyZObjednavky(const QString &id);
    // Deletes the whole working order after the warning; true on Yes.
    bool BT_IMG_VymazCeluClick();

    // What the quantity dialog starts with for a grid row: packages when
    // quantities are typed in packages, pieces otherwise.
    QString quantityPrefill(const SqlRows &rows, int row);

    // The grid's information hint for a row (b and br tags).
    QString hintHtml(const SqlRows &rows, int row) const;

private:
    // The totals line from a row with the totals' columns (or zeros).
    QString totalsLineOf(const SqlRows &t, double *value) const;
    void deleteAndKeepPackagingInStep(const QString &packagingSql, const QString &deleteSql,
                                      const QVariantMap &binds);
    Services &m_services;
};

} // namespace zef
