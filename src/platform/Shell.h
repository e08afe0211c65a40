#pragma once

#include <QString>
#include <QStringList>

namespace zef {

// Opening documents and addresses with the associated program, and starting
// programs without waiting for them.
class Shell {
public:
    virtual ~Shell() = default;
    // A file path or an URL; false when nothing could open it.
    virtual bool open(const QString &documentOrUrl) = 0;
    // Starts a program detached; false when it could not be started.
    virtual bool startProgram(const QString &program, const QStringList &arguments = {}) = 0;
};

} // namespace zef
