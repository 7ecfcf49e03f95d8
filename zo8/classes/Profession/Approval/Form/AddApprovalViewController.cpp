/*
 * Runs the form that files a new approval, expense claim or attendance explanation, or modifies
 * one already filed. The opener's properties are read once into m_state, which decides the
 * sections, checks the limits and builds the request fields; rows write typed text back into it,
 * and other changes are followed by a table reload. Answers to plain requests pass through one
 * helper that drops them when the form is gone. A new filing goes through the outbox with its
 * attachments and may finish after the form has closed, while a modification is a plain request.
 * m_state.hasPublish marks a submission under way and is cleared on failure so that another
 * attempt is possible.
 */
#include "AddApprovalViewController.h"

#include "ApprovalDetailedTableViewCell.h"
#include "ApprovalFormCells.h"
#include "ApprovalNumberRule.h"

#include "Profession/Approval/ApprovalModule.h"
#include "Profession/Approval/ApprovalPeoplePicker.h"
#include "Profession/Approval/ApprovalRegistration.h"
#include "Profession/Approval/Model/ApprovalData.h"
#include "Profession/Approval/Model/ApprovalDetailedListData.h"
#include "Profession/Attendance/Model/AttendRecordDetailsData.h"
#include "Profession/Contact/Picker/ContactCollectionViewDataSourceWithArrow.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Picker/ContactsEditTableViewCell.h"
#include "Profession/FileTransfer/Model/FileUploadRequest.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Message/Sender/PelmoOutboxFailures.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "component/control/attach/QVRAddFileSubView.h"
#include "component/control/zhihuirenTableViewCell.h"

#include "Foundation/NSStrUtil.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVREventBlockActionSheet.h"
#include "UIKit/QVREventBlockAlertView.h"
#include "UIKit/QVRScreen.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"

#include "utils/ChosenFontScale.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TextField.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QTimer>

namespace {

// Height of the date panel before text growth; showDatePanel() adds what the button and the wheels
// gain.
constexpr int kFormPanelHeight = 240;
constexpr int kFormUploadSource = 12;
constexpr int kFormUploadRequest = 501;

// The order carries meaning: chooseShiyou() stores the position plus one, so 请假 at position 2
// becomes cause 3, the one that gives the hours row its height.
const QStringList kFormCauses{QStringLiteral("外出"), QStringLiteral("出差"), QStringLiteral("请假"), QStringLiteral("其他")};
// The first five entries match the hours table in chooseHour() position by position, and the last
// opens the manual entry. A change of order or number has to be made in both places.
const QStringList kFormHourButtons{QStringLiteral("8小时"), QStringLiteral("4小时"), QStringLiteral("3小时"),
                               QStringLiteral("2小时"), QStringLiteral("1小时"), QStringLiteral("手动输入")};

// A null response or one of another type gives an empty list, so callers need no check of their
// own.
QVariantList formAnswerList(const QVRResponsePtr &response)
{
    const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
    return answer ? RecordJson::list(answer->list) : QVariantList();
}

// A missing response gives an empty text, which toast() then does not show.
QString formErrorText(const QVRResponsePtr &response)
{
    return response ? response->getErrorObject().toString() : QString();
}


// The dimming cover of the date panel: a tap outside the panel closes it.
class FormDateCover : public QWidget {
public:
    FormDateCover(QWidget *parent, std::function<void()> tapped) : QWidget(parent), m_tapped(std::move(tapped))
    {
        // A plain QWidget subclass paints the background of its style sheet just with this
        // attribute; without it the dimming set in showDatePanel() would not appear.
        setAttribute(Qt::WA_StyledBackground, true);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Releases that the panel's own widgets ignore travel up to the cover as well. childAt()
        // finds the panel for those and nothing for the dimmed area, so a tap on empty panel space
        // does not close it.
        if (m_tapped && !childAt(event->position().toPoint()))
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
};

}  // namespace

AddApprovalViewController::AddApprovalViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
    setObjectName(kIdentifier);
}

AddApprovalViewController::~AddApprovalViewController()
{
    // The cover is a child of the window and not of the form, so it would stay on screen after the
    // form. The panel, wheels and button inside it go with it; if it was not built, the delete
    // does nothing.
    delete m_coverView.data();
    // Gone before the table, so that no row hands it back to a form in
    // destruction.
    delete m_fileSelectView;
}

QVRAddFileSubView *AddApprovalViewController::fileSelectView() const
{
    return m_fileSelectView;
}

void AddApprovalViewController::readKeys()
{
    // Holds the value in the range the state knows: a missing property gives 0 and a 7 becomes 3.
    // The next line does the same with 2 as the upper end.
    m_state.approvalType = qBound<quint64>(0, property("approvalType").toULongLong(), 3);
    m_state.applyCloning = qBound<quint64>(0, property("ApplyCloning").toULongLong(), 2);
    m_state.aId = property("aId").toString().trimmed();
    // Brought down to a truly empty string, because later code tests just isEmpty() to choose
    // between loading an existing approval and loading the default approvers.
    if (NSStrUtil::isEmptyOrNull(m_state.aId))
        m_state.aId.clear();
    m_state.push = property("push").toString();
    m_state.aTypes = property("aTypes").toStringList();
    m_state.rDate = property("rDate").toLongLong();
    // Records already present are kept, so reading the keys a second time does not add the same
    // day twice.
    if (m_attendDataArray.isEmpty()) {
        for (const QVariant &entry : property("attendDataArray").toList()) {
            auto record = std::make_shared<AttendRecordDetailsData>();
            record->initWithDictionary(entry.toMap());
            m_attendDataArray.append(record);
        }
    }
    m_state.coId = UIViewControllerPelmo::coId(this);
    // The attendance opener gives no company: the form works in the current one.
    if (m_state.coId.isEmpty() && m_state.approvalType == ApprovalFormState::kAttendance)
        m_state.coId = PelmoMainModule::mainModule()->coId();
}

void AddApprovalViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    // Has to come before the rest: the title, the grid's mode and company and the choice of
    // requests all follow from m_state.
    readKeys();
    if (NavigationController *navigation = navigationController()) {
        const QList<ViewController *> stack = navigation->viewControllers();
        // The screen below this one is refreshed after a modification. At position 0, or when the
        // form is not in the stack, there is none.
        const int at = int(stack.indexOf(this));
        if (at > 0)
            m_opener = stack.at(at - 1);
    }
    UIViewControllerPelmo::setBackButton(this);
    QPointer<AddApprovalViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("提交"), [self] {
        if (self)
            self->submitApproval();
    });
    setTitle(m_state.isEdit() ? QStringLiteral("修改审批") : QStringLiteral("发起审批"));
    if (m_state.approvalType == ApprovalFormState::kAttendance) {
        // Replaces the title set just above. An untouched attendance form starts with the third
        // cause and 8 hours, and cause 3 is what lets heightForRow() give the hours row its 44
        // points.
        setTitle(QStringLiteral("异常考勤说明"));
        m_state.shiyouType = 3;
        m_state.hour = 8;
    }

    TableView *table = tableView();
    // cellForRow() casts what it dequeues without a check, so each identifier must stay tied to
    // the cell type registered here.
    table->registerCell(ContactsEditTableViewCell::kIdentifier, [] { return new ContactsEditTableViewCell(); });
    table->registerCell(QStringLiteral("zhihuirenTableViewCell"), [] { return new zhihuirenTableViewCell(); });
    table->registerCell(ApprovalDetailedTableViewCell::kIdentifier, [] { return new ApprovalDetailedTableViewCell(); });
    table->registerCell(ApprovalThemeCell::kIdentifier, [] { return new ApprovalThemeCell(); });
    table->registerCell(ApprovalContentCell::kIdentifier, [] { return new ApprovalContentCell(); });
    table->registerCell(ApprovalFileCell::kIdentifier, [] { return new ApprovalFileCell(); });
    table->registerCell(ApprovalAddLineCell::kIdentifier, [] { return new ApprovalAddLineCell(); });
    table->registerCell(ApprovalTotalCell::kIdentifier, [] { return new ApprovalTotalCell(); });
    // One class under two identifiers, so a reused cause cell is not handed out as an hours cell.
    table->registerCell(ApprovalChoiceCell::kCause, [] { return new ApprovalChoiceCell(ApprovalChoiceCell::kCause); });
    table->registerCell(ApprovalChoiceCell::kHours, [] { return new ApprovalChoiceCell(ApprovalChoiceCell::kHours); });
    table->registerCell(ApprovalDakaCell::kIdentifier, [] { return new ApprovalDakaCell(); });
    table->setBackgroundColor(QColor(0xF2, 0xF2, 0xF2));
    auto *footer = new QWidget();
    footer->resize(QVRScreen::width(), 40);
    table->setTableFooterView(footer);

    // Made with the form, so attachments of a copied approval that arrive
    // before their row is shown are kept.
    m_fileSelectView = new QVRAddFileSubView(this);
    // A child widget without a place of its own would otherwise show at the form's top left corner
    // until the attachment row takes it in.
    m_fileSelectView->hide();
    m_fileSelectView->resize(QVRScreen::width(), 70);
    m_fileSelectView->emptyShow = true;
    m_fileSelectView->maxFileCount = kMaxFiles;
    m_fileSelectView->fileSizeHeight = 55;
    m_fileSelectView->setType(31);
    m_fileSelectView->controller = this;
    // The editor reports while its row is being made: the table reloads
    // once afterwards rather than in the middle of its own pass.
    m_fileSelectView->SelectCallback = [self] {
        // Several reports before the timer fires end in one reload. The flag lives in the form, so
        // the copy of this closure in ChangeCallback shares it.
        if (!self || self->m_reloadQueued)
            return;
        self->m_reloadQueued = true;
        QTimer::singleShot(0, self, [self] {
            if (!self)
                return;
            // Cleared before the reload: the editor may report again while its row is being
            // remade, and that report must be able to queue a further pass.
            self->m_reloadQueued = false;
            self->tableView()->reloadData();
        });
    };
    m_fileSelectView->ChangeCallback = m_fileSelectView->SelectCallback;
    m_fileSelectView->reloadData();

    m_grid = std::make_shared<ContactCollectionViewDataSourceWithArrow>();
    m_grid->setFatherController(this);
    m_grid->addContactsDescription = QStringLiteral("添加审批成员");
    m_grid->scope = 3;
    m_grid->showType = m_state.isEdit() ? 1 : 2;
    m_grid->couldEdit = true;
    m_grid->coId = m_state.coId;
    m_grid->addContactsCallback = [self](const QList<ApprovalFormState::Person> &people, NavContactViewController *picker) {
        if (!self)
            return;
        // A refusal returns before the picker is dismissed, so the user can take people out of the
        // choice and try again.
        if (!self->m_state.addApprovers(people)) {
            DialogUtil::sharedInstance()->showDlgTextOnly(QVRScreen::keyWindow(), QStringLiteral("审批人数不超过9人"));
            return;
        }
        if (picker)
            picker->dismissViewController(true);
        self->tableView()->reloadData();
    };
    m_grid->deleteContactCallback = [self](const ApprovalFormState::Person &person) {
        if (!self || !person)
            return;
        // The approver is removed by member id, so the grid need not hand back the very object the
        // state holds.
        self->m_state.deleteApprover(person->mid);
        self->tableView()->reloadData();
    };

    // Starts without lines and asks for the enabled items first; the answer then brings one
    // further request for each item's options.
    if (m_state.isExpenseLike()) {
        m_state.detailedData.clear();
        ProgressHUD::showHUDAddedTo(this, true);
        loadEnableDataFromService();
    }
    // An existing approval brings its own people, so the defaults are asked for just when there is
    // no id.
    if (!m_state.aId.isEmpty())
        loadPeople();
    else
        loadDefaultshenpiren();

    // Up to nine photos of the day's clock records go into the attachments.
    for (const auto &record : std::as_const(m_attendDataArray)) {
        // The count is checked for each photo and runs across the records: with 6 photos in the
        // first and 5 in the second, the second gives 3.
        for (const auto &file : RecordJson::fileModels(record->files)) {
            if (m_attendImages.size() < kMaxFiles)
                m_attendImages.append(QVariant::fromValue(file));
        }
    }
    // Photos go in just when the editor holds no files yet. By now its callbacks are set, so the
    // reload they queue picks up the new row height.
    if (m_fileSelectView->getFilesCount() == 0 && !m_attendImages.isEmpty())
        m_fileSelectView->addFile(m_attendImages);
    table->reloadData();
}

void AddApprovalViewController::toast(const QString &text)
{
    if (!text.isEmpty())
        DialogUtil::sharedInstance()->showDlgTextOnly(this, text);
}

// Hangs on the key window instead of the form, for messages that must be seen above whatever
// covers the form.
void AddApprovalViewController::keyToast(const QString &text)
{
    if (!text.isEmpty())
        DialogUtil::sharedInstance()->showDlgTextOnly(QVRScreen::keyWindow(), text);
}

// ---- loading ----

void AddApprovalViewController::request(const std::shared_ptr<ServiceParam> &param, Answer done, Failed failed)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    // The check happens once here and the live form is handed to the handlers as an argument, so
    // they need not capture it. An answer for a closed form is dropped.
    QPointer<AddApprovalViewController> self(this);
    network->baseNetworkTask(
        param,
        [self, done](const QVRResponsePtr &response) {
            if (self)
                done(self, response);
        },
        [self, failed](const QVRResponsePtr &error) {
            if (!self)
                return;
            // Runs before the message is shown, so the handler has already removed the progress
            // cover and released the submission flag. Callers without clean-up leave it empty.
            if (failed)
                failed(self);
            self->toast(formErrorText(error));
        });
}

void AddApprovalViewController::loadPeople()
{
    auto param = ServiceParam::param(1815, m_state.coId);
    param->put(QStringLiteral("aId"), m_state.aId);
    request(param, [](AddApprovalViewController *self, const QVRResponsePtr &response) {
        const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
        // An answer that cannot be decoded leaves the form as it was.
        const auto record = answer ? RecordJson::decode<ApprovalData>(answer->object) : nullptr;
        if (!record)
            return;
        // Comes before the marking of the lines below, which works on what the state holds after
        // the takeover.
        self->m_state.takeOver(*record);
        if (self->m_state.applyCloning == ApprovalFormState::kCopy) {
            QVariantList files;
            for (const auto &file : record->fileList()) {
                file->itype = 403;
                files.append(QVariant::fromValue(file));
            }
            if (!files.isEmpty())
                self->m_fileSelectView->addFile(files);
            // A modification keeps the attachments and lines it has.
            if (self->m_state.isEdit()) {
                self->m_fileSelectView->couldEdit = true;
                // The limit becomes the number of files just added: with three attachments it is
                // three, so no fourth fits. It must therefore be read after addFile().
                self->m_fileSelectView->maxFileCount = self->m_fileSelectView->getFilesCount();
                self->m_fileSelectView->reloadData();
                for (const auto &line : std::as_const(self->m_state.detailedData))
                    line->editApproval = QStringLiteral("editApproval");
            }
        }
        self->tableView()->reloadData();
    });
}

void AddApprovalViewController::loadDefaultshenpiren()
{
    auto param = ServiceParam::param(1831, m_state.coId);
    // Maps the form's kind to the number the request expects; kinds without a case of their own
    // ask with "1".
    switch (m_state.approvalType) {
    case ApprovalFormState::kExpense: param->put(QStringLiteral("aType"), QStringLiteral("2")); break;
    case ApprovalFormState::kAttendance: param->put(QStringLiteral("aType"), QStringLiteral("3")); break;
    default: param->put(QStringLiteral("aType"), QStringLiteral("1")); break;
    }
    if (m_state.approvalType == ApprovalFormState::kAttendance) {
        // The value is stored per member and company. Without it the request is not sent and the
        // attendance form opens with no default approvers.
        const QString key = UserDefaultsKeyManager::getRuId(PelmoMainModule::mainModule()->mid(), m_state.coId);
        const QString ruId = UserDefaults::standardUserDefaults().objectForKey(key).toString();
        if (ruId.isEmpty())
            return;
        param->put(QStringLiteral("ruId"), ruId);
    }
    request(param, [](AddApprovalViewController *self, const QVRResponsePtr &response) {
        const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
        QVariant object = answer ? answer->object : QVariant();
        // The object comes either as a map or as JSON text of one. Text that does not parse
        // becomes an empty map, which is what takeDefaults() then receives.
        if (object.typeId() == QMetaType::QString)
            object = QJsonDocument::fromJson(object.toString().toUtf8()).toVariant();
        self->m_state.takeDefaults(object.toMap());
        self->tableView()->reloadData();
    });
}

void AddApprovalViewController::loadEnableDataFromService()
{
    auto param = ServiceParam::param(1824, m_state.coId);
    param->put(QStringLiteral("mid"), PelmoMainModule::mainModule()->mid());
    request(
        param,
        [](AddApprovalViewController *self, const QVRResponsePtr &response) {
            // One options request per returned key, sent side by side: three keys mean three
            // requests and up to three later reloads.
            for (const QString &key : self->m_state.takeEnabledItems(formAnswerList(response)))
                self->loadCustomClassifyDataFromService(key);
            self->tableView()->reloadData();
        },
        [](AddApprovalViewController *self) { ProgressHUD::hideAllHUDsForView(self, true); });
}

void AddApprovalViewController::loadCustomClassifyDataFromService(const QString &dictKey)
{
    if (dictKey.isEmpty())
        return;
    auto param = ServiceParam::param(1825, m_state.coId);
    param->put(QStringLiteral("mid"), PelmoMainModule::mainModule()->mid());
    param->put(QStringLiteral("dictKey"), dictKey);
    // The key travels with the closure, so each answer is stored under its own item even when the
    // answers arrive in another order than the requests.
    request(param, [dictKey](AddApprovalViewController *self, const QVRResponsePtr &response) {
        self->m_state.takeOptions(dictKey, formAnswerList(response));
        self->tableView()->reloadData();
    });
    // Runs right after sending and does not wait for the options, so the form is usable while they
    // are still loading.
    ProgressHUD::hideAllHUDsForView(this, true);
}

// ---- people ----

void AddApprovalViewController::addContacts(const QList<ApprovalFormState::Person> &people)
{
    // A refusal shows no message here, unlike in the grid's own callback.
    if (m_state.addApprovers(people))
        tableView()->reloadData();
}

void AddApprovalViewController::zhihuirenBtnClick()
{
    QPointer<AddApprovalViewController> self(this);
    ApprovalPeoplePicker::pickNotified(this, m_state.coId, m_state.zhihuirenArray,
                                       [self](const QList<ApprovalFormState::Person> &people) {
        // The result tells the picker whether the choice was accepted; false stands both for a
        // closed form and for too many people.
        if (!self)
            return false;
        if (!self->m_state.setNotified(people)) {
            DialogUtil::sharedInstance()->showDlgTextOnly(QVRScreen::keyWindow(), QStringLiteral("最多选择9人"));
            return false;
        }
        self->tableView()->reloadData();
        return true;
    });
}

// Brings the shared grid up to date with the state, before the approver row is measured and again
// before it is drawn. A new filing needs just the people; a modification also passes the ids that
// must stay.
void AddApprovalViewController::prepareGrid()
{
    m_grid->contacts = m_state.manDatas;
    if (m_state.isEdit()) {
        m_grid->connotDeleteMids = m_state.deleteMidsArr;
        // The applicant does not approve his own approval.
        QList<ApprovalFormState::Person> fixed = m_state.manDatas;
        // Added to a copy, so the applicant reaches the grid without entering the chain that
        // m_state sends.
        if (auto applicant = ContactData::getContact(m_state.applicantMid, m_state.coId))
            fixed.append(applicant);
        m_grid->unDeSelectContacts = fixed;
    }
}

QString AddApprovalViewController::applicantName() const
{
    // Looked up in the form's company; without such a contact the name is empty and the request
    // fields are built with that.
    const auto me = ContactData::getContact(PelmoMainModule::mainModule()->mid(), m_state.coId);
    return me ? me->mName : QString();
}

// ---- submission ----

void AddApprovalViewController::submitApproval()
{
    // Takes the focus from the row being typed in, so its editor has finished before the state is
    // read.
    setFocus();
    if (m_state.isEdit()) {
        // While an undecided approver remains the change is sent at once. Otherwise it would
        // complete the approval, so the user has to confirm first.
        if (!m_state.onlyDecidedApprovers()) {
            achieveActionMake();
            return;
        }
        auto *alert = new AlertView(QStringLiteral("所有审批人已同意,此项审批将会通过,确定修改?"), QString(),
                                    QStringLiteral("取消"), {QStringLiteral("确定")});
        QPointer<AddApprovalViewController> self(this);
        QVREventBlockAlertView::showWithBlock(alert, [self](int, const QString &title) {
            if (self && title == QStringLiteral("确定"))
                self->achieveActionMake();
        });
        return;
    }
    // The checks of the form as a whole come first; the expense lines are looked at just when
    // these have passed. Either refusal shows its text and sends nothing.
    const QString refusal = m_state.submissionRefusal();
    if (!refusal.isEmpty()) {
        toast(refusal);
        return;
    }
    m_state.hasPublish = true;
    const QString lines = m_state.linesRefusal();
    if (!lines.isEmpty()) {
        // The flag was set just before the check of the lines, so a refusal has to take it back or
        // the corrected form would count as already sent.
        m_state.hasPublish = false;
        toast(lines);
        return;
    }
    publish();
}

void AddApprovalViewController::publish()
{
    const auto outbox = std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle());
    if (!outbox) {
        // Nothing was sent, so the form is released for another attempt.
        m_state.hasPublish = false;
        return;
    }
    // Taken once and used for both the local record and the request, so the two carry the same
    // values.
    const QVariantMap fields = m_state.requestFields(applicantName());
    m_approvaldata = std::make_shared<ApprovalData>();
    m_approvaldata->title = fields.value(QStringLiteral("title")).toString();
    if (!m_state.content.isEmpty())
        m_approvaldata->content = m_state.content;
    // Derived from the request code and not from approvalType, so the record agrees with what is
    // sent: 1828 makes an expense, 1833 an attendance record, any other code a general one.
    m_approvaldata->aType = qint64(m_state.requestCode() == 1828 ? ApprovalData::kExpense
                                   : m_state.requestCode() == 1833 ? ApprovalData::kAttendance
                                                                   : ApprovalData::kGeneral);
    m_approvaldata->shenpirenArray = m_state.manDatas;
    m_approvaldata->zhihuirenArray = m_state.zhihuirenArray;
    m_approvaldata->filesArray = m_fileSelectView->uploadFiles();

    auto param = ServiceParam::param(m_state.requestCode(), m_state.coId);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        param->put(it.key(), it.value());
    // Stays null without attachments, and the outbox then gets the request alone.
    std::shared_ptr<FileUploadRequest> job;
    const QVariantList files = m_fileSelectView->uploadFiles();
    if (!files.isEmpty()) {
        job = std::make_shared<FileUploadRequest>();
        job->source = kFormUploadSource;
        job->setCoId(m_state.coId);
        job->setParam(ServiceParam::param(kFormUploadRequest, m_state.coId));
        job->setFiles(files);
        job->fileParamName = QStringLiteral("fiIds");
    }
    ProgressHUD::showHUDAddedTo(this, true);
    QPointer<AddApprovalViewController> self(this);
    // Record and company are captured by value because the outbox may answer after the form and
    // its members are gone.
    const auto record = m_approvaldata;
    const QString coId = m_state.coId;
    // Filing again from this form replaces its failed entry.
    const auto entry = outbox->sendMsgReplacing(
        m_outboxEntry, param, m_approvaldata,
        [](const std::shared_ptr<PelmoMsgSenderModel> &entry) { entry->msgType = kFormOutboxKind; }, job,
        [self, record, coId](bool success, const QVRResponsePtr &result) {
            // A filed approval reaches the module even when the form is gone.
            if (success)
                approvalFiled(record, coId, result);
            if (self)
                self->published(success, result);
        });
    // Remembered for the next attempt from this form. When no entry comes back the earlier id
    // stays, so a later attempt still replaces that one.
    if (entry)
        m_outboxEntry = entry->transportId();
}

// Completes the local record with what is known after filing and hands it to the approval module.
// It uses no form, so it works after the form has closed.
void AddApprovalViewController::approvalFiled(const std::shared_ptr<ApprovalData> &record, const QString &coId,
                                              const QVRResponsePtr &result)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto *answer = dynamic_cast<const PelmoResponseModel *>(result.get());
    // Just the new id is taken from the answer. If none can be decoded, the record goes to the
    // module without it.
    const auto filed = answer ? RecordJson::decode<ApprovalData>(answer->object) : nullptr;
    if (filed)
        record->aId = filed->aId;
    // The filer is the current user, so the same member id goes into each of the three member
    // fields.
    record->mid = hub->mid();
    record->cId = hub->mid();
    record->setUserMid(hub->mid());
    record->setCoId(coId);
    if (const auto module = ApprovalRegistration::approvalModule())
        module->approvalHavePublish(record);
}

void AddApprovalViewController::published(bool success, const QVRResponsePtr &result)
{
    ProgressHUD::hideAllHUDsForView(this, true);
    if (!success) {
        // The form stays open with its entries, and releasing the flag lets the user file again;
        // that attempt replaces the failed outbox entry.
        m_state.hasPublish = false;
        keyToast(PelmoOutboxFailures::failureText(result));
        return;
    }
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // A pushed form returns to the screen just above the root: with root, list, detail and form in
    // the stack it lands on the list. The size check protects the access to index 1.
    const QList<ViewController *> stack = navigation->viewControllers();
    if (!m_state.push.isEmpty() && stack.size() > 1) {
        navigation->popToViewController(stack.at(1), true);
    } else if (m_state.approvalType == ApprovalFormState::kAttendance) {
        // Posted before the pop, so the attendance screens can refresh themselves while the form
        // slides away.
        NotificationCenter::defaultCenter().post(kAttendRefreshNotification);
        navigation->popViewController(true);
    } else {
        navigation->popToRootViewController(true);
    }
}

void AddApprovalViewController::achieveActionMake()
{
    // Stops a second tap while the first request is under way. After success the flag stays set,
    // so a tap during the closing animation is refused too.
    if (m_state.hasPublish) {
        toast(QStringLiteral("请不要重复提交~"));
        return;
    }
    m_state.hasPublish = true;
    auto param = ServiceParam::param(1829, m_state.coId);
    const QVariantMap fields = m_state.modificationFields(PelmoMainModule::mainModule()->mid());
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        param->put(it.key(), it.value());
    ProgressHUD::showHUDAddedTo(this, true);
    request(
        param,
        [](AddApprovalViewController *self, const QVRResponsePtr &) {
            ProgressHUD::hideAllHUDsForView(self, true);
            // The opener is refreshed before the pop, because the pop may end the form that holds
            // m_opener.
            if (self->m_opener)
                UIViewControllerPelmo::update(self->m_opener);
            if (self->navigationController())
                self->navigationController()->popViewController(true);
        },
        [](AddApprovalViewController *self) {
            // Released here, so after the error message that follows the user can send the
            // modification again.
            self->m_state.hasPublish = false;
            ProgressHUD::hideAllHUDsForView(self, true);
        });
}

// ---- lines ----

void AddApprovalViewController::addDetailedAction()
{
    // A modification keeps the lines it has, so the call does nothing even if it arrives.
    if (m_state.isEdit())
        return;
    // The limit is kept by the state; false means that no line was added and there is nothing to
    // reload.
    if (!m_state.addLine()) {
        toast(QStringLiteral("最多可添加二十个明细~"));
        return;
    }
    tableView()->reloadData();
}

// Receives the actions of a line's cell and sorts them by name: deletion and date have their own
// branch, any other name is taken as a choice from a list.
void AddApprovalViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    setFocus();
    // An object of another type gives a null line and the action is dropped. The pointer leads to
    // the line the cell shows, so what the handlers write appears after the next reload.
    const auto line = object.value<ApprovalFormState::Line>();
    if (!line)
        return;
    if (operationType == QLatin1String("deleteApprovalDetailed")) {
        m_state.deleteLine(line);
        tableView()->reloadData();
    } else if (operationType == QLatin1String("ApprovalTime")) {
        showDatePanel(line);
    } else {
        choose(operationType, line);
    }
}

void AddApprovalViewController::choose(const QString &operation, const ApprovalFormState::Line &line)
{
    const QVariantList options = m_state.optionsFor(operation);
    if (options.isEmpty()) {
        toast(QStringLiteral("该信息项没有字段请联系管理员添加字段~"));
        return;
    }
    // Built in the order of the options, so the index of the tapped button is also the index of
    // the option.
    QStringList titles;
    for (const QVariant &option : options)
        titles.append(option.toMap().value(QStringLiteral("dictValue")).toString());
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), titles);
    const int cancel = sheet->cancelButtonIndex();
    QPointer<AddApprovalViewController> self(this);
    // The closure keeps its own copy of the options. An answer that replaces them in the state
    // while the sheet is open cannot shift the index to another entry.
    QVREventBlockActionSheet::showInView(sheet, QVRScreen::keyWindow(),
                                         [self, options, line, operation, cancel](int index, const QString &title) {
        if (!self)
            return;
        // With four options the indexes 0 to 3 count; the cancel button and a dismissal without a
        // button change nothing in the line.
        if (index != cancel && index >= 0 && index < options.size()) {
            const QString id = options.at(index).toMap().value(QStringLiteral("setId")).toString();
            if (operation == QLatin1String("ApprovalExpenseType")) {
                line->costId = id;
                line->costValue = title;
            } else if (operation == QLatin1String("ApprovalMethodPayment")) {
                line->paymentMethodId = id;
                line->paymentMethodValue = title;
            } else {
                // Takes any operation besides the two named above, so a new kind of choice needs
                // its own branch before this one.
                line->paymentTypeId = id;
                line->paymentTypeValue = title;
            }
        }
        self->tableView()->reloadData();
    });
}

// ---- date panel ----

void AddApprovalViewController::buildDatePanel()
{
    // The cover belongs to the window so that it also lies over the navigation bar. Without a key
    // window the form's own window serves.
    QWidget *window = QVRScreen::keyWindow();
    if (!window)
        window = this->window();
    QPointer<AddApprovalViewController> self(this);
    auto *cover = new FormDateCover(window, [self] {
        if (self)
            self->handleSingleTapFrom();
    });
    cover->setObjectName(QStringLiteral("approvalDateCover"));
    m_coverView = cover;
    m_pickerView = new QWidget(cover);
    m_pickerView->setObjectName(QStringLiteral("approvalDatePanel"));
    m_pickerView->setAttribute(Qt::WA_StyledBackground, true);
    m_pickerView->setStyleSheet(QStringLiteral("#approvalDatePanel { background-color: white; }"));
    m_datePick = new DatePicker(DatePicker::Mode::Date, m_pickerView);
    m_datePick->setLocale(QLocale(QStringLiteral("zh_CN")));
    auto *done = new Button(QStringLiteral("确定"), m_pickerView);
    done->setObjectName(QStringLiteral("approvalDateDone"));
    done->setTitleColor(QColor(0x2E, 0x8B, 0xEF));
    connect(done, &Button::clicked, this, [self] {
        if (self)
            self->selectAddressProvince();
    });
    // Built hidden and without geometry; showDatePanel() places it for the current window size
    // each time.
    cover->hide();
}

bool AddApprovalViewController::datePanelShown() const
{
    return m_coverView && m_coverView->isVisible();
}

void AddApprovalViewController::showDatePanel(const ApprovalFormState::Line &line)
{
    if (!m_coverView)
        buildDatePanel();
    // Keeps the line whose date is being chosen; selectAddressProvince() writes the result into
    // it.
    m_detaildCopy = line;
    QWidget *host = m_coverView->parentWidget();
    const int w = host->width();
    const int h = host->height();
    m_coverView->setGeometry(0, 0, w, h);
    // 77 of 255 is about 30 percent black.
    m_coverView->setStyleSheet(QStringLiteral("#approvalDateCover { background-color: rgba(0, 0, 0, 77); }"));
    // 确定 keeps its place at the right end, as wide and as high as its title
    // needs; the wheels below grow by the same height.
    Button *done = m_pickerView->findChild<Button *>(QStringLiteral("approvalDateDone"));
    // Placed from the right edge with 10 points free: in a 375-point window a title needing 60
    // points starts at 305.
    const int doneWidth = done->fittingWidth(60);
    const int doneHeight = ChosenFontScale::grown(40, 17.0);
    const int wheelsHeight = ChosenFontScale::grown(216, 20.0);
    // The base height plus just the growth of the two parts: a button grown by 6 and wheels grown
    // by 20 make 266. The panel sits at the bottom, so without growth its top is at 427 in a
    // 667-point window.
    const int panelHeight = kFormPanelHeight + (doneHeight - 40) + (wheelsHeight - 216);
    m_pickerView->setGeometry(0, h - panelHeight, w, panelHeight);
    done->setGeometry(w - 10 - doneWidth, 0, doneWidth, doneHeight);
    m_datePick->setGeometry(0, doneHeight, w, wheelsHeight);
    m_coverView->show();
    m_coverView->raise();
    // Set once the wheels are laid out, so each turns to its row.
    m_datePick->setDate(line->happenDate > 0 ? QDateTime::fromMSecsSinceEpoch(line->happenDate)
                                             : QDateTime::currentDateTime());
    // Keeps the rows from reacting under the panel. Whatever closes the panel must enable the
    // table again, which is why both ways out go through handleSingleTapFrom().
    tableView()->setEnabled(false);
}

void AddApprovalViewController::selectAddressProvince()
{
    // Whole seconds turned into milliseconds, the unit showDatePanel() reads back: 1700000000123
    // is stored as 1700000000000.
    if (m_detaildCopy && m_datePick)
        m_detaildCopy->happenDate = m_datePick->date().toSecsSinceEpoch() * 1000;
    // Closes the panel and enables the table before the reload that shows the new date.
    handleSingleTapFrom();
    tableView()->reloadData();
}

void AddApprovalViewController::handleSingleTapFrom()
{
    if (m_coverView)
        m_coverView->hide();
    tableView()->setEnabled(true);
}

// ---- cause and hours ----

void AddApprovalViewController::chooseShiyou()
{
    setFocus();
    auto *sheet = new ActionSheet(QStringLiteral("选择事由"), QStringLiteral("取消"), QString(), kFormCauses);
    const int cancel = sheet->cancelButtonIndex();
    QPointer<AddApprovalViewController> self(this);
    QVREventBlockActionSheet::showInView(sheet, this, [self, cancel](int index, const QString &title) {
        // A dismissal can report the cancel index or one outside the list; both leave the cause as
        // it was.
        if (!self || index == cancel || index < 0 || index >= kFormCauses.size())
            return;
        self->m_state.shiyouType = index + 1;
        self->m_shiyouText = title;
        // The reload also measures the rows again, so the hours row appears for cause 3 and folds
        // away for the others.
        self->tableView()->reloadData();
    });
}

void AddApprovalViewController::chooseHour()
{
    setFocus();
    auto *sheet = new ActionSheet(QStringLiteral("请假时长"), QStringLiteral("取消"), QString(), kFormHourButtons);
    const int cancel = sheet->cancelButtonIndex();
    QPointer<AddApprovalViewController> self(this);
    QVREventBlockActionSheet::showInView(sheet, this, [self, cancel](int index, const QString &title) {
        if (!self || index == cancel || index < 0 || index >= kFormHourButtons.size())
            return;
        // The five fixed durations: index 2 is 3小时 and gives 3 hours. The last entry falls through
        // to the text input below.
        if (index < 5) {
            static const double hours[] = {8, 4, 3, 2, 1};
            self->m_state.hour = hours[index];
            self->m_hourText = title;
            self->tableView()->reloadData();
            return;
        }
        auto *alert = new AlertView(QStringLiteral("请输入请假时长(小时)"), QString(), QStringLiteral("取消"),
                                    {QStringLiteral("确定")});
        alert->setAlertViewStyle(AlertView::Style::PlainTextInput);
        QLineEdit *field = alert->textFieldAtIndex(0);
        ApprovalNumberRule::install(field, 1);
        // Connected with the form as context, so the connection ends with the form even if the
        // alert is still open.
        QObject::connect(field, &QLineEdit::textChanged, self, [self, field] {
            if (self)
                self->shichangTFchange(field);
        });
        QVREventBlockAlertView::showWithBlock(alert, [self, field](int, const QString &button) {
            // Cancelling or confirming an empty field keeps the earlier hours. An input of 2.5
            // gives 2.5 hours and the row text 2.5小时.
            if (!self || button != QStringLiteral("确定") || !field || field->text().isEmpty())
                return;
            self->m_state.hour = field->text().toDouble();
            self->m_hourText = QStringLiteral("%1小时").arg(field->text());
            self->tableView()->reloadData();
        });
    });
}

void AddApprovalViewController::shichangTFchange(QLineEdit *field)
{
    // Exactly the maximum passes; 25 brings the message and is replaced by 24. Setting the text
    // raises textChanged and so this method again, which ends there as long as kMaxHours is not
    // below 24. Constant, message and literal belong together.
    if (field && field->text().toDouble() > ApprovalFormState::kMaxHours) {
        ApprovalNumberRule::alertView(QStringLiteral("最长请假时间为24小时"), window());
        field->setText(QStringLiteral("24"));
    }
}

// ---- table ----

int AddApprovalViewController::numberOfSections(TableView *)
{
    // No sections until the grid exists, since the approver row cannot be measured without it. It
    // is made late in viewDidLoad(), after the attachment editor.
    return m_grid ? int(m_state.sections().size()) : 0;
}

int AddApprovalViewController::numberOfRowsInSection(TableView *, int section)
{
    // The state is asked for the section list on each call, so a section number means the same
    // kind of row in the counting, measuring, drawing and tapping code. A number outside the list
    // gives no rows.
    const auto sections = m_state.sections();
    if (section < 0 || section >= sections.size())
        return 0;
    switch (sections.at(section).row) {
    case ApprovalFormState::Row::Line: return int(m_state.detailedData.size());
    case ApprovalFormState::Row::Daka: return int(m_attendDataArray.size());
    default: return 1;
    }
}

int AddApprovalViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    const auto sections = m_state.sections();
    if (indexPath.section < 0 || indexPath.section >= sections.size())
        return 0;
    switch (sections.at(indexPath.section).row) {
    case ApprovalFormState::Row::Content: return 86;
    // Follows the editor's present height plus 10 points of space; the reload queued by its
    // callbacks keeps the row in step when files come or go.
    case ApprovalFormState::Row::File: return int(m_fileSelectView->height()) + 10;
    case ApprovalFormState::Row::Line: return ApprovalDetailedTableViewCell::calculate(m_state.enableData);
    // The grid is filled first, because the height depends on the number of people in it.
    case ApprovalFormState::Row::Approvers: prepareGrid(); return int(ContactsEditTableViewCell::calculate(m_grid));
    // A height of 0 hides the row while its section stays in the list, so the sections after it
    // keep their numbers.
    case ApprovalFormState::Row::Hours: return m_state.shiyouType == 3 ? 44 : 0;
    case ApprovalFormState::Row::Total: return ApprovalTotalCell::rowHeight(NSStrUtil::notEmptyOrNull(m_state.rMoneyStr));
    default: return 44;
    }
}

int AddApprovalViewController::heightForHeaderInSection(TableView *, int section)
{
    const auto sections = m_state.sections();
    if (section < 0 || section >= sections.size())
        return 0;
    const auto &shown = sections.at(section);
    // A captioned header grows with its 12-point caption.
    return shown.caption.isEmpty() ? shown.headerHeight : ChosenFontScale::grown(shown.headerHeight, 12);
}

QWidget *AddApprovalViewController::viewForHeaderInSection(TableView *, int section)
{
    const auto sections = m_state.sections();
    // A section without a caption gets no view, just the empty space of its header height.
    if (section < 0 || section >= sections.size() || sections.at(section).caption.isEmpty())
        return nullptr;
    auto *header = new QWidget();
    const int height = ChosenFontScale::grown(30, 12);
    header->resize(QVRScreen::width(), height);
    auto *label = new Label(sections.at(section).caption, header);
    QFont font = label->font();
    font.setPixelSize(ChosenFontScale::rounded(12));
    label->setTextFont(font);
    label->setTextColor(QColor(0x90, 0x90, 0x95));
    label->setGeometry(10, 0, QVRScreen::width() - 20, height);
    return header;
}

void AddApprovalViewController::configureTotal(ApprovalTotalCell *cell)
{
    ApprovalFormState *state = &m_state;
    const bool showReal = NSStrUtil::notEmptyOrNull(m_state.rMoneyStr);
    // In a new filing the real amount follows the total on each pass; a modification keeps the
    // amount it has, so it is not overwritten here.
    if (showReal && !m_state.isEdit())
        m_state.realAmount = m_state.totalText();
    cell->configuration(m_state.totalText(), showReal, m_state.realAmount, m_state.isEdit(),
                        [state](const QString &text) { state->realAmount = text; });
}

TableViewCell *AddApprovalViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    const auto sections = m_state.sections();
    // A section outside the list gives a default entry here, not an access past the end.
    const ApprovalFormState::Row row = sections.value(indexPath.section).row;
    QPointer<AddApprovalViewController> self(this);
    switch (row) {
    case ApprovalFormState::Row::Theme: {
        auto *cell = static_cast<ApprovalThemeCell *>(table->dequeueReusableCell(ApprovalThemeCell::kIdentifier));
        // Typed text goes into the state without a reload, which would remake the row under the
        // user's cursor.
        cell->configuration(m_state.title, !m_state.isEdit(), [self](const QString &text) {
            if (self)
                self->m_state.title = text;
        });
        return cell;
    }
    case ApprovalFormState::Row::Content: {
        auto *cell = static_cast<ApprovalContentCell *>(table->dequeueReusableCell(ApprovalContentCell::kIdentifier));
        // The general form passes a length limit for its text; the other kinds pass 0.
        const bool general = m_state.approvalType == ApprovalFormState::kGeneral;
        cell->configuration(m_state.approvalType == ApprovalFormState::kAttendance ? QStringLiteral("说明")
                                                                                    : QStringLiteral("内容"),
                            m_state.content, general ? ApprovalFormState::kMaxContentLength : 0,
                            [self](const QString &text) {
                                if (self)
                                    self->m_state.content = text;
                            });
        return cell;
    }
    case ApprovalFormState::Row::File: {
        auto *cell = static_cast<ApprovalFileCell *>(table->dequeueReusableCell(ApprovalFileCell::kIdentifier));
        // The row borrows the form's single attachment editor, so the files survive when the cell
        // is reused.
        cell->configuration(m_fileSelectView, this);
        return cell;
    }
    case ApprovalFormState::Row::Line: {
        auto *cell = static_cast<ApprovalDetailedTableViewCell *>(
            table->dequeueReusableCell(ApprovalDetailedTableViewCell::kIdentifier));
        // An index past the end gives a null line, which is why the next line tests it before
        // marking it.
        const auto line = m_state.detailedData.value(indexPath.row);
        if (line && m_state.isEdit())
            line->editApproval = QStringLiteral("editApproval");
        cell->delegate = this;
        cell->containerViewController = this;
        // The total row follows the amounts as they are typed.
        cell->moneyChanged = [self] {
            if (!self)
                return;
            // Just the total cells on screen are refreshed, because a reload would take the focus
            // from the amount being typed. A total row that is scrolled away gets the new sum when
            // its cell is next made.
            for (TableViewCell *shown : self->tableView()->visibleCells()) {
                if (auto *total = dynamic_cast<ApprovalTotalCell *>(shown))
                    self->configureTotal(total);
            }
        };
        cell->configuration(line, m_state.enableData);
        return cell;
    }
    case ApprovalFormState::Row::AddLine: {
        auto *cell = static_cast<ApprovalAddLineCell *>(table->dequeueReusableCell(ApprovalAddLineCell::kIdentifier));
        cell->configuration(!m_state.isEdit(), [self] {
            if (self)
                self->addDetailedAction();
        });
        return cell;
    }
    case ApprovalFormState::Row::Total: {
        auto *cell = static_cast<ApprovalTotalCell *>(table->dequeueReusableCell(ApprovalTotalCell::kIdentifier));
        configureTotal(cell);
        return cell;
    }
    case ApprovalFormState::Row::Approvers: {
        auto *cell =
            static_cast<ContactsEditTableViewCell *>(table->dequeueReusableCell(ContactsEditTableViewCell::kIdentifier));
        // Repeated here although the height code does it too, since the people may have changed
        // between measuring and drawing.
        prepareGrid();
        cell->setContainerViewController(this);
        cell->configuration(m_grid);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    }
    case ApprovalFormState::Row::Notified: {
        auto *cell = static_cast<zhihuirenTableViewCell *>(table->dequeueReusableCell(QStringLiteral("zhihuirenTableViewCell")));
        // The invitation text stands in for an empty name list and does not enter the state.
        cell->zhrLab()->setText(m_state.zhrText.isEmpty() ? QStringLiteral("添加知会人") : m_state.zhrText);
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    case ApprovalFormState::Row::Cause: {
        auto *cell = static_cast<ApprovalChoiceCell *>(table->dequeueReusableCell(ApprovalChoiceCell::kCause));
        cell->configuration(QStringLiteral("事由"), m_shiyouText);
        return cell;
    }
    case ApprovalFormState::Row::Hours: {
        auto *cell = static_cast<ApprovalChoiceCell *>(table->dequeueReusableCell(ApprovalChoiceCell::kHours));
        cell->configuration(QStringLiteral("请假时长"), m_hourText);
        return cell;
    }
    case ApprovalFormState::Row::Daka: {
        auto *cell = static_cast<ApprovalDakaCell *>(table->dequeueReusableCell(ApprovalDakaCell::kIdentifier));
        const auto record = m_attendDataArray.value(indexPath.row);
        // A missing record is shown as time 0 with an empty address.
        cell->configuration(record ? record->gmt : 0, record ? record->addr : QString());
        return cell;
    }
    }
    // Reached just by a row kind without a case above; the table still gets a cell and not a null
    // pointer.
    return table->dequeueReusableCell(ApprovalThemeCell::kIdentifier);
}

void AddApprovalViewController::scrollViewDidEndDragging(TableView *table, bool)
{
    // Rows are remade from the state after a drag; typed title and content come back because their
    // callbacks have stored them there.
    table->reloadData();
}

void AddApprovalViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    // These three rows open a chooser. Taps on the other kinds do nothing here, and a section
    // outside the list gives a default entry.
    switch (m_state.sections().value(indexPath.section).row) {
    case ApprovalFormState::Row::Notified: zhihuirenBtnClick(); break;
    case ApprovalFormState::Row::Cause: chooseShiyou(); break;
    case ApprovalFormState::Row::Hours: chooseHour(); break;
    default: break;
    }
}
