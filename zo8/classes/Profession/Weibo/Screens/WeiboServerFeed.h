#pragma once

// The base of the feeds read only from the server (followed posts, posts
// mentioning the member): nothing from the store, the request's pages
// appended (every post received is stored as its feed copy).

#include "WeiboViewControlle.h"

class ServiceParam;

class WeiboServerFeed : public WeiboViewControlle {
    Q_OBJECT
public:
    using WeiboViewControlle::WeiboViewControlle;

    void loadDataFromDB(const QVariant &nextId, Completion complete) override;
    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    bool searchable() const override { return false; }

protected:
    virtual qint64 requestCode() const = 0;
    virtual int firstPageSize() const = 0;
    virtual int laterPageSize() const = 0;
    // Fields of the request beyond company, paging and size.
    virtual void addFields(ServiceParam &param) const { Q_UNUSED(param) }
};
