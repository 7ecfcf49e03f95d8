#pragma once

// A company's department tree as the department screens show it, built in
// one pass: the company's active departments come from one bound query, the
// colleagues from the contact module's cached list, both indexed once (by
// parent, by department). Every department and member becomes a node
// (DepartmentData with its in-memory tree fields):
//   - a department's children are its sub-departments (order number, then
//     id) followed by its members (in the colleague list's order);
//   - levels start at 1 at the top; a member has his department's level;
//   - a department counts the members placed anywhere below it;
//   - a department whose parent is not an active stored department stands
//     at the top after the others (its members would otherwise be lost);
//   - "未分配部门" (id 0, never stored) comes last when some colleague was
//     placed under no department, listing those without one (status 3 left
//     out).
// No walk enters a department twice, so a loop in the stored links ends.
//
// The rows are the shown part of the tree: the top-level nodes, each open
// node followed by its children. Opening inserts a node's children below
// it; closing removes every shown row beneath it and closes its open
// descendants.

#include <QList>
#include <QSet>
#include <QString>
#include <memory>

class CompanyContactData;
class DepartmentData;

class DepartmentTree {
public:
    using Node = std::shared_ptr<DepartmentData>;
    using Colleague = std::shared_ptr<CompanyContactData>;
    static constexpr int kTypeDepartment = 1;
    static constexpr int kTypeMember = 2;
    static constexpr int kLimit = 10000;
    static inline const QString kOrderBy = QStringLiteral("orderNum+0 asc,departmentId asc");

    struct Built {
        // The top-level nodes, then "未分配部门" when made.
        QList<Node> departments;
        // The colleagues placed under a stored department.
        QList<Colleague> contactsInDepartment;
        // The member nodes by the colleague's position in the list (null
        // for one not listed), for the next build to take up again.
        QList<Node> memberNodes;
    };

    // The company's active departments of the login member (`userMid`,
    // when read off the main thread), ordered.
    static QList<Node> readDepartments(const QString &coId, const QString &userMid = QString());
    // The tree over these departments and colleagues; sub-departments whose
    // id is in `chosen` start marked, top-level nodes unmarked. `previous`
    // is the last build (hand it over with std::move): a member node of its
    // memberNodes that stands for the same colleague is taken up again, set
    // as a new one would be, and its contactsInDepartment is kept when the
    // same colleagues are placed in the same order, so a reload of a large
    // company neither makes and frees every member node nor counts every
    // colleague's reference up and down.
    static Built build(const QString &coId, const QList<Node> &stored, const QList<Colleague> &colleagues,
                       const QSet<qint64> &chosen, Built previous = {});
    // readDepartments, then build.
    static Built load(const QString &coId, const QList<Colleague> &colleagues, const QSet<qint64> &chosen,
                      Built previous = {});

    // The shown rows of freshly built or partly open top-level nodes (two
    // levels of open children at most).
    static QList<Node> rows(const QList<Node> &departments);
    // Opens or closes the node at `row`; false when there is none.
    static bool toggle(QList<Node> &rows, int row);
    // Removes the shown rows below `node` (at `row`), closing its open
    // descendants.
    static void close(QList<Node> &rows, const Node &node, int row);

    // The colleague a member node stands for.
    static Colleague colleagueOf(const DepartmentData &node);
    // Every node below `node` gets `selected`.
    static void markSubtree(const DepartmentData &node, bool selected);

    // Store queries made by readDepartments so far (the benchmark prints it).
    static int queryCount();
};
