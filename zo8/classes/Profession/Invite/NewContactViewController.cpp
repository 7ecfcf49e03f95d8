/*
 * Lists the applications to join one company and lets a member with sufficient role agree to or
 * refuse them. Stored rows are shown first, then the server's answer replaces both the stored rows
 * and m_array, from which the table is filled. A decision travels as a request whose callbacks
 * hold the application object itself, not its row, because the list can be replaced meanwhile.
 * Storing a result does not depend on the screen still being there; updating the table does.
 */
#include "NewContactViewController.h"

#include "CellNewContact.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Friend/FriendRequests.h"
#include "UIKit/DialogUtil.h"
#include "component/control/CustomAlertViewController.h"
#include "component/control/attach/AvatarImageView.h"

#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

namespace {

QString me()
{
    return PelmoMainModuleProtocol::currentMid();
}

// Gives 0 when the response is of another type or its code is not a number.
int failureCode(const QVRResponsePtr &result)
{
    const auto *model = dynamic_cast<const PelmoResponseModel *>(result.get());
    return model ? model->ret.toInt() : 0;
}

}  // namespace

NewContactViewController::NewContactViewController(QWidget *parent) : BaseTableViewController(TableView::Style::Plain, parent)
{
    setObjectName(kIdentifier);
    // cellForRow() casts the dequeued cell without a check, so this identifier must keep producing
    // a CellNewContact.
    tableView()->registerCell(CellNewContact::kIdentifier, [] { return new CellNewContact(); });
}

// The alert keeps this screen as its delegate and must let go of it before the screen is
// destroyed.
NewContactViewController::~NewContactViewController()
{
    closeAlert();
}

QString NewContactViewController::company() const
{
    return UIViewControllerPelmo::coId(this);
}

// Without a hub nobody may decide. The role is looked up at each call, so a change counts from the
// next fill or click on.
bool NewContactViewController::mayDecide() const
{
    PelmoMainModule *h = ContactRowSupport::hub();
    return h && h->userRoleId(company()) > 1;
}

void NewContactViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("新的同事"));
    UIViewControllerPelmo::setBackButton(this);
    QPointer<NewContactViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("清空"), [self] {
        if (self)
            self->clearNewContact();
    });
    // The stored rows go in first, as this appends to m_array while the server's answer replaces
    // it.
    loadStored();
    loadFromServer();
}

void NewContactViewController::loadStored()
{
    QVRDBMapper *db = FriendRequests::database();
    if (!db)
        return;
    const QList<Application> stored = db->search<NewContactData>(
        QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {me(), company()}), QStringLiteral("status"), 0, 1000);
    m_array.append(stored);
    showList();
}

void NewContactViewController::loadFromServer()
{
    auto param = ServiceParam::param(kList, company());
    param->setSize(kPageSize);
    // Taken by value now, because the callback may run when there is no screen left to ask.
    const QString coId = company();
    QPointer<NewContactViewController> self(this);
    const auto request = FriendRequests::send(
        param, nullptr,
        [self, coId](const QVRResponsePtr &response) {
            QList<Application> fresh;
            if (const auto objects = response ? response->getArrayObjects(&NewContactData::staticMetaObject) : std::nullopt)
                for (const auto &object : *objects)
                    if (auto application = std::dynamic_pointer_cast<NewContactData>(object)) {
                        // Rows are searched and deleted by member and company, so both must be set
                        // before storing or the row would not be found again.
                        application->setUserMid(me());
                        if (application->coId().isEmpty())
                            application->setCoId(coId);
                        fresh.append(application);
                    }
            // The old rows are deleted before the new ones go in, so applications the server no
            // longer lists disappear too. This comes before the test of self, so the store is
            // renewed even if the user has left the screen.
            if (QVRDBMapper *db = FriendRequests::database()) {
                db->deleteWithClass(QVRRecordClass::of<NewContactData>(),
                                    QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {me(), coId}));
                if (!fresh.isEmpty())
                    db->insertArrayToDB(QVRDBMapper::Records(fresh.cbegin(), fresh.cend()));
            }
            if (!self)
                return;
            self->m_array = fresh;
            self->showList();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                FriendRequests::toast(self, FriendRequests::failureMessage(error));
        });
    UIViewControllerPelmo::setRequest(this, request);
}

void NewContactViewController::showList()
{
    tableView()->reloadData();
    if (ImageView *noData = UIViewControllerPelmo::noDataView(this))
        noData->setVisible(m_array.isEmpty());
}

// The screen below is told to update while this one is still on the stack, because its place is
// found from there. An index of 0 or -1 means there is no screen below to tell.
void NewContactViewController::backAction()
{
    NavigationController *navigation = navigationController();
    if (navigation) {
        const QList<ViewController *> stack = navigation->viewControllers();
        const qsizetype at = stack.indexOf(this);
        if (at > 0)
            UIViewControllerPelmo::update(stack.at(at - 1));
    }
    BaseTableViewController::backAction();
}

// ---- table ----

int NewContactViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_array.size());
}

int NewContactViewController::heightForRow(TableView *, const IndexPath &)
{
    return CellNewContact::height();
}

TableViewCell *NewContactViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<CellNewContact *>(tableView->dequeueReusableCell(CellNewContact::kIdentifier));
    fill(cell, indexPath.row);
    return cell;
}

// Cells are reused, so visibility, texts and tags are written anew for every row. An open
// application (2) shows the buttons to those who may decide and a waiting text to others.
void NewContactViewController::fill(CellNewContact *cell, int row)
{
    const Application application = m_array.value(row);
    if (!cell || !application)
        return;
    cell->tvName()->setText(application->displayName());
    bool buttons = false;
    QString state;
    switch (application->status) {
    case 2:
        buttons = mayDecide();
        state = buttons ? QString() : QStringLiteral("申请中");
        break;
    case 3: state = QStringLiteral("已加入"); break;
    case 4: state = QStringLiteral("已拒绝"); break;
    case 5: state = QStringLiteral("已取消"); break;
    default: break;  // an unknown state offers nothing
    }
    cell->btAgree()->setVisible(buttons);
    cell->btDisAg()->setVisible(buttons);
    cell->tvOperate()->setVisible(!buttons);
    cell->tvOperate()->setText(state);
    QString reason;
    if (application->status == 2 || application->status == 3)
        reason = application->joinReason;
    else if (application->status == 4)
        reason = application->refuseReason;
    cell->tvReason()->setText(reason);
    // The name is centred when it stands alone. With a reason it moves up by 11, half of its 22
    // box, so that it ends at the middle and the reason fits below. This call lays the cell out,
    // so it follows the texts and the visibility.
    cell->setNameCenterConstraint(reason.isEmpty() ? 0 : -11);
    cell->btAgree()->setProperty("tag", row);
    cell->btDisAg()->setProperty("tag", row);
    QPointer<NewContactViewController> self(this);
    Button *agree = cell->btAgree();
    Button *refuse = cell->btDisAg();
    // The row is read from the tag at the click, so the button answers for the row it was last
    // filled with.
    agree->setAction([self, agree] {
        if (self)
            self->btAgreeClick(agree->property("tag").toInt());
    });
    refuse->setAction([self, refuse] {
        if (self)
            self->btDisAgreeClick(refuse->property("tag").toInt());
    });
    ContactRowSupport::showThumbnail(cell->ivLogo(), application->mLogo, AvatarImageView::placeholder());
}

void NewContactViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, false);
}

QList<TableViewRowAction> NewContactViewController::trailingSwipeActions(TableView *, const IndexPath &indexPath)
{
    TableViewRowAction remove;
    remove.title = QStringLiteral("删除");
    remove.destructive = true;
    const int row = indexPath.row;
    remove.handler = [this, row](const IndexPath &) { deleteRow(row); };
    return {remove};
}

// Removes the row here and in the local store; no request is sent, so a later load can bring the
// application back if the server still lists it.
void NewContactViewController::deleteRow(int row)
{
    const Application application = m_array.value(row);
    if (!application)
        return;
    application->deleteToStorage();
    // The array shrinks before the table is told, so that numberOfRowsInSection() already gives
    // the new count.
    m_array.removeAt(row);
    tableView()->deleteRows({IndexPath(0, row)});
    if (ImageView *noData = UIViewControllerPelmo::noDataView(this))
        noData->setVisible(m_array.isEmpty());
}

// ---- clearing ----

void NewContactViewController::clearNewContact()
{
    QPointer<NewContactViewController> self(this);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QStringLiteral("清空所有新同事"), {},
                                  [self](int index, const QString &) {
                                      // Index 0 is the clearing choice; any other index leaves the
                                      // list alone.
                                      if (self && index == 0)
                                          self->clearApplications();
                                  });
    sheet->setObjectName(QStringLiteral("clearSheet"));
    sheet->show(this);
}

// Like deleteRow() this is local only, and the server's list is untouched.
void NewContactViewController::clearApplications()
{
    // Only what this list shows: other companies' and members' rows stay.
    if (QVRDBMapper *db = FriendRequests::database())
        db->deleteWithClass(QVRRecordClass::of<NewContactData>(),
                            QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {me(), company()}));
    m_array.clear();
    showList();
}

// ---- answering ----

void NewContactViewController::storeDecided(const Application &application, quint64 status, const QString &coId)
{
    // Member and company are set before the write so that loadStored() finds the row again.
    // Everything needed comes in as arguments, since callbacks use this after the screen has gone.
    application->status = status;
    application->setUserMid(me());
    application->setCoId(coId);
    application->inserToStorage();
}

// Some failures mean that the application was already settled elsewhere. Its real state is then
// stored as if it had been the answer: kAlreadyJoined, for example, gives status 3. False means
// that the code is none of these and nothing was changed.
bool NewContactViewController::applyKnownFailure(const Application &application, int ret, const QString &coId)
{
    switch (ret) {
    case kWithdrawn: storeDecided(application, 5, coId); return true;
    case kAlreadyRefused: storeDecided(application, 4, coId); return true;
    case kAlreadyJoined: storeDecided(application, 3, coId); return true;
    default: return false;
    }
}

// The common gate of both buttons. The role is tested again here because it may have changed since
// the buttons were drawn. Null means that the user has already been told why.
NewContactViewController::Application NewContactViewController::applicationToAnswer(int tag)
{
    if (!mayDecide()) {
        DialogUtil::showDlgAlert(QStringLiteral("需要管理员才能审核哦~~"));
        return nullptr;
    }
    const Application application = m_array.value(tag);
    if (!application) {
        FriendRequests::toast(this, QStringLiteral("操作失败"));
        return nullptr;
    }
    // A refusal goes on only after the alert is confirmed, when the row may hold something else,
    // so the object is kept.
    m_currentData = application;
    return application;
}

// For example, the request went out for an object with id 7 and a reload then put a second object
// with id 7 into the list, still at status 2. Once the first is set to 3, the second is given 3 as
// well.
void NewContactViewController::followDecision(const Application &application)
{
    // The list may have been read again since the request went out: the
    // row of the same application shows the answer too.
    for (const Application &shown : std::as_const(m_array))
        if (shown && shown != application && shown->id == application->id) {
            shown->status = application->status;
            shown->refuseReason = application->refuseReason;
        }
    tableView()->reloadData();
}

void NewContactViewController::btAgreeClick(int tag)
{
    const Application application = applicationToAnswer(tag);
    if (!application)
        return;
    const QString coId = application->coId();
    auto param = ServiceParam::param(kDecide, coId);
    param->put(QStringLiteral("optype"), QStringLiteral("1"));
    param->put(QStringLiteral("id"), application->id);
    QPointer<NewContactViewController> self(this);
    FriendRequests::send(
        param, nullptr,
        [self, application, coId](const QVRResponsePtr &) {
            // Kept also when the screen has gone meanwhile.
            storeDecided(application, 3, coId);
            // The newcomer shows in the colleague lists.
            if (ContactModule *store = ContactModule::shared())
                store->updataCurrentCache();
            if (self)
                self->followDecision(application);
        },
        [self, application, coId](const QVRResponsePtr &error) {
            // Applied before the test of self, so the settled state is stored without the screen
            // too. An unknown failure needs no undoing here, as the status is not touched before
            // the answer.
            const bool known = applyKnownFailure(application, failureCode(error), coId);
            if (!self)
                return;
            if (known)
                self->followDecision(application);
            FriendRequests::toast(self, FriendRequests::failureMessage(error));
        });
}

void NewContactViewController::btDisAgreeClick(int tag)
{
    // Called for its checks and for setting m_currentData, which the confirmation reads later.
    if (!applicationToAnswer(tag))
        return;
    // Only one alert is kept at a time; an earlier one is closed before its pointer is
    // overwritten.
    closeAlert();
    m_customAlert = new CustomAlertViewController(QStringLiteral("拒绝理由(可不填)"));
    m_customAlert->setDelegate(this);
    m_customAlert->setTag(tag);
    m_customAlert->showInWindow();
}

void NewContactViewController::closeAlert()
{
    if (!m_customAlert)
        return;
    // The delegate goes first, so that hiding cannot call back into this screen. deleteLater() is
    // needed because the alert's own callbacks lead here, and deleting it at once would destroy an
    // object whose code is still running.
    m_customAlert->setDelegate(nullptr);
    m_customAlert->hide();
    m_customAlert->deleteLater();
    m_customAlert = nullptr;
}

void NewContactViewController::AlertViewcancelSend(CustomAlertViewController *)
{
    closeAlert();
}

void NewContactViewController::AlertViewConfirmWithMsssage(CustomAlertViewController *controller, const QString &text)
{
    // The application comes from m_currentData and not from the alert's tag, as a reload may have
    // moved the rows while the alert was open.
    const Application application = m_currentData;
    Q_UNUSED(controller)
    closeAlert();
    if (!application)
        return;
    const QString coId = application->coId();
    auto param = ServiceParam::param(kDecide, coId);
    param->put(QStringLiteral("optype"), QStringLiteral("2"));
    param->put(QStringLiteral("id"), application->id);
    param->put(QStringLiteral("refuseReason"), text);
    // Shown refused at once; stored only once the server agrees.
    const quint64 before = application->status;
    const QString reasonBefore = application->refuseReason;
    // The change is made in memory only; the earlier status and reason are held for the failure
    // callback.
    application->status = 4;
    application->refuseReason = text;
    tableView()->reloadData();
    QPointer<NewContactViewController> self(this);
    FriendRequests::send(
        param, nullptr,
        [self, application, coId](const QVRResponsePtr &) {
            storeDecided(application, 4, coId);
            if (self)
                self->followDecision(application);
        },
        [self, application, coId, before, reasonBefore](const QVRResponsePtr &error) {
            // A known failure replaces the early 4 with the real state, such as 3 for someone who
            // has already joined. Any other failure puts the old values back, so an open
            // application goes 2, 4, 2 and its buttons return.
            if (!applyKnownFailure(application, failureCode(error), coId)) {
                application->status = before;
                application->refuseReason = reasonBefore;
                if (self)
                    FriendRequests::toast(self, FriendRequests::failureMessage(error));
            }
            // Runs after either outcome, because the table still shows the early refusal and must
            // be drawn again.
            if (self)
                self->followDecision(application);
        });
}
