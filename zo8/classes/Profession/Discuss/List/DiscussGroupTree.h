#pragma once

// The tree behind the grouping table: group nodes (type 1), discussion
// nodes (type 2 with a discussion) and load-more nodes (type 2 whose
// placeholder discussion has hasMore). A node's children follow it in the
// display list while it is open; the display list is rebuilt over the whole
// depth of the tree.

#include <QList>
#include <QString>
#include <memory>

class DiscussData;
class DiscussGroupLabelData;

class DiscussGroupTree {
public:
    using Node = std::shared_ptr<DiscussGroupLabelData>;
    using Nodes = QList<Node>;

    static constexpr int kGroup = 1;
    static constexpr int kRow = 2;

    static bool isGroup(const Node &node);
    static bool isLoadMore(const Node &node);
    static bool isDiscussion(const Node &node);

    // Opens or closes the node shown at `row`: opening inserts its direct
    // children after it; closing takes every descendant out and closes the
    // open ones.
    static void openAndClose(Nodes &display, const Node &node, int row);
    // Every top-level node, and below each open node its children, at any
    // depth.
    static Nodes rebuild(const Nodes &top);

    // One page of discussions below `parent`, then a load-more node when
    // the page was full.
    static void appendDiscussions(const Node &parent, const QList<std::shared_ptr<DiscussData>> &records,
                                  int pageSize);
    // A department's sub-departments (level 2), then a load-more node when
    // the page was full.
    static void appendSubDepartments(const Node &department, const Nodes &subs, int pageSize);

    // The node holding `node` among its children; null at the top or when
    // it is not in the tree.
    static Node parentOf(const Nodes &top, const Node &node);
    // Takes the node out of the tree (its chained pages move up to its
    // place) and rebuilds the display list.
    static void remove(Nodes &top, Nodes &display, const Node &node);
    // The first top-level group with that id counts one discussion less.
    static void countDown(const Nodes &top, const QString &classifyId);
};
