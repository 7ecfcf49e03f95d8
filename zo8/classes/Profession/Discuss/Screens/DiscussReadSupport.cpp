/*
 * Shared page size, toast and thumbnail address; the functions keep no state.
 */
#include "DiscussReadSupport.h"

#include "Foundation/NSStrUtil.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"

int DiscussReadSupport::pageSize()
{
    return QVRScreen::width() == 414 ? 20 : 14;
}

void DiscussReadSupport::toast(QWidget *view, const QString &text)
{
    if (view)
        DialogUtil::sharedInstance()->showDlgTextOnly(view, text);
}

QString DiscussReadSupport::smallAvatarUrl(const QString &mLogo)
{
    // Without this check a missing avatar would give the bare suffix "&th=4" as its address.
    if (!NSStrUtil::notEmptyOrNull(mLogo))
        return {};
    return mLogo + QStringLiteral("&th=%1").arg(4);
}
