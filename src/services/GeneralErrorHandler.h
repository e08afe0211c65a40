#pragma once

#include "platform/Dialogs.h"
#include "platform/Error.h"

#include <exception>
#include <utility>

namespace zef {

// The general error handler: an error that no operation caught ends the
// action in which it happened, its text is shown in a message box and the
// program runs on. Every action started by the person or by a timer runs
// through it. Returns true when the action ran to its end.
template <typename Action> bool runGuarded(Dialogs &dialogs, Action &&action)
{
    try {
        std::forward<Action>(action)();
        return true;
    } catch (const Error &e) {
        dialogs.error(e.message());
    } catch (const std::exception &e) {
        dialogs.error(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        dialogs.error(QStringLiteral("Nastala neočakávaná chyba."));
    }
    return false;
}

} // namespace zef
