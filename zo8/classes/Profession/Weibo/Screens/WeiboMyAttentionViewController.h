#pragma once

// "我关注的": the posts of the colleagues the member follows (513), ten a
// page; a refresh brings back as many as were listed (at most 80). Its
// menu leads to the circle's reminder setting and the followed people.

#include "WeiboServerFeed.h"

#include <QPointer>

class QVRShortcutsPupopViewController;

class WeiboMyAttentionViewController : public WeiboServerFeed {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("WeiboMyAttentionViewController");

    using WeiboServerFeed::WeiboServerFeed;

    void setRightButton() override;
    void btRightClick();
    QVRShortcutsPupopViewController *pupopView() const { return m_pupopView; }

protected:
    void viewDidLoad() override;
    qint64 requestCode() const override { return 513; }
    int firstPageSize() const override { return qBound(10, int(m_datas.size()), 80); }
    int laterPageSize() const override { return 10; }

private:
    QPointer<QVRShortcutsPupopViewController> m_pupopView;
};
