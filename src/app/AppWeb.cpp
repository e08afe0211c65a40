/*
 * Reads the start page's two web banners from app_web for this partner and for all partners (-1).
 * Each row naming the left or right banner marks it configured and overwrites its visibility and
 * picture, while a link in any of its rows leaves the hand cursor on.
 */
#include "app/AppWeb.h"

#include "app/AppStatements.h"
#include "centraldb/CentralDb.h"

namespace zef {

AppWebBanners NacitajAppWeb(CentralDb &db, const QString &partner)
{
    const SqlRows rows = db.query(appstatements::kWebBanners, {{QStringLiteral("partner"), partner}});
    AppWebBanners banners;
    for (int r = 0; r < rows.count(); ++r) {
        const QString objekt = rows.text(r, 0);
        BannerSetting *banner = nullptr;
        if (objekt == QLatin1String("WebImage01Vlavo"))
            banner = &banners.left;
        else if (objekt == QLatin1String("WebImage01Vpravo"))
            banner = &banners.right;
        // Rows for any other objekt leave both banners untouched.
        if (!banner)
            continue;
        banner->configured = true;
        banner->visible = rows.text(r, 1) == QLatin1String("1");
        if (!rows.text(r, 3).isEmpty())
            banner->handCursor = true;
        banner->pictureUrl = rows.text(r, 2);
    }
    return banners;
}

} // namespace zef
