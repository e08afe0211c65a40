#pragma once

#include "support/ServicesFixture.h"

namespace zef::test {

// Everything the shell works with, in a temporary folder: a fresh central
// database (or one that cannot be reached), zef.ini and zef.log, scripted
// dialogs and a recording shell.
class ShellHarness : public ServicesFixture {
public:
    using ServicesFixture::ServicesFixture;

    void writeIdentifier(const QString &identifier) { settings.saveIdentifikator(identifier); }
};

} // namespace zef::test
