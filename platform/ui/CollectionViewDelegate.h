#pragma once

// Taps and scrolling of a collection. Every method has a default.

#include "IndexPath.h"

class CollectionView;

class CollectionViewDelegate {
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
};
