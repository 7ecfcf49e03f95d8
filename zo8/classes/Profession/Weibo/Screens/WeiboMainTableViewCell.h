#pragma once

// A colleague-circle post row: the feed cell with praise and replies, and
// the place row (the place's name, a tap opens it on the map).

#include "Profession/Share/Feed/PelmoShareWithFavourTableViewCell.h"

class WeiboMainTableViewCell : public PelmoShareWithFavourTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("MainWeiboCell");

    explicit WeiboMainTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

protected:
    void customConfiguration(const Post &post) override;
    // The avatar opens the author's personal page in the circle.
    void lookContact(const std::shared_ptr<ContactData> &contact) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
