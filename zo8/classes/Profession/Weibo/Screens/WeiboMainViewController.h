#pragma once

// The colleague circle's home: the feed under the member's cover header,
// with the count of unread circle notices of the company as its banner.
// The header's buttons lead to the followed and @me feeds and to the
// category list (a chosen category opens its own feed above it).

#include "WeiboHeadView.h"
#include "WeiboViewControlle.h"

class WeiboMainViewController : public WeiboViewControlle, public WeiboHeadViewDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("WeiboMainViewController");
    static constexpr qint64 kCoverRequest = 515;

    explicit WeiboMainViewController(QWidget *parent = nullptr);
    ~WeiboMainViewController() override;

    WeiboHeadView *weiboHeadView() const { return m_head; }

    qint64 unReadCount() override;

    void weiboHeadViewMyAttention(WeiboHeadView *view) override;
    void weiboHeadViewAtMe(WeiboHeadView *view) override;
    void weiboHeadViewType(WeiboHeadView *view) override;
    void weiboHeadViewToMemberShare(WeiboHeadView *view) override;

    void scrollViewDidScroll(TableView *tableView) override;

protected:
    void viewDidLoad() override;

private:
    void push(const QString &identifier);

    WeiboHeadView *m_head = nullptr;
};
