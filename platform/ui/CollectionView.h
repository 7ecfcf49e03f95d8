#pragma once

// A grid of items in sections: a fixed number of items per row (their width
// shared out) or a fixed item size (as many per row as fit), with spacing
// and section insets. Only the items in view have cell widgets; cells with a
// reuse identifier are recycled.

#include "IndexPath.h"
#include "ListViewHost.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QSet>
#include <QVector>
#include <functional>

class CollectionViewCell;
class CollectionViewDataSource;
class CollectionViewDelegate;
class PressHold;

class CollectionView : public QAbstractScrollArea, private ListViewHost {
    Q_OBJECT
public:
    explicit CollectionView(QWidget *parent = nullptr);
    ~CollectionView() override;

    // Clearing one (or its destruction) empties the collection without
    // calling either.
    void setDataSource(CollectionViewDataSource *dataSource);
    void setDelegate(CollectionViewDelegate *delegate);

    // With itemsPerRow > 0 the width is shared out and a height of 0 or less
    // makes square items.
    void setItemsPerRow(int count);
    int itemsPerRow() const { return m_itemsPerRow; }
    void setItemSize(const QSize &size);
    QSize itemSize() const { return m_itemSize; }
    void setMinimumInteritemSpacing(int spacing);
    void setMinimumLineSpacing(int spacing);
    void setSectionInset(const QMargins &inset);
    void setBackgroundColor(const QColor &color);

    void registerCell(const QString &identifier, std::function<CollectionViewCell *()> factory);
    CollectionViewCell *dequeueReusableCell(const QString &identifier);

    void reloadData();
    int numberOfSections() const { return m_sections.size(); }
    int numberOfItemsInSection(int section) const;
    // The frame of an item in content coordinates; null when it does not exist.
    QRect rectForItem(const IndexPath &indexPath) const;
    CollectionViewCell *cellForItem(const IndexPath &indexPath) const;
    QList<CollectionViewCell *> visibleCells() const;
    int contentHeight() const { return m_contentHeight; }
    void scrollToItem(const IndexPath &indexPath);

    bool allowsMultipleSelection() const { return m_allowsMultiple; }
    void setAllowsMultipleSelection(bool allows) { m_allowsMultiple = allows; }
    void selectItem(const IndexPath &indexPath);
    void deselectItem(const IndexPath &indexPath);
    QList<IndexPath> indexPathsForSelectedItems() const;
    // Taps an item as the user would.
    void tapItem(const IndexPath &indexPath);
    // Long-press reordering: a press held still for half a second reports
    // longPressBegan, then asks the delegate whether the item may move; the
    // release over another item asks whether it may go there and moves it.
    void setReorderEnabled(bool enabled) { m_reorderEnabled = enabled; }
    // A grid inside a table row: a press on its empty space (no item under
    // it) goes on to the row, which takes it as a tap on itself. Such a grid
    // does not scroll by dragging its empty space.
    void setPassesEmptyTapsToParent(bool passes) { m_passesEmptyTaps = passes; }
    // The two halves of a long-press move, as the user would make them.
    void longPressItem(const IndexPath &indexPath);
    void dropMovingItem(const IndexPath &target);
    IndexPath movingItem() const { return m_moving; }
    IndexPath indexPathForPoint(const QPoint &viewportPoint) const;

signals:
    void didScroll();
    void longPressBegan(const IndexPath &indexPath);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A drag in the gaps between items scrolls as one on an item does.
    bool viewportEvent(QEvent *event) override;

private:
    // A press, move or release on an item, or on the gaps (cell null).
    bool handleTouch(CollectionViewCell *cell, QMouseEvent *mouse);
    struct SectionLayout {
        int top = 0;
        int count = 0;
        int columns = 1;
        int itemWidth = 0;
        int itemHeight = 0;
        int spacing = 0;
        int height = 0;
        int headerHeight = 0;
        QVector<QRect> rects;  // flow layout: every item's frame
    };

    void clientDestroyed(ListViewClient *client) override;
    void emptyWithoutCalls();
    void computeLayout();
    void updateVisible();
    // One pass of updateVisible; stops early when a reload was asked during it.
    void layOutVisible();
    // Items scrolled while one is pressed: the release taps none.
    void itemsMovedUnderPress();
    // Items reloaded while one is pressed: the release taps the item under
    // the finger when it is the one pressed, at its place, showing the same.
    void itemsChangedUnderPress();
    void beginPress(CollectionViewCell *cell, const QPoint &global);
    void endPress();
    void cancelHold();
    void clearHighlights();
    // The release reached no widget (the one pressed went): end as it would have.
    void releaseLost(const QPoint &global);
    void recycle(CollectionViewCell *cell);

    CollectionViewDataSource *m_dataSource = nullptr;
    CollectionViewDelegate *m_delegate = nullptr;
    int m_itemsPerRow = 4;
    QSize m_itemSize = QSize(0, 0);
    int m_interitemSpacing = 0;
    int m_lineSpacing = 0;
    QMargins m_inset;
    bool m_passesEmptyTaps = false;
    QVector<SectionLayout> m_sections;
    int m_contentHeight = 0;
    QHash<IndexPath, QPointer<CollectionViewCell>> m_visible;
    QList<QPointer<QWidget>> m_headers;
    void layoutHeaders();
    QHash<QString, QList<QPointer<CollectionViewCell>>> m_pool;
    QHash<QString, std::function<CollectionViewCell *()>> m_factories;
    QSet<IndexPath> m_selected;
    bool m_allowsMultiple = false;
    bool m_updating = false;
    bool m_updateAgain = false;
    int m_quiet = 0;
    QPoint m_pressGlobal;
    int m_pressOffset = 0;
    bool m_dragging = false;
    bool m_touching = false;
    bool m_reorderEnabled = false;
    IndexPath m_pressed{-1, -1};
    // The item under the finger at the press; stale once items changed or scrolled.
    IndexPath m_pressItem{-1, -1};
    bool m_pressStale = false;
    bool m_pressChanged = false;
    // The press was handed to the list around the grid.
    bool m_handedOn = false;
    QRect m_pressRect;
    QStringList m_pressLook;
    quint64 m_pressSerial = 0;
    IndexPath m_moving{-1, -1};
    PressHold *m_longPress = nullptr;
};
