/*
 * Keeps a task list in two levels and shows it as one flat table. A root list holds groups, and a
 * group holds a first-level task at position 0 with its child tasks behind it. Server pages are
 * appended to either level, and rows() flattens them on demand into a cached table that the index
 * methods read. Code that alters m_datas or m_hasMore must therefore end in changed(), which drops
 * the cache here and in the parent list.
 */
#include "TaskArray.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/NetErrorHandle.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Network/QVRNetErrorModel.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "ui/Window.h"

namespace {

// The static is shared by all lists and handed out by reference, which lets setShowText replace
// it. Setting an empty function silences the messages, since callers test it before the call.
TaskArray::ShowText &showText()
{
    static TaskArray::ShowText show = [](const QString &text) {
        DialogUtil::sharedInstance()->showDlgTextOnly(Window::keyWindow(), text);
    };
    return show;
}

QList<TaskDataPtr> tasksOf(const QVariant &list, const QString &coId)
{
    auto tasks = RecordJson::decodeList<TaskData>(list);
    for (const auto &task : tasks)
        task->setCoId(coId);
    return tasks;
}

}  // namespace

TaskArray::TaskArray() = default;
TaskArray::~TaskArray() = default;

std::shared_ptr<TaskArray> TaskArray::newTaskArray(const QString &pjId, quint64 ownerType, int currentPage)
{
    auto list = std::make_shared<TaskArray>();
    list->root = true;
    list->pjId = pjId;
    list->ownerType = ownerType;
    list->currentPage = currentPage;
    return list;
}

// The request's value is one above the owner type: 0 gives "1" and 4 gives "5". From 5 on the
// result is an empty string.
QString TaskArray::btypeOf(quint64 ownerType)
{
    return ownerType <= 4 ? QString::number(ownerType + 1) : QString();
}

int TaskArray::defaultPageSize()
{
    return QVRScreen::width() == 414 ? 20 : 14;
}

void TaskArray::setShowText(ShowText show)
{
    showText() = std::move(show);
}

// The flag decides whether a group gets a trailing "more" row, so a real change has to drop the
// cached rows. Setting the same value again keeps them.
void TaskArray::setHasMore(bool value)
{
    if (m_hasMore == value)
        return;
    m_hasMore = value;
    changed();
}

// Climbs from a group to its root, because the root's cached table counts the group's items.
// Without the climb the root would go on serving row numbers from before the change.
void TaskArray::changed()
{
    m_rowsValid = false;
    if (m_parent)
        m_parent->changed();
}

// ---- server pages ----

void TaskArray::loadRootTasksFromServer(RootCallback callback, const QString &company, const QVariant &count,
                                        const TaskDataPtr &filter, int page)
{
    // One root page at a time: a call made while another is under way returns without sending, and
    // its callback does not run.
    if (m_loadingRoot)
        return;
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kListRequest, company);
    param->put(QStringLiteral("page"), QString::number(quint64(qMax(page, 0))));
    param->setSize(count.isValid() && !count.isNull() ? count : QVariant(defaultPageSize()));
    param->put(QStringLiteral("btype"), btypeOf(ownerType));
    param->put(QStringLiteral("taskClass"), QStringLiteral("1"));
    if (!pjId.isEmpty()) {
        param->put(QStringLiteral("pjId"), pjId);
        param->put(QStringLiteral("pj"), QStringLiteral("1"));
    } else {
        param->put(QStringLiteral("isEs"), QStringLiteral("1"));
    }
    param->put(QStringLiteral("st"), QStringLiteral("3"));
    // Each field of the filter narrows the request only when set; an empty id or status 0 adds no
    // parameter.
    if (filter) {
        if (!filter->pjId.isEmpty()) {
            param->put(QStringLiteral("pjId"), filter->pjId);
            param->put(QStringLiteral("pj"), QStringLiteral("1"));
        }
        if (filter->status != 0)
            param->put(QStringLiteral("tstatus"), QString::number(filter->status));
        if (!filter->prinId.isEmpty())
            param->put(QStringLiteral("prin"), filter->prinId);
    }
    const QString showInProjects = UserDefaults::standardUserDefaults().stringForKey(
        UserDefaultsKeyManager::getShowTaskInProjectKey(PelmoMainModuleProtocol::currentMid()));
    if (!showInProjects.isEmpty())
        param->put(QStringLiteral("showTaskInProject"), showInProjects);

    m_loadingRoot = true;
    // The pending request must not keep the list alive. If the list is gone when the reply comes,
    // the reply is dropped and the callback is not run. The list has to be owned by a shared_ptr,
    // as newTaskArray makes it, or the lock fails every time.
    const std::weak_ptr<TaskArray> weak = weak_from_this();
    network->baseNetworkTask(
        param,
        [weak, callback, company, page](const QVRResponsePtr &response) {
            const auto self = weak.lock();
            if (!self)
                return;
            self->m_loadingRoot = false;
            self->m_rootFailed = false;
            // Moves on only after a reply, so a failed load leaves currentPage at the last page
            // that arrived.
            self->currentPage = page;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            if (answer)
                self->appendRootPage(answer->list, company);
            if (callback)
                callback(answer && !RecordJson::list(answer->list).isEmpty());
        },
        [weak, callback](const QVRResponsePtr &error) {
            const auto self = weak.lock();
            if (!self)
                return;
            self->m_loadingRoot = false;
            self->m_rootFailed = true;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            // The server's own message comes first; the general connection text is shown only when
            // there is none and the error is a network one.
            if (answer && !answer->msg.isEmpty() && showText())
                showText()(answer->msg);
            else if (std::dynamic_pointer_cast<QVRNetErrorModel>(error) && showText())
                showText()(NetErrorHandle::kConnectionText);
            if (callback)
                callback(false);
        });
}

void TaskArray::appendRootPage(const QVariant &list, const QString &company)
{
    const QList<TaskDataPtr> tasks = RecordJson::decodeList<TaskData>(list);
    const QString me = PelmoMainModuleProtocol::currentMid();
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    // An empty list, not the page number, marks a fresh start: the member's stored tasks of this
    // company with temp 0 go then, while later pages leave the storage alone.
    if (m_datas.isEmpty() && db)
        db->deleteWithClass(QVRRecordClass::of<TaskData>(),
                            QVRDBWhere(QStringLiteral("userMid=? and temp=? and coId=?"), {me, 0, company}));
    for (const TaskDataPtr &task : tasks) {
        // Tasks awaiting the member's own acceptance are kept for the
        // lists' mark.
        if (task->status == TaskData::kToAccept && task->cId == me && task->prinId == me && db) {
            task->temp = false;
            task->setPrimaryKey(QString());
            task->inserToStorage();
        }
        auto group = std::make_shared<TaskArray>();
        group->tkId = task->tkId;
        group->m_parent = this;
        task->isRootShow = true;
        task->setCoId(company);
        // The first-level task must go in before its children, since position 0 stands for it in
        // rows() and removeTaskAtIndex().
        group->m_datas.append(Item{nullptr, task});
        const QList<TaskDataPtr> children = tasksOf(task->childTasks, company);
        for (const TaskDataPtr &child : children)
            group->m_datas.append(Item{nullptr, child});
        // A full page of children suggests there are more. The division counts the pages already
        // delivered with the parent: exactly kChildPageSize children give 1, so the next load asks
        // for page 2.
        group->m_hasMore = children.size() >= kChildPageSize;
        group->m_childPage = int(children.size()) / kChildPageSize;
        task->hasChild = !children.isEmpty();
        m_datas.append(Item{group, nullptr});
    }
    changed();
}

std::shared_ptr<TaskArray> TaskArray::groupOf(const QString &rootTkId) const
{
    for (const Item &item : m_datas) {
        if (item.group && item.group->tkId == rootTkId)
            return item.group;
    }
    return nullptr;
}

// Fetches the next children of one first-level task and appends them to its group. If no group has
// that id the request still goes out, but the answer is not kept. Once a request is sent, complete
// runs on success and failure alike; when none is sent it does not run.
void TaskArray::loadChildTasksFromServer(const QString &rootTkId, std::function<void()> complete,
                                         const QString &company, int page)
{
    const auto group = groupOf(rootTkId);
    if (group && group->downing)
        return;
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    // The group's own next page: what it holds was paged already.
    const int next = group ? group->m_childPage + 1 : qMax(page, 1);
    auto param = ServiceParam::param(kListRequest, company);
    param->put(QStringLiteral("page"), QString::number(quint64(next)));
    param->setSize(kChildPageSize);
    param->put(QStringLiteral("btype"), btypeOf(ownerType));
    param->put(QStringLiteral("prId"), rootTkId);
    param->put(QStringLiteral("taskClass"), QStringLiteral("2"));
    // The flag sits on the group, so different groups can load at once while a second load of the
    // same one is held back.
    if (group)
        group->downing = true;
    const std::weak_ptr<TaskArray> weakGroup = group;
    network->baseNetworkTask(
        param,
        [weakGroup, complete, company, next](const QVRResponsePtr &response) {
            if (const auto g = weakGroup.lock()) {
                g->downing = false;
                const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
                const QList<TaskDataPtr> children = answer ? tasksOf(answer->list, company) : QList<TaskDataPtr>();
                for (const TaskDataPtr &child : children)
                    g->m_datas.append(Item{nullptr, child});
                // Page and "more" flag move only on a reply. The failure branch leaves both as
                // they were, so the same page can be asked for again.
                g->m_childPage = next;
                g->m_hasMore = children.size() >= kChildPageSize;
                g->changed();
            }
            if (complete)
                complete();
        },
        [weakGroup, complete](const QVRResponsePtr &) {
            if (const auto g = weakGroup.lock())
                g->downing = false;
            if (complete)
                complete();
        });
}

// ---- rows ----

const std::vector<TaskArray::Row> &TaskArray::rows() const
{
    // Rebuilt only after changed(). A group of a task with two children and more to come, followed
    // by a lone task, gives (0,0), (0,1), (0,2), (0,-1), (1,0); position -1 is the "more" row. The
    // returned reference shows the new content after the next rebuild, so don't hold on to it.
    if (m_rowsValid)
        return m_rows;
    m_rows.clear();
    for (int g = 0; g < m_datas.size(); ++g) {
        const auto &group = m_datas.at(g).group;
        if (!group)
            continue;
        for (int i = 0; i < group->count(); ++i)
            m_rows.push_back(Row{g, i});
        if (group->m_hasMore)
            m_rows.push_back(Row{g, -1});
    }
    m_rowsValid = true;
    return m_rows;
}

// For a root list this includes the "more" rows, so it is a row count rather than a number of
// tasks.
int TaskArray::taskCount() const
{
    return root ? int(rows().size()) : count();
}

// The result tells the kinds of row apart: a task row has a task, a "more" row has just its group,
// and a row out of range has neither.
TaskArray::Item TaskArray::taskAtIndex(int row) const
{
    if (!root)
        return objectAtIndex(row);
    const auto &table = rows();
    if (row < 0 || row >= int(table.size()))
        return {};
    const Row r = table[size_t(row)];
    const auto &group = m_datas.at(r.group).group;
    if (r.position < 0)
        return Item{group, nullptr};
    return group->objectAtIndex(r.position);
}

std::shared_ptr<TaskArray> TaskArray::childArrayAtIndex(int row) const
{
    if (!root)
        return nullptr;
    const auto &table = rows();
    if (row < 0 || row >= int(table.size()))
        return nullptr;
    return m_datas.at(table[size_t(row)].group).group;
}

// Removing a first-level task takes its whole group along, children included; removing a child
// leaves the rest of the group. A "more" row and a list that is not a root are left untouched.
void TaskArray::removeTaskAtIndex(int row)
{
    if (!root)
        return;
    const auto &table = rows();
    if (row < 0 || row >= int(table.size()))
        return;
    const Row r = table[size_t(row)];
    if (r.position == 0) {
        // Someone else may still hold the group, and its later changes must not reach a list it no
        // longer belongs to.
        if (const auto &group = m_datas.at(r.group).group)
            group->m_parent = nullptr;
        m_datas.removeAt(r.group);
        changed();
    } else if (r.position > 0) {
        const auto group = m_datas.at(r.group).group;
        group->m_datas.removeAt(r.position);
        group->changed();
    }
}

TaskArray::Item TaskArray::objectAtIndex(int index) const
{
    if (index < 0 || index >= m_datas.size())
        return {};
    return m_datas.at(index);
}

// A root takes only groups and a group only tasks. An item of the wrong kind, or with both or
// neither set, is ignored.
void TaskArray::addObject(const Item &item)
{
    if (root && item.group && !item.task) {
        item.group->m_parent = this;
        m_datas.append(item);
    } else if (!root && item.task && !item.group) {
        m_datas.append(item);
    } else {
        return;
    }
    changed();
}

// Unlike addObject, takes the items unchecked; an item without a group in a root list is stored
// but gets no row. The cache is dropped once, after the last item.
void TaskArray::addObjectsFromArray(const QList<Item> &items)
{
    for (const Item &item : items) {
        if (item.group)
            item.group->m_parent = this;
        m_datas.append(item);
    }
    changed();
}

// The groups are shared with the other list, not cloned, and a group has one parent: from here on
// their changes are reported to this list. currentPage and the loading state are not taken over.
void TaskArray::copyWith(const TaskArray &other)
{
    m_datas = other.m_datas;
    for (const Item &item : std::as_const(m_datas)) {
        if (item.group)
            item.group->m_parent = this;
    }
    m_hasMore = other.m_hasMore;
    root = other.root;
    fromDb = other.fromDb;
    pjId = other.pjId;
    tkId = other.tkId;
    ownerType = other.ownerType;
    changed();
}
