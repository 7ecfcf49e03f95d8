/*
 * Keeps two views of the same shared nodes: the tree through sonNodes, and the flat display list
 * whose index is the table row. openAndClose edits the display list in place, while rebuild
 * derives it afresh from the isExpanded flags. The append methods change only the tree, so their
 * callers must bring the display list up to date afterwards. Nodes are compared by pointer, not by
 * the discussion they hold.
 */
#include "DiscussGroupTree.h"

#include "Profession/Discuss/Model/DiscussData.h"

bool DiscussGroupTree::isGroup(const Node &node)
{
    return node && node->type == kGroup;
}

bool DiscussGroupTree::isLoadMore(const Node &node)
{
    return node && node->type == kRow && node->nodeData && node->nodeData->hasMore;
}

bool DiscussGroupTree::isDiscussion(const Node &node)
{
    return node && node->type == kRow && !isLoadMore(node);
}

void DiscussGroupTree::openAndClose(Nodes &display, const Node &node, int row)
{
    if (!node)
        return;
    // The flag is flipped first and then decides the branch, so the recursive call on an open
    // child closes it.
    node->isExpanded = !node->isExpanded;
    if (node->isExpanded) {
        int at = row + 1;
        for (const Node &child : std::as_const(node->sonNodes))
            display.insert(qBound(0, at++, int(display.size())), child);
        return;
    }
    // Children leave the display list but stay in sonNodes, so opening the node again needs no
    // request.
    for (const Node &child : std::as_const(node->sonNodes)) {
        display.removeAll(child);
        if (child->isExpanded)
            openAndClose(display, child, row);
    }
}

namespace {

void walkOpen(const DiscussGroupTree::Node &node, DiscussGroupTree::Nodes &out, int depth)
{
    out.append(node);
    // A loop in the tree would never end; the tree is never deeper than this.
    if (!node->isExpanded || depth > 64)
        return;
    for (const auto &child : std::as_const(node->sonNodes))
        walkOpen(child, out, depth + 1);
}

}  // namespace

DiscussGroupTree::Nodes DiscussGroupTree::rebuild(const Nodes &top)
{
    // Closed nodes are listed without their children, and null top-level nodes are skipped.
    Nodes out;
    for (const Node &node : top)
        if (node)
            walkOpen(node, out, 0);
    return out;
}

namespace {

DiscussGroupTree::Node loadMoreNode(const DiscussGroupTree::Node &from, const QString &lastDId)
{
    auto more = std::make_shared<DiscussGroupLabelData>();
    more->type = DiscussGroupTree::kRow;
    more->level = 1;
    more->setCoId(from->coId());
    more->classifyId = from->classifyId;
    more->code = from->code;
    auto placeholder = std::make_shared<DiscussData>();
    placeholder->setCoId(from->coId());
    placeholder->hasMore = true;
    // The placeholder carries the id of the last discussion on the page it follows.
    placeholder->dId = lastDId;
    more->nodeData = placeholder;
    return more;
}

}  // namespace

void DiscussGroupTree::appendDiscussions(const Node &parent, const QList<std::shared_ptr<DiscussData>> &records,
                                         int pageSize)
{
    if (!parent)
        return;
    for (const auto &record : records) {
        auto node = std::make_shared<DiscussGroupLabelData>();
        node->type = kRow;
        node->nodeData = record;
        node->setCoId(parent->coId());
        node->classifyId = parent->classifyId;
        node->code = parent->code;
        // Rows take over level 2 from a sub-department and are level 1 otherwise; the table picks
        // the indent from it.
        node->level = parent->level == 2 ? 2 : 1;
        parent->sonNodes.append(node);
    }
    // With a page size of 20, 20 records add a load-more node and 19 do not. The empty check also
    // protects last().
    if (!records.isEmpty() && records.size() == pageSize)
        parent->sonNodes.append(loadMoreNode(parent, records.last()->dId));
}

void DiscussGroupTree::appendSubDepartments(const Node &department, const Nodes &subs, int pageSize)
{
    if (!department)
        return;
    for (const Node &sub : subs) {
        sub->type = kGroup;
        sub->level = 2;
        sub->isExpanded = false;
        sub->nodeData.reset();
        department->sonNodes.append(sub);
    }
    if (!subs.isEmpty() && subs.size() == pageSize) {
        const Node last = department->sonNodes.isEmpty() ? nullptr : department->sonNodes.last();
        department->sonNodes.append(loadMoreNode(department, last && last->nodeData ? last->nodeData->dId : QString()));
    }
}

DiscussGroupTree::Node DiscussGroupTree::parentOf(const Nodes &top, const Node &node)
{
    // A breadth-first search: children join the list while it is scanned. The cap ends the search
    // even if the tree held a loop.
    QList<Node> pending = top;
    for (int i = 0; i < pending.size() && i < 100000; ++i) {
        const Node &candidate = pending.at(i);
        if (candidate->sonNodes.contains(node))
            return candidate;
        pending.append(candidate->sonNodes);
    }
    return nullptr;
}

void DiscussGroupTree::remove(Nodes &top, Nodes &display, const Node &node)
{
    if (const Node parent = parentOf(top, node)) {
        // A later page chained below the node moves up to its place.
        const int at = int(parent->sonNodes.indexOf(node));
        parent->sonNodes.removeAt(at);
        // Removing C from [A, B, C], where C holds [D, E], leaves [A, B, D, E], so a later page
        // keeps its place and order.
        for (int i = 0; i < node->sonNodes.size(); ++i)
            parent->sonNodes.insert(at + i, node->sonNodes.at(i));
    } else {
        top.removeAll(node);
    }
    display = rebuild(top);
}

void DiscussGroupTree::countDown(const Nodes &top, const QString &classifyId)
{
    for (const Node &group : top) {
        if (group->classifyId == classifyId) {
            // The total is kept as text, so "5" is read as a number and written back as "4".
            group->total = QString::number(group->total.toLongLong() - 1);
            return;
        }
    }
}
