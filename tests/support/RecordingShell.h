#pragma once

#include "platform/Shell.h"

#include <QStringList>

namespace zef::test {

// A shell that opens and starts nothing and records each call.
class RecordingShell : public Shell {
public:
    bool open(const QString &documentOrUrl) override
    {
        opened << documentOrUrl;
        return result;
    }
    bool startProgram(const QString &program, const QStringList &arguments = {}) override
    {
        started << (arguments.isEmpty() ? program : program + u' ' + arguments.join(u' '));
        return result;
    }

    QStringList opened;
    QStringList started;
    bool result = true;
};

} // namespace zef::test
