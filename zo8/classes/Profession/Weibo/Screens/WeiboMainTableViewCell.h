#pragma once

// A colleague-circle post row: the feed cell with praise and replies, the
// place row (the place's name, a tap opens it on the map) and the share
// button, which hands the post to the outside platforms' share menu.

#include "Profession/Share/Feed/PelmoShareWithFavourTableViewCell.h"

#include <QImage>
#include <QUrl>

class WeiboMainTableViewCell : public PelmoShareWithFavourTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("MainWeiboCell");

    explicit WeiboMainTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    // What a shared post becomes: a link post its link's, any other its
    // text and the circle's share page "<base>/share/shareInfo.htm?id=".
    struct ShareContent {
        QString text;
        QImage image;
        QUrl url;
        QString title;
    };
    static ShareContent shareContent(const Post &post);
    // The share page of a post: "<base>/share/shareInfo.htm?id=" and the
    // percent-escaped Base64 of "<msgId>&type=1"; https goes out as http.
    static QString shareAddress(const QString &base, const QString &msgId);

    Button *btnShare() const { return m_btnShare; }
    void btnShareAction();

protected:
    void customConfiguration(const Post &post) override;
    // The avatar opens the author's personal page in the circle.
    void lookContact(const std::shared_ptr<ContactData> &contact) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void layoutSubviews() override;

private:
    Button *m_btnShare;
};
