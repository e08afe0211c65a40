#pragma once

#include "import/CSVReader.h"
#include "import/ImportStatistics.h"
#include "platform/Feedback.h"

#include <QString>

#include <functional>
#include <memory>

namespace zef {

struct Services;

// Orders from CSV files: the lines of a file are first stored centrally as
// the partner's pending import (table objimport), then processed. A file
// without shop identifiers becomes the partner's working order; a file with
// identifiers becomes one sent order per shop. What an interruption leaves
// pending can be resumed or cancelled later.
class OrderImport {
public:
    // Progress goes to feedback: the import progress window of the main
    // window, or a silent one in a headless job.
    OrderImport(Services &services, Feedback &feedback);
    ~OrderImport();
    OrderImport(const OrderImport &) = delete;
    OrderImport &operator=(const OrderImport &) = delete;

    // The reader of the order files: quote ", separator ";", blanks trimmed.
    TCSVReader CSVSubor;

    // The import button of the order page; refreshObj re-reads the working
    // order shown on the page.
    void BT_IMG_ImportClick(const std::function<void()> &refreshObj = {});

    // How the command-line job "import" FILE ended.
    enum class AutomatResult {
        // The file is missing, a folder or unreadable, or another import is
        // running: nothing ran, the local log says why, the program stays open.
        NotRun,
        // The file was imported and every shop of it sent.
        Done,
        // The file was imported, but shops were refused (their lines stay
        // pending) or lines without identifier stayed pending; the local log
        // names them.
        ShopsNotSent,
        // An earlier import was pending: it was resumed and the file was not
        // imported; the local log names the file and the pending identifiers.
        FileNotImported,
    };
    AutomatResult Automat_ImportObjednavky(const QString &fileName);

    // Lines of the partner's pending import.
    int PocetRozpracovanychRiadkov();
    void ImportObjednavky_ZmazaniePredchadzajucejObjednavky();
    // Reads the file into CSVSubor and remembers its name (without folder)
    // for the external document of the orders. Throws FileError.
    void NacitajSubor(const QString &fileName);
    // Stores the lines of CSVSubor as the pending import, all or none.
    // Throws an Error naming the file and its lines when a quantity is not a
    // whole number or the file is not a text file; nothing is stored then.
    void ImportObjednavky_ImportPoloziekDoObjImportZCSVSuboru();
    // One sent order per shop identifier, or the working order for a file
    // without identifiers.
    void ImportObjednavky_SpracovanieObjImportAGenerovanieObjednavok();
    // The pending import into the partner's working order (also used by the
    // takeovers of Oberon orders).
    void ImportJednejObjednavkyZTabulkyObjImport();
    // The closing message and the statistics the server parameters ask for.
    void ImportObjednavky_UkoncenieSpracovaniaObjednavok();

    ImportStatistics &statistics() { return m_statistics; }

    // What the last processing left pending: the identifiers refused as
    // invalid, and whether lines without identifier stayed behind.
    const QStringList &refusedIdentifiers() const { return m_refusedIdentifiers; }

private:
    void processShop(const QString &identifier, const QString &importingPartner);
    QString importCondition() const;

    Services &m_services;
    Feedback &m_feedback;
    ImportStatistics m_statistics;
    QString m_fileName;
    QStringList m_refusedIdentifiers;
};

} // namespace zef
