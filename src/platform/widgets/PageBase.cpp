/*
 * Shows the version in the page's label, if one was set.
 */
#include "platform/widgets/PageBase.h"

#include <QLabel>

namespace zef {

void PageBase::setVersion(const QString &version)
{
    if (m_versionLabel)
        m_versionLabel->setText(version);
}

} // namespace zef
