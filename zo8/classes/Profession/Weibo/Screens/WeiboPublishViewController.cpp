/*
 * Runs the form for a new circle post, from the restored draft to the hand-over to the outbox.
 * Loading builds the text box, the attachments or link card, the place strip and the input bar,
 * joined by callbacks that write the category and the public flag back here. Sending fills a post
 * and a request side by side, then goes straight to the hand-over or first through the fetch of a
 * web address found in the text. The hand-over clears the drafts and closes, while cancelling
 * saves them. A preset category, link or text has to be set before loading to show in the form.
 */
#include "WeiboPublishViewController.h"

#include "WeiboPulishSelectPlaceViewController.h"
#include "utils/ChosenFontScale.h"

#include "Profession/Weibo/Model/WeiboData.h"
#include "Profession/Weibo/Model/WeiboStorageKeyModel.h"
#include "Profession/Weibo/Model/WeiboTypeData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/BaseTimeUtil.h"
#include "foundation/Dispatch.h"
#include "Profession/Contact/Picker/AtContactTool.h"
#include "Profession/FileTransfer/Model/FileUploadRequest.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Public/PelmoURLFetchTool.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Profession/Chat/InputBar/ShareToolBarController.h"
#include "component/control/attach/QVRAddFileSubView.h"
#include "component/text/StorageTextView.h"

#include "Foundation/NSStrUtil.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/QVRTextView.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/Window.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTextCursor>
#include <QRegularExpression>
#include <QTimer>

namespace {
constexpr quint64 kUploadSource = 2;

// Each call builds a new key object from no arguments. The text, mention and attachment drafts are
// loaded, saved and cleared under it, so the three calls in each place have to stay in step.
std::shared_ptr<WeiboStorageKeyModel> draftKey()
{
    return std::make_shared<WeiboStorageKeyModel>();
}
}  // namespace

WeiboPublishViewController::WeiboPublishViewController(QWidget *parent) : BaseViewController(parent) {}

WeiboPublishViewController::~WeiboPublishViewController() = default;

// Wrapped as the base model pointer, since that is the type the setter unpacks; with no category
// the result is an invalid QVariant.
QVariant WeiboPublishViewController::typeValue() const
{
    return m_type ? QVariant::fromValue(QVRJsonModelPtr(m_type)) : QVariant();
}

// The cast turns a value of another kind, or an empty one, into null, which means no category.
void WeiboPublishViewController::setTypeValue(const QVariant &value)
{
    m_type = std::dynamic_pointer_cast<WeiboTypeData>(value.value<QVRJsonModelPtr>());
}

QVariant WeiboPublishViewController::urlModelValue() const
{
    return m_urlModel ? QVariant::fromValue(QVRJsonModelPtr(m_urlModel)) : QVariant();
}

void WeiboPublishViewController::setUrlModelValue(const QVariant &value)
{
    // Takes the link either as the base model pointer or as a pointer to its own class. QVariant
    // tells the two types apart, so the first read can give null for the second form, which is
    // then tried separately.
    m_urlModel = std::dynamic_pointer_cast<PelmoURLModel>(value.value<QVRJsonModelPtr>());
    if (!m_urlModel)
        m_urlModel = value.value<std::shared_ptr<PelmoURLModel>>();
}

void WeiboPublishViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The company comes from the caller if it set one, otherwise from the hub; the toolbar, the
    // request and the upload are all made with it.
    if (UIViewControllerPelmo::coId(this).isEmpty())
        if (PelmoMainModule *hub = PelmoMainModule::mainModule())
            UIViewControllerPelmo::setCoId(this, hub->coId());
    UIViewControllerPelmo::setBackButton(this, QStringLiteral("取消"));
    setTitle(QStringLiteral("发分享"));
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("发送"), [this] { publishWeiboAction(); });
    // A custom QWidget subclass paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("WeiboPublishViewController{background-color:white;}"));

    m_textView = new QVRTextView(this);
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setPlaceholder(QStringLiteral("分享新鲜事..."));
    // The area keeps the height the form gives it: shrunk to its text, the
    // rest of it took no tap.
    m_textView->setHeightFollowContent(false);
    // Made even for a link form, where it is merely hidden, because the toolbar is given it and
    // the draft calls use it without a null test.
    m_addFileController = new QVRAddFileSubView(this);
    m_addFileController->controller = this;
    QPointer<WeiboPublishViewController> self(this);
    m_addFileController->ChangeCallback = [self] {
        if (self)
            self->layoutForm();
    };
    if (m_urlModel) {
        // The shared page as a card in place of the attachments.
        auto *card = new Label(this);
        card->setObjectName(QStringLiteral("urlView"));
        card->setStyleSheet(QStringLiteral("background:#F3F3F5;padding:8px;"));
        card->setText(m_urlModel->title.isEmpty() ? m_urlModel->url : m_urlModel->title);
        m_urlView = card;
        m_addFileController->hide();
    }

    m_selectPlace = new WeiboPulishSelectPlaceViewController(this);
    // The strip opens the category list through this controller's navigation controller, so
    // without this call a tap on the category does nothing.
    m_selectPlace->setFatherController(this);
    m_selectPlace->selectTypeAction = [self](const std::shared_ptr<WeiboTypeData> &type) {
        if (self)
            self->m_type = type;
    };
    // Default first, callback next, category last: setType() may call openAction(false) at once.
    // With the category 日报 the flag goes from true to false here; were the callback assigned after
    // setType(), the strip would show private while the post went out as public.
    m_isPublic = true;
    m_selectPlace->openAction = [self](bool open) {
        if (self)
            self->m_isPublic = open;
    };
    m_selectPlace->setType(m_type);

    m_toolBarController = new ShareToolBarController(
        QString::fromLatin1(m_urlModel ? ShareToolBarController::kLayoutCannotAddFile : ShareToolBarController::kLayout));
    m_toolBarController->setAddFileController(m_addFileController);
    m_toolBarController->setTextView(m_textView);
    m_toolBarController->setFatherController(this);
    m_toolBarController->setTopView(m_selectPlace);
    m_toolBarController->setCoId(UIViewControllerPelmo::coId(this));
    m_toolBarController->setShowVoice(true);
    addChildViewController(m_toolBarController);
    m_toolBarController->loadViewIfNeeded();
    m_toolBarController->show();
    // The strip rides on the bar wherever its boards put it.
    m_toolBarController->installEventFilter(this);
    m_selectPlace->raise();

    // Drafts: a shared page starts blank; a preset text keeps the standing
    // mentions and attachments beside it.
    if (m_urlModel) {
        m_textView->setPlainText(QString());
    } else {
        if (!m_placeStr.isEmpty())
            m_textView->setPlainText(m_placeStr);
        else
            StorageTextView::loadFromStorageForKey(m_textView, draftKey());
        if (const auto tool = m_toolBarController->atContactTool())
            tool->loadFromStorageForKey(draftKey());
        m_addFileController->loadFromStorageForKey(draftKey().get());
    }
    // The text above is filled in by code and not typed, so the bar is told of the change by hand.
    m_toolBarController->textViewDidChange(m_textView);
    m_textView->setFocus(Qt::OtherFocusReason);
    layoutForm();
}

// Places the form from top to bottom. It runs on each resize, on attachment changes and at the end
// of loading, so it has to cope with controls that do not exist yet.
void WeiboPublishViewController::layoutForm()
{
    if (!m_textView)
        return;
    const int w = width() > 0 ? width() : QVRScreen::width();
    // The box holds as many lines at the chosen size as at the standard one,
    // as far as the room above the attachments allows.
    const int textHeight = qMax(ChosenFontScale::rounded(80), qMin(ChosenFontScale::rounded(160), height() - 394));
    // Where rounded() leaves 80 and 160 as they are, a form 667 high has 667 - 394 = 273 to spare
    // and gets the upper limit of 160; at 500 high it gets 106, and at 450 the 56 left is raised
    // to 80. With 160 the next block starts at 10 + 160 + 10 = 180.
    m_textView->setGeometry(10, 10, w - 20, textHeight);
    const int below = 10 + textHeight + 10;
    if (m_urlView)
        m_urlView->setGeometry(10, below, w - 20, 60);
    else
        m_addFileController->setGeometry(0, below, w, qMax(int(m_addFileController->height()), 80));
    // With no board up the bar sits at the bottom edge. While a board is open the bar keeps the
    // place it was given; moving it here would pull it down to the bottom.
    if (m_toolBarController && m_toolBarController->showType() == ShareToolBarController::ShowNone)
        m_toolBarController->move(0, height() - ShareToolBarController::kBarHeight);
    // Comes after the bar's move because the strip is placed from the bar's new y: with the bar at
    // 600 and a strip 40 high it goes to 560.
    if (m_selectPlace && m_toolBarController) {
        const int strip = WeiboPulishSelectPlaceViewController::stripHeight();
        m_selectPlace->setGeometry(0, m_toolBarController->y() - strip, w, strip);
        m_selectPlace->raise();
    }
}

// Watches the bar's moves and resizes, which can happen without a layout of the form, and puts the
// strip back on its top edge. The event is passed on to the base class and not swallowed here.
bool WeiboPublishViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_toolBarController && m_selectPlace
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        const int strip = WeiboPulishSelectPlaceViewController::stripHeight();
        m_selectPlace->setGeometry(0, m_toolBarController->y() - strip, width(), strip);
        m_selectPlace->raise();
    }
    return BaseViewController::eventFilter(watched, event);
}

void WeiboPublishViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutForm();
}

void WeiboPublishViewController::mousePressEvent(QMouseEvent *event)
{
    // The whole white page is the writing area: a tap beside the other
    // controls takes the cursor to the end of the text.
    if (m_textView && event->button() == Qt::LeftButton) {
        m_textView->setFocus(Qt::MouseFocusReason);
        m_textView->moveCursor(QTextCursor::End);
        event->accept();
        return;
    }
    BaseViewController::mousePressEvent(event);
}

// The bar's send action and the header's right button share one path, so the empty test and the
// guard against double sending hold for both.
void WeiboPublishViewController::shareToolBarSendAction(ShareToolBarController *)
{
    publishWeiboAction();
}

void WeiboPublishViewController::shareToolBarSelectPlace(ShareToolBarController *,
                                                         const std::shared_ptr<PelmoAddressModel> &place)
{
    // Changes the display on the strip and nothing else; the place that is sent is read from the
    // toolbar's address() at publishing time.
    if (m_selectPlace)
        m_selectPlace->setAddress(place);
}

// Collects the form into two parallel objects, the post and the request parameters, which go to
// the outbox together. A field that belongs to both has to be written to both.
void WeiboPublishViewController::publishWeiboAction()
{
    // A face chosen on the keyboard by its code (the view holds its picture).
    const QString text = m_textView->text();
    const QVariantList files = m_urlModel ? QVariantList() : m_addFileController->uploadFiles();
    // One of text, attachment or link is enough. The test comes before the guard flag is set, so
    // an empty try does not block the next one.
    if (NSStrUtil::isEmptyOrNull(text) && files.isEmpty() && !m_urlModel) {
        ProgressHUD::showToast(this, QStringLiteral("请输入要分享的内容~"));
        return;
    }
    m_textView->clearFocus();
    // Ignores a second tap while the first post is on its way, for instance during the fetch of a
    // web page. The flag is lowered again when the member cancels after a failed fetch.
    if (m_hasPublish)
        return;
    m_hasPublish = true;
    const QString coId = UIViewControllerPelmo::coId(this);
    // Taken once, so that the post and the request carry the same time.
    const QString now = BaseTimeUtil::now();
    auto post = std::make_shared<WeiboData>();
    // The flag travels as text, "1" for public and "2" for private, and the request's isPub takes
    // the same value.
    post->isPublic = m_isPublic ? QStringLiteral("1") : QStringLiteral("2");
    post->gmtCreate = now;
    post->source = QStringLiteral("2");
    post->mid = PelmoMainModuleProtocol::currentMid();
    post->setCoId(coId);
    auto param = ServiceParam::param(kPublishRequest, coId);
    param->put(QStringLiteral("replyCnt"), QStringLiteral("0"));
    param->put(QStringLiteral("isPub"), post->isPublic);
    param->put(QStringLiteral("gmtCreate"), now);
    param->put(QStringLiteral("s"), QStringLiteral("2"));
    // A category is optional; without an id neither the post nor the request gets a clId.
    if (m_type && !m_type->clId.isEmpty()) {
        post->clId = m_type->clId;
        param->put(QStringLiteral("clId"), m_type->clId);
    }
    // The post keeps a short form of the place, with pointx and pointy stored as px and py; the
    // request is given all nine parts under their own names, with no test for blanks.
    if (const auto place = m_toolBarController->address()) {
        post->addr = place->addr;
        post->px = place->pointx;
        post->py = place->pointy;
        post->adName = place->adName;
        const std::pair<const char *, QString> fields[] = {
            {"addr", place->addr}, {"adName", place->adName}, {"prov", place->prov},     {"city", place->city},
            {"dist", place->dist}, {"street", place->street}, {"stNum", place->stNum}, {"pointx", place->pointx},
            {"pointy", place->pointy}};
        for (const auto &[name, value] : fields)
            param->put(QString::fromLatin1(name), value);
    }
    if (m_urlModel) {
        post->type = WeiboData::kLinkType;
        // The link card's own fields only, as the server keeps them.
        post->link = RecordJson::text(QVariantMap{{QStringLiteral("title"), m_urlModel->title},
                                                  {QStringLiteral("content"), m_urlModel->content},
                                                  {QStringLiteral("image"), m_urlModel->image},
                                                  {QStringLiteral("url"), m_urlModel->url}});
        param->put(QStringLiteral("link"), post->link);
        param->put(QStringLiteral("type"), QStringLiteral("2"));
    }
    // The typed text stays the post's content, mentions sent as tokens.
    const auto tool = m_toolBarController->atContactTool();
    param->put(QStringLiteral("content"), tool ? tool->getAtStringWithTextView(m_textView) : text);
    post->content = text;

    // Stays null when nothing is attached. The upload has its own request code, 501, beside the
    // post's 502, under the same company.
    std::shared_ptr<FileUploadRequest> job;
    if (!files.isEmpty()) {
        job = std::make_shared<FileUploadRequest>();
        job->source = kUploadSource;
        job->setCoId(coId);
        job->setParam(ServiceParam::param(kUploadRequest, coId));
        job->setFiles(files);
        job->fileParamName = QStringLiteral("fiIds");
    }
    // A typed address becomes a link card: only the first http or https one.
    static const QRegularExpression web(QStringLiteral(R"(https?://[^\s<>"]+)"), QRegularExpression::CaseInsensitiveOption);
    // With attachments or a ready link card the text is not searched. Otherwise the match runs up
    // to white space, an angle bracket or a double quote, and captured(0) is empty when nothing
    // matches, which leads to the direct hand-over. No files also means no upload job, so
    // fetchURL() can pass null for it.
    const QString address = files.isEmpty() && !m_urlModel ? web.match(text).captured(0) : QString();
    if (!address.isEmpty()) {
        fetchURL(address, post, param);
        return;
    }
    handOver(post, param, job);
}

// Asks for the page behind the address and hands the post over once that is settled. The callbacks
// hold the post and the request as shared pointers, so both outlive this call and a retry carries
// on with the same two objects.
void WeiboPublishViewController::fetchURL(const QString &address, const std::shared_ptr<WeiboData> &post,
                                          const std::shared_ptr<ServiceParam> &param)
{
    // A retry comes through here again: the previous fetcher is dropped before a new one takes its
    // place. On the first run deleting null does nothing.
    delete m_fetchHandle;
    m_fetchHandle = new PelmoURLFetchTool(this);
    ProgressHUD::showHUDAddedTo(this, true);
    QPointer<WeiboPublishViewController> self(this);
    m_fetchHandle->fetch(address, [self, address, post, param](bool ok, const PelmoURLModelPtr &link) {
        // The answer may arrive after the screen is gone; the guarded pointer is null then and the
        // answer is ignored.
        if (!self)
            return;
        ProgressHUD::hideAllHUDsForView(self, true);
        if (ok && link) {
            // The hand-over waits one second more after the progress display is taken down. The
            // screen is the timer's context object, so its destruction also cancels the wait.
            QTimer::singleShot(1000, self, [self, post, param, link] {
                if (!self)
                    return;
                // Set on success alone, so a post sent as typed after a failed fetch carries no
                // link fields.
                post->type = WeiboData::kLinkType;
                post->link = RecordJson::text(QVariantMap{{QStringLiteral("title"), link->title},
                                                          {QStringLiteral("content"), link->content},
                                                          {QStringLiteral("image"), link->image},
                                                          {QStringLiteral("url"), link->url}});
                param->put(QStringLiteral("link"), post->link);
                param->put(QStringLiteral("type"), QStringLiteral("2"));
                self->handOver(post, param, nullptr);
            });
            return;
        }
        // On a screen 320 wide the second button cancels, on others it fetches again. The handler
        // therefore goes by the button's title and not its position, which is the same for both. A
        // title other than the two it knows, such as 取消, lowers the guard so that the form can be
        // sent again.
        const QString second = QVRScreen::width() == 320 ? QStringLiteral("取消") : QStringLiteral("再次抓取");
        auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("网页抓取失败"), QString(),
                                    {QStringLiteral("原文发送"), second},
                                    [self, address, post, param](int, const QString &title) {
                                        if (!self)
                                            return;
                                        if (title == QStringLiteral("原文发送"))
                                            self->handOver(post, param, nullptr);
                                        else if (title == QStringLiteral("再次抓取"))
                                            self->fetchURL(address, post, param);
                                        else
                                            self->m_hasPublish = false;
                                    });
        alert->show(Window::keyWindow());
    });
}

void WeiboPublishViewController::handOver(const std::shared_ptr<WeiboData> &post,
                                          const std::shared_ptr<ServiceParam> &param,
                                          const std::shared_ptr<FileUploadRequest> &job)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto outbox = hub ? std::dynamic_pointer_cast<PelmoMsgSenderModule>(hub->msgSenderMoudle()) : nullptr;
    if (!outbox)
        return;
    // The result callback holds nothing of this screen, because the screen closes below and the
    // answer may come after it is gone.
    outbox->sendMsg(
        param, post, [](const std::shared_ptr<PelmoMsgSenderModel> &entry) { entry->msgType = kOutboxType; }, job,
        [](bool success, const QVRResponsePtr &result) {
            if (success)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(result);
            const QString message = answer ? answer->msg : QString();
            // Toasts belong on the main thread, so the message is copied and shown from there, on
            // the key window. A failure without a message stays silent.
            dispatchMainAsync([message] {
                if (!message.isEmpty() && Window::keyWindow())
                    ProgressHUD::showToast(Window::keyWindow(), message);
            });
        });
    // The three drafts are cleared without waiting for the server's answer, so the next form
    // starts blank even while this post is still being sent.
    StorageTextView::clearStorageForKey(m_textView, draftKey());
    if (const auto tool = m_toolBarController->atContactTool())
        tool->clearStorageForKey(draftKey());
    m_addFileController->clearStorageForKey(draftKey().get());
    close(true);
}

void WeiboPublishViewController::backAction()
{
    // Every cancel keeps what was typed, a preset form's too: it becomes the
    // standing draft.
    if (m_textView) {
        // The controls exist once the view has loaded; before that nothing can have been typed,
        // and the standing draft is left as it is.
        StorageTextView::saveToStorageForKey(m_textView, draftKey());
        if (const auto tool = m_toolBarController ? m_toolBarController->atContactTool() : nullptr)
            tool->saveToStorageForKey(draftKey());
        m_addFileController->saveToStorageForKey(draftKey().get());
    }
    close(true);
}

// Leaves by the way the form came: through the navigation controller if that was presented, by
// itself if it was presented alone, otherwise by the base class's back step. The base version is
// named outright, since a plain backAction() would save the drafts again after sending and call
// close() without end.
void WeiboPublishViewController::close(bool animated)
{
    if (NavigationController *nav = navigationController(); nav && nav->presentingViewController())
        nav->presentingViewController()->dismissViewController(animated);
    else if (presentingViewController())
        presentingViewController()->dismissViewController(animated);
    else
        BaseViewController::backAction();
}
