/*
 * Builds the notice form, checks its input, hands the notice to the outbox and records the
 * published notice locally. viewDidLoad creates the widgets and restores the discussion's draft;
 * sendAction validates and queues, and its callback leads to sent, which either reopens the form
 * for another try or stores the message, clears the draft and closes. m_repeat blocks a second
 * send while one is under way, and m_outboxEntry ties a retry to the earlier entry. The discussion
 * data should be set before the view loads, because the title and the draft key are taken from it.
 */
#include "ChatReadViewController.h"

#include "DiscussReadDraftKey.h"
#include "DiscussReadSupport.h"
#include "ReadToolBarController.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/BaseTimeUtil.h"
#include "Foundation/NSGCDThread.h"
#include "Foundation/NSStrUtil.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/DiscussRegistration.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"
#include "Profession/FileTransfer/Model/FileUploadRequest.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Message/Sender/PelmoOutboxFailures.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/QVRTextView.h"
#include "component/control/attach/QVRAddFileSubView.h"
#include "component/text/StorageTextView.h"

#include "foundation/NotificationCenter.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <QEvent>
#include <QPointer>

namespace {

constexpr qint64 kUploadFiles = 501;
constexpr quint64 kNoticeUploadSource = 5;
// Goes into the local message's contentType. kNoticeOutboxType has the same number but marks the
// outbox entry's msgType, so changing one must not change the other.
constexpr int kContentType = 7;

void keyToast(const QString &text)
{
    DiscussReadSupport::toast(Window::keyWindow(), text);
}

// The login member's name in the discussion's company.
QString ownName(const QString &coId)
{
    // Three sources are tried in turn: the stored contact, the hub's summary, the login record.
    // The first two count only with a name that is not empty; the result can still be empty when
    // there is no login user.
    PelmoMainModule *main = PelmoMainModule::mainModule();
    const QString mid = main->mid();
    if (const auto contact = ContactData::getContact(mid, coId); contact && !contact->mName.isEmpty())
        return contact->mName;
    if (auto *hub = PelmoMainModuleProtocol::mainModule())
        if (const auto summary = hub->contact(mid, coId); summary && !summary->displayName.isEmpty())
            return summary->displayName;
    // Before the company's members are synced: the login record's name.
    const auto user = main->loginUser();
    return user ? user->mName : QString();
}

}  // namespace

ChatReadViewController::ChatReadViewController(QWidget *parent) : BaseViewController(parent) {}

ChatReadViewController::~ChatReadViewController() = default;

// A variant holding another type yields a null pointer. The form still opens then, but sendAction
// returns before anything is queued.
void ChatReadViewController::setDiscussDataVariant(const QVariant &value)
{
    m_discussData = value.value<std::shared_ptr<DiscussProgressData>>();
}

// Made anew from the discussion's id on each call, so loading, saving and clearing reach the same
// draft as long as the discussion data is not exchanged in between.
std::shared_ptr<PelmoBaseStorageKeyModel> ChatReadViewController::storageKey() const
{
    return std::make_shared<DiscussReadDraftKey>(m_discussData ? m_discussData->dId : QString());
}

void ChatReadViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("通告"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("ChatReadViewController{background-color:#F8F8F8;}"));

    m_scrollView = new ScrollView(this);
    QWidget *form = m_scrollView->contentView();
    m_textField = new TextField(form);
    m_textField->setObjectName(QStringLiteral("textField"));
    m_textField->setStyleSheet(QStringLiteral("background-color:white;border:none;padding-left:10px;"));
    // The filter is how the form learns that the title field gained focus; see eventFilter.
    m_textField->installEventFilter(this);
    const QString coId = m_discussData && NSStrUtil::notEmptyOrNull(m_discussData->gCoId) ? m_discussData->gCoId
                                                                                          : QString();
    // For a member named Li the title reads "Li发了一条通告，请你读一下!". The user may change it, but
    // sendAction refuses an empty one.
    m_textField->setText(QStringLiteral("%1发了一条通告，请你读一下!").arg(ownName(coId)));
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("发送"), [this] { sendAction(); });

    m_textView = new QVRTextView(form);
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setMaxHeight(ReadToolBarController::kContentMaxHeight);
    m_textView->setPlaceholder(QStringLiteral("输入内容"));
    // The text lines up with the title field's 10-point padding.
    m_textView->setTextContainerInset(QMargins(6, 4, 6, 4));

    m_addFileController = new QVRAddFileSubView(form);
    m_addFileController->emptyShow = true;
    m_addFileController->setType(31);
    m_addFileController->controller = this;
    m_addFileController->hide();
    QPointer<ChatReadViewController> self(this);
    // Visibility is set before the layout, because layoutForm gives the attachment area a height
    // only when it is not hidden.
    m_addFileController->ChangeCallback = [self] {
        if (!self)
            return;
        self->m_addFileController->setHidden(self->m_addFileController->getFilesCount() == 0);
        self->layoutForm();
    };

    m_toolBarController = new ReadToolBarController();
    m_toolBarController->setAddFileController(m_addFileController);
    m_toolBarController->setTextView(m_textView);
    m_toolBarController->setFatherController(this);
    m_toolBarController->setCoId(UIViewControllerPelmo::coId(this));
    addChildViewController(m_toolBarController);
    m_toolBarController->loadViewIfNeeded();
    m_toolBarController->textViewDidChange(m_textView);
    m_textView->setMaxHeight(ReadToolBarController::kContentMaxHeight);
    m_toolBarController->move(0, height() - ShareToolBarController::kBarHeight);
    m_toolBarController->show();
    m_textView->setFocus(Qt::OtherFocusReason);

    // Restored after the text view has its limits and its toolbar, and before the layout.
    StorageTextView::loadFromStorageForKey(m_textView, storageKey());
    layoutForm();
}

// Places the widgets by fixed offsets: the title from 10 to 54, the text from 64, the attachments
// 10 below the text's full height. A resize can arrive before viewDidLoad has built the form,
// hence the test of m_scrollView.
void ChatReadViewController::layoutForm()
{
    if (!m_scrollView)
        return;
    const int w = width() > 0 ? width() : QVRScreen::width();
    m_scrollView->setGeometry(0, 0, w, height());
    m_textField->setGeometry(0, 10, w, 44);
    m_textView->setGeometry(0, 64, w, int(ReadToolBarController::kContentMaxHeight));
    // isHidden() tells only whether the area was hidden explicitly, so it is right even before the
    // form itself is on screen. A shown area gets at least 80: a height of 50 becomes 80, one of
    // 200 stays.
    const int editorHeight = m_addFileController->isHidden() ? 0 : qMax(int(m_addFileController->height()), 80);
    m_addFileController->setGeometry(0, 64 + int(ReadToolBarController::kContentMaxHeight) + 10, w, editorHeight);
    // The constant leaves room to scroll below the attachments: 568 without any, 648 with an area
    // of 80.
    m_scrollView->setContentSize(QSize(w, editorHeight + int(kAddFileBottom)));
}

void ChatReadViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutForm();
    // The bar follows the bottom edge only while no panel is open; otherwise its position is left
    // alone.
    if (m_toolBarController && m_toolBarController->showType() == ShareToolBarController::ShowNone)
        m_toolBarController->move(0, height() - ShareToolBarController::kBarHeight);
}

void ChatReadViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    m_didShow = true;
    becomeFirstResponder();
}

// With a panel open the form itself takes the focus, so the text view does not. Until the first
// appearance m_didShow is false and the text view gets it in any case.
void ChatReadViewController::becomeFirstResponder()
{
    if (m_didShow && m_toolBarController && m_toolBarController->showType() != ShareToolBarController::ShowNone) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    if (m_textView)
        m_textView->setFocus(Qt::OtherFocusReason);
}

// The event is only observed: returning the base's result lets the title field handle its own
// focus. Returning true here would swallow it.
bool ChatReadViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_textField && event->type() == QEvent::FocusIn)
        textFieldDidBeginEditing();
    return BaseViewController::eventFilter(watched, event);
}

void ChatReadViewController::textFieldDidBeginEditing()
{
    if (m_toolBarController)
        m_toolBarController->hide();
}

void ChatReadViewController::sendAction()
{
    m_textField->clearFocus();
    m_textView->clearFocus();
    // Set from the hand-over to the outbox until a failure clears it. After a success it stays
    // set, since the form closes.
    if (m_repeat) {
        keyToast(QStringLiteral("请不要重复提交~"));
        return;
    }
    const QString title = m_textField->text();
    // A face chosen on the keyboard by its code (the view holds its picture).
    const QString content = m_textView->text();
    if (NSStrUtil::isEmptyOrNull(title)) {
        keyToast(QStringLiteral("请输入标题~"));
        return;
    }
    const QVariantList files = m_addFileController->uploadFiles();
    // Text alone or attachments alone are enough; only a notice with neither is turned away.
    if (files.isEmpty() && content.isEmpty()) {
        keyToast(QStringLiteral("请输入内容~"));
        return;
    }
    // Both are checked before m_repeat is set, so leaving here does not lock the form.
    const auto outbox = std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle());
    if (!outbox || !m_discussData)
        return;
    auto param = std::make_shared<ServiceParam>(kPublishNotice, m_discussData->gCoId);
    param->put(QStringLiteral("title"), title);
    param->put(QStringLiteral("content"), content);  // an empty content is left out
    param->put(QStringLiteral("dId"), m_discussData->dId);

    // Stays null without attachments, and the outbox then receives the notice with no upload job.
    std::shared_ptr<FileUploadRequest> job;
    if (!files.isEmpty()) {
        job = std::make_shared<FileUploadRequest>();
        job->source = kNoticeUploadSource;
        job->setParam(ServiceParam::param(kUploadFiles));
        job->setFiles(files);
        job->fileParamName = QStringLiteral("fiIds");
    }

    // Has to come before the hand-over: sent clears the flag on failure, and setting it afterwards
    // could undo that.
    m_repeat = true;
    ProgressHUD::showHUDAddedTo(this, true);
    QPointer<ChatReadViewController> self(this);
    // Sending again from this form replaces its failed entry, so a notice
    // whose answer was lost is looked for before it goes out a second time.
    const auto entry = outbox->sendMsgReplacing(
        m_outboxEntry, param, nullptr,
        [](const std::shared_ptr<PelmoMsgSenderModel> &entry) { entry->msgType = kNoticeOutboxType; }, job,
        [self](bool success, const QVRResponsePtr &result) {
            // sent works on widgets, so the answer makes this hop first. The pointer is tested
            // inside it, right before use, because the form may have been closed while the outbox
            // was still sending.
            NSGCDThread::dispatchSyncInMailThread([self, success, result] {
                if (self)
                    self->sent(success, result);
            });
        });
    // Kept for the next try. Without a new entry the earlier id stays, so a later send still
    // replaces the right one.
    if (entry)
        m_outboxEntry = entry->transportId();
}

// On failure the form stays open with its text and m_repeat is cleared, so the user can send
// again. On success the local message is built only if the answer decodes; a null or different
// response skips that part, yet the draft is still cleared and the form closed, because the server
// has accepted the notice.
void ChatReadViewController::sent(bool success, const QVRResponsePtr &result)
{
    ProgressHUD::hideAllHUDsForView(this, true);
    if (!success) {
        keyToast(PelmoOutboxFailures::failureText(result));
        m_repeat = false;
        return;
    }
    const auto *answer = dynamic_cast<const PelmoResponseModel *>(result.get());
    const auto notice = answer ? DiscussJson::decode<DiscussReadData>(answer->object) : nullptr;
    if (notice) {
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        auto message = std::make_shared<DiscussProgressData>();
        message->mid = notice->mid;
        message->content = notice->readTitle;
        message->rpId = notice->rpId;
        message->readId = notice->readId;
        message->dId = m_discussData->dId;
        message->setUserMid(hub->mid());
        // The id has to be in place before insertNewKeyedToStorage below, which uses talkId as its
        // key.
        if (QVRDBHelper *db = hub->dbModule())
            message->talkId = db->newIdforTable(QStringLiteral("DiscussProgressData"));
        message->fromSelf = true;
        message->atString = notice->readTitle;
        message->time = BaseTimeUtil::now();
        message->contentType = kContentType;
        message->msgType = QStringLiteral("3");
        if (const auto module = DiscussRegistration::discussModule())
            module->discussProgressPublish(message, QString());
        message->insertNewKeyedToStorage(QStringLiteral("talkId"));
    }
    // Cleared on success only. The form then leaves through closeComposer and not backAction,
    // which would save the sent text as a draft again.
    StorageTextView::clearStorageForKey(m_textView, storageKey());
    NotificationCenter::defaultCenter().post(DiscussModule::kReadProgressNotification);
    closeComposer();
}

// Inside a navigation controller the whole stack is dismissed, otherwise just this screen.
void ChatReadViewController::closeComposer()
{
    if (NavigationController *navigation = navigationController())
        navigation->dismissViewController(true);
    else
        dismissViewController(true);
}

// The draft is written before the base class handles going back, while the text view is still
// there to be read.
void ChatReadViewController::backAction()
{
    m_textField->clearFocus();
    m_textView->clearFocus();
    StorageTextView::saveToStorageForKey(m_textView, storageKey());
    BaseViewController::backAction();
}
