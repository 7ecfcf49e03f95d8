#pragma once

// The input bar under the feed composers: a 44-point bar the host adds to
// its own view, over the keyboard or one of three 216-point boards (the
// container board, the emoji board, the voice board). It never owns the
// text: it works on the host's text view and attachment editor, inserts
// topics and mentions, opens the place picker, blocks the window while a
// voice records, and tells the host when to send and which place was
// picked. The host reads text, attachments, place and voice at publish.
//
// There is no on-screen keyboard: focus entering the text view stands for
// the keyboard showing with height 0, focus leaving it for it hiding.
//
// showType: 0 keyboard or nothing, 1 container board, 2 emoji board,
// 3 voice board.

#include "Profession/Voice/ZTVoiceViewDelete.h"
#include "component/control/emoji/KDEmojiPageView.h"

#include "ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <memory>

class AtContactTool;
class CoInfoData;
class ContactData;
class PelmoAddressModel;
class QPushButton;
class QVRAddFileSubView;
class QVRTextView;
class ShareToolContainerView;
class ZTVoiceView;

class ShareToolBarController : public ViewController, public KDEmojiPageViewDelegate, public ZTVoiceViewDelete {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 44;
    static constexpr int kBoardHeight = 216;
    static constexpr int kMaxFiles = 9;
    static constexpr const char *kLayout = "ShareToolBarController";
    static constexpr const char *kLayoutCannotAddFile = "ShareToolBarController_cannotAddFile";
    static constexpr const char *kNoVoiceToast = "同事圈现不支持发语音~";

    enum ShowType : unsigned { ShowNone = 0, ShowContainer = 1, ShowEmoji = 2, ShowVoice = 3 };

    using Person = std::shared_ptr<ContactData>;

    // layout: kLayout, or kLayoutCannotAddFile for a composer without
    // attachments (no image, video or file buttons).
    explicit ShareToolBarController(const QString &layout = QString::fromLatin1(kLayout), QWidget *parent = nullptr);
    ~ShareToolBarController() override;

    // --- set by the host before the view is first loaded
    // The hosting screen; told through ShareToolBarControllerDelegate when
    // it adopts it. Not owned.
    ViewController *fatherController() const { return m_fatherController; }
    void setFatherController(ViewController *father) { m_fatherController = father; }
    QVRAddFileSubView *addFileController() const;
    void setAddFileController(QVRAddFileSubView *editor);
    QVRTextView *textView() const;
    void setTextView(QVRTextView *textView);
    // A host view riding directly above the bar.
    QWidget *topView() const { return m_topView; }
    void setTopView(QWidget *view) { m_topView = view; }
    QString coId() const { return m_coId; }
    void setCoId(const QString &coId) { m_coId = coId; }
    // Non-empty: the mention picker offers only these people.
    QList<Person> atContactInfo() const { return m_atContactInfo; }
    void setAtContactInfo(const QList<Person> &people) { m_atContactInfo = people; }
    // Set: the voice button refuses with a toast.
    bool showVoice() const { return m_showVoice; }
    void setShowVoice(bool refuse) { m_showVoice = refuse; }

    // --- read by the host
    QString layout() const { return m_layout; }
    std::shared_ptr<PelmoAddressModel> address() const { return m_address; }
    // Made when the view loads; null before.
    std::shared_ptr<AtContactTool> atContactTool() const { return m_atContactTool; }
    ZTVoiceView *voiceView() const;
    KDEmojiPageView *emojiView() const;
    ShareToolContainerView *containerView() const;
    QPushButton *btnKeyword() const { return m_btnKeyword; }
    QWidget *voiceBackView() const { return m_voiceBackView; }
    unsigned showType() const { return m_showType; }
    double keyboardHeight() const { return m_keyboardHeight; }

    void setShowType(unsigned type);
    // The room taken by the bar and what lies under it; QWidget::height()
    // stays the bar's own 44 points.
    double height() const { return m_keyboardHeight + kBarHeight; }

    // --- buttons
    void btnKeywordAction();
    void btnSignAction();
    void btnVoiceAction();
    void btnTopicAction();
    void btnAtAction();
    void btnPlaceAction();
    void btnImageAction();
    void btnVideoAction();
    void addFileAction();

    // --- the keyboard stand-in (focus of the text view)
    void keyboardWillShow(double keyboardHeight);
    void keyboardWillHide();

    // --- text view
    void textViewDidBeginEditing(QVRTextView *textView);
    // Hosts call it after putting text into the view themselves.
    void textViewDidChange(QVRTextView *textView);
    bool textViewShouldChangeTextInRange(QVRTextView *textView, int location, int length, const QString &text);

    // --- emoji board
    void emojiPageViewIconClick(KDEmojiPageView *board, const QString &code) override;
    void emojiPageViewDeleteClick(KDEmojiPageView *board) override;
    void emojiPageViewSendClick(KDEmojiPageView *board) override;

    // --- voice board
    void ZTVoiceRecordBeginRecord(ZTVoiceView *view) override;
    void ZTVoiceRecordCancelRecord(ZTVoiceView *view) override;
    void ZTVoiceRecordDeleteRecord(ZTVoiceView *view) override;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Opens the mention picker; scope 0 the contacts root, 3 one company,
    // 4 the given people.
    virtual void openMentionPicker(const QList<Person> &source, unsigned scope, const std::shared_ptr<CoInfoData> &coInfo);

private:
    void buildBar();
    void placeBarOverBoard();
    void moveTopView();
    void relayoutFather();
    int fatherHeight() const;
    int screenWidth() const;
    QRect boardFrame() const;
    void takeKeyboard();
    void resignKeyboard();
    bool emojiShowing() const;
    void showEmojiBoard(bool show);
    void updateSendButton();
    void removeVoiceBackView();
    void createEmojiBoard();
    void deleteEmojiBoard();
    void createAtContactTool();
    void mentionTextChanged(QVRTextView *textView);

    QString m_layout;
    QPointer<ViewController> m_fatherController;
    QPointer<QVRAddFileSubView> m_addFileController;
    QPointer<QVRTextView> m_textView;
    QPointer<QWidget> m_topView;
    QString m_coId;
    QList<Person> m_atContactInfo;
    bool m_showVoice = false;

    std::shared_ptr<PelmoAddressModel> m_address;
    std::shared_ptr<AtContactTool> m_atContactTool;
    QPointer<KDEmojiPageView> m_emojiView;
    QPointer<ShareToolContainerView> m_containerView;
    QPointer<ZTVoiceView> m_voiceView;
    QPushButton *m_btnKeyword = nullptr;
    QPointer<QWidget> m_voiceBackView;
    unsigned m_showType = ShowNone;
    double m_keyboardHeight = kBoardHeight;
    bool m_keyboardShown = false;
};
