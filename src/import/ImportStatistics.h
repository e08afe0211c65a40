#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zef {

struct Services;

// Statistics written after an interactive import into the working folder
// and opened in the program associated with ".csv": the goods that could not
// be ordered ("stat_neobjednane.csv") and, for bulk imports, the recent import
// orders at the wholesaler ("stat_sumare.csv"). Lines in the ANSI code page,
// CR LF, columns joined by ";".
class ImportStatistics {
public:
    explicit ImportStatistics(Services &services);

    // Where the files go; the program's own folder (beside zef.ini) when empty.
    void setFolder(const QString &folder) { m_folder = folder; }
    QString filePath(const QString &name) const;
    // The folder itself (the import reports go there too).
    QString folder() const;

    // Reads what cannot be ordered from the pending import now, before the
    // processing removes the lines, for the statistics of this import.
    void captureNotOrdered();
    void clearCapture();

    void VykonajStatistikyImportuHromadne();
    void VykonajStatistikyImportuJednotlivo();

    static QString neobjednaneFileName() { return QStringLiteral("stat_neobjednane.csv"); }
    static QString sumareFileName() { return QStringLiteral("stat_sumare.csv"); }

private:
    enum class Variant { BulkUnusedCards, BulkUnknownCodes, Single };
    QStringList notOrderedLines(Variant variant);
    QStringList queryLines(const QString &sql, bool bindPartner);
    void writeFile(const QString &name, const QStringList &lines);
    Variant bulkVariant();

    Services &m_services;
    QString m_folder;
    struct Capture {
        QString partner;
        std::optional<QStringList> bulkUnusedCards;
        std::optional<QStringList> bulkUnknownCodes;
        std::optional<QStringList> single;
    };
    std::optional<Capture> m_capture;
};

} // namespace zef
