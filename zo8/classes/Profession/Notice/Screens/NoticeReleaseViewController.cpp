/*
 * Builds the form in viewDidLoad, fills it from a given notice or from the stored drafts, and
 * places it by hand in layoutForm. The category chooser, the contact picker and the attachment
 * view call back into setType, setScope and layoutForm. releaseAction checks the texts, builds the
 * request through publishParam, hands it over with a local notice and an optional upload, then
 * clears the drafts and closes; backAction saves the drafts and closes. An edited notice must be
 * set before viewDidLoad, which is where the fields are filled from it. Callbacks that can outlive
 * the screen hold it through a QPointer.
 */
#include "NoticeReleaseViewController.h"

#include "utils/ChosenFontScale.h"

#include "NoticeTypeViewController.h"

#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/FileTransfer/Model/FileUploadRequest.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Notice/Model/NoticeData.h"
#include "Profession/Notice/Model/NoticeStorageKeyModel.h"
#include "Profession/Notice/Model/NoticeTypeData.h"
#include "Profession/Notice/NoticeModule.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"
#include "component/control/attach/QVRAddFileSubView.h"
#include "component/text/StorageTextField.h"
#include "component/text/StorageTextView.h"
#include "utils/ViewUtil.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScrollView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QDateTime>
#include <QPointer>
#include <QTextCursor>

namespace {

constexpr quint64 kUploadSource = 3;
constexpr int kRowHeight = 44;
constexpr int kContentHeight = 150;

// Loading, saving and clearing each make a new key from a storage type, so the three places must
// use the same constant for the same field.
std::shared_ptr<NoticeStorageKeyModel> draftKey(quint64 storageType)
{
    return std::make_shared<NoticeStorageKeyModel>(storageType);
}

// A row of the form: a title on the left, the value on the right.
Button *formRow(QWidget *parent, const QString &title, Label **value)
{
    auto *row = new Button(parent);
    row->setBackgroundColor(Qt::white);
    auto *name = new Label(row);
    name->setText(title);
    name->setTextFont(ChosenFontScale::font(15));
    // The title takes 10 to 100; layoutForm starts the value at 100. The value gets no geometry
    // here because its width follows the form's.
    name->setGeometry(10, 0, 90, kRowHeight);
    // Both labels lie on top of the button. They let the mouse through, otherwise a press on the
    // text would not reach the row's action.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    *value = new Label(row);
    (*value)->setTextFont(ChosenFontScale::font(14));
    (*value)->setTextColor(QColor(0x66, 0x66, 0x66));
    (*value)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (*value)->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

}  // namespace

NoticeReleaseViewController::NoticeReleaseViewController(QWidget *parent) : BaseViewController(parent) {}

NoticeReleaseViewController::~NoticeReleaseViewController() = default;

// Wrapped as the base model pointer, the form in which setTypeValue unpacks it again.
QVariant NoticeReleaseViewController::typeValue() const
{
    return m_type ? QVariant::fromValue(QVRJsonModelPtr(m_type)) : QVariant();
}

void NoticeReleaseViewController::setTypeValue(const QVariant &value)
{
    setType(std::dynamic_pointer_cast<NoticeTypeData>(QVRJsonModel::modelFromValue(value)));
}

// May run before viewDidLoad, when there is no label yet; the type is kept and viewDidLoad writes
// its name.
void NoticeReleaseViewController::setType(const std::shared_ptr<NoticeTypeData> &type)
{
    m_type = type;
    if (m_labelType && m_type)
        m_labelType->setText(m_type->name);
}

QVariant NoticeReleaseViewController::editNoticeValue() const
{
    return m_editNotice ? QVariant::fromValue(QVRJsonModelPtr(m_editNotice)) : QVariant();
}

// Only stores the notice. The fields are not touched, so a value set after viewDidLoad does not
// show up in the form. A value of another model type is stored as null, which means a new notice.
void NoticeReleaseViewController::setEditNoticeValue(const QVariant &value)
{
    m_editNotice = std::dynamic_pointer_cast<NoticeData>(QVRJsonModel::modelFromValue(value));
}

// The order matters: the widgets are created first, then filled, and last the counter and the
// layout are brought up to date with what was filled in.
void NoticeReleaseViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("发布公告"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("NoticeReleaseViewController{background-color:#F8F8F8;}"));
    UIViewControllerPelmo::setBackButton(this);
    QPointer<NoticeReleaseViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("发布"), [self] {
        if (self)
            self->releaseAction();
    });

    m_scrollView = new ScrollView(this);
    QWidget *form = m_scrollView->contentView();
    form->setObjectName(QStringLiteral("noticeForm"));
    form->setAttribute(Qt::WA_StyledBackground);
    form->setStyleSheet(QStringLiteral("#noticeForm{background-color:#F8F8F8;}"));
    m_textField = new TextField(form);
    m_textField->setObjectName(QStringLiteral("textField"));
    m_textField->setPlaceholder(QStringLiteral("请输入标题"));
    m_textField->setStyleSheet(QStringLiteral("background-color:white;border:none;padding-left:5px;"));
    // Return moves on to the content.
    connect(m_textField, &QLineEdit::returnPressed, this, [self] {
        if (self)
            self->m_textView->setFocus(Qt::OtherFocusReason);
    });
    m_textView = new TextView(form);
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setStyleSheet(QStringLiteral("background-color:white;border:none;"));
    m_textView->setFont(ChosenFontScale::font(16));
    // A child of the viewport, so it lies over the text area itself; a click on it passes through
    // to the editor.
    m_placeholder = new Label(m_textView->viewport());
    m_placeholder->setText(QStringLiteral("请输入公告内容"));
    m_placeholder->setTextColor(QColor(0xBB, 0xBB, 0xBB));
    m_placeholder->setTextFont(ChosenFontScale::font(14));
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label = new Label(form);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setTextColor(QColor(0x99, 0x99, 0x99));
    m_label->setTextFont(ChosenFontScale::font(12));
    m_label->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Connected after the placeholder and the counter exist, because the slot uses both.
    // setPlainText emits this signal too, so a text loaded below goes through the same limit as a
    // typed one.
    connect(m_textView, &QPlainTextEdit::textChanged, this, [self] {
        if (self)
            self->textViewDidChange();
    });

    m_typeRow = formRow(form, QStringLiteral("公告分类"), &m_labelType);
    m_typeRow->setObjectName(QStringLiteral("typeRow"));
    m_labelType->setText(QStringLiteral("请选择"));
    m_typeRow->setAction([self] {
        if (self)
            self->btnTypeAction();
    });
    m_scopeRow = formRow(form, QStringLiteral("发送范围"), &m_labelSelectMan);
    m_scopeRow->setObjectName(QStringLiteral("scopeRow"));
    m_labelSelectMan->setText(NoticeData::kWholeCompany);
    m_scopeRow->setAction([self] {
        if (self)
            self->selectContact();
    });

    m_fileBackView = new QWidget(form);
    m_fileSelectView = new QVRAddFileSubView(m_fileBackView);
    m_fileSelectView->emptyShow = true;
    m_fileSelectView->setType(31);
    m_fileSelectView->controller = this;
    m_fileSelectView->maxFileCount = kMaxFiles;
    // The attachment view can change its height with its files, and the rows and the button below
    // it then have to move.
    const auto resized = [self] {
        if (self)
            self->layoutForm();
    };
    m_fileSelectView->ChangeCallback = resized;
    m_fileSelectView->SelectCallback = resized;

    m_button = new Button(form);
    m_button->setObjectName(QStringLiteral("button"));
    m_button->setTitle(QStringLiteral("发布"));
    m_button->setTitleColor(Qt::white);
    ViewUtil::setBtnBigBg(m_button);
    m_button->setAction([self] {
        if (self)
            self->releaseAction();
    });

    // Covers a type that was set before the label existed.
    if (m_type)
        m_labelType->setText(m_type->name);
    if (m_editNotice) {
        m_textField->setText(m_editNotice->title);
        m_textView->setPlainText(m_editNotice->content);
        QVariantList files;
        for (const auto &file : RecordJson::fileModels(m_editNotice->files)) {
            // Existing attachments are marked with the upload request number, the one
            // releaseAction also uses for its upload.
            file->itype = kUploadRequest;
            files.append(QVariant::fromValue(file));
        }
        if (!files.isEmpty())
            m_fileSelectView->addFile(files);
        // The notice's own category takes the place of one set through the type property.
        setType(m_editNotice->typeData());
        // A missing list counts as an empty one; when both are empty, setScope falls back to the
        // whole company.
        setScope(m_editNotice->getScMans().value_or(QList<std::shared_ptr<ContactData>>()),
                 m_editNotice->getScDps().value_or(QList<std::shared_ptr<DepartmentData>>()));
        // Must follow setScope, which has just written the joined names into this label; the
        // notice's own scope text replaces them.
        m_labelSelectMan->setText(m_editNotice->getNoticeScope());
    } else {
        StorageTextField::loadFromStorageForKey(m_textField, draftKey(NoticeStorageKeyModel::kTitle));
        StorageTextView::loadFromStorageForKey(m_textView, draftKey(NoticeStorageKeyModel::kContent));
        auto files = draftKey(NoticeStorageKeyModel::kFiles);
        m_fileSelectView->loadFromStorageForKey(files.get());
    }
    // An empty form may not have emitted textChanged, so the placeholder and the first count,
    // 1000, are set by this call.
    textViewDidChange();
    layoutForm();
}

void NoticeReleaseViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutForm();
}

// Places the form from top to bottom, with y as the top edge of the next item. It runs on each
// resize, which can happen before viewDidLoad has made the scroll view, and from the attachment
// view's callbacks. The flag turns a nested call away, so a callback fired while the attachment
// view reloads cannot start a second pass inside the first.
void NoticeReleaseViewController::layoutForm()
{
    if (!m_scrollView || m_layingOut)
        return;
    m_layingOut = true;
    // Before the screen has a size of its own, the width of the display is used.
    const int w = width() > 0 ? width() : QVRScreen::width();
    m_scrollView->setGeometry(0, 0, w, height());
    int y = 10;
    m_textField->setGeometry(0, y, w, kRowHeight);
    y += kRowHeight + 1;
    // The text box holds as many lines at the chosen size as at the standard one.
    const int contentHeight = ChosenFontScale::rounded(kContentHeight);
    m_textView->setGeometry(0, y, w, contentHeight);
    m_placeholder->setGeometry(5, 4, w - 10, ChosenFontScale::grown(20, 14));
    y += contentHeight;
    // The count keeps 2 below it and grows upwards into the editor.
    const int countHeight = ChosenFontScale::grown(18, 12);
    m_label->setGeometry(0, y - 2 - countHeight, w - 10, countHeight);
    // The counter overlaps the editor and is its sibling, so it has to be above it in the stacking
    // order to be seen.
    m_label->raise();
    y += 10;
    // The editor lays its cells out for its width: again when that changes.
    if (m_fileSelectView->width() != w) {
        // The new width goes in with the old height, because the reload lays out for the width it
        // finds.
        m_fileSelectView->setGeometry(0, 0, w, int(m_fileSelectView->height()));
        m_fileSelectView->reloadData();
    }
    // Read after the reload, which may have changed it; the positions below depend on the final
    // height.
    const int editorHeight = int(m_fileSelectView->height());
    // Qt clips a child to its parent, so the container has to be as tall as the attachment view
    // inside it.
    m_fileBackView->setGeometry(0, y, w, editorHeight);
    m_fileSelectView->setGeometry(0, 0, w, editorHeight);
    y += editorHeight + 10;
    m_typeRow->setGeometry(0, y, w, kRowHeight);
    // Starts where the row's title ends, at 100, and leaves 10 free at the right edge.
    m_labelType->setGeometry(100, 0, w - 110, kRowHeight);
    y += kRowHeight + 1;
    m_scopeRow->setGeometry(0, y, w, kRowHeight);
    m_labelSelectMan->setGeometry(100, 0, w - 110, kRowHeight);
    y += kRowHeight + 20;
    m_button->setGeometry(15, y, w - 30, 44);
    y += 44 + 20;
    // With a content box of 150 the form ends at 398 plus the height of the attachment view, so
    // the minimum of 568 applies until that view is taller than 170.
    m_scrollView->setContentSize(QSize(w, qMax(y, 568)));
    m_layingOut = false;
}

// Keeps the content within the limit and updates the placeholder and the remaining count.
// Replacing the text emits textChanged and leads back here; m_cutting ends that inner call, and
// the outer one goes on to set the count.
void NoticeReleaseViewController::textViewDidChange()
{
    if (m_cutting)
        return;
    const QString text = m_textView->toPlainText();
    if (text.size() > kMaxContent) {
        // A paste past the limit is cut at once.
        m_cutting = true;
        m_textView->setPlainText(text.left(kMaxContent));
        // setPlainText leaves the cursor at the start, so it is moved back to the end, where
        // typing goes on.
        m_textView->moveCursor(QTextCursor::End);
        m_cutting = false;
    }
    // Measured again because the text may just have been cut. A content of 12 leaves 988, and a
    // paste that makes it 1003 is cut to 1000 and leaves 0. Lengths are in UTF-16 units, so an
    // emoji outside the basic plane uses two.
    const qsizetype length = m_textView->toPlainText().size();
    m_placeholder->setVisible(length == 0);
    m_label->setText(QString::number(kMaxContent - length));
}

// Replaces the whole scope rather than adding to it. The lists must hold no null pointers: the
// entries are dereferenced here and again in publishParam.
void NoticeReleaseViewController::setScope(const QList<std::shared_ptr<ContactData>> &mans,
                                           const QList<std::shared_ptr<DepartmentData>> &departs)
{
    m_selectMans = mans;
    m_selectDeparts = departs;
    QString text;
    for (const auto &man : mans)
        text += QStringLiteral("%1 ").arg(man->displayName());
    for (const auto &depart : departs)
        text += QStringLiteral("%1 ").arg(depart->departmentName);
    // Both lists have to be empty for the whole company; one department without any member is
    // already a narrower scope.
    if (m_labelSelectMan)
        m_labelSelectMan->setText(mans.isEmpty() && departs.isEmpty() ? NoticeData::kWholeCompany : text);
}

void NoticeReleaseViewController::btnTypeAction()
{
    auto *chooser = qobject_cast<NoticeTypeViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(NoticeTypeViewController::kIdentifier));
    NavigationController *navigation = navigationController();
    if (!chooser || !navigation) {
        // The chooser was not pushed and has no other owner, so it is deleted here; deleting null
        // does nothing.
        delete chooser;
        return;
    }
    // The chooser gets the present category, or an empty id when none is chosen, together with the
    // company and its callback, before it is pushed.
    chooser->setClId(m_type ? m_type->clId : QString());
    chooser->setSelect(true);
    chooser->setCoId(UIViewControllerPelmo::coId(this));
    QPointer<NoticeReleaseViewController> self(this);
    chooser->setFinishActionCallback([self](const QVariant &object) {
        // An object that is not a category is ignored: the chooser stays open and the type is
        // unchanged.
        const auto category = std::dynamic_pointer_cast<NoticeTypeData>(QVRJsonModel::modelFromValue(object));
        if (!self || !category)
            return;
        if (NavigationController *nav = self->navigationController())
            nav->popViewController(true);
        self->setType(category);
    });
    navigation->pushViewController(chooser, true);
}

void NoticeReleaseViewController::selectContact()
{
    auto tool = std::make_shared<SelectMutiContactsTool>();
    const auto company = PelmoMainModule::mainModule()->getCoInfoByCoId(UIViewControllerPelmo::coId(this));
    // Copies of the present scope, so the picker opens with it and the options lambda needs no
    // access to the form.
    const auto mans = m_selectMans;
    const auto departs = m_selectDeparts;
    QPointer<NoticeReleaseViewController> self(this);
    tool->operate(
        this,
        [company, mans, departs](SelectMutiContactsInitObject &options) {
            options.scope = 3;
            options.currentCoinfo = company;
            options.currentSelectDeparts = departs;
            options.currentSelectContacts = mans;
            options.type = 12;
        },
        // The screen holds the tool; the completion must not, or the two keep each other.
        [self](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            // Backing out keeps the scope chosen before.
            if (!result) {
                if (picker)
                    picker->dismissViewController(true);
                return;
            }
            // Comes before the test of self, so the picker is closed even when the form is gone.
            if (picker)
                picker->dismissViewController(true);
            if (!self)
                return;
            QList<std::shared_ptr<ContactData>> people;
            // Null entries are dropped here to meet what setScope requires.
            for (const auto &person : result->contacts.value_or(QList<std::shared_ptr<ContactData>>())) {
                if (person)
                    people.append(person);
            }
            QList<std::shared_ptr<DepartmentData>> departments;
            for (const auto &department : result->departs.value_or(QList<std::shared_ptr<DepartmentData>>())) {
                if (department)
                    departments.append(department);
            }
            // A result with nobody in it reaches this line with two empty lists and sets the scope
            // back to the whole company; only a missing result keeps the old one.
            self->setScope(people, departments);
        });
}

// Reads the fields without changing anything, so it can be called at any time after viewDidLoad
// has made them. The time is passed in so that the caller can give the local notice the same one.
// Keys for an unchosen category or an empty scope list are left out instead of being sent empty.
std::shared_ptr<ServiceParam> NoticeReleaseViewController::publishParam(const QString &gmtCreate) const
{
    auto param = ServiceParam::param(kPublishRequest, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("title"), m_textField->text());
    param->put(QStringLiteral("content"), m_textView->toPlainText());
    param->put(QStringLiteral("gmtCreate"), gmtCreate);
    if (m_type && !m_type->clId.isEmpty())
        param->put(QStringLiteral("clId"), m_type->clId);
    // Joined with commas: the members a1 and b2 go out as "a1,b2".
    QStringList mids;
    for (const auto &man : m_selectMans)
        mids.append(man->mid);
    if (!mids.isEmpty())
        param->put(QStringLiteral("scMids"), mids.join(QLatin1Char(',')));
    // Department ids are 64-bit: written whole, in decimal.
    QStringList dpIds;
    for (const auto &depart : m_selectDeparts)
        dpIds.append(QString::number(depart->departmentId));
    if (!dpIds.isEmpty())
        param->put(QStringLiteral("scDpIds"), dpIds.join(QLatin1Char(',')));
    return param;
}

// Works in a fixed order: check, read the form, hand over, clear the drafts, close. A failed check
// returns before anything is sent or cleared, so the input stays as it was.
void NoticeReleaseViewController::releaseAction()
{
    m_textView->clearFocus();
    m_textField->clearFocus();
    // Trimmed for the check only. A title of blanks is refused, while " a " goes out with its
    // blanks.
    if (NSStrUtil::isEmptyOrNull(m_textField->text().trimmed())) {
        DialogUtil::showDlgAlert(QStringLiteral("标题不能为空"));
        return;
    }
    if (NSStrUtil::isEmptyOrNull(m_textView->toPlainText().trimmed())) {
        DialogUtil::showDlgAlert(QStringLiteral("内容不能为空"));
        return;
    }
    const QString coId = UIViewControllerPelmo::coId(this);
    // Milliseconds since the epoch as decimal text, taken once so that the request and the local
    // notice carry the same time.
    const QString gmtCreate = QString::number(QDateTime::currentMSecsSinceEpoch());
    const auto param = publishParam(gmtCreate);

    auto notice = std::make_shared<NoticeData>();
    notice->title = m_textField->text();
    notice->content = m_textView->toPlainText();
    // The whole content serves as the summary, the text NoticeTableViewCell shows under the
    // picture.
    notice->summary = notice->content;
    notice->gmtCreate = gmtCreate;
    notice->setCoId(coId);
    notice->mid = PelmoMainModuleProtocol::currentMid();

    // Stays null when there are no attachments, and the notice is then handed over without an
    // upload.
    std::shared_ptr<FileUploadRequest> upload;
    const QVariantList files = m_fileSelectView->uploadFiles();
    if (!files.isEmpty()) {
        upload = std::make_shared<FileUploadRequest>();
        upload->setCoId(coId);
        upload->setParam(ServiceParam::param(kUploadRequest, coId));
        upload->source = kUploadSource;
        upload->setFiles(files);
        upload->fileParamName = QStringLiteral("fiId");
    }
    if (const auto outbox = std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle())) {
        // The result arrives after this form has closed. The callback therefore captures just the
        // company id, not the screen, and shows an error on the key window.
        outbox->sendMsg(
            param, notice, [](const std::shared_ptr<PelmoMsgSenderModel> &entry) { entry->msgType = kOutboxType; },
            upload, [coId](bool success, const QVRResponsePtr &result) {
                if (!success) {
                    const QString text = result ? result->getErrorObject().toString() : QString();
                    if (!text.isEmpty())
                        DialogUtil::sharedInstance()->showDlgTextOnly(Window::keyWindow(), text);
                    return;
                }
                const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(result);
                // Decoded for its id alone, which is passed on to the notice module with the
                // company. An answer of another type gives null and nothing is announced.
                const auto published = answer ? RecordJson::decode<NoticeData>(answer->object) : nullptr;
                const auto notices = PelmoMainModule::mainModule()->noticeModule();
                if (published && notices)
                    notices->noticeHavePublishWithId(published->id, coId);
            });
    }
    // Comes after the texts and files have been read above, so clearing takes nothing from the
    // notice being sent.
    StorageTextView::clearStorageForKey(m_textView, draftKey(NoticeStorageKeyModel::kContent));
    auto filesKey = draftKey(NoticeStorageKeyModel::kFiles);
    m_fileSelectView->clearStorageForKey(filesKey.get());
    StorageTextField::clearStorageForKey(m_textField, draftKey(NoticeStorageKeyModel::kTitle));
    close();
}

// Uses the same three storage types that viewDidLoad loads and releaseAction clears; a field added
// to one needs to be added to the others.
void NoticeReleaseViewController::saveDrafts()
{
    StorageTextView::saveToStorageForKey(m_textView, draftKey(NoticeStorageKeyModel::kContent));
    StorageTextField::saveToStorageForKey(m_textField, draftKey(NoticeStorageKeyModel::kTitle));
    auto filesKey = draftKey(NoticeStorageKeyModel::kFiles);
    m_fileSelectView->saveToStorageForKey(filesKey.get());
}

void NoticeReleaseViewController::backAction()
{
    m_textView->clearFocus();
    m_textField->clearFocus();
    // Saving reads the widgets, so it has to happen before the screen is dismissed.
    saveDrafts();
    close();
}

// Inside a navigation controller the whole stack is dismissed, otherwise just this screen. It
// hides QWidget::close, which is not virtual, so a close through a QWidget pointer does not come
// here.
void NoticeReleaseViewController::close()
{
    if (NavigationController *navigation = navigationController())
        navigation->dismissViewController(true);
    else
        dismissViewController(true);
}
