#pragma once

// The model behind the task lists: a root list holds groups, and each group
// holds a root task followed by its child tasks. The root list pages root
// tasks from the server (request 701), each group pages further children,
// and the first page refreshes the member's stored list rows.
//
// The flat rows of a root list are the groups in order, each with its
// items and then one load-more row while more children can be fetched.
// They are read from a row table (group and position of every row) that is
// rebuilt after a change, so a look-up is one index.
//
// Main thread only.

#include "TaskData.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TaskArray : public std::enable_shared_from_this<TaskArray> {
public:
    // A group (in a root list) or a task (in a group); both null for none.
    struct Item {
        std::shared_ptr<TaskArray> group;
        TaskDataPtr task;
        bool isNull() const { return !group && !task; }
    };
    using RootCallback = std::function<void(bool gotTasks)>;
    using ShowText = std::function<void(const QString &text)>;

    static constexpr qint64 kListRequest = 701;
    static constexpr int kChildPageSize = 10;

    TaskArray();
    ~TaskArray();
    TaskArray(const TaskArray &) = delete;
    TaskArray &operator=(const TaskArray &) = delete;

    // A new root list.
    static std::shared_ptr<TaskArray> newTaskArray(const QString &pjId, quint64 ownerType, int currentPage);
    // The "btype" a list kind sends; null for none.
    static QString btypeOf(quint64 ownerType);
    // The root page size when none is given: 20 on 414-point screens, else 14.
    static int defaultPageSize();

    bool root = false;
    bool fromDb = false;
    QString coId;
    QString tkId;  // group: its root task
    QString pjId;  // root list: the project listed
    quint64 ownerType = 0;
    int currentPage = 0;
    bool downing = false;

    bool hasMore() const { return m_hasMore; }
    void setHasMore(bool value);
    // Whether a root page is on its way.
    bool loadingRoot() const { return m_loadingRoot; }
    // Whether the last root page failed (no answer, or a refusal).
    bool rootLoadFailed() const { return m_rootFailed; }
    // The child pages a group has taken in (embedded children count as
    // whole pages).
    int childPage() const { return m_childPage; }

    // Requests one page of root tasks and appends its groups; the callback
    // hears whether the page brought a task. While a page is on its way a
    // further request is dropped without a callback. currentPage moves to
    // the page only when it succeeds.
    void loadRootTasksFromServer(RootCallback callback, const QString &coId, const QVariant &count,
                                 const TaskDataPtr &filter, int page);
    // Requests the next page of children of the group of `rootTkId` and
    // appends them; nothing (no callback) while that group is fetching. The
    // page is the group's own: after the children it holds.
    void loadChildTasksFromServer(const QString &rootTkId, std::function<void()> complete, const QString &coId,
                                  int page);

    // Flat rows (root list) or items (group).
    int taskCount() const;
    // The task at a row, the group at its load-more row; null past the end.
    Item taskAtIndex(int row) const;
    // The group holding a row (load-more row included); null past the end
    // and for a group.
    std::shared_ptr<TaskArray> childArrayAtIndex(int row) const;
    // Root lists: at a group's first row the group goes, at a child row the
    // child; other rows remove nothing.
    void removeTaskAtIndex(int row);

    int count() const { return int(m_datas.size()); }
    Item objectAtIndex(int index) const;
    const QList<Item> &datas() const { return m_datas; }
    // Appends a group to a root list or a task to a group; the wrong kind
    // is ignored.
    void addObject(const Item &item);
    void addObjectsFromArray(const QList<Item> &items);
    // Takes over the other list's items, hasMore, root, fromDb, pjId, tkId
    // and ownerType.
    void copyWith(const TaskArray &other);

    // How a failed root page shows the server's text (a toast on the key
    // window by default).
    static void setShowText(ShowText show);

private:
    struct Row {
        int group;
        int position;  // -1: the load-more row
    };
    void changed();
    const std::vector<Row> &rows() const;
    std::shared_ptr<TaskArray> groupOf(const QString &rootTkId) const;
    void appendRootPage(const QVariant &list, const QString &coId);

    QList<Item> m_datas;
    bool m_hasMore = false;
    bool m_loadingRoot = false;
    bool m_rootFailed = false;
    int m_childPage = 0;
    TaskArray *m_parent = nullptr;  // the root list of a group
    mutable std::vector<Row> m_rows;
    mutable bool m_rowsValid = false;
};

using TaskArrayPtr = std::shared_ptr<TaskArray>;
