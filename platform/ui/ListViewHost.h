#pragma once

// A list view (table or collection) as its data source and delegate see it:
// they tell it when they are destroyed, so that it never calls one that is
// gone. Linked through ListViewClient::link.

class ListViewClient;

class ListViewHost {
public:
    virtual ~ListViewHost() = default;

protected:
    friend class ListViewClient;
    // The client is being destroyed: forget it and call nothing of it.
    virtual void clientDestroyed(ListViewClient *client) = 0;
};
