#pragma once

// The reply input of the comment screens: an input row (the @ button, the
// emoji button, a text field growing to five lines and the send button)
// pinned to the bottom of the host view, and under it this bar, the
// 216-point area that holds the emoji page. The bar and the row are
// siblings in the host view.
//
// There is no on-screen keyboard: focus entering the text field stands for
// the keyboard showing with height 0 (the row sits on the host's bottom
// edge), focus leaving it for the keyboard hiding. The bar follows the
// field's focus only from a showing until it hides (or setHidden), once per
// showing.
//
// The unsent text is a draft under the key of the showing: restored when
// the bar shows with that key, saved at every change, and deleted only when
// the owner reports that the send went through (draftSent): a failed,
// refused or too long reply keeps its text.
//
// Subclasses replace the set-up of the @ button, the emoji button, the text
// field and the send button (the setup* hooks, run by finishSetup()).

#include "component/control/emoji/KDEmojiPageView.h"
#include "component/text/UIExpandingTextViewDelegate.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class PelmoBaseStorageKeyModel;
class QVRTextView;
class TableView;
class UIExpandingTextView;
class WeiboToolBar;

class WeiboToolBarDelegate {
public:
    virtual ~WeiboToolBarDelegate() = default;
    virtual void weiboToolBarAtButtonClickBlock(WeiboToolBar *bar) { Q_UNUSED(bar) }
    virtual void weiboToolBarTextDidChange(WeiboToolBar *bar, const QString &text)
    {
        Q_UNUSED(bar) Q_UNUSED(text)
    }
    // How much of the host's bottom the row and the keyboard (or the emoji
    // page) cover.
    virtual void weiboToolBarWillShow(WeiboToolBar *bar, float height) { Q_UNUSED(bar) Q_UNUSED(height) }
    virtual void weiboToolBarWillHide(WeiboToolBar *bar) { Q_UNUSED(bar) }
};

class WeiboToolBar : public QWidget, public UIExpandingTextViewDelegate, public KDEmojiPageViewDelegate {
    Q_OBJECT
public:
    static constexpr int kHeight = 216;   // the keyboard's and the emoji page's
    static constexpr int kRowHeight = 44;
    static constexpr int kMaxLines = 5;
    // The field's one-line height at the standard size.
    static constexpr int kFieldHeight = 33;
    using SendCallback = std::function<void()>;

    static WeiboToolBar *newToolBar();
    explicit WeiboToolBar(QWidget *parent = nullptr);
    ~WeiboToolBar() override;

    WeiboToolBarDelegate *delegate() const { return m_delegate; }
    void setDelegate(WeiboToolBarDelegate *delegate) { m_delegate = delegate; }

    // Shows the bar at the bottom of `view` with the placeholder and the
    // draft of `key`, and takes the focus. Called again while shown, it
    // changes only the callback.
    void showInView(QWidget *view, const QString &placeString, const std::shared_ptr<PelmoBaseStorageKeyModel> &key,
                    SendCallback sendCallback);
    void showInView(QWidget *view, const QString &placeString, const std::shared_ptr<PelmoBaseStorageKeyModel> &key)
    {
        showInView(view, placeString, key, nullptr);
    }
    void hideWithAnimation(bool animated);
    // Hides or shows the bar and the row together; either way the bar stops
    // following the focus until the next showing.
    void setHidden(bool hidden);
    // The owner's screen came back: the focus returns unless the emoji page
    // is up.
    void superViewDidAppear();
    bool isShowing() const { return m_showing; }
    bool emojiShowing() const { return m_emojiShow; }

    // The draft of a reply the owner sent successfully goes.
    static void draftSent(PelmoBaseStorageKeyModel &key);
    // Scrolls the table so that the answered row (content coordinates)
    // ends above the bar, as far as the content allows. Called before the
    // bar shows: the screens put the bar away when their list scrolls.
    static void keepAbove(TableView *table, const QRect &row);

    QVRTextView *internalTextView() const;
    UIExpandingTextView *textView() const { return m_textView; }
    // The text with emoji as codes; empty when blank.
    QString text() const;
    QWidget *inputRow() const { return m_row; }
    QPushButton *sendButton() const { return m_send; }
    QPushButton *atButton() const { return m_at; }
    QPushButton *faceButton() const { return m_face; }
    KDEmojiPageView *emojiView() const { return m_emojiView; }
    QString prePlaceStr() const { return m_prePlaceStr; }
    std::shared_ptr<PelmoBaseStorageKeyModel> storageKey() const { return m_key; }

    // The three buttons' actions; send also serves the return key and the
    // emoji page's send key.
    void send();
    void btnAtAction();
    void btnFaceAction();

    // The text field's and the emoji page's reports.
    void expandingTextViewDidBeginEditing(UIExpandingTextView *view) override;
    void expandingTextViewDidEndEditing(UIExpandingTextView *view) override;
    void expandingTextViewDidChange(UIExpandingTextView *view) override;
    void expandingTextViewWillChangeHeight(UIExpandingTextView *view, float height) override;
    std::optional<bool> expandingTextViewShouldReturn(UIExpandingTextView *view) override;
    void emojiPageViewIconClick(KDEmojiPageView *view, const QString &code) override;
    void emojiPageViewDeleteClick(KDEmojiPageView *view) override;
    void emojiPageViewSendClick(KDEmojiPageView *view) override;

protected:
    // Set-up of the row's controls, in this order.
    virtual void setupAtButton();
    virtual void setupFaceButton();
    virtual void setupTextView();
    virtual void setupSendButton();
    // Builds the row; the constructor calls it, a subclass's constructor
    // may call it again after replacing a hook (the old controls go).
    void finishSetup();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QPointer<QWidget> m_row;  // a sibling in the host: its parent may delete it first
    QLabel *m_line = nullptr;
    static int fieldGrowth();

    QPushButton *m_at = nullptr;
    QPushButton *m_face = nullptr;
    UIExpandingTextView *m_textView = nullptr;
    QPushButton *m_send = nullptr;

private:
    void keyboardWillShow();
    void keyboardWillHide();
    void setFaceImages(bool keyboard);
    void placeRow(int bottomCover);
    void textChanged();
    QWidget *host() const { return parentWidget(); }
    int hostHeight() const;
    int hostWidth() const;

    WeiboToolBarDelegate *m_delegate = nullptr;
    KDEmojiPageView *m_emojiView = nullptr;
    std::shared_ptr<PelmoBaseStorageKeyModel> m_key;
    QString m_keyText;
    QString m_prePlaceStr;
    SendCallback m_sendCallback;
    bool m_showing = false;
    bool m_emojiShow = false;
    bool m_following = false;  // following the focus (the keyboard stand-in)
    bool m_restoring = false;
};
