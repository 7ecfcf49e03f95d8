#pragma once

// "@我的": the posts that mention the member (514), 20 a page on a
// 414-point screen, else 14.

#include "WeiboServerFeed.h"

class WeiboAtMeViewController : public WeiboServerFeed {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("WeiboAtMeViewController");

    using WeiboServerFeed::WeiboServerFeed;

protected:
    void viewDidLoad() override;
    qint64 requestCode() const override { return 514; }
    int firstPageSize() const override;
    int laterPageSize() const override { return firstPageSize(); }
};
