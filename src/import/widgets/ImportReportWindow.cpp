/*
 * Builds the result dialog of an import or a dry run from an ImportReport: a summary label, a
 * table with one row per shop, and a table of lines that did not become order lines. The lower
 * table lists the file-level refused lines first, with no identifier, then each shop's lines that
 * carry a reason, in shop order. Each text switches between past and conditional wording by
 * report.dryRun(), because a dry run stores and sends nothing.
 */
#include "import/widgets/ImportReportWindow.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zef {

namespace {

// Creates a read-only table with whole-row selection, no row numbers and the last column
// stretched; it starts empty and addRow fills it.
QTableWidget *table(const QStringList &headers, QWidget *parent)
{
    auto *widget = new QTableWidget(0, int(headers.size()), parent);
    widget->setHorizontalHeaderLabels(headers);
    widget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    widget->setSelectionBehavior(QAbstractItemView::SelectRows);
    widget->verticalHeader()->setVisible(false);
    widget->horizontalHeader()->setStretchLastSection(true);
    return widget;
}

void addRow(QTableWidget *widget, const QStringList &cells)
{
    // Appends one row at the end; cells fill the columns from the left.
    const int row = widget->rowCount();
    widget->insertRow(row);
    for (int column = 0; column < cells.size(); ++column)
        widget->setItem(row, column, new QTableWidgetItem(cells.at(column)));
}

QString shopIdentifier(const ImportReportShop &shop)
{
    // A shop without an identifier of its own gets a bracketed label in its place: either the
    // working order or a file without identifiers.
    switch (shop.kind) {
    case ImportReportShop::Kind::SingleOrder:
        return QStringLiteral("(rozpracovaná objednávka)");
    case ImportReportShop::Kind::WithoutIdentifier:
        return QStringLiteral("(bez identifikátora)");
    case ImportReportShop::Kind::Shop:
        break;
    }
    return shop.identifier;
}

QString orderColumn(const ImportReport &report, const ImportReportShop &shop)
{
    // The order number comes first, then the shop's reason, then a tense-dependent text; for
    // example, order number 123 shows as "ZEF123".
    if (!shop.orderNumber.isEmpty())
        return QStringLiteral("ZEF") + shop.orderNumber;
    if (shop.reason != ImportReason::None)
        return reasonText(shop.reason);
    // A dry run stored nothing: it says where the lines would go.
    if (shop.kind == ImportReportShop::Kind::SingleOrder)
        return report.dryRun() ? QStringLiteral("vložilo by sa do rozpracovanej objednávky")
                               : QStringLiteral("v rozpracovanej objednávke");
    // In a real run, a shop with neither a number nor a reason leaves the cell empty.
    return report.dryRun() ? QStringLiteral("odoslala by sa") : QString();
}

} // namespace

ImportReportWindow::ImportReportWindow(const ImportReport &report, const QString &reportPath, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportReportWindow"));
    setWindowTitle(report.dryRun() ? QStringLiteral("Skúška bez odoslania - výsledok")
                                   : QStringLiteral("Import objednávok - výsledok"));
    resize(900, 560);

    // Values use the Slovak decimal comma with two decimals; for example, 12.5 shows as "12,50".
    const QLocale slovak(QLocale::Slovak, QLocale::Slovakia);
    QString summary =
        (report.dryRun() ? QStringLiteral("Skúška bez odoslania súboru %1: nič sa neuložilo ani "
                                          "neodoslalo.")
                         : QStringLiteral("Import súboru %1."))
            .arg(report.file.isEmpty() ? QStringLiteral("(rozpracovaný import)") : report.file);
    // A refused file's lines stand in the table below with their reason:
    // the reason once, without the message that told the person to import
    // again (in a dry run nothing was imported to begin with). An error that
    // stopped the run has only its text to tell what happened.
    if (report.fileReason != ImportReason::None) {
        summary += QStringLiteral("\n") + reasonText(report.fileReason);
        if (report.fileReason == ImportReason::Stopped && !report.fileReasonDetail.isEmpty())
            summary += QStringLiteral(": ") + report.fileReasonDetail;
        else if (report.fileReason == ImportReason::QuantityRefused ||
                 report.fileReason == ImportReason::NotTextFile)
            summary += report.dryRun()
                           ? QStringLiteral(". Import by súbor odmietol celý, nič by sa neuložilo.")
                           : QStringLiteral(". Súbor bol odmietnutý celý, nič sa neuložilo.");
    }
    // The count is always shown, even when it is zero.
    summary += QStringLiteral("\nNeobjednané riadky: %1").arg(report.notOrderedLines());
    // The path line appears only when a path was passed; the default is empty.
    if (!reportPath.isEmpty())
        summary += QStringLiteral("\nReport: ") + reportPath;
    LB_Sumar = new QLabel(summary, this);
    LB_Sumar->setObjectName(QStringLiteral("LB_Sumar"));
    LB_Sumar->setWordWrap(true);
    // The text is selectable by mouse, so the path or the error text can be copied.
    LB_Sumar->setTextInteractionFlags(Qt::TextSelectableByMouse);

    TB_Prevadzky = table({QStringLiteral("Identifikátor"), QStringLiteral("Názov"), QStringLiteral("Riadky"),
                          QStringLiteral("Objednané"), QStringLiteral("Neobjednané"),
                          QStringLiteral("Hodnota bez DPH"), QStringLiteral("Číslo objednávky")},
                         this);
    TB_Prevadzky->setObjectName(QStringLiteral("TB_Prevadzky"));
    TB_Neobjednane = table({QStringLiteral("Identifikátor"), QStringLiteral("Riadok"), QStringLiteral("Kód"),
                            QStringLiteral("Počet"), QStringLiteral("Tovar"), QStringLiteral("Dôvod")},
                           this);
    TB_Neobjednane->setObjectName(QStringLiteral("TB_Neobjednane"));

    // File-level refused lines belong to no shop and carry no goods name, so those cells stay
    // empty.
    for (const ImportReportLine &line : report.refusedLines)
        addRow(TB_Neobjednane, {QString(), QString::number(line.line), line.intKod, line.quantity, QString(),
                                reasonText(line.reason)});
    for (const ImportReportShop &shop : report.shops) {
        // The value cell stays empty when the shop has no value.
        addRow(TB_Prevadzky, {shopIdentifier(shop), shop.name, QString::number(shop.lines.size()),
                              QString::number(shop.orderedLines()), QString::number(shop.notOrderedLines()),
                              shop.value() ? slovak.toString(*shop.value(), 'f', 2) : QString(),
                              orderColumn(report, shop)});
        // Only lines with a reason are listed; a line number of zero or less shows as an empty
        // cell.
        for (const ImportReportLine &line : shop.lines)
            if (line.reason != ImportReason::None)
                addRow(TB_Neobjednane,
                       {shopIdentifier(shop), line.line > 0 ? QString::number(line.line) : QString(),
                        line.intKod, line.quantity, line.name, reasonText(line.reason)});
    }
    // Columns are sized after every row is in, so the widths fit the full contents.
    TB_Prevadzky->resizeColumnsToContents();
    TB_Neobjednane->resizeColumnsToContents();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so clicking it rejects the dialog.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LB_Sumar);
    // Stretch factors 3 and 2 split spare height between the shop table and the lines table in a 3
    // to 2 ratio.
    layout->addWidget(TB_Prevadzky, 3);
    layout->addWidget(new QLabel(QStringLiteral("Riadky, z ktorých nie je položka objednávky:"), this));
    layout->addWidget(TB_Neobjednane, 2);
    layout->addWidget(buttons);
}

} // namespace zef
