#pragma once

#include <QString>

namespace zef {

class CentralDb;

// How one web banner of the start page is set up from table app_web.
struct BannerSetting {
    bool configured = false; // some row named this banner
    bool visible = false;    // viditelny "1"
    bool handCursor = false; // some row carried a link address
    QString pictureUrl;      // url_img of the last row
};

struct AppWebBanners {
    BannerSetting left;  // WebImage01Vlavo
    BannerSetting right; // WebImage01Vpravo
};

// The banner rows for every partner (-1) and for this partner, in the order
// the database returns them; a later row for the same banner wins, rows for
// other objects are ignored. Throws DbError.
AppWebBanners NacitajAppWeb(CentralDb &db, const QString &partner);

} // namespace zef
