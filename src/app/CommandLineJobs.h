#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace zef {

struct Services;

// The operations the unattended jobs run. Each belongs to its own subsystem;
// one that is not part of this build stays empty, and its job then records
// that in the local log instead.
struct JobOperations {
    // The automatic CSV import of the given file; true when it ran to its
    // end (a missing file runs nothing and the program stays open).
    std::function<bool(const QString &file)> Automat_ImportObjednavky;
    // The overview at the given position of the full list; true when it ran
    // to its end.
    std::function<bool(const QString &position)> Automat_Export;
    // Stock cards in the shop's Oberon for goods of the working order.
    std::function<void()> VlozenieSkladovychKarietDoExternalDB;
    // Stock and sales from the shop's database into the central one.
    std::function<void()> External_DB_Update_Udajov;
};

// The unattended jobs a scheduler starts with the first program argument
// "import" (with a CSV file), "export" (with an overview position),
// "CreateNewSK" or "synchro". The words are compared exactly; any other
// first argument is ignored.
class CommandLineJobs {
public:
    CommandLineJobs(Services &services, JobOperations operations);

    // arguments as the process got them (the program first). True when a job
    // ran to its end and the main window is to close.
    bool run(const QStringList &arguments);

private:
    bool notAvailable(const QString &operation);

    Services &m_services;
    JobOperations m_operations;
};

} // namespace zef
