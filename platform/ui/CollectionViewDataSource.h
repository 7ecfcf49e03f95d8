#pragma once

// What a collection shows. The collection does not own its data source.

#include "IndexPath.h"
#include "ListViewClient.h"

class CollectionView;
class CollectionViewCell;

class CollectionViewDataSource : public ListViewClient {
public:
    virtual ~CollectionViewDataSource() = default;

    virtual int numberOfSections(CollectionView *collectionView) { Q_UNUSED(collectionView) return 1; }
    virtual int numberOfItemsInSection(CollectionView *collectionView, int section) = 0;
    // Usually: collectionView->dequeueReusableCell(identifier).
    virtual CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) = 0;
};
