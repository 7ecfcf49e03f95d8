/*
 * Builds the compose form in viewDidLoad, places it by hand in layoutForm, and gathers the user's
 * choices in members until publishAction turns them into a request and a matching local record.
 * The place, scope and friend pickers report back through callbacks that hold the screen weakly,
 * so a late answer finds either a live form or null. Scope and reminders are coupled: a non-public
 * scope result clears the reminded friends, and the scope's member ids then steer the next friend
 * selection. A link model switches the form from attachments to a link block. The file and type
 * inputs are read in viewDidLoad, so they must be set before it runs.
 */
#include "WorkCycleCreateViewController.h"

#include "CycleCreateInputToolBar.h"
#include "utils/ChosenFontScale.h"
#include "WorkCycleFormRow.h"
#include "WrokCycleSelectScopeViewController.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/FriendLabelData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/BaseTimeUtil.h"
#include "Foundation/QVRJSONSerializingArray.h"
#include "Foundation/QVRJSONSerializingDictionary.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/FileTransfer/Model/FileUploadRequest.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Profession/Share/Feed/PelmoShareFeedMetrics.h"
#include "Profession/WorkCycle/Model/WorkCycleData.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/QVRTextView.h"
#include "component/control/attach/QVRAddFileSubView.h"

#include "foundation/Log.h"
#include "ui/AlertView.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/ScrollView.h"
#include "ui/Window.h"

#include <QLabel>
#include <QPointer>

namespace {

// Includes 10 points of spacing: layoutForm scales 125 - 10 = 115 for the text box and adds the 10
// back, unscaled, when it places the address row.
constexpr int kTextHeight = 125;
constexpr int kSectionGap = 20;
constexpr quint64 kUploadSource = 2;
constexpr quint64 kVideoSources = 24;

void alert(const QString &message)
{
    (new AlertView(QStringLiteral("提示"), message, QString(), {QStringLiteral("确定")}))->show();
}

// Explains why reminded friends are refused or dropped. Scope 1 has no entry because
// setScopeResult skips the notice for it; an unknown scope gives an empty string.
QString scopeNotice(quint64 scope)
{
    switch (scope) {
    case 2:
        return QStringLiteral("谁可以看选择私密时，不支持@人");
    case 3:
        return QStringLiteral("谁可以看选择部分可见时，需要重新选择提到的人");
    case 4:
        return QStringLiteral("谁可以看选择部分不可见时，需要重新选择提到的人");
    default:
        return {};
    }
}

}  // namespace

WorkCycleCreateViewController::WorkCycleCreateViewController(QWidget *parent) : BaseViewController(parent) {}

WorkCycleCreateViewController::~WorkCycleCreateViewController() = default;

// These codes are shared by the scope picker, the post's authority and the request's "isPub", so
// renumbering one place breaks the others. An unknown code leaves the scope line blank.
QString WorkCycleCreateViewController::scopeText(quint64 scope)
{
    switch (scope) {
    case 1:
        return QStringLiteral("公开");
    case 2:
        return QStringLiteral("私密");
    case 3:
        return QStringLiteral("部分人可见");
    case 4:
        return QStringLiteral("部分人不可见");
    default:
        return {};
    }
}

QVariant WorkCycleCreateViewController::urlModelVariant() const
{
    return QVariant::fromValue(m_urlModel);
}

// A variant holding some other type converts to a null pointer, and the form then behaves as an
// attachment post.
void WorkCycleCreateViewController::setUrlModelVariant(const QVariant &value)
{
    m_urlModel = value.value<std::shared_ptr<PelmoURLModel>>();
}

// Creates the widgets first, then applies the inputs, then lays out. layoutForm takes a non-null
// m_scrollView as the sign that the form exists and uses the rows, text view and tool bar without
// further tests, so those must be in place before something triggers a layout.
void WorkCycleCreateViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("WorkCycleCreateViewController{background-color:#F2F2F2;}"));

    m_scrollView = new ScrollView(this);
    QWidget *form = m_scrollView->contentView();
    m_textView = CycleCreateInputToolBar::makeTextView(form);

    m_addFileController = new QVRAddFileSubView(form);
    m_addFileController->emptyShow = true;
    m_addFileController->maxFileCount = kMaxFiles;
    m_addFileController->controller = this;
    // The type is applied before an initial file is added below, so the editor already has its
    // video setting when the file arrives.
    if (m_type == QStringLiteral("1"))
        m_addFileController->setType(kVideoSources);
    // Shared by the callbacks below. QPointer turns null when the screen is destroyed, so a
    // callback that outlives it does nothing.
    QPointer<WorkCycleCreateViewController> self(this);
    m_addFileController->ChangeCallback = [self] {
        if (self)
            self->layoutForm();
    };

    // Built for attachment posts too, where it is merely hidden; this lets layoutForm place the
    // link title without a null test.
    m_urlView = new QWidget(form);
    m_urlView->setObjectName(QStringLiteral("urlView"));
    m_urlView->setStyleSheet(QStringLiteral("#urlView{background-color:#F2F2F2;}"));
    m_urlImage = new ImageView(m_urlView);
    m_urlImage->setGeometry(5, 5, 50, 50);
    m_urlTitle = new QLabel(m_urlView);
    m_urlTitle->setWordWrap(true);
    m_urlTitle->setStyleSheet(QStringLiteral("font-size:14px;color:#333333;"));

    m_addrRow = new WorkCycleFormRow(QStringLiteral("所在位置"), form);
    m_addrRow->setAction([self] {
        if (self)
            self->placeAction();
    });
    m_scopeRow = new WorkCycleFormRow(QStringLiteral("谁可以看"), form);
    m_scopeRow->setAction([self] {
        if (self)
            self->scopeAction();
    });
    m_atRow = new WorkCycleFormRow(QStringLiteral("提醒谁看"), form);
    m_atRow->setAction([self] {
        if (self)
            self->remindAction();
    });

    // The bar's position depends on the height of the input below it, so the bar gets a way to ask
    // for a new layout.
    m_toolBar = CycleCreateInputToolBar::install(this, m_textView, [self] {
        if (self)
            self->layoutForm();
    });

    // The form starts as public, and the row's text is derived from the same value so that the two
    // agree.
    m_scope = 1;
    m_scopeRow->setValue(scopeText(m_scope));
    // Comes after the rows and the tool bar exist: if adding the file fires ChangeCallback,
    // layoutForm runs at once and needs them.
    if (m_file.isValid() && !m_file.isNull())
        m_addFileController->addFile(m_file);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("发送"), [self] {
        if (self)
            self->publishAction();
    });

    // In link mode the editor is hidden but still exists; layoutForm and publishAction test
    // m_urlModel again and leave its height and files out.
    if (m_urlModel) {
        m_addFileController->hide();
        m_urlTitle->setText(m_urlModel->title);
        PelmoShareFeedImages::showLinkImage(m_urlImage, m_urlModel->image);
    } else {
        m_urlView->hide();
    }
    layoutForm();
    m_textView->setFocus(Qt::OtherFocusReason);
}

void WorkCycleCreateViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutForm();
}

// Places the form from top to bottom at the current width. A resize may arrive before viewDidLoad
// has built the widgets, hence the early return; viewDidLoad ends with its own call to catch up.
void WorkCycleCreateViewController::layoutForm()
{
    if (!m_scrollView)
        return;
    const int w = width() > 0 ? width() : QVRScreen::width();
    const int barTop = layoutInput(this, m_toolBar);
    // With a tall input in a low window barTop can turn negative, for example a 120-point input in
    // a 100-point host; qMax keeps the scroll view's height at zero or more.
    m_scrollView->setGeometry(0, 0, w, qMax(0, barTop));

    // The first row grows with the attachment editor.
    const int editorHeight = m_urlModel ? 60 : int(m_addFileController->height());
    // The text box holds as many lines at the chosen size as at the standard one.
    const int textBox = ChosenFontScale::rounded(kTextHeight - 10);
    m_textView->setGeometry(0, 0, w, textBox);
    // The link block is inset by 10 on both sides. Its height of 60 is the 50-point image with 5
    // points above and below.
    if (m_urlModel)
        m_urlView->setGeometry(10, textBox, w - 20, editorHeight);
    else if (m_addFileController->width() != w) {
        // The editor's cells flow by its width: lay them out again.
        m_addFileController->setGeometry(0, textBox, w, editorHeight);
        // Runs after setGeometry so that the cells flow by the new width. The other branch skips
        // the reload when only the position or height changed.
        m_addFileController->reloadData();
    } else {
        m_addFileController->setGeometry(0, textBox, w, editorHeight);
    }
    // In coordinates of the link block: the image ends at 55 and the title starts at 62. At w =
    // 375 the block is 355 wide and the title 285, so it ends at 347 and leaves 8 points on the
    // right.
    m_urlTitle->setGeometry(62, 5, w - 20 - 70, 50);
    // Running top edge of the next row. With a link, a 115-point text box and 50-point rows, the
    // address row lies at 115 + 10 + 60 = 185, the scope row at 255 after the section gap, the
    // reminder row at 305, and the content is 375 high.
    int y = textBox + 10 + editorHeight;
    m_addrRow->setGeometry(0, y, w, WorkCycleFormRow::rowHeight());
    y += WorkCycleFormRow::rowHeight() + kSectionGap;
    m_scopeRow->setGeometry(0, y, w, WorkCycleFormRow::rowHeight());
    y += WorkCycleFormRow::rowHeight();
    m_atRow->setGeometry(0, y, w, WorkCycleFormRow::rowHeight());
    y += WorkCycleFormRow::rowHeight();
    m_scrollView->setContentSize(QSize(w, y + kSectionGap));
}

// Works upwards from the host's bottom edge. In an 800-point host with a 260-point input, the
// input starts at 540 and the bar sits directly above it. The bar may have no input widget; its
// reported height is still subtracted.
int WorkCycleCreateViewController::layoutInput(QWidget *host, CycleCreateInputToolBar *bar)
{
    const int w = host->width() > 0 ? host->width() : QVRScreen::width();
    const int inputHeight = bar->inputHeight();
    const int barTop = host->height() - inputHeight - CycleCreateInputToolBar::kBarHeight;
    bar->setGeometry(0, barTop, w, CycleCreateInputToolBar::kBarHeight);
    if (QWidget *input = bar->input())
        input->setGeometry(0, host->height() - inputHeight, w, inputHeight);
    return barTop;
}

// Replaces the whole list; an empty one clears the row. Null entries stay in m_contacts but are
// skipped here and again in publishAction, so both loops need their test.
void WorkCycleCreateViewController::setContacts(const QList<std::shared_ptr<ContactData>> &contacts)
{
    m_contacts = contacts;
    QStringList names;
    for (const auto &contact : contacts)
        if (contact)
            names << contact->mName;
    if (m_atRow)
        m_atRow->setValue(names.join(QLatin1Char(',')));
}

// A null address means no place: it empties the row, and publishAction then sends none of the
// place parameters.
void WorkCycleCreateViewController::setAddress(const std::shared_ptr<PelmoAddressModel> &address)
{
    m_address = address;
    if (m_addrRow)
        m_addrRow->setValue(address ? address->adName : QString());
}

// The picker is created by identifier and reached through two interfaces, the view controller to
// push and the protocol that takes the callback. Both, and a navigation controller to push onto,
// are checked before the picker is configured.
void WorkCycleCreateViewController::placeAction()
{
    ViewController *picker =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("GetPlaceMapViewController"));
    auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(picker);
    if (!picker || !comm || !navigationController()) {
        Log::warning(QStringLiteral("work circle: the place picker cannot open here"));
        // The picker has not been pushed yet, so it is deleted here. Deleting null is harmless
        // when the lookup itself failed.
        delete picker;
        return;
    }
    // Hands over the current place. The property carries the same shared_ptr type that the
    // callback extracts; an answer of another type would arrive as null and clear the address.
    picker->setProperty("address", QVariant::fromValue(m_address));
    QPointer<WorkCycleCreateViewController> self(this);
    comm->setFinishActionCallback([self](const QVariant &value) {
        if (self)
            self->setAddress(value.value<std::shared_ptr<PelmoAddressModel>>());
    });
    navigationController()->pushViewController(picker, true);
}

void WorkCycleCreateViewController::scopeAction()
{
    auto *picker = dynamic_cast<WrokCycleSelectScopeViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(WrokCycleSelectScopeViewController::kIdentifier));
    if (!picker || !navigationController()) {
        delete picker;
        return;
    }
    // The picker builds its rows and restores its marks from these two values when it loads, so
    // they are set before the push.
    picker->setScope(m_scope);
    picker->setSelectedDatas(m_scopeDatas);
    QPointer<WorkCycleCreateViewController> self(this);
    QPointer<WrokCycleSelectScopeViewController> weakPicker(picker);
    // The callback's value is ignored: the results are read from the picker itself. This relies on
    // the picker calling back before it pops, while it is still alive.
    picker->setFinishActionCallback([self, weakPicker](const QVariant &) {
        if (self && weakPicker)
            self->setScopeResult(weakPicker->scope(), weakPicker->selectedDatas(), weakPicker->scopeContactMids());
    });
    navigationController()->pushViewController(picker, true);
}

// Takes over the three results together, since the labels and member ids make sense only with the
// scope they were chosen for.
void WorkCycleCreateViewController::setScopeResult(quint64 scope, const QList<std::shared_ptr<FriendLabelData>> &labels,
                                                   const std::shared_ptr<QStringList> &mids)
{
    m_scopeRow->setValue(scopeText(scope));
    m_scopeDatas = labels;
    m_scope = scope;
    m_scopeContactMids = mids;
    // Tests the new scope, not whether it changed: confirming scope 3 again also drops the
    // reminded friends, because the labels behind it may differ. Returning to public keeps them.
    if (scope != 1 && !m_contacts.isEmpty()) {
        alert(scopeNotice(scope));
        setContacts({});
    }
}

// Turns the scope into a range for the friend picker: scope 3 offers the member ids as the
// selectable range, scope 4 passes them as the excluded range, and public passes neither. A
// private post opens no picker.
void WorkCycleCreateViewController::remindAction()
{
    // A copy taken at the moment of the tap. Without a list this becomes an empty range, which for
    // scope 3 still counts as a restriction, unlike std::nullopt.
    const QStringList members = m_scopeContactMids ? *m_scopeContactMids : QStringList();
    switch (m_scope) {
    case 2:
        alert(scopeNotice(2));
        return;
    case 3:
        _atMans(members, std::nullopt);
        return;
    case 4:
        _atMans(std::nullopt, members);
        return;
    default:
        _atMans(std::nullopt, std::nullopt);
    }
}

void WorkCycleCreateViewController::_atMans(const std::optional<QStringList> &selectRange,
                                            const std::optional<QStringList> &unSelectRange)
{
    auto tool = std::make_shared<SelectMutiContactsTool>();
    // Copied into the setup callback, so the preselection does not depend on this screen's member
    // when the callback runs.
    const auto current = m_contacts;
    QPointer<WorkCycleCreateViewController> self(this);
    tool->operate(
        this,
        [current, selectRange, unSelectRange](SelectMutiContactsInitObject &options) {
            options.scope = 2;
            options.showType = 3;
            options.currentSelectContacts = current;
            options.selectRange = selectRange;
            options.unSelectRange = unSelectRange;
        },
        [self](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            // Backing out keeps the friends already reminded.
            if (self && result && result->contacts)
                self->setContacts(*result->contacts);
            // Outside the test above, so the picker closes after a cancelled choice too, and even
            // if this form is gone.
            if (picker)
                picker->dismissViewController(true);
        });
}

// Checks first, then builds the request and the local record side by side, then hands both over
// and closes. The checks that can refuse stand before m_published is set, so a refused tap leaves
// the form usable for another try.
void WorkCycleCreateViewController::publishAction()
{
    m_textView->clearFocus();
    if (m_published)
        return;
    // The editor is not asked for files in link mode. Without a link at least one file is
    // required: text alone is answered with a toast.
    const QVariantList files = m_urlModel ? QVariantList() : m_addFileController->uploadFiles();
    if (files.isEmpty() && !m_urlModel) {
        ProgressHUD::showToast(this, QStringLiteral("请选择你要分享的图片！"));
        return;
    }
    if (!PelmoMainModule::mainModule()->msgSenderMoudle())
        return;
    // Set before the hand-over, so a second tap while the screen is closing cannot queue the same
    // post twice.
    m_published = true;
    const QString text = m_textView->text();
    auto param = ServiceParam::param(kPublish);
    param->put(QStringLiteral("content"), text);

    auto post = std::make_shared<WorkCycleData>();
    post->mid = PelmoMainModule::mainModule()->mid();
    post->content = text;
    // Read once and reused for the request below, so the record and the request carry the same
    // time.
    post->gmtCreate = BaseTimeUtil::now();
    post->authority = m_scope;
    post->source = QStringLiteral("2");
    // Label ids are joined with commas: labels 7 and 12 give "7,12". With no labels the record's
    // field keeps its initial value, which is also what the request receives under "labels".
    QStringList labelIds;
    for (const auto &label : std::as_const(m_scopeDatas))
        if (label)
            labelIds << QString::number(label->lid);
    if (!labelIds.isEmpty())
        post->labelIds = labelIds.join(QLatin1Char(','));
    QVariantList friends;
    QStringList mids;
    // One loop fills both lists, so the record's friend dictionaries and the request's ids name
    // the same people in the same order.
    for (const auto &contact : std::as_const(m_contacts)) {
        if (!contact)
            continue;
        friends << contact->toDictionary();
        mids << contact->mid;
    }
    if (!friends.isEmpty())
        post->warnMans = QVRJSONSerializingArray::QVRJSONString(friends);

    if (m_address) {
        // The names serve twice, as keys of the address model and as request parameters, so
        // neither side can be renamed alone. The request takes nine values; the record keeps four
        // of them.
        for (const char *key : {"addr", "adName", "prov", "city", "dist", "street", "stNum", "pointx", "pointy"}) {
            const QString name = QString::fromLatin1(key);
            param->put(name, m_address->valueForKey(name));
        }
        post->addr = m_address->addr;
        post->px = m_address->pointx;
        post->py = m_address->pointy;
        post->adName = m_address->adName;
    }
    param->put(QStringLiteral("s"), QStringLiteral("2"));
    param->put(QStringLiteral("gmtCreate"), post->gmtCreate);
    // The scope code from 1 to 4, not a yes-or-no flag.
    param->put(QStringLiteral("isPub"), QString::number(m_scope));
    param->put(QStringLiteral("labels"), post->labelIds);
    if (!mids.isEmpty())
        param->put(QStringLiteral("mids"), mids.join(QLatin1Char(',')));

    // Stays null for a link post, which has nothing to upload. Type 2 is set on both the record
    // and the request in that branch; the attachment branch sets no type.
    std::shared_ptr<FileUploadRequest> upload;
    if (m_urlModel) {
        post->type = 2;
        post->link = QVRJSONSerializingDictionary::QVRJSONString(m_urlModel->toLinkDictionary());
        param->put(QStringLiteral("link"), post->link);
        param->put(QStringLiteral("type"), QStringLiteral("2"));
    } else {
        upload = std::make_shared<FileUploadRequest>();
        upload->source = kUploadSource;
        upload->setParam(ServiceParam::param(kUploadFiles));
        upload->setFiles(files);
        upload->fileParamName = QStringLiteral("fiIds");
    }

    // Handed over before the screen closes, while its pointer is still valid to pass as the
    // toast's host.
    m_msgSender = handOver(this, param, post, upload);
    closeScreen(this);
}

// Static and fed entirely by its arguments, so it needs no compose form. It returns null when the
// registered sender is missing or is not a PelmoMsgSenderModule, and nothing is queued then.
std::shared_ptr<PelmoMsgSenderModel> WorkCycleCreateViewController::handOver(
    QWidget *screen, const std::shared_ptr<ServiceParam> &param, const std::shared_ptr<WorkCycleData> &post,
    const std::shared_ptr<FileUploadRequest> &upload)
{
    const auto outbox =
        std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle());
    if (!outbox)
        return nullptr;
    // The answer can arrive long after the screen has closed, so the lambda must not hold a plain
    // pointer.
    QPointer<QWidget> self(screen);
    return outbox->sendMsg(
        param, post, [](const std::shared_ptr<PelmoMsgSenderModel> &entry) { entry->msgType = kOutboxType; },
        upload, [self](bool success, const QVRResponsePtr &result) {
            // A refusal shows the server's message; a network failure has none.
            const QString message = success || !result ? QString() : result->getErrorObject().toString();
            if (message.isEmpty())
                return;
            // Falls back to the key window once the screen is destroyed; with neither at hand the
            // message is dropped.
            QWidget *host = self ? self.data() : Window::keyWindow();
            if (host)
                ProgressHUD::showToast(host, message);
        });
}

// Inside a navigation controller the whole stack is dismissed, not just popped by one screen; a
// screen standing alone dismisses itself.
void WorkCycleCreateViewController::closeScreen(ViewController *screen)
{
    if (NavigationController *navigation = screen->navigationController())
        navigation->dismissViewController(true);
    else
        screen->dismissViewController(true);
}

// Asks before leaving, even when nothing was entered. The base class is named explicitly because a
// virtual call would come back here and open the question again instead of leaving.
void WorkCycleCreateViewController::backAction()
{
    QPointer<WorkCycleCreateViewController> self(this);
    auto *alertView = new AlertView(QStringLiteral("是否退出此次编辑？"), QString(), QStringLiteral("取消"),
                                    {QStringLiteral("确定")}, [self](int index, const QString &) {
                                        if (self && index == 1)
                                            self->BaseViewController::backAction();
                                    });
    alertView->show();
}
