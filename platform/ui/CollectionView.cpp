/*
 * Lays out sections of items in content coordinates, keeps widgets for the items in view, and
 * turns mouse events into scrolling, taps and long-press moves. A reload or resize runs
 * computeLayout, which asks the data source and delegate for counts, sizes and headers, then
 * updateVisible, which fits cells to the scroll offset; scrolling repeats the second step alone.
 * Cells leaving the view go to a pool by reuse identifier, from which dequeueReusableCell serves
 * them again. Events on cells and on the gaps meet in handleTouch, whose press state is shared
 * with the reload and scroll paths to decide whether a release still counts as a tap.
 */
#include "CollectionView.h"

#include "CollectionViewCell.h"
#include "CollectionViewDataSource.h"
#include "CollectionViewDelegate.h"
#include "PressHold.h"
#include "UIStyle.h"
#include "foundation/Log.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <utility>

CollectionView::CollectionView(QWidget *parent) : QAbstractScrollArea(parent)
{
    UIStyle::ensureInstalled();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(20);
    UIStyle::passPressesThroughIndicators(this);
    setBackgroundColor(Qt::white);
}

CollectionView::~CollectionView()
{
    ListViewClient::relink(m_dataSource, nullptr, this);
    ListViewClient::relink(m_delegate, nullptr, this);
    m_dataSource = nullptr;
    m_delegate = nullptr;
}

void CollectionView::setDataSource(CollectionViewDataSource *dataSource)
{
    // relink needs the old pointer as well as the new one, so it runs before m_dataSource is
    // overwritten.
    ListViewClient::relink(m_dataSource, dataSource, this);
    m_dataSource = dataSource;
    if (dataSource)
        reloadData();
    else
        emptyWithoutCalls();
}

// Setting a delegate does not lay out again: its sizes and headers are first read by the next
// computeLayout, so set it before the data source or call reloadData afterwards.
void CollectionView::setDelegate(CollectionViewDelegate *delegate)
{
    ListViewClient::relink(m_delegate, delegate, this);
    m_delegate = delegate;
    if (!delegate)
        emptyWithoutCalls();
}

void CollectionView::clientDestroyed(ListViewClient *client)
{
    // One object may serve as both data source and delegate, so both pointers are tested. They are
    // cleared before the emptying, which leaves nothing to call into a client that is going away.
    if (client == static_cast<ListViewClient *>(m_dataSource))
        m_dataSource = nullptr;
    if (client == static_cast<ListViewClient *>(m_delegate))
        m_delegate = nullptr;
    emptyWithoutCalls();
}

void CollectionView::emptyWithoutCalls()
{
    // Setting the range to 0 below can move the scroll value, which enters scrollContentsBy at
    // once. A non-zero m_quiet makes that return before it updates cells, emits didScroll or calls
    // the delegate.
    ++m_quiet;
    m_selected.clear();
    for (const auto &cell : std::as_const(m_visible))
        recycle(cell);
    m_visible.clear();
    for (QPointer<QWidget> &header : m_headers)
        if (header) {
            // deleteLater waits for the event loop, so the header is hidden now to leave the
            // screen at once.
            header->hide();
            header->deleteLater();
        }
    m_headers.clear();
    m_sections.clear();
    m_contentHeight = 0;
    m_pressed = m_moving = IndexPath{-1, -1};
    if (m_longPress)
        m_longPress->stop();
    verticalScrollBar()->setRange(0, 0);
    --m_quiet;
}
// These setters reload at once, which also clears the selection; make such changes before
// selecting items.
void CollectionView::setItemsPerRow(int count) { m_itemsPerRow = qMax(0, count); reloadData(); }
void CollectionView::setItemSize(const QSize &size) { m_itemSize = size; reloadData(); }
void CollectionView::setMinimumInteritemSpacing(int spacing) { m_interitemSpacing = qMax(0, spacing); reloadData(); }
void CollectionView::setMinimumLineSpacing(int spacing) { m_lineSpacing = qMax(0, spacing); reloadData(); }
void CollectionView::setSectionInset(const QMargins &inset) { m_inset = inset; reloadData(); }

void CollectionView::setBackgroundColor(const QColor &color)
{
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Window, color);
    p.setColor(QPalette::Base, color);
    viewport()->setPalette(p);
    viewport()->setAutoFillBackground(true);
}

void CollectionView::registerCell(const QString &identifier, std::function<CollectionViewCell *()> factory)
{
    if (!identifier.isEmpty() && factory)
        m_factories.insert(identifier, std::move(factory));
}

// Takes the most recently pooled cell, or builds one with the registered factory; returns null
// when the identifier has no factory. The cell leaves the pool, so it comes back only through
// recycle.
CollectionViewCell *CollectionView::dequeueReusableCell(const QString &identifier)
{
    auto &pool = m_pool[identifier];
    while (!pool.isEmpty()) {
        // The pool holds QPointers: an entry reads null when its cell was destroyed while waiting,
        // and is dropped here.
        CollectionViewCell *cell = pool.takeLast();
        if (!cell)
            continue;
        cell->prepareForReuse();
        return cell;
    }
    const auto factory = m_factories.value(identifier);
    if (!factory)
        return nullptr;
    CollectionViewCell *cell = factory();
    // Without an identifier recycle would delete the cell instead of pooling it, so one the
    // factory left unnamed takes the name it was requested by.
    if (cell && cell->m_reuseIdentifier.isEmpty())
        cell->m_reuseIdentifier = identifier;
    return cell;
}

int CollectionView::numberOfItemsInSection(int section) const
{
    return section >= 0 && section < m_sections.size() ? m_sections.at(section).count : 0;
}

// Called from scrollContentsBy for scrolls that are not the user's own drag. An item being moved
// is exempt, since its drop target is looked up at the release.
void CollectionView::itemsMovedUnderPress()
{
    if (!m_touching || m_pressStale || m_moving.section >= 0)
        return;
    // The finger now lies on whatever item came there: the release taps none.
    m_pressStale = true;
    cancelHold();
    clearHighlights();
}

void CollectionView::itemsChangedUnderPress()
{
    if (!m_touching || m_pressStale || m_pressChanged || m_moving.section >= 0)
        return;
    // Grids reload for many reasons (a picture arrived, a timer): the
    // release decides whether the item under the finger is still the one
    // pressed.
    m_pressChanged = true;
    cancelHold();
    clearHighlights();
}

// Stacks the sections from y = 0 and stores their geometry in content coordinates, without the
// scroll offset. Headers are rebuilt on each run: the collection reparents and later deletes the
// view it got, so the delegate must not hand out one it wants to keep.
void CollectionView::computeLayout()
{
    m_sections.clear();
    int y = 0;
    const int sections = m_dataSource ? qMax(0, m_dataSource->numberOfSections(this)) : 0;
    const int available = qMax(1, viewport()->width() - m_inset.left() - m_inset.right());
    for (QPointer<QWidget> &header : m_headers)
        if (header)
            header->deleteLater();
    m_headers.clear();
    for (int s = 0; s < sections; ++s) {
        SectionLayout section;
        section.headerHeight = m_delegate ? qMax(0, m_delegate->heightForHeaderInSection(this, s)) : 0;
        QWidget *header = section.headerHeight > 0 && m_delegate ? m_delegate->viewForHeaderInSection(this, s) : nullptr;
        if (header)
            header->setParent(viewport());
        // A null is appended too, so that m_headers and m_sections keep the same indexes for
        // layoutHeaders.
        m_headers.append(header);
        y += section.headerHeight;
        section.top = y;
        section.count = qMax(0, m_dataSource->numberOfItemsInSection(this, s));
        // The first item's size picks the layout for the whole section: a valid size means flow,
        // an invalid one (the default QSize) means the uniform grid. An empty section takes the
        // grid path.
        const QSize first = m_delegate && section.count > 0 ? m_delegate->sizeForItem(this, IndexPath{s, 0}) : QSize();
        if (first.isValid()) {
            // Flow: rows of items by their own sizes.
            int x = 0, rowTop = m_inset.top(), rowHeight = 0;
            for (int i = 0; i < section.count; ++i) {
                const QSize size = i == 0 ? first : m_delegate->sizeForItem(this, IndexPath{s, i});
                // With 100 available, items 40 wide and spacing 10, x runs 0, 50, 100; the third
                // item would end at 140 and wraps. The test x > 0 keeps an item wider than the row
                // from wrapping away from an empty row.
                if (x > 0 && x + size.width() > available) {
                    x = 0;
                    rowTop += rowHeight + m_lineSpacing;
                    rowHeight = 0;
                }
                // rowTop already includes the top inset and is relative to the section, so
                // section.top makes it a content coordinate.
                section.rects.append(QRect(m_inset.left() + x, section.top + rowTop, size.width(), size.height()));
                x += size.width() + m_interitemSpacing;
                rowHeight = qMax(rowHeight, size.height());
            }
            section.height = rowTop + rowHeight + m_inset.bottom();
            section.itemHeight = qMax(1, rowHeight);
            y += section.height;
            m_sections.append(section);
            continue;
        }
        if (m_itemsPerRow > 0) {
            section.columns = m_itemsPerRow;
            // The gaps are taken off before the width is shared: 100 available, 4 per row and
            // spacing 4 give (100 - 12) / 4 = 22.
            section.itemWidth = qMax(1, (available - (m_itemsPerRow - 1) * m_interitemSpacing) / m_itemsPerRow);
            section.itemHeight = m_itemSize.height() > 0 ? m_itemSize.height() : section.itemWidth;
        } else {
            section.itemWidth = qMax(1, m_itemSize.width());
            section.itemHeight = qMax(1, m_itemSize.height());
            // n items need n widths and n - 1 gaps, hence the extra spacing on both sides of the
            // division. With 110 available, width 30 and spacing 5, 115 / 35 gives 3 columns, and
            // the spare 20 then makes two gaps of 10. The width is at least 1, so the divisor is
            // not zero.
            section.columns = qMax(1, (available + m_interitemSpacing) / (section.itemWidth + m_interitemSpacing));
        }
        // Spare width goes between the items, as a flow layout does.
        section.spacing = section.columns > 1
                              ? qMax(m_interitemSpacing, (available - section.columns * section.itemWidth) / (section.columns - 1))
                              : 0;
        // Rounds up so a partly filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
        // rows.
        const int rows = (section.count + section.columns - 1) / section.columns;
        section.height = m_inset.top() + m_inset.bottom() + rows * section.itemHeight + qMax(0, rows - 1) * m_lineSpacing;
        y += section.height;
        m_sections.append(section);
    }
    m_contentHeight = y;
    verticalScrollBar()->setPageStep(viewport()->height());
    // Keep this last: a shorter range can clamp the scroll value, which enters scrollContentsBy
    // and updateVisible at once, and they need the finished m_sections.
    verticalScrollBar()->setRange(0, qMax(0, m_contentHeight - viewport()->height()));
}

QRect CollectionView::rectForItem(const IndexPath &indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= m_sections.size())
        return QRect();
    const SectionLayout &s = m_sections.at(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= s.count)
        return QRect();
    // Frames are stored only for flow sections; a grid item's frame is worked out from its index.
    if (!s.rects.isEmpty())
        return s.rects.at(indexPath.row);
    const int row = indexPath.row / s.columns;
    const int column = indexPath.row % s.columns;
    return QRect(m_inset.left() + column * (s.itemWidth + s.spacing),
                 s.top + m_inset.top() + row * (s.itemHeight + m_lineSpacing), s.itemWidth, s.itemHeight);
}

// Takes a cell out of use: one with an identifier waits hidden in the pool, one without is
// deleted. Callers must also remove it from m_visible, or the same widget could serve two items.
void CollectionView::recycle(CollectionViewCell *cell)
{
    if (!cell)
        return;
    cell->hide();
    if (cell->reuseIdentifier().isEmpty())
        cell->deleteLater();
    else
        m_pool[cell->reuseIdentifier()].append(cell);
}

void CollectionView::updateVisible()
{
    // A reload asked while items are being made stops the pass in progress
    // (its paths are stale) and another pass runs over the new layout.
    if (m_updating) {
        m_updateAgain = true;
        return;
    }
    m_updating = true;
    // The limit ends the loop when a data source asks for a reload on each pass; without it that
    // would hang the interface.
    for (int pass = 0; pass < 8; ++pass) {
        m_updateAgain = false;
        layOutVisible();
        if (!m_updateAgain)
            break;
    }
    m_updating = false;
}

// Works in three steps: list the paths in view, recycle cells whose paths are not listed, then
// fetch and place the rest. Recycling comes first so that cells just scrolled out can be dequeued
// for the items scrolling in.
void CollectionView::layOutVisible()
{
    const int offset = verticalScrollBar()->value();
    const int top = offset;
    const int bottom = offset + viewport()->height();
    QList<IndexPath> wanted;
    for (int s = 0; s < m_sections.size(); ++s) {
        const SectionLayout &section = m_sections.at(s);
        if (section.top + section.height <= top)
            continue;
        // Sections are stacked downwards, so once one begins below the view, header included, the
        // later ones do too.
        if (section.top - section.headerHeight >= bottom)
            break;
        if (!section.rects.isEmpty()) {
            for (int i = 0; i < section.count; ++i) {
                const QRect r = section.rects.at(i);
                // QRect::bottom() is the last pixel inside the frame (top + height - 1), hence >=
                // here and + 1 in scrollToItem.
                if (r.bottom() >= top && r.top() < bottom)
                    wanted.append(IndexPath{s, i});
            }
            continue;
        }
        if (section.top >= bottom)
            break;
        const int rowPitch = section.itemHeight + m_lineSpacing;
        // Jumps to the row at the top edge instead of testing from item 0. With section top 0,
        // inset 10, pitch 50 and offset 120, 110 / 50 gives row 2, which starts at 110. If the
        // offset falls in the gap under that row, the bottom test below drops it.
        const int firstRow = qMax(0, (top - section.top - m_inset.top()) / qMax(1, rowPitch));
        for (int i = firstRow * section.columns; i < section.count; ++i) {
            const QRect r = rectForItem(IndexPath{s, i});
            if (r.top() >= bottom)
                break;
            if (r.bottom() >= top)
                wanted.append(IndexPath{s, i});
        }
    }
    const QSet<IndexPath> wantedSet(wanted.begin(), wanted.end());
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!wantedSet.contains(it.key())) {
            recycle(it.value());
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (const IndexPath &path : std::as_const(wanted)) {
        CollectionViewCell *cell = m_visible.value(path);
        if (!cell && m_dataSource) {
            cell = m_dataSource->cellForItem(this, path);
            // cellForItem caused a reload or scroll, so this path may no longer mean the same
            // item. A cell not yet in m_visible has no other holder here and is recycled, then
            // updateVisible starts a new pass.
            if (m_updateAgain) {
                if (cell && !m_visible.key(cell, IndexPath{-1, -1}).isValid())
                    recycle(cell);
                return;
            }
            if (!cell) {
                Log::warning(QStringLiteral("ui: the collection's data source gave no cell for item %1").arg(path.row));
                continue;
            }
            if (cell->parentWidget() != viewport())
                cell->setParent(viewport());
            // The filter stays on a cell through the pool, so the property marks cells that
            // already have it. It is what brings presses on the cell to eventFilter.
            if (!cell->property("zoCollectionFilter").toBool()) {
                cell->installEventFilter(this);
                cell->setProperty("zoCollectionFilter", true);
            }
            cell->setIndexPath(path);
            // Selection is kept by path, not in the cell, so it survives scrolling out of view and
            // a reused cell loses its former item's state.
            cell->setSelected(m_selected.contains(path));
            m_visible.insert(path, cell);
        }
        if (!cell)
            continue;
        // Runs for cells already shown as well, which is how scrolling moves them: a frame at 300
        // with offset 120 lands at 180 in the viewport.
        cell->setGeometry(rectForItem(path).translated(0, -offset));
        // Needed for new and reused cells alike: setParent hides a widget, and so does recycle.
        cell->show();
    }
    layoutHeaders();
}

void CollectionView::layoutHeaders()
{
    const int offset = verticalScrollBar()->value();
    for (int s = 0; s < m_sections.size() && s < m_headers.size(); ++s)
        if (QWidget *header = m_headers.at(s)) {
            const SectionLayout &section = m_sections.at(s);
            header->setGeometry(0, section.top - section.headerHeight - offset, viewport()->width(), section.headerHeight);
            header->show();
        }
}

// Drops the selection without telling the delegate and fetches the cells in view again. The scroll
// offset stays unless the new content is too short for it. When called from cellForItem, the
// layout is rebuilt now and the cells follow in the next pass.
void CollectionView::reloadData()
{
    itemsChangedUnderPress();
    m_selected.clear();
    for (const auto &cell : std::as_const(m_visible))
        recycle(cell);
    m_visible.clear();
    computeLayout();
    updateVisible();
}

CollectionViewCell *CollectionView::cellForItem(const IndexPath &indexPath) const
{
    return m_visible.value(indexPath);
}

QList<CollectionViewCell *> CollectionView::visibleCells() const
{
    QList<IndexPath> paths = m_visible.keys();
    // Hash order is arbitrary; sorting gives callers the items in path order.
    std::sort(paths.begin(), paths.end());
    QList<CollectionViewCell *> cells;
    for (const IndexPath &p : paths)
        if (CollectionViewCell *cell = m_visible.value(p))
            cells.append(cell);
    return cells;
}

// Scrolls the least that brings the item in: with a viewport of 200 at offset 0, an item from 250
// to 299 sets the offset to 100. An item already in view causes no scroll.
void CollectionView::scrollToItem(const IndexPath &indexPath)
{
    const QRect r = rectForItem(indexPath);
    if (r.isNull())
        return;
    const int offset = verticalScrollBar()->value();
    if (r.top() < offset)
        verticalScrollBar()->setValue(r.top());
    else if (r.bottom() + 1 > offset + viewport()->height())
        verticalScrollBar()->setValue(r.bottom() + 1 - viewport()->height());
}

// Changes the state without calling the delegate; tapItem adds the calls. The item need not be in
// view, as its cell picks the state up when it is made.
void CollectionView::selectItem(const IndexPath &indexPath)
{
    if (rectForItem(indexPath).isNull())
        return;
    if (!m_allowsMultiple) {
        for (const IndexPath &p : std::as_const(m_selected))
            if (CollectionViewCell *cell = m_visible.value(p))
                cell->setSelected(false);
        m_selected.clear();
    }
    m_selected.insert(indexPath);
    if (CollectionViewCell *cell = m_visible.value(indexPath))
        cell->setSelected(true);
}

void CollectionView::deselectItem(const IndexPath &indexPath)
{
    m_selected.remove(indexPath);
    if (CollectionViewCell *cell = m_visible.value(indexPath))
        cell->setSelected(false);
}

QList<IndexPath> CollectionView::indexPathsForSelectedItems() const
{
    QList<IndexPath> paths(m_selected.begin(), m_selected.end());
    std::sort(paths.begin(), paths.end());
    return paths;
}

void CollectionView::tapItem(const IndexPath &indexPath)
{
    if (rectForItem(indexPath).isNull())
        return;
    // In multiple mode a second tap deselects. In single mode tapping the selected item reports
    // didSelectItem again.
    if (m_allowsMultiple && m_selected.contains(indexPath)) {
        deselectItem(indexPath);
        if (m_delegate)
            m_delegate->didDeselectItem(this, indexPath);
        return;
    }
    selectItem(indexPath);
    if (m_delegate)
        m_delegate->didSelectItem(this, indexPath);
}

// Returning true keeps the event from the cell, so a press handled here is not also processed by
// the cell itself.
bool CollectionView::eventFilter(QObject *watched, QEvent *event)
{
    auto *cell = qobject_cast<CollectionViewCell *>(watched);
    const QEvent::Type type = event->type();
    if (!cell
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return QAbstractScrollArea::eventFilter(watched, event);
    return handleTouch(cell, static_cast<QMouseEvent *>(event));
}

bool CollectionView::viewportEvent(QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)
        && handleTouch(nullptr, static_cast<QMouseEvent *>(event)))
        return true;
    return QAbstractScrollArea::viewportEvent(event);
}

void CollectionView::cancelHold()
{
    if (m_longPress)
        m_longPress->stop();
    PressHold::cancelPress();
}

void CollectionView::clearHighlights()
{
    // Searches the viewport's children rather than m_visible, because a highlighted cell may
    // already have been recycled into the pool.
    for (CollectionViewCell *cell : viewport()->findChildren<CollectionViewCell *>())
        if (cell->isHighlighted())
            cell->setHighlighted(false);
}

// Leaves m_moving and the m_pressItem group alone: the release still needs m_moving for the drop,
// and beginPress sets the others anew.
void CollectionView::endPress()
{
    m_touching = false;
    m_dragging = false;
    m_handedOn = false;
    m_pressed = IndexPath{-1, -1};
    if (m_longPress)
        m_longPress->stop();
    PressHold::givePressBack(viewport());
    clearHighlights();
}

void CollectionView::beginPress(CollectionViewCell *cell, const QPoint &global)
{
    m_touching = true;
    m_pressStale = false;
    m_pressChanged = false;
    m_handedOn = false;
    m_pressItem = cell ? cell->indexPath() : IndexPath{-1, -1};
    // Frame and look are recorded now, because after a reload the release can compare only with
    // what was saved at the press.
    m_pressRect = rectForItem(m_pressItem);
    m_pressLook = cell ? itemLook(cell) : QStringList();
    m_pressGlobal = global;
    m_pressOffset = verticalScrollBar()->value();
    m_dragging = false;
    // A view in an item may take the release (a picture that opens, a
    // button): the grid ends its press anyway.
    PressHold::whenPressEnds(this, [this, serial = ++m_pressSerial](const QPoint &at, QWidget *reached) {
        if (serial != m_pressSerial)
            return;
        m_handedOn = false;
        if (!m_touching || m_moving.section >= 0)
            return;
        // The release did reach a view inside the grid that kept it, so the press ends without a
        // tap.
        if (reached && viewport()->isAncestorOf(reached)) {
            endPress();
            return;
        }
        releaseLost(at);
    });
}

// Feeds handleTouch a made-up left release. If another item lies under the point, cell is null and
// a tap remains possible only through the check for reloaded items.
void CollectionView::releaseLost(const QPoint &global)
{
    // Still the cell pressed under the finger: the release is its own.
    CollectionViewCell *under = m_visible.value(indexPathForPoint(viewport()->mapFromGlobal(global)));
    CollectionViewCell *cell = under && under->indexPath() == m_pressItem ? under : nullptr;
    const QPoint local = cell ? cell->mapFromGlobal(global) : viewport()->mapFromGlobal(global);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    handleTouch(cell, &release);
}

// Takes events from cells, from the gaps (null cell) and from releaseLost. True means the event is
// used up; false lets it go on to the cell or the grid's parent.
bool CollectionView::handleTouch(CollectionViewCell *cell, QMouseEvent *mouse)
{
    const QPoint global = mouse->globalPosition().toPoint();
    switch (mouse->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton || (!cell && m_passesEmptyTaps))
            return false;
        beginPress(cell, global);
        // Taking a press on the gaps is what lets a drag start there.
        if (!cell)
            return true;
        cell->setHighlighted(true);
        if (m_reorderEnabled) {
            // m_pressed serves the hold alone; taps go by m_pressItem.
            m_pressed = cell->indexPath();
            if (!m_longPress) {
                m_longPress = new PressHold([this] {
                    if (m_dragging || m_pressed.section < 0)
                        return;
                    // A long press is no tap.
                    m_dragging = true;
                    // If the delegate refuses the move, m_moving stays unset while m_dragging is
                    // set, so further movement scrolls the grid.
                    longPressItem(m_pressed);
                }, this);
            }
            m_longPress->start(m_pressGlobal);
        }
        return true;
    case QEvent::MouseMove: {
        if (!(mouse->buttons() & Qt::LeftButton) || m_handedOn)
            return false;
        if (!m_touching) {
            // A press on the empty space was the row's.
            if (!cell && m_passesEmptyTaps)
                return false;
            // A view in an item took the press (a button): the grid still
            // drags from where the press began, and taps nothing.
            beginPress(nullptr, PressHold::pressPoint().value_or(global));
        }
        // While an item is being moved the grid does not scroll; the position matters only at the
        // release.
        if (m_moving.section >= 0)
            return true;
        const QPoint delta = global - m_pressGlobal;
        // Movement in either direction ends the hold, but only vertical movement starts a drag.
        if (delta.manhattanLength() > PressHold::kSlop)
            cancelHold();
        if (!m_dragging && qAbs(delta.y()) > PressHold::kDragSlop) {
            cancelHold();
            clearHighlights();
            if (m_passesEmptyTaps && verticalScrollBar()->maximum() <= 0) {
                // A grid that never scrolls inside its row: the list
                // around it drags instead.
                m_handedOn = true;
                m_touching = false;
                m_pressed = IndexPath{-1, -1};
                return false;
            }
            // Set before the value changes, so scrollContentsBy sees the user's own drag and does
            // not mark the press stale.
            m_dragging = true;
            PressHold::takePress(viewport());
        }
        if (m_dragging)
            verticalScrollBar()->setValue(m_pressOffset - delta.y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (std::exchange(m_handedOn, false) || !m_touching)
            return false;
        // Copied first because endPress clears m_dragging.
        const bool dragged = m_dragging;
        const bool stale = m_pressStale;
        const bool changed = m_pressChanged;
        const IndexPath pressed = m_pressItem;
        if (m_moving.section >= 0) {
            // The press ends before the delegate is called, so a reload it makes in moveItem finds
            // no touch to invalidate. The tap below follows the same order.
            endPress();
            dropMovingItem(indexPathForPoint(viewport()->mapFromGlobal(global)));
            return true;
        }
        endPress();
        if (dragged || stale || !pressed.isValid())
            return true;
        if (changed) {
            // Reloaded under the finger: the item there now, whichever cell
            // shows it, when it is the one pressed as it was.
            const IndexPath there = indexPathForPoint(viewport()->mapFromGlobal(global));
            CollectionViewCell *now = m_visible.value(there);
            // Index, frame and look must all match; a different item that slid into the same place
            // is not tapped.
            if (there == pressed && now && rectForItem(there) == m_pressRect && itemLook(now) == m_pressLook)
                tapItem(there);
        } else if (cell && cell->indexPath() == pressed && cell->rect().contains(cell->mapFromGlobal(global))) {
            // Nothing was reloaded, so it is enough that the finger lifts inside the cell it
            // pressed.
            tapItem(pressed);
        }
        return true;
    }
    default:
        return false;
    }
}

void CollectionView::longPressItem(const IndexPath &indexPath)
{
    emit longPressBegan(indexPath);
    if (!m_delegate || !m_delegate->canMoveItem(this, indexPath))
        return;
    // Set before willMoveItem so that movingItem() already answers with this path during the call.
    m_moving = indexPath;
    m_delegate->willMoveItem(this, indexPath);
}

// Ends the move in each case, even when the target is a gap, the item itself or refused. The view
// reorders nothing: moveItem must change the data and reload.
void CollectionView::dropMovingItem(const IndexPath &target)
{
    const IndexPath from = m_moving;
    m_moving = IndexPath{-1, -1};
    if (from.section < 0 || target.section < 0 || from == target || !m_delegate)
        return;
    if (m_delegate->canMoveItemTo(this, from, target))
        m_delegate->moveItem(this, from, target);
}

// Tests the items one after another, in view or not; a point in a gap, inset or header gives {-1,
// -1}.
IndexPath CollectionView::indexPathForPoint(const QPoint &viewportPoint) const
{
    const QPoint content = viewportPoint + QPoint(0, verticalScrollBar()->value());
    for (int s = 0; s < m_sections.size(); ++s)
        for (int i = 0; i < m_sections.at(s).count; ++i)
            if (rectForItem(IndexPath{s, i}).contains(content))
                return IndexPath{s, i};
    return IndexPath{-1, -1};
}

// A touch on a grid that goes out of sight is cancelled, not tapped.
void CollectionView::hideEvent(QHideEvent *event)
{
    // A long-press move in progress is left alone here.
    if (m_touching && m_moving.section < 0)
        endPress();
    QAbstractScrollArea::hideEvent(event);
}

// The width decides columns and wrapping, so the layout is redone before cells are placed. Unlike
// reloadData this keeps the selection and the cells still in view.
void CollectionView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    computeLayout();
    updateVisible();
}

void CollectionView::scrollContentsBy(int, int)
{
    // Comes before the quiet check, so emptying a scrolled grid also spoils the press in progress.
    if (!m_dragging)
        itemsMovedUnderPress();
    if (m_quiet > 0)
        return;
    updateVisible();
    emit didScroll();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}
