#include "WeiboMyAttentionViewController.h"

void WeiboMyAttentionViewController::viewDidLoad()
{
    WeiboServerFeed::viewDidLoad();
    setTitle(QStringLiteral("我关注的"));
}
