#pragma once

// Opens the screen of a conversation row, from the conversation list or from
// the local search: makes the screen by identifier, hands it its keys, pushes
// it, marks the row read where the kind asks for it and leaves a back
// callback that brings the list up to date. Kinds whose screen is not built
// open nothing and say so in the log.

#include <QPointer>
#include <QString>
#include <memory>

class NavigationController;
class PelmoMsgGroupData;
class PelmoViewController;
class TableView;
class ViewController;

struct PelmoConversationOpening {
    // The list (from the list) or the hosting table (from the search).
    QPointer<NavigationController> nav;
    QPointer<PelmoViewController> list;
    QPointer<TableView> table;
    bool fromSearch = false;

    // The identifier of the screen of a kind; empty when it opens nothing.
    static QString screenIdentifier(quint64 dataType, bool fromSearch);
    // The opened screen, or null when nothing was opened.
    ViewController *open(const std::shared_ptr<PelmoMsgGroupData> &row) const;
};
