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

    // A shop identifier: the partner's and the password's characters in turn.
    static QString identifierOf(const QString &partner, const QString &heslo)
    {
        QString id;
        for (int i = 0; i < 5; ++i)
            id += QString(partner.at(i)) + heslo.at(i);
        return id;
    }
};

} // namespace zef::test
