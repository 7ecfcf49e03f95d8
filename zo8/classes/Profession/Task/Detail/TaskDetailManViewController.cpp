/*
 * Shows who leads a task and who takes part, as a two-row table above a line that tells when and
 * by whom the task was published. m_manDatas is the central state: null means the members are not
 * loaded, while a list, even an empty one, counts as loaded. The same list object is handed to the
 * pushed members page, so an in-place edit reaches both holders. A new principal and added members
 * are drawn before the server answers and taken back on failure, while a removal waits for the
 * answer. The grid source is refilled from the list whenever the second row is measured or drawn.
 */
#include "TaskDetailManViewController.h"

#include "TaskMembersListViewController.h"

#include "Profession/Task/Model/TaskData.h"
#include "Profession/Task/Screens/TaskDetailViewController.h"
#include "Profession/Task/Model/TaskStore.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Discuss/Screens/DiscussMembersEditTableViewCell.h"

#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// Gives an empty text when there is no error object or it is of another type, so callers can show
// the result without a test.
QString manFailure(const QVRResponsePtr &error)
{
    const auto failure = std::dynamic_pointer_cast<PelmoResponseModel>(error);
    return failure ? failure->msg : QString();
}

// The principal row: name, and the hand-over button for editors.
class TaskPrincipalCell : public TableViewCell {
public:
    // The reuse identifier has to match the one registered in viewDidLoad and dequeued in
    // cellForRow.
    TaskPrincipalCell() : TableViewCell(CellStyle::Default, QStringLiteral("firstRowCell"))
    {
        caption = new Label(QStringLiteral("负责人"), contentView());
        caption->setTextColor(UIStyle::secondaryTextColor());
        name = new Label(contentView());
        name->setObjectName(QStringLiteral("principalName"));
        name->setTextFont(UIStyle::font(15));
        change = new Button(QStringLiteral("更换"), contentView());
        change->setObjectName(QStringLiteral("chargeMan"));
        change->setTitleColor(QColor(0x5E, 0x7F, 0xAC));
        change->setBackgroundColor(Qt::transparent);
        setSelectionStyle(SelectionStyle::None);
    }
    void layoutSubviews() override
    {
        TableViewCell::layoutSubviews();
        const int h = contentView()->height();
        // The caption grows with the chosen size; the name follows it.
        const int captionWidth = qMax(60, UIStyle::textWidth(caption->font(), caption->text()) + 2);
        caption->setGeometry(15, 0, captionWidth, h);
        const int nameX = 20 + captionWidth;
        // The name takes its own width but stops 15 points before the button. In a 375-point row
        // with the name at 80 the limit is 375 - 90 - 80 = 205, so it ends at 285 and the button
        // starts at 300.
        const int nameWidth = qMin(UIStyle::textWidth(UIStyle::font(15), name->text()) + 4, contentView()->width() - 90 - nameX);
        // In a very narrow row the limit turns negative; the width is then held at 0.
        name->setGeometry(nameX, 0, qMax(0, nameWidth), h);
        change->setGeometry(contentView()->width() - 75, (h - 30) / 2, 60, 30);
    }
    Label *caption;
    Label *name;
    Button *change;
};

}  // namespace

TaskDetailManViewController::TaskDetailManViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(QStringLiteral("TaskDetailManViewController"));
}

TaskDetailManViewController::~TaskDetailManViewController()
{
    // The table is a child widget and is destroyed after this body, by the base class. Clearing
    // both pointers keeps it from calling back into an object that is already half gone. It is
    // null if the view was never loaded.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

QVariant TaskDetailManViewController::taskValue() const
{
    return m_task ? QVariant::fromValue(QVRJsonModelPtr(m_task)) : QVariant();
}

void TaskDetailManViewController::setTaskValue(const QVariant &value)
{
    // May run before viewDidLoad, hence the null tests below. The member list is kept; update() is
    // what drops it.
    m_task = std::dynamic_pointer_cast<TaskData>(QVRJsonModel::modelFromValue(value));
    if (m_grid)
        m_grid->couldEdit = couldEdit();
    showPublication();
    if (m_tableView)
        m_tableView->reloadData();
}

bool TaskDetailManViewController::couldEdit() const
{
    if (!m_task)
        return false;
    const QString me = TaskStore::me();
    // The creator and the principal may edit; anyone else needs a role above 2 in the task's
    // company. Without a task or a hub the answer is no.
    if (m_task->cId == me || m_task->prinId == me)
        return true;
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub && hub->userRoleId(m_task->coId()) > 2;
}

void TaskDetailManViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // A plain QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("TaskDetailManViewController{background:#F8F8F8;}"));
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setBackgroundColor(QColor(0xF8, 0xF8, 0xF8));
    m_companylab = new Label(this);
    m_companylab->setObjectName(QStringLiteral("companylab"));
    m_companylab->setTextColor(UIStyle::secondaryTextColor());
    m_companylab->setTextFont(UIStyle::font(12));
    m_companylab->setTextAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the table all spare height, and the publication line keeps its own
    // height at the bottom.
    layout->addWidget(m_tableView, 1);
    layout->addWidget(m_companylab);

    m_grid = std::make_shared<ContactCollectionViewDataSource>();
    m_grid->setFatherController(this);
    m_grid->addContactsDescription = QStringLiteral("添加任务成员");
    m_grid->scope = 0;
    m_grid->couldEdit = couldEdit();
    m_grid->couldDelete = false;
    // A starting value: cellForRow replaces it with the principal as soon as the task has one.
    m_grid->connotDeleteMids = {TaskStore::me()};
    m_grid->type = 4;
    // The grid is shared with the cell that shows it, so its callbacks hold a guarded pointer
    // instead of this.
    QPointer<TaskDetailManViewController> self(this);
    m_grid->addContactsCallback = [self](const QList<Person> &people, const auto &, NavContactViewController *picker) {
        if (self)
            self->_addContacts(people, picker);
    };
    m_grid->deleteContactCallback = [self](const Person &person) {
        if (self)
            self->_deleteContact(person);
    };
    m_tableView->registerCell(QStringLiteral("firstRowCell"), [] { return new TaskPrincipalCell; });
    m_tableView->registerCell(DiscussMembersEditTableViewCell::kIdentifier, [] { return new DiscussMembersEditTableViewCell; });
    // Set after the cells are registered and the grid exists, because the table's callbacks use
    // both.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    showPublication();
}

void TaskDetailManViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // The members page works on the same list object, so the rows are drawn again whenever this
    // tab comes back into view.
    if (m_tableView)
        m_tableView->reloadData();
}

void TaskDetailManViewController::showPublication()
{
    // Runs from setTaskValue too, possibly before the label exists.
    if (!m_companylab || !m_task)
        return;
    QString text;
    // A date of "0" counts as no date, just like an empty one.
    if (!m_task->cDate.isEmpty() && m_task->cDate != QLatin1String("0"))
        text = QVRTimeUtil::getTimeStrStyle2(m_task->cDate.toLongLong());
    // The creator is added only if the contact store knows them; otherwise the time stands alone.
    if (const auto creator = ContactData::getContact(m_task->cId, m_task->coId()))
        text += QStringLiteral(",由%1发布").arg(creator->displayName());
    m_companylab->setText(text);
}

bool TaskDetailManViewController::shouldUpdateForPushData(qint64 kinds)
{
    // Tests one bit of a mask: 6 contains 4 and asks for an update, 3 does not.
    return (kinds & 4) != 0;
}

void TaskDetailManViewController::update()
{
    // The reset is what forces a request; with a list in place loadDataFromServer would merely
    // redraw it.
    m_manDatas.reset();
    loadDataFromServer();
}

void TaskDetailManViewController::contactsChanged()
{
    if (m_manDatas && m_task) {
        // A fresh list: the grid's picker may hold the old one.
        auto members = std::make_shared<QList<Person>>();
        for (const Person &person : std::as_const(*m_manDatas)) {
            // Each member is looked up again for fresh details. One the store no longer knows
            // keeps the old object, so nobody drops out of the list here.
            const auto now = person ? ContactData::getContact(person->mid, m_task->coId()) : nullptr;
            members->append(now ? now : person);
        }
        m_manDatas = members;
    }
    // The creator's name may have changed as well.
    showPublication();
    if (m_tableView)
        m_tableView->reloadData();
}

void TaskDetailManViewController::loadDataFromServer(std::function<void(const QVariantList &)> complete)
{
    // An existing list, even an empty one, is just redrawn. complete is called only after a server
    // answer, not on this path.
    if (m_manDatas) {
        if (m_tableView)
            m_tableView->reloadData();
        return;
    }
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network || !m_task)
        return;
    auto param = ServiceParam::param(getProjectManList());
    param->put(QStringLiteral("tkId"), m_task->tkId);
    QPointer<TaskDetailManViewController> self(this);
    network->baseNetworkTask(
        param,
        [self, complete](const QVRResponsePtr &response) {
            // The task is tested again because it may have been cleared while the request ran, and
            // its company is needed below.
            if (!self || !self->m_task)
                return;
            const auto objects = response ? response->getArrayObjects(&CompanyContactData::staticMetaObject)
                                                .value_or(QList<QVRJsonModelPtr>())
                                          : QList<QVRJsonModelPtr>();
            auto members = std::make_shared<QList<Person>>();
            QVariantList records;
            for (const auto &object : objects) {
                const auto record = std::dynamic_pointer_cast<ContactData>(object);
                if (!record)
                    continue;
                // Collected before the contact lookup, so complete receives all contact records,
                // and possibly more of them than there are members shown.
                records.append(QVariant::fromValue(object));
                // People the contact store does not know are left out.
                if (const auto person = ContactData::getContact(record->mid, self->m_task->coId()))
                    members->append(person);
            }
            // Assigned only on success. After a failure the pointer stays null and the next call
            // asks the server again.
            self->m_manDatas = members;
            if (complete)
                complete(records);
            if (self->m_tableView)
                self->m_tableView->reloadData();
        },
        nullptr);
}

QList<TaskDetailManViewController::Person> TaskDetailManViewController::simpleContacts() const
{
    const QList<Person> all = m_manDatas ? *m_manDatas : QList<Person>();
    const int r = m_grid ? m_grid->rowCount() : 4;
    // An editor's row keeps one place free for adding. With 4 places, 3 members are all shown and
    // 4 are cut to 3; a viewer sees 4 of 4 and 4 of 5. The qMax matters for a row count of 0,
    // since mid() with a length of -1 would return the whole list.
    if (couldEdit())
        return all.size() < r ? all : all.mid(0, qMax(0, r - 1));
    return all.size() <= r ? all : all.mid(0, r);
}

void TaskDetailManViewController::storeTask()
{
    if (m_task)
        m_task->updateToStorage();
}

void TaskDetailManViewController::chargeManAction()
{
    auto tool = std::make_shared<SelectSingleContactTool>();
    QPointer<TaskDetailManViewController> self(this);
    ViewController *host = parentViewController() ? parentViewController() : this;
    tool->operate(
        host, [](SelectSingleContactInitObject &options) { options.title = QStringLiteral("选择任务负责人"); },
        [self](const Person &person, NavContactViewController *picker) {
            // The picker is closed before the guard is tested, so it goes away even if this tab no
            // longer exists.
            if (picker)
                picker->dismissViewController(true);
            if (self && person)
                self->changePrincipal(person);
        });
}

void TaskDetailManViewController::changePrincipal(const Person &person)
{
    if (!m_task || !person)
        return;
    // The old principal and a copy of the members are noted first, because both are changed before
    // the server has answered.
    const QString notedPrincipal = m_task->prinId;
    const MemberList members = m_manDatas ? m_manDatas : std::make_shared<QList<Person>>();
    m_manDatas = members;
    const QList<Person> notedMembers = *members;
    // Compared by mid, since the picker may return another object for the same person. A principal
    // who is not yet a member joins the list.
    const bool known = std::any_of(members->cbegin(), members->cend(), [&](const Person &p) { return p->mid == person->mid; });
    if (!known)
        members->append(person);
    // The request works on this task even if another one is set on the tab meanwhile, so saving or
    // undoing cannot hit the wrong task.
    const auto task = m_task;
    task->prinId = person->mid;
    m_tableView->reloadData();
    auto param = ServiceParam::param(getProjectTransferMan());
    param->put(QStringLiteral("prin"), person->mid);
    param->put(QStringLiteral("tkId"), task->tkId);
    QPointer<TaskDetailManViewController> self(this);
    PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
        param,
        [self, task](const QVRResponsePtr &) {
            // Stored even when the tab is gone, since the server has accepted the change.
            task->updateToStorage();
            if (!self)
                return;
            // The container refreshes itself, as the principal concerns more than this tab.
            if (ViewController *container = self->parentViewController())
                UIViewControllerPelmo::update(container);
        },
        [self, task, members, notedMembers, notedPrincipal](const QVRResponsePtr &error) {
            // This task's own principal and members come back.
            *members = notedMembers;
            task->prinId = notedPrincipal;
            if (self)
                self->m_tableView->reloadData();
            // Shown on the key window, because the tab may be gone by now.
            DialogUtil::sharedInstance()->showDlgTextOnly(QVRScreen::keyWindow(), manFailure(error));
        });
}

void TaskDetailManViewController::_addContacts(const QList<Person> &people, NavContactViewController *picker)
{
    if (picker)
        picker->dismissViewController(true);
    if (!m_task || people.isEmpty())
        return;
    const MemberList members = m_manDatas ? m_manDatas : std::make_shared<QList<Person>>();
    // Tells "not loaded" from "loaded but empty". On failure a loaded list gets its old content
    // back, while an unloaded one becomes null again, so that the next load asks the server.
    const std::optional<QList<Person>> noted = m_manDatas ? std::optional<QList<Person>>(*m_manDatas) : std::nullopt;
    m_manDatas = members;
    *members += people;
    m_tableView->reloadData();
    QStringList mids;
    for (const Person &person : people)
        mids.append(person->mid);
    auto param = ServiceParam::param(getProjectAddMan());
    param->put(QStringLiteral("tkId"), m_task->tkId);
    // The ids travel as one comma-separated value, such as 12,15 for two people.
    param->put(QStringLiteral("tmans"), mids.join(QLatin1Char(',')));
    const auto task = m_task;
    QPointer<TaskDetailManViewController> self(this);
    PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
        param,
        [self, task](const QVRResponsePtr &) {
            task->updateToStorage();
            // Loads the list afresh, so the server's view replaces the one assembled here.
            if (self)
                self->update();
        },
        [self, members, noted](const QVRResponsePtr &error) {
            if (!self)
                return;
            if (noted)
                *members = *noted;
            else
                self->m_manDatas.reset();
            DialogUtil::sharedInstance()->showDlgTextOnly(self, manFailure(error));
            self->m_tableView->reloadData();
        });
}

void TaskDetailManViewController::_deleteContact(const Person &person)
{
    if (!person || !m_task)
        return;
    auto param = ServiceParam::param(getProjectDeleteMan());
    param->put(QStringLiteral("tkId"), m_task->tkId);
    param->put(QStringLiteral("tmans"), person->mid);
    QPointer<TaskDetailManViewController> self(this);
    const auto network = std::dynamic_pointer_cast<PelmoNetModule>(PelmoMainModule::mainModule()->networkModule());
    if (!network)
        return;
    network->baseNetworkTask(
        param,
        [self, person](const QVRResponsePtr &) {
            // The list may have been reset by update() while the request ran; the fresh load then
            // brings the right members.
            if (!self || !self->m_manDatas)
                return;
            // Removed only now, after the server agreed, so a failure has nothing to undo. The
            // person is found by mid, as the list may hold another object for them.
            for (qsizetype i = 0; i < self->m_manDatas->size(); ++i) {
                if (self->m_manDatas->at(i)->mid == person->mid) {
                    self->m_manDatas->removeAt(i);
                    break;
                }
            }
            self->m_tableView->reloadData();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                DialogUtil::sharedInstance()->showDlgTextOnly(self, manFailure(error));
        },
        this);
}

// ---------------------------------------------------------------- table

int TaskDetailManViewController::numberOfRowsInSection(TableView *, int)
{
    // Row 0 is the principal and row 1 the member grid; both exist even while nothing is loaded.
    return 2;
}

int TaskDetailManViewController::heightForHeaderInSection(TableView *, int)
{
    return 16;
}

int TaskDetailManViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.row == 0)
        return 55;
    // The height is worked out from the grid's content, so it must be given the same people that
    // cellForRow will show, or row and grid would differ in size.
    m_grid->contacts = simpleContacts();
    return DiscussMembersEditTableViewCell::calculate(m_grid.get());
}

TableViewCell *TaskDetailManViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    if (indexPath.row == 0) {
        auto *cell = static_cast<TaskPrincipalCell *>(table->dequeueReusableCell(QStringLiteral("firstRowCell")));
        const auto principal = m_task ? ContactData::getContact(m_task->prinId, m_task->coId()) : nullptr;
        if (principal)
            cell->name->setText(principal->displayName());
        cell->change->setVisible(couldEdit());
        QPointer<TaskDetailManViewController> self(this);
        // Set on each pass, since a reused cell may carry an earlier action.
        cell->change->setAction([self] {
            if (self)
                self->chargeManAction();
        });
        // The name's frame depends on its text, so the cell is laid out again after the text has
        // changed.
        cell->layoutSubviews();
        return cell;
    }
    auto *cell = static_cast<DiscussMembersEditTableViewCell *>(table->dequeueReusableCell(DiscussMembersEditTableViewCell::kIdentifier));
    m_grid->contacts = simpleContacts();
    // Asked again on each draw, because a change of principal can give or take the right to edit.
    m_grid->couldEdit = couldEdit();
    // The grid's picker keeps the people it shows; those beyond it may be
    // chosen again and are then left to the server.
    m_grid->unDeSelectContacts = m_grid->contacts;
    // The principal cannot be removed from the members; a successor has to be named first.
    if (m_task && !m_task->prinId.isEmpty())
        m_grid->connotDeleteMids = {m_task->prinId};
    cell->setContainerViewController(this);
    cell->customHeadTitle()->setText(QStringLiteral("任务成员"));
    // Counts all members, not just those that fit: with 9 members and 4 shown it reads 9.
    cell->count()->setText(QStringLiteral("%1人").arg(m_manDatas ? m_manDatas->size() : 0));
    cell->configuration(m_grid);
    return cell;
}

void TaskDetailManViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    // The principal row reacts through its own button only.
    if (indexPath.row != 1)
        return;
    ViewController *host = parentViewController() ? parentViewController() : this;
    NavigationController *navigation = host->navigationController();
    ViewController *list = ControllerManager::instantiateViewControllerWithIdentifier(TaskMembersListViewController::kIdentifier);
    if (!list || !navigation) {
        // The page was never pushed, so nothing else owns it and it is freed here; deleting null
        // does nothing.
        delete list;
        return;
    }
    // A list is created if none is loaded, so that the page and this tab share one object. The
    // property carries the shared pointer, not a copy of the people.
    if (!m_manDatas)
        m_manDatas = std::make_shared<QList<Person>>();
    list->setProperty("task", taskValue());
    list->setProperty("contacts", QVariant::fromValue(m_manDatas));
    QPointer<TaskDetailManViewController> self(this);
    // The back callback belongs to BaseViewController; a page of another type is pushed without
    // it, and viewDidAppear still redraws the rows.
    if (auto *base = qobject_cast<BaseViewController *>(list)) {
        base->setBackActionCallback([self](const QVariant &) {
            if (self)
                self->m_tableView->reloadData();
        });
    }
    navigation->pushViewController(list, true);
}

void TaskDetailManViewController::scrollViewDidScroll(TableView *table)
{
    // Null when the tab is not inside a task detail; the list then scrolls without moving a
    // header.
    if (auto *container = qobject_cast<TaskDetailViewController *>(fatherController()))
        container->slideHead(table->contentOffsetY());
}
