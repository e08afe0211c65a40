#pragma once

// The central statements of the shell: the session's sort order, the
// keep-alive query and the start page's web banners. The code sends these
// constants, and the shell's statements test walks all() against the
// embedded database.

#include <QStringList>

namespace zef::appstatements {

// Every later ORDER BY of the run sorts in Czech linguistic order.
inline const QString kCzechSortOrder = QStringLiteral("ALTER SESSION SET NLS_SORT=XCZECH");

// Keeps an idle central connection from being dropped.
inline const QString kKeepAlive = QStringLiteral("select * from ini");

inline const QString kWebBanners =
    QStringLiteral("select objekt,viditelny,url_img,url_odkaz from app_web where partner in (-1,:partner)");

inline QStringList all()
{
    return {kCzechSortOrder, kKeepAlive, kWebBanners};
}

} // namespace zef::appstatements
