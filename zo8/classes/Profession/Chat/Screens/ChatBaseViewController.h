#pragma once

// The input side of a conversation screen: the input bar under the list,
// the pickers it opens, hold-to-talk with the recorder and its overlay, the
// building and sending of every kind of message, and the messages that
// arrive while the conversation is open. Conversation screens supply the
// message module, the message factory, the draft key and how places and
// links go into a message.

#include "ChatDisplayBaseViewController.h"

#include "Profession/Chat/InputBar/FaceToolBar.h"
#include "Profession/Chat/InputBar/FaceToolBarDelegate.h"
#include "Profession/Chat/InputBar/QVRVoiceRecordButtonDelegate.h"
#include "Profession/Chat/Link/ChatLinkReceiver.h"
#include "Profession/Chat/Link/URLShareViewDelegate.h"
#include "Profession/Voice/RecordAudioDelegate.h"

#include <QPointer>
#include <QVariant>

#include <memory>

class PelmoAddressModel;
class PelmoRecordChangeFollower;
class PelmoBaseStorageKeyModel;
class PelmoFileModel;
class PelmoIMModule;
class QPushButton;
class RecordAudio;
class UrlShareViewController;

class ChatBaseViewController : public ChatDisplayBaseViewController,
                               public FaceToolBarDelegate,
                               public QVRVoiceRecordButtonDelegate,
                               public RecordAudioDelegate,
                               public ChatLinkReceiver,
                               public URLShareViewDelegate {
    Q_OBJECT
public:
    static inline const QString kRecordFailedToast = QStringLiteral("录音失败~");
    static inline const QString kNewMessageTitle = QStringLiteral("有新消息>>");

    explicit ChatBaseViewController(QWidget *parent = nullptr);
    ~ChatBaseViewController() override;

    // The bar's top edge last reported.
    int currentHeight() const { return m_currentHeight; }
    FaceToolBar *faceToolBar() const { return m_faceToolBar; }
    RecordAudio *record() const { return m_record; }
    // Tests hand in a recorder over a fake microphone; owned by the screen.
    void setRecord(RecordAudio *record);
    // The placeholder row of the running (or last) recording.
    Message recordData() const { return m_recordData; }
    bool hasNewMessage() const { return m_hasNewMessage; }
    QWidget *messageAlertView() const { return m_messageAlertView; }

    // Sending: each builds one message, sends it through the module and puts
    // it at the bottom.
    void sendTextMassage(const QString &text);
    // Picked pictures (QVRImageSelectResultPtr each), one message apiece.
    void sendImageMessages(const QVariantList &images);
    void sendPlaceMessage(const std::shared_ptr<PelmoAddressModel> &place);
    void sendFileMessage(const std::shared_ptr<PelmoFileModel> &file);
    void sendURLMessage(const PelmoURLModelPtr &link) override;
    void sendVedioMessage(const QString &path, float duration);
    // A ready message (forwarded, envelopes, shared links).
    void sendMessage(const Message &message);
    // A file message for a local file, uploaded by the module.
    void sendFileMessage(const QString &path);

    // The link card shown over this screen; it sends through this screen.
    UrlShareViewController *shareController() const;
    void setShareController(UrlShareViewController *card);
    void shareViewSendURL(UrlShareViewController *card, const std::shared_ptr<PelmoURLModel> &link,
                          const QString &message) override;
    void shareViewCancelSend(UrlShareViewController *card) override;

    // New messages of the open conversation; any thread (the caller waits).
    void receiveNewDatas(const QList<Message> &messages);
    void receiveNewData(const Message &message);

    // The emoji keyboard of a chat's input bar, reporting to the bar.
    static FaceToolBar::EmojiPages emojiPagesForBar(const QRect &frame, QWidget *parent, FaceToolBar *bar);

    void showNewMessageAlert();
    void hideNewMessageAlert();

    // The newest row coming into view takes the pill away.
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;

    // FaceToolBarDelegate
    bool sendTextAction(const QString &text) override;
    void viewHeight(int y) override;
    void toolBartakeImage() override;
    void toolBartakeVedio(FaceToolBar *bar) override;
    void toolBartakeFile(FaceToolBar *bar) override;
    void toolBartakePlace(FaceToolBar *bar) override;
    void toolbartakeRead(FaceToolBar *bar) override;
    void toolbartakeLink(FaceToolBar *bar) override;

    // QVRVoiceRecordButtonDelegate
    void voiceRecordBeginRecord(QVRVoiceRecordButton *button) override;
    void voiceRecordEndRecord(QVRVoiceRecordButton *button, float duration) override;
    void voiceRecordCancelRecord(QVRVoiceRecordButton *button) override;
    void voiceRecordContinueRecord(QVRVoiceRecordButton *button) override;
    void voiceRecordWillCancelRecord(QVRVoiceRecordButton *button) override;
    void voiceRecordRecordTimeSmall(QVRVoiceRecordButton *button) override;
    void voiceRecordRecordTimeBig(QVRVoiceRecordButton *button) override;

    // RecordAudioDelegate
    void updateMeters(QObject *sender, int level) override;

    // Hooks of the conversation screens; the base forms give nothing.
    virtual PelmoIMModule *currentIMModule() const { return nullptr; }
    virtual Message newTalkDataFotType(int contentType) const
    {
        (void)contentType;
        return nullptr;
    }
    virtual std::shared_ptr<PelmoBaseStorageKeyModel> storageKey() const { return nullptr; }
    virtual void packagePlace(const std::shared_ptr<PelmoAddressModel> &place, const Message &message)
    {
        (void)place, (void)message;
    }
    virtual void packageURL(const PelmoURLModelPtr &link, const Message &message) { (void)link, (void)message; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The caller kind of the bar: 0 one-to-one, 1 discussion (adds "通告").
    virtual unsigned toolBarFrom() const { return 0; }
    // What the read-notice composer and a discussion's link screen get as
    // "discussData"; the discussion screens answer.
    virtual QVariant discussDataForTools() const { return {}; }
    // Tells the user one short line over this screen.
    void toast(const QString &text);
    // A second after a conversation was shown, its alerting received
    // messages of `msgType` from `belongId` count as read for the login member
    // (not once the screen is gone).
    void markReceivedReadLater(int msgType, const QString &belongId, int delayMs);
    // Still in its navigation stack: late messages for a screen left are dropped.
    bool onStack() const;
    // A member renamed himself: the senders' names are read again.
    virtual void membersRenamed();

private:
    QPointer<UrlShareViewController> m_shareController;
    // Sends through the module (no file when invalid) and appends.
    void sendBuilt(const Message &message, const QVariant &file);
    void appendAndShow(const QList<Message> &messages);
    void startRecord();
    void stopRecord();
    void cancelRecord();
    void presentWrapped(ViewController *screen);
    void receive(const QList<Message> &messages);

    FaceToolBar *m_faceToolBar = nullptr;
    RecordAudio *m_record = nullptr;
    Message m_recordData;
    QWidget *m_messageAlertView = nullptr;
    int m_currentHeight = 0;
    bool m_hasNewMessage = false;
    std::unique_ptr<PelmoRecordChangeFollower> m_memberFollower;
};
