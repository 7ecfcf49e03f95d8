#pragma once

// The rows of a colleague-circle post's detail screen: the head (the whole
// post with a small panel of praise and comment), one reply (avatar, name,
// time, "回复B:" title and text) and the praise line naming the praisers.
// Heights come from the records alone, at the member's font size.

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Profession/Share/Feed/PelmoBaseShareSingleHeadTableViewCell.h"

#include <QPointer>
#include <memory>

class Button;
class CoreLabelLinkHandle;
class ImageView;
class Label;
class QVRCoreLabel;
class ViewController;
class WeiboData;
class WeiboReplyData;
class WeiboToolBar;

class WeiboHeadCell : public PelmoBaseShareSingleHeadTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("weiboDetailHead");
    static constexpr int kActionRow = 35;
    static constexpr int kPanelWidth = 170;

    explicit WeiboHeadCell(QWidget *parent = nullptr);

    static float calculate(const PelmoShareDisplayModelProtocol &post);
    // Keeps the post (the base holds it weakly) and shows "取消" on the
    // praise button once the member praised it.
    void configurationWith(const std::shared_ptr<WeiboData> &post);
    void setToolBar(WeiboToolBar *bar) { m_toolBar = bar; }

    void btnReplyAction();
    void hideReply();
    bool isReplyShown() const;
    void btnCommentAction();
    void btnFavourAction();

    Button *btnMore() const { return m_btnMore; }
    QWidget *replyView() const { return m_replyView; }
    Button *btnComment() const { return m_btnComment; }
    Button *btnFavour() const { return m_btnFavour; }

protected:
    void layoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::shared_ptr<WeiboData> m_post;
    QPointer<WeiboToolBar> m_toolBar;
    Button *m_btnMore;
    QWidget *m_replyView;
    Button *m_btnComment;
    Button *m_btnFavour;
};

class WeiboReplyCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("weiboDetailReplyContent");

    explicit WeiboReplyCell(QWidget *parent = nullptr);
    static float calculate(const WeiboReplyData &reply);
    static double contentWidth();
    void configuration(const std::shared_ptr<WeiboReplyData> &reply, ViewController *container);
    void prepareForReuse() override;

    ImageView *mlogo() const { return m_mlogo; }
    Label *name() const { return m_name; }
    Label *time() const { return m_time; }
    QVRCoreLabel *content() const { return m_content; }

protected:
    void layoutSubviews() override;

private:
    ImageView *m_mlogo;
    Label *m_name;
    Label *m_time;
    QVRCoreLabel *m_content;
    CoreLabelLinkHandle *m_coreLabelHandle = nullptr;
};

class WeiboDetailFavorTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("WeiboDetailFavorTableViewCell");

    explicit WeiboDetailFavorTableViewCell(QWidget *parent = nullptr);
    static float calculate(const WeiboReplyData &praiseLine);
    static double textWidth();
    void configuration(const std::shared_ptr<WeiboReplyData> &praiseLine);
    Label *text() const { return m_text; }
    int favourTop() const { return m_favourTop; }

protected:
    void layoutSubviews() override;

private:
    ImageView *m_icon;
    Label *m_text;
    int m_favourTop = 8;
};
