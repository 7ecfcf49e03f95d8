#include "ListViewClient.h"

#include "ListViewHost.h"

void ListViewClient::relink(ListViewClient *from, ListViewClient *to, ListViewHost *host)
{
    if (from == to || !host)
        return;
    if (from)
        from->m_hosts.removeOne(host);
    if (to)
        to->m_hosts.append(host);
}

ListViewClient::~ListViewClient()
{
    // A view may drop other links while it forgets this one.
    while (!m_hosts.isEmpty())
        m_hosts.takeLast()->clientDestroyed(this);
}
