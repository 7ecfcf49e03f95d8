/*
 * Drives the input side of a conversation screen: it places the list above the input bar, turns
 * typed, picked or recorded input into messages, and adds delivered messages to the list. A picked
 * or typed item becomes a message through newTalkDataFotType, goes to the module from
 * currentIMModule() and then joins chatArray. A voice message joins first, as a placeholder row
 * held in m_recordData, and is handed over when its recording ends. The table reads its rows from
 * chatArray, so the array changes before the table is told. viewHeight stores the bar's top edge
 * in m_currentHeight, which later list changes reuse. viewDidLoad creates the bar and the
 * recorder.
 */
#include "ChatBaseViewController.h"

#include "Profession/Chat/Link/UrlShareViewController.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/QVRViewControllerCommProtocol.h"
#include "Foundation/QVRJsonModel.h"
#include "Profession/Chat/InputBar/FaceToolBar.h"
#include "Profession/Chat/InputBar/QVRVoiceRecordButton.h"
#include "Profession/Chat/InputBar/QVRVoiceRecordProgressView.h"
#include "Profession/Message/Model/ChatRemindData.h"
#include "Profession/Message/Model/PelmoIMModel.h"
#include "Profession/Chat/PelmoIMModule.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Database/datastorage/db/QVRDBWhere.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Profession/Voice/RecordAudio.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRImageSelectResult.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/QVRScrollTableView.h"
#include "Foundation/NSStrUtil.h"
#include "component/control/emoji/KDEmojiPageView.h"
#include "component/control/media/QVRMutiImageSelectTool.h"
#include "component/control/media/QVRVedioSelectTools.h"
#include "component/control/media/SelectSourceTools.h"

#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// Hands the emoji keyboard's taps to the input bar that shows it.
class BarEmojiDelegate : public QObject, public KDEmojiPageViewDelegate {
public:
    BarEmojiDelegate(FaceToolBar *bar, QObject *parent) : QObject(parent), m_bar(bar) {}
    void emojiPageViewIconClick(KDEmojiPageView *, const QString &code) override
    {
        // Only a null code is dropped; an empty but non-null string still reaches the bar.
        if (m_bar && !code.isNull())
            m_bar->emojiPageViewIconClick(code);
    }
    void emojiPageViewDeleteClick(KDEmojiPageView *) override
    {
        if (m_bar)
            m_bar->emojiPageViewDeleteClick();
    }
    void emojiPageViewSendClick(KDEmojiPageView *) override
    {
        if (m_bar)
            m_bar->emojiPageViewSendClick();
    }

private:
    // Guarded because the pages own this delegate, not the bar: if the bar is destroyed first, the
    // pointer turns null and later taps do nothing.
    QPointer<FaceToolBar> m_bar;
};

}  // namespace

ChatBaseViewController::ChatBaseViewController(QWidget *parent) : ChatDisplayBaseViewController(parent) {}

// Passed to the bar as its page factory in viewDidLoad. The delegate is a child of the pages, so
// it lives exactly as long as the view that calls it and nobody else has to delete it. Without a
// parent the page width falls back to 0.
FaceToolBar::EmojiPages ChatBaseViewController::emojiPagesForBar(const QRect &frame, QWidget *parent, FaceToolBar *bar)
{
    auto *pages = new KDEmojiPageView(frame, parent, parent ? parent->width() : 0);
    auto *delegate = new BarEmojiDelegate(bar, pages);
    pages->setDelegate(delegate);
    return {pages, pages->sendButton()};
}

ChatBaseViewController::~ChatBaseViewController()
{
    // A recording still running when the screen goes is dropped, not sent.
    if (m_record && m_record->isRecording())
        m_record->cancelRecord();
    // The card answers to this screen: it goes with it.
    if (m_shareController) {
        // The delegate is cleared before the card is removed, so that the removal cannot call back
        // into a screen that is being destroyed.
        m_shareController->setDelegate(nullptr);
        m_shareController->removeFromWindow();
    }
}

// Takes ownership: the previous recorder is deleted and the new one becomes a child of this
// screen, reporting to it. Null is allowed and leaves the screen without a recorder, which the
// recording methods check for.
void ChatBaseViewController::setRecord(RecordAudio *record)
{
    // Setting the same recorder again must stop here, or the delete below would free the object
    // that is about to be kept.
    if (m_record == record)
        return;
    delete m_record;
    m_record = record;
    if (m_record) {
        m_record->setParent(this);
        m_record->setDelegate(this);
    }
}

void ChatBaseViewController::viewDidLoad()
{
    ChatDisplayBaseViewController::viewDidLoad();
    // The screen gets its final size only when it is shown; the bar is laid
    // out for the size of the stack it goes into.
    if (QWidget *holder = parentWidget(); holder && holder->size() != size())
        resize(holder->size());
    // Built after the resize above, since the bar takes its layout from the screen's size at this
    // moment. resizeEvent and eventFilter test this pointer, because events can arrive before it
    // is set.
    m_faceToolBar = new FaceToolBar(this, toolBarFrom());
    m_faceToolBar->setDelegate(this);
    m_faceToolBar->recordButton()->setDelegate(this);
    m_faceToolBar->setEmojiPagesFactory(&ChatBaseViewController::emojiPagesForBar);
    chatArray.clear();
    TableView *table = tableView();
    // The list ends on the bar's resting row, as high as the chosen size
    // makes it.
    table->setGeometry(0, 0, width(), height() - FaceToolBar::kRowHeight - FaceToolBar::fieldGrowth());
    // A touch anywhere above the bar (a bubble, the empty list, the start of
    // a drag) gives the input back its resting state; the touch itself goes
    // on. Rows are widgets of their own, so the list's viewport alone never
    // heard presses on bubbles.
    qApp->installEventFilter(this);
    // The key also tells toolbartakeLink later which kind of conversation this is, so it has to be
    // set before the bar's tools are used.
    m_faceToolBar->setStorageKey(storageKey());
    // A recorder set before the screen loaded is kept; one is created only when there is none.
    if (!m_record)
        setRecord(new RecordAudio(this));
    // With the bar at rest its top edge is the table's bottom edge, so this gives m_currentHeight
    // its first value and leaves the table unshifted, scrolled to the last row if there is one.
    viewHeight(table->height());
    QPointer<ChatBaseViewController> self(this);
    m_memberFollower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Member}, nullptr, [self] {
            if (self)
                self->membersRenamed();
        });
}

// Called by the follower set up in viewDidLoad when a member record changes.
void ChatBaseViewController::membersRenamed()
{
    // Cells read the sender's name when configured; the offset stays.
    tableView()->reloadData();
}

void ChatBaseViewController::viewDidAppear(bool animated)
{
    ChatDisplayBaseViewController::viewDidAppear(animated);
    if (m_faceToolBar)
        m_faceToolBar->superViewDidAppear();
}

void ChatBaseViewController::resizeEvent(QResizeEvent *event)
{
    ChatDisplayBaseViewController::resizeEvent(event);
    // A resize can come before viewDidLoad has made the bar, for instance from the resize done
    // there; the geometry is then set by viewDidLoad itself.
    if (!m_faceToolBar)
        return;
    tableView()->setGeometry(0, 0, width(), height() - FaceToolBar::kRowHeight - FaceToolBar::fieldGrowth());
    m_faceToolBar->superViewDidResize();
    // Read after the bar has laid itself out for the new size: its top edge may be above the
    // resting row when a keyboard or panel is open, and the list must end there.
    viewHeight(m_faceToolBar->toolBar()->y());
}

// The filter sits on the application, so it sees the events of every widget. The tests run in an
// order that matters: the event type is settled before the cast to QMouseEvent, and isWidgetType
// before the cast to QWidget, as windows get mouse presses too. A press in another screen fails
// isAncestorOf.
bool ChatBaseViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (m_faceToolBar && event->type() == QEvent::MouseButtonPress && m_faceToolBar->showType() != 0
        && watched->isWidgetType() && isAncestorOf(static_cast<QWidget *>(watched))) {
        // The press is given relative to the widget that got it, so it goes through global
        // coordinates into this screen's before the bar judges it.
        const QPoint point = mapFromGlobal(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        if (m_faceToolBar->gestureRecognizerShouldReceiveTouch(point))
            m_faceToolBar->dismissKeyBoard();
    }
    return ChatDisplayBaseViewController::eventFilter(watched, event);
}

// Fits the list above the bar, whose top edge is y in this screen's coordinates. The table is
// moved, not resized, so its upper part slides out of view. With a table 600 high and y at 350,
// 900 of content moves it to -250; 400 of content moves it to -50, so the last row ends at 350;
// 200 of content already fits and leaves it at 0.
void ChatBaseViewController::viewHeight(int y)
{
    m_currentHeight = y;
    TableView *table = tableView();
    if (!chatArray.isEmpty())
        table->scrollToRow(IndexPath{0, int(chatArray.size()) - 1}, TableView::ScrollPosition::Bottom, false);
    const int tableHeight = table->height();
    // A short list moves up only as far as its last row needs.
    if (table->contentHeight() < tableHeight)
        table->move(0, std::min(0, y - table->contentHeight()));
    else
        table->move(0, y - tableHeight);
}

void ChatBaseViewController::toast(const QString &text)
{
    DialogUtil::sharedInstance()->showDlgTextOnly(this, text);
}

// --- sending

void ChatBaseViewController::sendBuilt(const Message &message, const QVariant &file)
{
    if (!message)
        return;
    // Without a module the message is still shown in the list, but nothing is sent.
    if (PelmoIMModule *module = currentIMModule())
        module->sendMessage(message, file, nullptr);
    appendAndShow({message});
}

// The reload must come before viewHeight, which measures the content: new rows can turn a short
// list into a long one and so change how far the table has to move. Calling it with
// m_currentHeight keeps the bar's present position.
void ChatBaseViewController::appendAndShow(const QList<Message> &messages)
{
    if (messages.isEmpty())
        return;
    chatArray.append(messages);
    reloadData(0);
    viewHeight(m_currentHeight);
}

void ChatBaseViewController::sendTextMassage(const QString &text)
{
    const Message message = newTalkDataFotType(PelmoIMModel::Text);
    if (!message)
        return;
    // Empty text leaves the content as the new message came, and the message still goes out;
    // sendTextAction turns empty text away before it gets here.
    if (NSStrUtil::notEmptyOrNull(text))
        message->content = text;
    sendBuilt(message, QVariant());
}

// Makes one message per image and hands them over in the picked order, but appends them together,
// so nine images cost one reload instead of nine. An image whose message could not be created is
// skipped and the rest still go.
void ChatBaseViewController::sendImageMessages(const QVariantList &images)
{
    QList<Message> sent;
    PelmoIMModule *module = currentIMModule();
    for (const QVariant &image : images) {
        const Message message = newTalkDataFotType(PelmoIMModel::Image);
        if (!message)
            continue;
        if (module)
            module->sendMessage(message, image, nullptr);
        sent.append(message);
    }
    appendAndShow(sent);
}

void ChatBaseViewController::sendPlaceMessage(const std::shared_ptr<PelmoAddressModel> &place)
{
    const Message message = newTalkDataFotType(PelmoIMModel::Place);
    if (!message || !place)
        return;
    packagePlace(place, message);
    sendBuilt(message, QVariant());
}

void ChatBaseViewController::sendVedioMessage(const QString &path, float duration)
{
    const Message message = newTalkDataFotType(PelmoIMModel::Video);
    if (!message)
        return;
    // Set before the hand-over, because sendBuilt passes the message to the module at once.
    message->vs = duration;
    sendBuilt(message, path);
}

void ChatBaseViewController::sendFileMessage(const std::shared_ptr<PelmoFileModel> &file)
{
    const Message message = newTalkDataFotType(PelmoIMModel::File);
    if (!message || !file)
        return;
    // The type is written from fileType() here, replacing whatever the picked file carried.
    file->type = QString::number(file->fileType());
    // The variant holds the base pointer type, so a reader has to ask it for QVRJsonModelPtr;
    // asking for a pointer to PelmoFileModel would give null.
    sendBuilt(message, QVariant::fromValue(QVRJsonModelPtr(file)));
}

void ChatBaseViewController::sendURLMessage(const PelmoURLModelPtr &link)
{
    const Message message = newTalkDataFotType(PelmoIMModel::Link);
    if (!message || !link)
        return;
    packageURL(link, message);
    sendBuilt(message, QVariant());
}

// Sends a message that is already filled in, by its content type: a read notice goes through
// sendMessageRead, anything else through sendMessage with its own sendFile as attachment, or an
// invalid variant for none. Either way it is added to the list.
void ChatBaseViewController::sendMessage(const Message &message)
{
    if (!message)
        return;
    PelmoIMModule *module = currentIMModule();
    if (module && message->contentType == PelmoIMModel::ReadNotice)
        module->sendMessageRead(message);
    else if (module)
        module->sendMessage(message, message->sendFile ? QVariant::fromValue(QVRJsonModelPtr(message->sendFile)) : QVariant(),
                            nullptr);
    appendAndShow({message});
}

void ChatBaseViewController::sendFileMessage(const QString &path)
{
    const Message message = newTalkDataFotType(PelmoIMModel::File);
    if (!message || path.isEmpty())
        return;
    // Here the module receives a plain path string, not a file model as in the overload above.
    sendBuilt(message, QVariant(path));
}

UrlShareViewController *ChatBaseViewController::shareController() const
{
    return m_shareController.data();
}

// Shows one card at a time: a different card that is still held is taken off the window first.
// Setting the same card again leaves it in place, and null just lets go of the current one.
void ChatBaseViewController::setShareController(UrlShareViewController *card)
{
    if (m_shareController && m_shareController != card)
        m_shareController->removeFromWindow();
    m_shareController = card;
    if (card)
        card->setDelegate(this);
}

void ChatBaseViewController::shareViewSendURL(UrlShareViewController *card, const PelmoURLModelPtr &link,
                                              const QString &message)
{
    if (card)
        card->removeFromWindow();
    // The link goes first, so the note follows it both in the list and in the order handed to the
    // module. Leaving the screen comes last, after both have been handed over.
    sendURLMessage(link);
    // A note of spaces still goes: only an empty note is left out.
    if (!message.isEmpty()) {
        if (const Message note = newTalkDataFotType(PelmoIMModel::Text)) {
            note->content = message;
            sendBuilt(note, QVariant());
        }
    }
    backAction();
}

void ChatBaseViewController::shareViewCancelSend(UrlShareViewController *card)
{
    if (card)
        card->removeFromWindow();
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

// --- receiving

void ChatBaseViewController::receiveNewDatas(const QList<Message> &messages)
{
    QPointer<ChatBaseViewController> self(this);
    // The list and its widgets may be touched only on the main thread, so the work is moved there.
    // The guarded pointer drops the batch if the screen is gone by the time it runs.
    dispatchMainSync([self, messages] {
        if (self)
            self->receive(messages);
    });
}

void ChatBaseViewController::receiveNewData(const Message &message)
{
    receiveNewDatas({message});
}

// Appends delivered messages in the given order, skipping null ones, with a single reload for the
// whole batch.
void ChatBaseViewController::receive(const QList<Message> &messages)
{
    if (messages.isEmpty())
        return;
    for (const Message &message : messages) {
        if (!message)
            continue;
        // Taken before the append, so each message is compared with the row above it, which may be
        // an earlier one of the same batch.
        const Message before = chatArray.isEmpty() ? nullptr : chatArray.last();
        chatArray.append(message);
        // The first row always gets a time header; later rows get one only when the gap is more
        // than kTimeHeaderGap, not when it equals it. The header changes the row's height, so a
        // height worked out earlier must be dropped.
        if (!before || message->time.toLongLong() - before->time.toLongLong() > kTimeHeaderGap) {
            message->showTime = true;
            message->forgetHeight();
        }
        if (message->contentType == PelmoIMModel::Image)
            imageTalks.append(message);
    }
    TableView *table = tableView();
    table->reloadData();
    // Near the end the list follows; a reader further up gets the pill.
    const double screen = QVRScreen::height();
    // Measured after the reload, so the content includes the new rows. With a screen of 800 and
    // 3000 of content, the list follows when the offset is above 1800; at 1800 or less the pill is
    // shown.
    if (table->contentOffsetY() + screen > table->contentHeight() - screen / 2)
        QVRScrollTableView::scrollToBottom(table, true);
    else
        showNewMessageAlert();
}

// The table asks for the last row's cell when that row comes into view, and this is what takes the
// pill away; pressing the pill only scrolls.
TableViewCell *ChatBaseViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (m_hasNewMessage && indexPath.row == chatArray.size() - 1)
        hideNewMessageAlert();
    return ChatDisplayBaseViewController::cellForRow(tableView, indexPath);
}

void ChatBaseViewController::showNewMessageAlert()
{
    m_hasNewMessage = true;
    // Built on first use and then only shown and hidden. On a screen 375 wide it starts at 275 and
    // ends 20 short of the right edge.
    if (!m_messageAlertView) {
        m_messageAlertView = new QWidget(this);
        m_messageAlertView->setObjectName(QStringLiteral("messageAlertView"));
        m_messageAlertView->setGeometry(width() - 100, 15, 80, 20);
        m_messageAlertView->setAttribute(Qt::WA_StyledBackground);
        m_messageAlertView->setStyleSheet(
            QStringLiteral("#messageAlertView{background:rgba(255,0,0,128);border-radius:5px;}"));
        auto *button = new QPushButton(kNewMessageTitle, m_messageAlertView);
        button->setGeometry(0, 0, 80, 20);
        button->setStyleSheet(QStringLiteral("QPushButton{background:transparent;color:white;border:none;font-size:14px;}"));
        connect(button, &QPushButton::clicked, this, [this] {
            if (!chatArray.isEmpty())
                tableView()->scrollToRow(IndexPath{0, int(chatArray.size()) - 1}, TableView::ScrollPosition::Bottom, true);
        });
    }
    m_messageAlertView->raise();
    m_messageAlertView->show();
}

void ChatBaseViewController::hideNewMessageAlert()
{
    m_hasNewMessage = false;
    if (m_messageAlertView)
        m_messageAlertView->hide();
}

// --- the bar's reports

bool ChatBaseViewController::sendTextAction(const QString &text)
{
    // The result tells the bar whether the text was taken: false for empty text, true once it has
    // been passed on.
    if (!NSStrUtil::notEmptyOrNull(text))
        return false;
    sendTextMassage(text);
    return true;
}

void ChatBaseViewController::toolBartakeImage()
{
    QPointer<ChatBaseViewController> self(this);
    std::make_shared<SelectMutiImagesTool>()->operate(this, nullptr, [self](const QVariant &result) {
        if (!self)
            return;
        // The picker may answer with a list or with a single image. A null single image, or an
        // answer of another type, sends nothing.
        if (result.canConvert<QList<QVRImageSelectResultPtr>>()) {
            QVariantList images;
            for (const QVRImageSelectResultPtr &picked : result.value<QList<QVRImageSelectResultPtr>>())
                images.append(QVariant::fromValue(picked));
            self->sendImageMessages(images);
        } else if (result.canConvert<QVRImageSelectResultPtr>() && result.value<QVRImageSelectResultPtr>()) {
            self->sendImageMessages({result});
        }
    });
}

void ChatBaseViewController::toolBartakeVedio(FaceToolBar *bar)
{
    Q_UNUSED(bar)
    QPointer<ChatBaseViewController> self(this);
    std::make_shared<SelectVedioTool>()->operate(this, nullptr, [self](const QVariant &result) {
        if (!self)
            return;
        // Done before the path is looked at, so the list is put back in place even when no video
        // was chosen.
        self->viewHeight(self->m_currentHeight);
        const QVariantMap map = result.toMap();
        const QString path = map.value(QVRVedioSelectTool::filePathKey()).toString();
        if (!path.isEmpty())
            self->sendVedioMessage(path, map.value(QVRVedioSelectTool::durationKey()).toFloat());
    });
}

void ChatBaseViewController::toolBartakeFile(FaceToolBar *bar)
{
    Q_UNUSED(bar)
    const auto tool = SelectGroupFileTool::newFileTool();
    if (!tool) {
        Log::info(QStringLiteral("chat: no file chooser in this build"));
        return;
    }
    QPointer<ChatBaseViewController> self(this);
    tool->operate(
        this, [](QVariantMap &options) { QVRMutiImageSelectTool::setMutiSelectMaxCount(options, 9); },
        [self](const QVariant &result) {
            if (!self)
                return;
            // A single result is wrapped into a list of one, so both shapes take the same path;
            // items that are not file models are skipped.
            const QVariantList files = result.typeId() == QMetaType::QVariantList ? result.toList() : QVariantList{result};
            for (const QVariant &value : files) {
                if (const auto file = std::dynamic_pointer_cast<PelmoFileModel>(QVRJsonModel::modelFromValue(value)))
                    self->sendFileMessage(file);
            }
        });
}

void ChatBaseViewController::toolBartakePlace(FaceToolBar *bar)
{
    Q_UNUSED(bar)
    ViewController *picker =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("GetAndSearchPlaceMapViewController"));
    auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(picker);
    // The cast of a null picker is null too, so one test covers a missing picker and one without
    // the callback protocol. Until it is pushed nobody else owns the picker, so it is deleted
    // here; deleting null does nothing.
    if (!comm || !navigationController()) {
        Log::info(QStringLiteral("chat: no place picker in this build"));
        delete picker;
        return;
    }
    QPointer<ChatBaseViewController> self(this);
    comm->setFinishActionCallback([self](const QVariant &value) {
        if (self && value.canConvert<PelmoAddressModelPtr>())
            self->sendPlaceMessage(value.value<PelmoAddressModelPtr>());
    });
    navigationController()->pushViewController(picker, true);
}

void ChatBaseViewController::presentWrapped(ViewController *screen)
{
    auto *nav = new BaseNavViewController(screen);
    presentViewController(nav, true);
}

void ChatBaseViewController::toolbartakeRead(FaceToolBar *bar)
{
    // The composer is created only when there is discussion data to give it, so a conversation
    // without any ends in the log line and leaves nothing to free.
    Q_UNUSED(bar)
    const QVariant discuss = discussDataForTools();
    ViewController *composer =
        discuss.isValid() ? ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ChatReadViewController"))
                          : nullptr;
    if (!composer) {
        Log::info(QStringLiteral("chat: no read-notice composer for this conversation"));
        return;
    }
    // Set before presenting, so the data is there when the screen loads.
    composer->setProperty("discussData", discuss);
    presentWrapped(composer);
}

void ChatBaseViewController::toolbartakeLink(FaceToolBar *bar)
{
    Q_UNUSED(bar)
    ViewController *link = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ChatLinkViewController"));
    if (!link) {
        Log::info(QStringLiteral("chat: no link screen in this build"));
        return;
    }
    // The type of the bar's storage key decides the target: a TalkStorageKeyModel means a talk
    // with one friend and passes that friend's id, anything else passes the discussion data.
    if (const auto talk = std::dynamic_pointer_cast<TalkStorageKeyModel>(m_faceToolBar ? m_faceToolBar->storageKey() : nullptr))
        link->setProperty("mid", talk->friendId);
    else
        link->setProperty("discussData", discussDataForTools());
    link->setProperty("controller", QVariant::fromValue<QObject *>(this));
    presentWrapped(link);
}

// --- hold to talk

void ChatBaseViewController::voiceRecordBeginRecord(QVRVoiceRecordButton *button)
{
    Q_UNUSED(button)
    QVRVoiceRecordProgressView::shareButton()->show(window());
    startRecord();
}

// Changes only the progress display. The recorder keeps running, so the member can still go back
// to recording or let go to cancel.
void ChatBaseViewController::voiceRecordWillCancelRecord(QVRVoiceRecordButton *button)
{
    Q_UNUSED(button)
    QVRVoiceRecordProgressView::shareButton()->willHide();
}

void ChatBaseViewController::voiceRecordContinueRecord(QVRVoiceRecordButton *button)
{
    Q_UNUSED(button)
    QVRVoiceRecordProgressView::shareButton()->reShow();
}

void ChatBaseViewController::voiceRecordCancelRecord(QVRVoiceRecordButton *button)
{
    Q_UNUSED(button)
    QVRVoiceRecordProgressView::shareButton()->hide();
    cancelRecord();
}

void ChatBaseViewController::voiceRecordRecordTimeSmall(QVRVoiceRecordButton *button)
{
    Q_UNUSED(button)
    QVRVoiceRecordProgressView::shareButton()->recordTimeSmall();
    // Too short a recording is treated as cancelled: the placeholder row goes and nothing is sent.
    cancelRecord();
}

void ChatBaseViewController::voiceRecordRecordTimeBig(QVRVoiceRecordButton *button)
{
    Q_UNUSED(button)
    if (m_recordData)
        m_recordData->vs = 60;
    stopRecord();
    QVRVoiceRecordProgressView::shareButton()->recordTimeBig();
}

void ChatBaseViewController::voiceRecordEndRecord(QVRVoiceRecordButton *button, float duration)
{
    Q_UNUSED(button)
    QVRVoiceRecordProgressView::shareButton()->hide();
    if (m_recordData)
        m_recordData->vs = duration;
    stopRecord();
}

void ChatBaseViewController::updateMeters(QObject *sender, int level)
{
    Q_UNUSED(sender)
    QVRVoiceRecordProgressView::shareButton()->setStrength(level);
}

// Puts the placeholder row in the list before the recorder starts. If no message can be created,
// m_recordData stays null and stopRecord then returns at once.
void ChatBaseViewController::startRecord()
{
    m_recordData = newTalkDataFotType(PelmoIMModel::Voice);
    if (!m_recordData)
        return;
    // 1 marks the row as being recorded; stopRecord sets it back to 0 once there is a file.
    m_recordData->soundStatu = 1;
    chatArray.append(m_recordData);
    // Playback is stopped before recording begins, so the two never overlap.
    if (isSound)
        stopSound();
    insertIndexPaths({IndexPath{0, int(chatArray.size()) - 1}});
    viewHeight(m_currentHeight);
    if (m_record)
        m_record->startRecord();
}

// Ends the recording and sends it. The local copy keeps the message usable after m_recordData is
// cleared. A missing recorder gives an empty path and so ends like a failed recording.
void ChatBaseViewController::stopRecord()
{
    const Message recorded = m_recordData;
    if (!recorded)
        return;
    const QString path = m_record ? m_record->stopRecordByFilePath() : QString();
    if (path.isEmpty()) {
        // Nothing to send: the placeholder goes, as for a cancel.
        toast(kRecordFailedToast);
        m_recordData = nullptr;
        chatArray.removeAll(recorded);
        reloadData(0);
        return;
    }
    recorded->soundStatu = 0;
    if (PelmoIMModule *module = currentIMModule())
        module->sendMessage(recorded, path, nullptr);
    TableView *table = tableView();
    const int y = table->contentOffsetY();
    // Looked up, not assumed to be last: messages may have arrived below the placeholder while the
    // member was speaking. If it is no longer in the list the index is -1 and no row is reloaded.
    const int row = int(chatArray.indexOf(recorded));
    if (row >= 0)
        table->reloadRows({IndexPath{0, row}});
    if (table->contentHeight() < table->viewport()->height() + y && !chatArray.isEmpty())
        table->scrollToRow(IndexPath{0, int(chatArray.size()) - 1}, TableView::ScrollPosition::Bottom, false);
    else
        table->setContentOffsetY(y);
    viewHeight(m_currentHeight);
}

void ChatBaseViewController::cancelRecord()
{
    // The row is removed only if there is a placeholder, but the recorder is cancelled either way,
    // so the call does no harm when nothing is being recorded.
    if (m_recordData) {
        chatArray.removeAll(m_recordData);
        reloadData(0);
    }
    m_recordData = nullptr;
    if (m_record)
        m_record->cancelRecord();
}

void ChatBaseViewController::markReceivedReadLater(int msgType, const QString &belongId, int delayMs)
{
    // The member is read now, not when the timer fires, so a change of account during the delay
    // cannot mark another member's messages as read.
    const QString me = PelmoMainModuleProtocol::currentMid();
    // Tied to this screen: if it is destroyed before the delay is over, the timer does not fire
    // and nothing is marked.
    QTimer::singleShot(delayMs, this, [me, msgType, belongId] {
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        const auto receive = hub ? std::dynamic_pointer_cast<PelmoMsgReceiveModule>(hub->msgReceiveModule()) : nullptr;
        if (!receive)
            return;
        // The three bound values fill the question marks in order: member, message type,
        // conversation.
        receive->readMessagesForWhere(QVRDBWhere(
            QStringLiteral("userMid=? and readed=0 and warn_type=1 and msgType=? and belongId=?"), {me, msgType, belongId}));
    });
}

bool ChatBaseViewController::onStack() const
{
    NavigationController *navigation = navigationController();
    // The list holds non-const pointers, so const is cast away for the comparison alone; nothing
    // is changed through it. Without a navigation controller the answer is false.
    return navigation && navigation->viewControllers().contains(const_cast<ChatBaseViewController *>(this));
}
