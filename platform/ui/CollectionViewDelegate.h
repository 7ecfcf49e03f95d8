#pragma once

// Taps and scrolling of a collection. Every method has a default.

#include "IndexPath.h"
#include "ListViewClient.h"

#include <QSize>

class QWidget;

class CollectionView;

class CollectionViewDelegate : public ListViewClient {
public:
    virtual ~CollectionViewDelegate() = default;

    virtual void didSelectItem(CollectionView *collectionView, const IndexPath &indexPath)
    {
        Q_UNUSED(collectionView) Q_UNUSED(indexPath)
    }
    virtual void didDeselectItem(CollectionView *collectionView, const IndexPath &indexPath)
    {
        Q_UNUSED(collectionView) Q_UNUSED(indexPath)
    }
    virtual void scrollViewDidScroll(CollectionView *collectionView) { Q_UNUSED(collectionView) }
    // Flow layout: a valid size for the first item of a section lays that
    // section's items out by their own sizes, left to right, wrapping.
    virtual QSize sizeForItem(CollectionView *collectionView, const IndexPath &indexPath)
    {
        Q_UNUSED(collectionView) Q_UNUSED(indexPath) return QSize();
    }
    // A band above a section; the view (the collection takes it) fills it.
    virtual int heightForHeaderInSection(CollectionView *collectionView, int section)
    {
        Q_UNUSED(collectionView) Q_UNUSED(section) return 0;
    }
    virtual QWidget *viewForHeaderInSection(CollectionView *collectionView, int section)
    {
        Q_UNUSED(collectionView) Q_UNUSED(section) return nullptr;
    }
    // Long-press reordering (setReorderEnabled): whether the pressed item
    // may move and where it may go; the move itself is the delegate's.
    virtual bool canMoveItem(CollectionView *collectionView, const IndexPath &indexPath)
    {
        Q_UNUSED(collectionView) Q_UNUSED(indexPath) return false;
    }
    virtual bool canMoveItemTo(CollectionView *collectionView, const IndexPath &from, const IndexPath &to)
    {
        Q_UNUSED(collectionView) Q_UNUSED(from) Q_UNUSED(to) return false;
    }
    virtual void willMoveItem(CollectionView *collectionView, const IndexPath &indexPath)
    {
        Q_UNUSED(collectionView) Q_UNUSED(indexPath)
    }
    virtual void moveItem(CollectionView *collectionView, const IndexPath &from, const IndexPath &to)
    {
        Q_UNUSED(collectionView) Q_UNUSED(from) Q_UNUSED(to)
    }
};
