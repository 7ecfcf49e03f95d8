#pragma once

// The rows of a colleague-circle post's detail screen: the head (the whole
// post with a small panel of praise and comment), one reply (avatar, name,
// time, "回复B:" title and text) and the praise line naming the praisers.
// Heights come from the records alone, at the member's font size.

#include "Profession/Share/Feed/PelmoShareDetailCells.h"

#include <QPointer>
#include <memory>

class WeiboData;
class WeiboReplyData;
class WeiboToolBar;

class WeiboHeadCell : public PelmoShareDetailHeadTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("weiboDetailHead");

    explicit WeiboHeadCell(QWidget *parent = nullptr);

    // Keeps the post (the base holds it weakly) and shows "取消" on the
    // praise button once the member praised it.
    void configurationWith(const std::shared_ptr<WeiboData> &post);
    void setToolBar(WeiboToolBar *bar) { m_toolBar = bar; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::shared_ptr<WeiboData> m_post;
    QPointer<WeiboToolBar> m_toolBar;
};

class WeiboReplyCell : public PelmoShareDetailReplyTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("weiboDetailReplyContent");
    // The colleague circle's rows hold the text closer under the name.
    static constexpr Layout kCircleLayout{5, 25, 20};

    explicit WeiboReplyCell(QWidget *parent = nullptr);
    static float calculate(const WeiboReplyData &reply);
    void configuration(const std::shared_ptr<WeiboReplyData> &reply, ViewController *container);
};

class WeiboDetailFavorTableViewCell : public PelmoShareDetailFavourTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("WeiboDetailFavorTableViewCell");
    // The praise line's margin under the names.
    static constexpr int kMarginBelow = 18;

    explicit WeiboDetailFavorTableViewCell(QWidget *parent = nullptr);
    static float calculate(const WeiboReplyData &praiseLine);
    void configuration(const std::shared_ptr<WeiboReplyData> &praiseLine);
    int favourTop() const { return m_favourTop; }

protected:
    // The names start at a top that grows with the member's font size.
    void layoutSubviews() override;

private:
    int m_favourTop = 8;
};
