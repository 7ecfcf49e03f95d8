/*
 * Keeps the list of task rows in step with notifications and opens a task's detail when its row is
 * tapped. Three observers, registered in viewDidLoad, add a row, delete a row or read the whole
 * list again from the database. The add and delete handlers work on a local copy of datas() and
 * hand it back through setDatas. The observer tokens are held in m_tokens until backAction or the
 * destructor removes them.
 */
#include "TaskNewMsgGroupViewController.h"

#include "Profession/Task/Model/TaskMsgGroupData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "foundation/Log.h"

#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

#include <QPointer>

TaskNewMsgGroupViewController::TaskNewMsgGroupViewController(QWidget *parent) : BaseNewMsgGroupViewController(parent) {}

TaskNewMsgGroupViewController::~TaskNewMsgGroupViewController()
{
    removeObservers();
}

const QVRRecordClass *TaskNewMsgGroupViewController::classForMsgGroup() const
{
    return &QVRRecordClass::of<TaskMsgGroupData>();
}

void TaskNewMsgGroupViewController::viewDidLoad()
{
    BaseNewMsgGroupViewController::viewDidLoad();
    setTitle(QStringLiteral("任务"));
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The callbacks hold a guarded pointer, so one that runs after the screen is destroyed does
    // nothing.
    QPointer<TaskNewMsgGroupViewController> self(this);
    m_tokens.append(center.addObserver(TaskMsgGroupData::kAddNotification, [self](const Notification &n) {
        if (self)
            self->addMsgGroupData(n);
    }));
    m_tokens.append(center.addObserver(TaskMsgGroupData::kDeleteNotification, [self](const Notification &n) {
        if (self)
            self->deleteMsgGroupData(n);
    }));
    m_tokens.append(center.addObserver(TaskMsgGroupData::kAlertUpdateNotification, [self](const Notification &) {
        if (self)
            self->updateMsgGroupData();
    }));
}

void TaskNewMsgGroupViewController::removeObservers()
{
    for (const auto token : std::as_const(m_tokens))
        NotificationCenter::defaultCenter().removeObserver(token);
    // Clearing the tokens lets this run twice: after backAction, the call from the destructor
    // finds nothing to remove.
    m_tokens.clear();
}

void TaskNewMsgGroupViewController::backAction()
{
    BaseNewMsgGroupViewController::backAction();
    removeObservers();
}

void TaskNewMsgGroupViewController::addMsgGroupData(const Notification &notification)
{
    // The cast gives null for a value that isn't a TaskMsgGroupData, and such a notification is
    // ignored.
    const auto row = std::dynamic_pointer_cast<TaskMsgGroupData>(QVRJsonModel::modelFromValue(notification.object));
    if (!row)
        return;
    QList<Row> rows = datas();
    for (const Row &each : std::as_const(rows)) {
        const auto task = std::dynamic_pointer_cast<TaskMsgGroupData>(each);
        // A row with this primary key is already listed, so the list keeps the old object and its
        // position.
        if (task && task->primaryKeyValue() == row->primaryKeyValue())
            return;
    }
    rows.prepend(row);
    setDatas(rows);
}

// The notification carries the task's tkId as a string, unlike the add notification, which carries
// the row itself. At most one row is removed, the first that matches; an unknown tkId leaves the
// list as it was.
void TaskNewMsgGroupViewController::deleteMsgGroupData(const Notification &notification)
{
    if (notification.object.typeId() != QMetaType::QString)
        return;
    const QString tkId = notification.object.toString();
    QList<Row> rows = datas();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto task = std::dynamic_pointer_cast<TaskMsgGroupData>(rows.at(i));
        if (task && task->tkId == tkId) {
            rows.removeAt(i);
            setDatas(rows);
            return;
        }
    }
}

// Replaces the list with the login member's stored rows, latest currentTime first and at most
// kMaxRows of them. Without a hub or a database the present rows stay.
void TaskNewMsgGroupViewController::updateMsgGroupData()
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    if (!db)
        return;
    QList<Row> rows;
    const auto records = db->search<TaskMsgGroupData>(QVRDBWhere(QStringLiteral("userMid=?"), {hub->mid()}),
                                                      QStringLiteral("currentTime desc"), 0, kMaxRows, true);
    for (const auto &record : records)
        rows.append(record);
    setDatas(rows);
    tableView()->reloadData();
}

bool TaskNewMsgGroupViewController::shouldUpdateForPushData(qint64 kinds)
{
    // kinds is a bit mask, so the Task bit counts even when other kinds are set beside it. Without
    // that bit the rows aren't touched.
    if (!(kinds & qint64(PelmoViewControllerUpdate::Task)))
        return false;
    for (const Row &row : datas())
        row->setShouldCalculateAgainValue(true);
    return true;
}

void TaskNewMsgGroupViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    const QList<Row> rows = datas();
    // The rows can change between drawing and tapping, so the index is checked against the present
    // list; a stale one gives a toast and a redraw.
    if (indexPath.row < 0 || indexPath.row >= rows.size()) {
        ProgressHUD::showToast(this, kGoneText);
        table->reloadData();
        return;
    }
    const auto task = std::dynamic_pointer_cast<TaskMsgGroupData>(rows.at(indexPath.row));
    if (!task)
        return;
    const QVRDBWhere unread = TaskMsgGroupData::unreadWhere(task->tkId);
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    // This has to be asked before readMessagesForWhere below runs on the same condition;
    // afterwards the messages would no longer count as unread and the detail would miss its
    // isSonString mark.
    const bool hadUnread = db && db->searchSingle<PelmoMsgReceivedModel>(unread);
    ViewController *detail = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("TaskDetailViewController"));
    if (detail) {
        detail->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
        if (hadUnread)
            detail->setProperty("isSonString", QStringLiteral("isSonString"));
    }
    // The cast yields null when the receive module is of another type, and the marking is then
    // skipped.
    if (auto *receive = dynamic_cast<PelmoMsgReceiveModule *>(PelmoMainModule::mainModule()->msgReceiveModule().get()))
        receive->readMessagesForWhere(unread);
    // The listed object is changed directly, so the count is cleared without reading the database
    // again. This happens even when no detail screen could be made, which is why that branch
    // reloads the table.
    task->unReadCount = 0;
    if (!detail) {
        Log::info(QStringLiteral("the task detail screen is not part of this build; the row opens nothing"));
        table->reloadData();
        return;
    }
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(detail);
}
