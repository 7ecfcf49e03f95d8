#include "WeiboAtMeViewController.h"

#include "UIKit/QVRScreen.h"

void WeiboAtMeViewController::viewDidLoad()
{
    WeiboServerFeed::viewDidLoad();
    setTitle(QStringLiteral("@我的"));
}

int WeiboAtMeViewController::firstPageSize() const
{
    return QVRScreen::width() == 414 ? 20 : 14;
}
