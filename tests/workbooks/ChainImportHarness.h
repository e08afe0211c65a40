#pragma once

// What the flyer and season import tests share: a run on a fresh central
// database, the workbook written in either format, the previous flyer and
// season the import must replace or keep, and rows read back as text.

#include "support/RecordingFeedback.h"
#include "support/ServicesFixture.h"
#include "support/workbooks/SheetRows.h"
#include "support/workbooks/XlsWriter.h"
#include "support/workbooks/XlsxWriter.h"

#include <QDir>

namespace zef::test {

class ChainImportHarness : public ServicesFixture {
public:
    // Writes the workbook as "<name>.<format>" and queues it as the file
    // dialog's answer. Returns the path as a message names it.
    QString offerWorkbook(const QString &format, const TestWorkbook &book,
                          const QString &name = QStringLiteral("akcia"))
    {
        const QString path = dir.filePath(name + u'.' + format);
        writeWorkbookFile(path, format == QLatin1String("xls") ? xlsBytes(book) : xlsxBytes(book));
        dialogs.answerFile(path);
        return QDir::toNativeSeparators(path);
    }

    // Each row's columns joined by "|" (NULL as nothing, numbers with a point).
    QStringList rows(const QString &sql)
    {
        const SqlRows result = fx.query(sql);
        QStringList out;
        for (int r = 0; r < result.count(); ++r) {
            QStringList columns;
            for (int c = 0; c < result.columns.size(); ++c)
                columns << result.text(r, c);
            out << columns.join(u'|');
        }
        return out;
    }

    // The flyer and the chain's tables as a previous import left them.
    void addPreviousFlyer()
    {
        fx.execNative(QStringLiteral("INSERT INTO akcie_import (id, ean, nazov_tovar, cena) VALUES "
                                     "(999, '8580000000999', 'Minulý leták', 9.99)"));
        for (const char *table : {"sorba_letak_l", "sorba_vernostne_l", "sorba_mini_l"})
            fx.execNative(
                QStringLiteral("INSERT INTO %1 (id, nazov) VALUES (1, 'minulý')").arg(QLatin1String(table)));
        for (const char *table : {"sorba_letak_o", "sorba_vernostne_o", "sorba_mini_o", "sorba_extra_o"})
            fx.execNative(QStringLiteral("INSERT INTO %1 (id_l, ean) VALUES (1, '8580000000999')")
                              .arg(QLatin1String(table)));
    }
    QStringList flyer()
    {
        return rows(QStringLiteral(
            "select id,int_kod,poznamka,nazov_tovar,nakup_mini,dph,cena,ean,datum_od,datum_do,nazov_akcie,"
            "platnost_vychod,platnost_stred_zapad,volitelny_sortiment from akcie_import order by id"));
    }
    // Rows left in the seven tables of the chain that the flyer import empties.
    int chainFlyerTableRows()
    {
        int total = 0;
        for (const char *table : {"sorba_letak_l", "sorba_letak_o", "sorba_vernostne_l", "sorba_vernostne_o",
                                  "sorba_mini_l", "sorba_mini_o", "sorba_extra_o"})
            total += count(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)));
        return total;
    }
    static QString previousFlyerRow()
    {
        return QStringLiteral("999|||Minulý leták|||9.99|8580000000999||||||");
    }

    void addPreviousSeason()
    {
        fx.execNative(QStringLiteral("INSERT INTO sorba_sezona_l (nazov, datum_od, datum_do) VALUES "
                                     "('Zimná sezóna', '01.12.2023', '29.02.2024')"));
        fx.execNative(QStringLiteral("INSERT INTO sorba_sezona_o (id, ck, nazov, cena) VALUES "
                                     "(99, '8580000000999', 'Minulá sezóna', 5.5)"));
    }
    QStringList seasonHead()
    {
        return rows(QStringLiteral("select nazov,datum_od,datum_do from sorba_sezona_l"));
    }
    QStringList seasonArticles()
    {
        return rows(
            QStringLiteral("select id,ck,nazov,cena,int_kod,dph,poznamka from sorba_sezona_o order by id"));
    }
    static QString previousSeasonHead() { return QStringLiteral("Zimná sezóna|01.12.2023|29.02.2024"); }
    static QString previousSeasonArticle() { return QStringLiteral("99|8580000000999|Minulá sezóna|5.5|||"); }

    RecordingFeedback feedback;
};

// Expected texts name the workbook as "{file}".
inline QStringList withFile(QStringList texts, const QString &file)
{
    for (QString &text : texts)
        text.replace(QStringLiteral("{file}"), file);
    return texts;
}

} // namespace zef::test
