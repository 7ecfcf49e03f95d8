#pragma once

// "我关注的": the posts of the colleagues the member follows (513), ten a
// page; a refresh brings back as many as were listed (at most 80).

#include "WeiboServerFeed.h"

class WeiboMyAttentionViewController : public WeiboServerFeed {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("WeiboMyAttentionViewController");

    using WeiboServerFeed::WeiboServerFeed;

protected:
    void viewDidLoad() override;
    qint64 requestCode() const override { return 513; }
    int firstPageSize() const override { return qBound(10, int(m_datas.size()), 80); }
    int laterPageSize() const override { return 10; }
};
