#pragma once

// The base of data sources and delegates of tables and collections: it
// knows the list views that use it and, when destroyed, makes them forget it
// before its memory goes. A data source owned apart from its table (a member
// of a screen, destroyed before the screen's table) so never leaves the
// table calling freed memory.

#include <QList>

class ListViewHost;

class ListViewClient {
public:
    ListViewClient() = default;
    // A copy is used by no view yet.
    ListViewClient(const ListViewClient &) {}
    ListViewClient &operator=(const ListViewClient &) { return *this; }

    // Moves a view's use from one client to another (either may be null).
    static void relink(ListViewClient *from, ListViewClient *to, ListViewHost *host);

protected:
    ~ListViewClient();

private:
    QList<ListViewHost *> m_hosts;
};
