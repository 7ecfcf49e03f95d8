#pragma once

// The rows of a post's detail screen that the features with praise and
// replies share: the head (the post, a row of actions under it with a small
// panel of praise and comment), the author's delete button of the features
// whose authors delete from the detail, one reply (avatar, name, time,
// "A回复B:" text) and the praise line. Heights come from the records alone.

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "PelmoBaseShareSingleHeadTableViewCell.h"

#include <QPointer>

class BaseData;
class CoreLabelLinkHandle;
class QVRRecordClass;

class PelmoShareDetailHeadTableViewCell : public PelmoBaseShareSingleHeadTableViewCell {
    Q_OBJECT
public:
    // The row of actions under the post, and the open panel's width.
    static constexpr int kActionRow = 35;
    static constexpr int kPanelWidth = 170;

    static float calculate(const PelmoShareDisplayModelProtocol &post);

    // The panel: open, closed; its buttons report "reply" and "favour".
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
    explicit PelmoShareDetailHeadTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    // Shows the post; the praise button reads "取消" once the member praised it.
    void configurationDetail(const Post &post);
    // The top of the row of actions.
    int actionRowTop() const;
    void layoutSubviews() override;

    // A blue text button of the action row.
    static Button *linkButton(const QString &title, QWidget *parent);

private:
    Button *m_btnMore;
    QWidget *m_replyView;
    Button *m_btnComment;
    Button *m_btnFavour;
};

// The head of a feature whose author deletes the post on its detail screen:
// "删除" leads the action row for the author only and asks first.
class PelmoShareAuthorHeadTableViewCell : public PelmoShareDetailHeadTableViewCell {
    Q_OBJECT
public:
    void btnDeleteAction();
    // The feature's delete request for the post shown, after the confirmation.
    virtual void deletePost() = 0;

    Button *btnDelete() const { return m_btnDelete; }

protected:
    explicit PelmoShareAuthorHeadTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    void configurationDetail(const Post &post);
    void layoutSubviews() override;

    // After the server deleted the post: the member's stored copies of it go,
    // the detail closes and the screen it was opened from shows the change.
    static void forgetStored(const QVRRecordClass &table, const QString &msgId);
    static void leaveDeleted(const QPointer<ViewController> &screen);
    // A refused deletion's message; a transport failure has none to show.
    static void showDeleteFailure(const QString &message);

private:
    Button *m_btnDelete;
};

class PelmoShareDetailReplyTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    // Where the name and the text stand, and the least text height counted.
    struct Layout {
        int nameTop;
        int textTop;
        double minTextHeight;
    };
    static constexpr Layout kDetailLayout{6, 28, 17};

    // The text's width: W − 75.
    static double contentWidth();
    static float calculate(const PelmoShareReplyModelProtocol &reply, const Layout &layout = kDetailLayout);
    void prepareForReuse() override;

    ImageView *mlogo() const { return m_mlogo; }
    Label *name() const { return m_name; }
    Label *time() const { return m_time; }
    QVRCoreLabel *content() const { return m_content; }

protected:
    explicit PelmoShareDetailReplyTableViewCell(const QString &reuseIdentifier, const Layout &layout = kDetailLayout,
                                                QWidget *parent = nullptr);

    // Repliers are looked up without a company (friends across companies).
    void setRepliersFromAnyCompany() { m_anyCompany = true; }
    // The replier (the record's `mid`, in its company unless set above), the
    // time of `gmtCreate` and the text with its reply title.
    void showReply(const PelmoShareReplyModelProtocol *reply, const QString &gmtCreate, ViewController *container);
    void layoutSubviews() override;

private:
    // The name's and the time's line, 20 at the standard size; the text
    // below moves down by what it grew.
    static int lineHeight();
    static int textTop(const Layout &layout);

    Layout m_layout;
    bool m_anyCompany = false;
    ImageView *m_mlogo;
    Label *m_name;
    Label *m_time;
    QVRCoreLabel *m_content;
    CoreLabelLinkHandle *m_coreLabelHandle = nullptr;
};

class PelmoShareDetailFavourTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    // The names' width: W − 29.
    static double textWidth();
    Label *text() const { return m_text; }

protected:
    explicit PelmoShareDetailFavourTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    // 30 for one short line, else the names' height and the margin under them.
    static float calculate(const QString &names, int marginBelow);
    void showNames(const QString &names);
    ImageView *icon() const { return m_icon; }
    // The icon at the top left, the names centred beside it.
    void layoutSubviews() override;

private:
    ImageView *m_icon;
    Label *m_text;
};
