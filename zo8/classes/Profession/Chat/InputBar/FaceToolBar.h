#pragma once

// The chat input bar: a growing text field, the voice, emoji, add and send
// buttons in one row at the bottom of the chat screen, the emoji pages and
// the tool board under it. It only reports; the screen sends and picks.
//
// States (showType): 0 idle, 1 typing, 2 emoji pages, 3 tool board,
// 4 voice. The desktop has no on-screen keyboard, so in state 1 the row
// rests on the bottom edge like in state 0.

#include "component/text/UIExpandingTextViewDelegate.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>

class FaceToolBarDelegate;
class PelmoBaseStorageKeyModel;
class QAbstractButton;
class QLabel;
class QPushButton;
class QVRVoiceRecordButton;
class QWidget;
class UIExpandingTextView;

class FaceToolBar : public QObject, public UIExpandingTextViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPanelHeight = 216;
    // The ＋ panel: 216 points at the standard size, higher by what its
    // captions' lines grow at the chosen size, so the second row shows whole.
    static int toolPanelHeight();
    static constexpr int kRowHeight = 44;
    // The field is 33 points high at the standard size; the field and the
    // row grow by what its line of text grows at the chosen size.
    static constexpr int kFieldHeight = 33;
    static int fieldGrowth();
    // 发送 is this wide at the standard size.
    static constexpr int kSendWidth = 41;

    // The emoji pages come from the chat screens: a factory builds them on
    // first use with the bar to report to, and hands back the pages and
    // their send button.
    struct EmojiPages {
        QWidget *view = nullptr;
        QAbstractButton *sendButton = nullptr;
    };
    using EmojiPagesFactory = std::function<EmojiPages(const QRect &frame, QWidget *parent, FaceToolBar *bar)>;

    // from: 0 one-to-one chat, 1 discussion (adds the read-notice tool).
    FaceToolBar(QWidget *superView, unsigned from = 0);
    ~FaceToolBar() override;

    QWidget *toolBar() const { return m_toolBar; }
    UIExpandingTextView *textView() const { return m_textView; }
    QVRVoiceRecordButton *recordButton() const { return m_recordButton; }
    QPushButton *faceButton() const { return m_faceButton; }
    QPushButton *addButton() const { return m_addButton; }
    QPushButton *voiceButton() const { return m_voiceButton; }
    QPushButton *sendButton() const { return m_sendButton; }
    QWidget *mediaView() const { return m_mediaView; }
    QWidget *scrollView() const { return m_emoji.view; }
    QWidget *theSuperView() const { return m_superView; }
    unsigned from() const { return m_from; }
    QString enter() const { return m_enter; }
    unsigned showType() const { return m_showType; }

    FaceToolBarDelegate *delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(FaceToolBarDelegate *delegate) { m_delegate = delegate; }
    void setEmojiPagesFactory(EmojiPagesFactory factory) { m_emojiFactory = std::move(factory); }

    std::shared_ptr<PelmoBaseStorageKeyModel> storageKey() const { return m_storageKey; }
    // Restores the conversation's draft into the field.
    void setStorageKey(const std::shared_ptr<PelmoBaseStorageKeyModel> &key);

    void setShowType(unsigned type);
    void dismissKeyBoard();
    void superViewDidAppear();
    // Lays the row and the open panel out again for the parent's new size.
    void superViewDidResize();
    void showToolBar(float y);
    void sendAction();

    // Button actions.
    void btAddClick();
    void btnVoiceClick();
    void btnFaceClick();

    // From the emoji pages.
    void emojiPageViewIconClick(const QString &code);
    void emojiPageViewDeleteClick();
    void emojiPageViewSendClick();

    // The owner's dismiss tap: only touches above the row count.
    bool gestureRecognizerShouldReceiveTouch(const QPoint &pointInSuperView) const;

    // UIExpandingTextViewDelegate
    void expandingTextViewWillChangeHeight(UIExpandingTextView *view, float height) override;
    void expandingTextViewDidChange(UIExpandingTextView *view) override;
    std::optional<bool> expandingTextViewShouldReturn(UIExpandingTextView *view) override;
    std::optional<bool> expandingTextViewShouldChangeTextInRange(UIExpandingTextView *view, const QVRTextRange &range,
                                                                 const QString &replacement) override;

private:
    void buildBoard();
    void showEmojiPages();
    void hideEmojiPages();
    void setVoiceMode(bool on);
    bool inVoiceMode() const;
    // Keeps the row's bottom edge; the keys keep their distance to it.
    void setRowHeight(int height);
    // 发送 for a text to send, ＋ otherwise.
    void showSendOrAdd();
    void moveRowTo(int y);
    int parentHeight() const;
    int screenWidth() const;

    QPointer<QWidget> m_superView;
    QWidget *m_toolBar = nullptr;
    QLabel *m_line = nullptr;
    UIExpandingTextView *m_textView = nullptr;
    QVRVoiceRecordButton *m_recordButton = nullptr;
    QPushButton *m_faceButton = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_voiceButton = nullptr;
    QPushButton *m_sendButton = nullptr;
    QWidget *m_mediaView = nullptr;
    EmojiPages m_emoji;
    EmojiPagesFactory m_emojiFactory;
    FaceToolBarDelegate *m_delegate = nullptr;
    std::shared_ptr<PelmoBaseStorageKeyModel> m_storageKey;
    unsigned m_showType = 0;
    unsigned m_from = 0;
    QString m_enter;
};
