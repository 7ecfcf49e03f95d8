#pragma once

// What a paged photo view asks of its data source; every operation is
// optional (the defaults answer nothing and do nothing).

#include <QtGlobal>

class QWidget;

class PagePhotosDataSource {
public:
    virtual ~PagePhotosDataSource() = default;
    virtual int numberOfPages() { return 0; }
    // The view of a page (any widget); null leaves the page empty for now.
    virtual QWidget *imageAtIndex(int index)
    {
        Q_UNUSED(index)
        return nullptr;
    }
    // The user flicked and came to rest on the same page twice in a row.
    virtual void endScroll() {}
    virtual void pageChange(quint64 page) { Q_UNUSED(page) }
};
