#pragma once

#include "platform/Shell.h"

namespace zef {

// Opens documents and addresses with the desktop's associated program and
// starts programs detached, never waiting for them.
class DesktopShell : public Shell {
public:
    bool open(const QString &documentOrUrl) override;
    bool startProgram(const QString &program, const QStringList &arguments = {}) override;
};

} // namespace zef
