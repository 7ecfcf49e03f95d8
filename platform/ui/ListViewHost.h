#pragma once

// A list view (table or collection) as its data source and delegate see it:
// they tell it when they are destroyed, so that it never calls one that is
// gone. Linked through ListViewClient::link.

#include <QStringList>

class ListViewClient;
class QWidget;

class ListViewHost {
public:
    virtual ~ListViewHost() = default;

protected:
    friend class ListViewClient;
    // The client is being destroyed: forget it and call nothing of it.
    virtual void clientDestroyed(ListViewClient *client) = 0;
    // What a row or item shows (its kind, its accessible name and shown
    // texts), to tell one reloaded as it was from another that came to its
    // place. Pictures are left out: a thumbnail arriving changes no item.
    static QStringList itemLook(const QWidget *item);
};
