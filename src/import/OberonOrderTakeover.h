#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace zef {

struct Services;
class Feedback;

// One order document of the shop's Oberon as the chooser lists it.
struct OberonDocument {
    qint64 idnum = 0;
    QString cislo;
    QString nazov;
    qint64 PocetPoloziek = 0;
};

// Oberon keeps issued and received orders in two table pairs; the server
// parameter OberonImpTypObj picks one ("2" issued, anything else received).
struct OberonDocumentTables {
    QString OberonTabulkaObjednavkaList;  // the documents
    QString OberonTabulkaObjednavkaObsah; // their lines
};
OberonDocumentTables oberonDocumentTables(const QString &OberonImpTypObj);

// A shop that keeps its stock in Oberon prefills its working order from
// Oberon: from the lines of one order document, or from the stock cards its
// operator marked there (one piece each). The barcodes become the pending
// import by the wholesaler's internal code, and the single-order operation
// of the CSV import fills the working order from it, in pieces. The order is
// not sent.
class OberonOrderTakeover {
public:
    // Shows the documents and returns the idnum of the one to take over, or
    // none when the person closed the chooser.
    using ChooseDocument = std::function<std::optional<qint64>(const QList<OberonDocument> &)>;

    // feedback: the import progress window.
    OberonOrderTakeover(Services &services, Feedback &feedback);

    // The button "Načítať objednávku z Oberonu". refreshObj re-reads the
    // working order shown on the page.
    void BT_IMG_NacitajOberonObjClick(const ChooseDocument &choose,
                                      const std::function<void()> &refreshObj = {});
    // The button "Vytvoriť objednávku z označených tovarov v Oberone".
    void BT_IMG_NacitajOberonOznaceneClick(const std::function<void()> &refreshObj = {});

    // A barcode and its quantity as Oberon gave them.
    struct BarcodeLine {
        QVariant ean;
        QVariant pocet;
    };

private:
    bool connectedToOberon(const QString &notConnectedText, const QString &question);
    // Replaces the partner's barcode lines and pending import by lines and
    // fills the working order from them: one unit on the central database.
    void fillWorkingOrder(const QList<BarcodeLine> &lines, const std::function<void()> &refreshObj);
    // A failed read of Oberon, said plainly; nothing was changed.
    void reportOberonFailure(const QString &driverText);

    Services &m_services;
    Feedback &m_feedback;
};

// The quantity of an Oberon line as the number it is: QMYSQL gives a DECIMAL
// as a double or, under high precision, as text "5.000"; whole quantities
// become whole numbers, others keep their fraction (2.5), so the single-order
// operation can refuse them. NULL stays NULL.
QVariant oberonQuantity(const QVariant &value);

} // namespace zef
