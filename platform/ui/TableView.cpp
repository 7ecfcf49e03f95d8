/*
 * Shows a long list while holding cells just for the rows in sight. computeLayout asks the data
 * source and delegate for counts, titles and heights and fills m_sections; layOutVisible combines
 * that with contentOffsetY to recycle, fetch and place cells, headers and footers. A change of
 * rows follows one order: recycle stale cells, computeLayout, updateScrollRange, updateVisible.
 * The offset is the scroll bar's value less m_pull, the distance the list is pulled below its top.
 * Mouse events of cells and viewport meet in handleTouch, which sorts them into taps, holds, drags
 * and swipes.
 */
#include "TableView.h"

#include "Label.h"
#include "PressHold.h"
#include "TableFieldTouches.h"
#include "TableSectionIndexBar.h"
#include "TableViewCell.h"
#include "TableViewDataSource.h"
#include "TableViewDelegate.h"
#include "UIStyle.h"
#include "foundation/Log.h"

#include <QEasingCurve>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

// The index bar: 16 points wide at the standard size, wider as its letters grow.
static int indexBarWidth() { return qRound(16 * UIStyle::textScale()); }
// A finger that wanders further than this before the hold is not holding.
static constexpr int kSettleMs = 250;
// Dynamic property set on a cell once the table filters its events; a reused cell passes through
// layOutVisible again and is recognised by it.
static const char *kFilterInstalled = "zoTableFilter";

// Height of the table's header or footer view, 0 without one. The size hint counts until the view
// is first given a size, which placeFixedViews does as well; from then on its actual height
// counts.
static int fixedViewHeight(QWidget *view)
{
    if (!view)
        return 0;
    return view->testAttribute(Qt::WA_Resized) ? view->height() : view->sizeHint().height();
}

TableView::TableView(Style style, QWidget *parent)
    : QAbstractScrollArea(parent), m_style(style), m_separatorColor(UIStyle::separatorColor())
{
    UIStyle::ensureInstalled();
    TableFieldTouches::ensureInstalled();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(20);
    UIStyle::passPressesThroughIndicators(this);
    setBackgroundColor(style == Style::Grouped ? UIStyle::groupedBackgroundColor() : QColor(Qt::white));
    // Fills the gap above the rows while they are pulled down. It lets the mouse through, so a
    // finger there still reaches the viewport.
    m_pullSpace = new QWidget(viewport());
    m_pullSpace->setObjectName(QStringLiteral("pullSpace"));
    m_pullSpace->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pullSpace->setGeometry(0, 0, 0, 0);
    // The cell under the finger is offered the hold first, then the delegate. If neither takes it
    // the press goes on as before, and its release can still be a tap.
    m_hold = new PressHold(kPressHoldMs, [this] {
        TableViewCell *cell = m_pressedCell;
        if (!cell || m_dragging || m_swiping)
            return;
        // The cell and the delegate run code of their own that may delete the table, so the guard
        // is tested before a member is touched again.
        QPointer<TableView> guard(this);
        bool taken = cell->pressHeld(cell->mapFromGlobal(m_pressGlobal));
        if (!guard)
            return;
        if (!taken && m_delegate) {
            const IndexPath path = indexPathForCell(cell);
            taken = path.isValid() && m_delegate->pressHeldOnRow(this, path);
            if (!guard)
                return;
        }
        if (!taken)
            return;
        // From here to the release handleTouch neither scrolls, swipes nor taps for this press.
        m_held = true;
        if (m_pressedCell)
            m_pressedCell->setHighlighted(false);
    }, this);
    m_indexBar = new TableSectionIndexBar(viewport());
    m_indexBar->hide();
    m_indexBar->setHandler([this](int index, const QString &title) {
        if (!m_dataSource)
            return;
        // Titles and sections need not match one to one, so the source does the mapping; an answer
        // outside the layout is ignored.
        const int section = m_dataSource->sectionForSectionIndexTitle(this, title, index);
        if (section >= 0 && section < m_sections.size())
            setContentOffsetY(m_sections.at(section).top);
    });
}

TableView::~TableView()
{
    // Cells and headers are children of the viewport; nothing may call the
    // data source from here on.
    ListViewClient::relink(m_dataSource, nullptr, this);
    ListViewClient::relink(m_delegate, nullptr, this);
    m_dataSource = nullptr;
    m_delegate = nullptr;
}

void TableView::setDataSource(TableViewDataSource *dataSource)
{
    // relink takes the old client as well as the new one, so it runs before the member is
    // overwritten.
    ListViewClient::relink(m_dataSource, dataSource, this);
    m_dataSource = dataSource;
    if (dataSource)
        reloadData();
    else
        emptyWithoutCalls();
}

void TableView::setDelegate(TableViewDelegate *delegate)
{
    // Taking the delegate away empties the table even if a data source is set; the rows return
    // when the layout is next computed.
    ListViewClient::relink(m_delegate, delegate, this);
    m_delegate = delegate;
    if (delegate)
        reloadData();
    else
        emptyWithoutCalls();
}

void TableView::clientDestroyed(ListViewClient *client)
{
    // Two separate tests and not alternatives, as one object may be both the data source and the
    // delegate.
    if (client == static_cast<ListViewClient *>(m_dataSource))
        m_dataSource = nullptr;
    if (client == static_cast<ListViewClient *>(m_delegate))
        m_delegate = nullptr;
    emptyWithoutCalls();
}

void TableView::emptyWithoutCalls()
{
    // Changing the scroll range below can call scrollContentsBy. While m_quiet is above 0 that
    // just places the fixed views: no cell is fetched and no scroll reported.
    ++m_quiet;
    m_selected.clear();
    recycleVisible([](const IndexPath &) { return true; });
    dropHeaders([](int) { return true; });
    m_indexBar->setTitles({});
    m_indexBar->hide();
    m_sections.clear();
    // Without sections the table footer follows directly on the table header.
    m_footerTop = tableHeaderHeight();
    m_contentHeight = m_footerTop + fixedViewHeight(m_tableFooter);
    updateScrollRange();
    placeFixedViews();
    --m_quiet;
}

void TableView::setRowHeight(int height)
{
    // A negative height becomes 0, and layOutVisible fetches no cells for rows of height 0.
    m_rowHeight = qMax(0, height);
    reloadData();
}

void TableView::setSeparatorStyle(SeparatorStyle style)
{
    m_separatorStyle = style;
    // Separators are set when a cell is fetched, so the visible cells are given up and fetched
    // again. Heights don't depend on them, and the layout stays.
    recycleVisible([](const IndexPath &) { return true; });
    updateVisible();
}

void TableView::setSeparatorColor(const QColor &color)
{
    m_separatorColor = color;
    recycleVisible([](const IndexPath &) { return true; });
    updateVisible();
}

void TableView::setSeparatorInset(int left)
{
    m_separatorInset = left;
    recycleVisible([](const IndexPath &) { return true; });
    updateVisible();
}

void TableView::setBackgroundColor(const QColor &color)
{
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Window, color);
    p.setColor(QPalette::Base, color);
    viewport()->setPalette(p);
    viewport()->setAutoFillBackground(true);
    setPalette(p);
}

void TableView::setTableHeaderView(QWidget *view)
{
    // The view being replaced is deleted, also when null takes its place. Passing the current view
    // again keeps it and just computes the layout anew.
    if (m_tableHeader && m_tableHeader != view)
        m_tableHeader->deleteLater();
    m_tableHeader = view;
    if (view) {
        view->setParent(viewport());
        view->show();
    }
    computeLayout();
    updateScrollRange();
    updateVisible();
}

void TableView::setTableFooterView(QWidget *view)
{
    if (m_tableFooter && m_tableFooter != view)
        m_tableFooter->deleteLater();
    m_tableFooter = view;
    if (view) {
        view->setParent(viewport());
        view->show();
    }
    computeLayout();
    updateScrollRange();
    updateVisible();
}

int TableView::tableHeaderHeight() const
{
    return fixedViewHeight(m_tableHeader);
}

void TableView::registerCell(const QString &identifier, std::function<TableViewCell *()> factory)
{
    if (identifier.isEmpty() || !factory)
        return;
    // Registering an identifier again replaces its factory; cells already pooled under it stay in
    // use.
    m_factories.insert(identifier, std::move(factory));
}

// Takes the cell pooled last, or makes one if the pool has none. Without a factory for the
// identifier the result is then null.
TableViewCell *TableView::dequeueReusableCell(const QString &identifier)
{
    auto &pool = m_reusePool[identifier];
    while (!pool.isEmpty()) {
        TableViewCell *cell = pool.takeLast();
        // Pool entries turn null when their cell is deleted elsewhere; such entries are dropped on
        // the way.
        if (!cell)
            continue;
        cell->prepareForReuse();
        return cell;
    }
    const auto factory = m_factories.value(identifier);
    if (!factory)
        return nullptr;
    TableViewCell *cell = factory();
    // recycle deletes a cell that has no identifier, so one from a factory gets the identifier it
    // was asked for and can be pooled later.
    if (cell && cell->m_reuseIdentifier.isEmpty())
        cell->m_reuseIdentifier = identifier;
    return cell;
}

// Adds at most one cell to the pool and returns true if it did. A caller can repeat it, with
// pauses between, until false says that count is reached or no cell can be made.
bool TableView::prepareReusableCell(const QString &identifier, int count)
{
    auto &pool = m_reusePool[identifier];
    // Deleted cells would otherwise count towards the pool's size.
    pool.removeIf([](const QPointer<TableViewCell> &cell) { return !cell; });
    const auto factory = m_factories.value(identifier);
    if (pool.size() >= count || !factory)
        return false;
    TableViewCell *cell = factory();
    if (!cell)
        return false;
    if (cell->m_reuseIdentifier.isEmpty())
        cell->m_reuseIdentifier = identifier;
    // The viewport owns the waiting cell, which stays hidden until layOutVisible places it.
    cell->setParent(viewport());
    cell->hide();
    pool.append(cell);
    return true;
}

int TableView::numberOfRowsInSection(int section) const
{
    if (section < 0 || section >= m_sections.size())
        return 0;
    // Answers from the layout computed last, not from the data source, so a change there shows
    // after the next reload.
    return m_sections.at(section).rowHeights.size();
}

// Called when the content shifts by anything but the finger's own drag, such as a settling
// animation or a scroll from code.
void TableView::rowsMovedUnderPress()
{
    if (!m_pressedCell || m_pressStale)
        return;
    // The finger now lies on whatever row came there: the release taps none.
    m_pressStale = true;
    cancelHold();
    clearHighlights();
}

void TableView::rowsChangedUnderPress()
{
    if (!m_pressedCell || m_pressStale || m_pressRowsChanged)
        return;
    // Lists reload for many reasons (a status sent, a reminder read): the
    // release decides whether the row under the finger is still the one
    // pressed.
    m_pressRowsChanged = true;
    cancelHold();
    clearHighlights();
}

// Deletes the cell that recycle kept alive for the press. It is called when a press ends and
// before a new one is recorded.
void TableView::deleteDroppedPressedCell()
{
    if (m_droppedPressedCell)
        m_droppedPressedCell->deleteLater();
    m_droppedPressedCell = nullptr;
}

void TableView::clearHighlights()
{
    // The pressed cell may have left m_visibleCells by now, so it is treated apart from the
    // others.
    if (m_pressedCell)
        m_pressedCell->setHighlighted(false);
    for (TableViewCell *cell : std::as_const(m_visibleCells))
        if (cell && cell->isHighlighted())
            cell->setHighlighted(false);
}

// A section's top is in content coordinates, while its rowTops count from its first row. With a
// table header of 50, a section header of 28 and rows of 44, rowTops are 0, 44, 88, and the third
// row lies at 50 + 28 + 88 = 166.
void TableView::computeLayout()
{
    m_sections.clear();
    int y = tableHeaderHeight();
    const int sectionCount = m_dataSource ? qMax(0, m_dataSource->numberOfSections(this)) : 0;
    const bool grouped = m_style == Style::Grouped;
    // Leaves out the 15 on either side that makeSupplementary gives a footer label, so the text is
    // measured at the width it is drawn in. The minimum of 50 covers a viewport that is still very
    // narrow.
    const int textWidth = qMax(50, viewport()->width() - 30);
    for (int s = 0; s < sectionCount; ++s) {
        SectionLayout section;
        section.top = y;
        section.headerTitle = m_dataSource->titleForHeaderInSection(this, s);
        section.footerTitle = m_dataSource->titleForFooterInSection(this, s);
        int header = m_delegate ? m_delegate->heightForHeaderInSection(this, s) : TableViewDelegate::kAutomaticDimension;
        // A negative answer asks for the automatic height. An untitled section then still gets a
        // gap in the grouped style, 20 for the first and 10 for the others, but none in the plain
        // style.
        if (header < 0) {
            if (grouped)
                header = !section.headerTitle.isEmpty() ? qRound(38 * UIStyle::textScale()) : (s == 0 ? 20 : 10);
            else
                header = section.headerTitle.isEmpty() ? 0 : qRound(28 * UIStyle::textScale());
        }
        int footer = m_delegate ? m_delegate->heightForFooterInSection(this, s) : TableViewDelegate::kAutomaticDimension;
        if (footer < 0) {
            if (!section.footerTitle.isEmpty()) {
                const QFontMetrics fm(UIStyle::scaledFont(13));
                // The 16 covers the label's margins of 6 above and 6 below, with 4 to spare.
                footer = fm.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, section.footerTitle).height() + 16;
            } else {
                footer = grouped ? 10 : 0;
            }
        }
        section.headerHeight = header;
        section.footerHeight = footer;
        const int rows = qMax(0, m_dataSource->numberOfRowsInSection(this, s));
        section.rowTops.reserve(rows);
        section.rowHeights.reserve(rows);
        int rowY = 0;
        // One height for the whole section spares a call per row. A negative answer from the
        // delegate asks heightForRow for each row; without a delegate m_rowHeight counts.
        const int uniform = m_delegate ? m_delegate->heightForRowsInSection(this, s) : m_rowHeight;
        for (int r = 0; r < rows; ++r) {
            const int h = qMax(0, uniform >= 0 || !m_delegate ? uniform : m_delegate->heightForRow(this, IndexPath{s, r}));
            section.rowTops.append(rowY);
            section.rowHeights.append(h);
            rowY += h;
        }
        section.rowsHeight = rowY;
        y += header + rowY + footer;
        // Added when complete: a callback that looks at the table's layout during this loop finds
        // just the sections before its own.
        m_sections.append(section);
    }
    m_footerTop = y;
    m_contentHeight = y + fixedViewHeight(m_tableFooter);
}

// Needs the m_contentHeight of the latest computeLayout. If the bar's value falls outside the new
// range Qt moves it, and scrollContentsBy runs before this returns.
void TableView::updateScrollRange()
{
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // With 1000 of content, a viewport of 600 and an inset of 40 the range is -40 to 400. Content
    // shorter than the viewport gives a maximum of 0.
    bar->setRange(-m_insetTop, qMax(0, m_contentHeight - viewport()->height()));
}

int TableView::contentOffsetY() const
{
    // Negative while the list hangs below its top: a value of 0 with a pull of 30 gives -30, and
    // the first row is drawn 30 lower.
    return verticalScrollBar()->value() - m_pull;
}

void TableView::setContentOffsetY(int y)
{
    // A running settle would overwrite the new offset with its next step.
    if (m_settle)
        m_settle->stop();
    // During a drag the pull belongs to the finger and is left alone. The bar itself limits y to
    // its range.
    if (!m_dragging)
        setPull(0);
    verticalScrollBar()->setValue(y);
}

void TableView::setPull(int pull)
{
    pull = qMax(0, pull);
    if (pull == m_pull)
        return;
    // A move made by the finger's own drag doesn't make its press stale.
    if (!m_dragging)
        rowsMovedUnderPress();
    m_pull = pull;
    // While a LayoutHold exists the scroll is just noted; the last hold to go lays out and
    // reports.
    if (m_layoutHolds > 0) {
        m_scrolledWhileHeld = true;
        return;
    }
    updateVisible();
    reportScroll();
}

void TableView::applyOffset(int y)
{
    QScrollBar *bar = verticalScrollBar();
    // Past the end the offset stops at the maximum; the list can be pulled beyond its range at the
    // top only.
    y = qMin(y, bar->maximum());
    // Above the range's top the rows follow the finger all the same.
    if (y >= bar->minimum()) {
        setPull(0);
        bar->setValue(y);
    } else {
        // In a range that starts at -40, an offset of -60 puts the bar at -40 and the pull at 20,
        // and contentOffsetY gives -60 again.
        bar->setValue(bar->minimum());
        setPull(bar->minimum() - y);
    }
}

void TableView::settle()
{
    const int from = contentOffsetY();
    // An offset of 0 or less goes to the top of the range, with the inset open; a greater one
    // stays. With an inset of 40, -10 moves to -40, while 100 stays where it is.
    const int to = from <= 0 ? -m_insetTop : qMin(from, verticalScrollBar()->maximum());
    if (m_settle)
        m_settle->stop();
    if (from == to)
        return;
    // Made at the first use and kept; later calls just change its ends.
    if (!m_settle) {
        m_settle = new QVariantAnimation(this);
        m_settle->setDuration(kSettleMs);
        m_settle->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_settle, &QVariantAnimation::valueChanged, this,
                [this](const QVariant &value) { applyOffset(value.toInt()); });
    }
    m_settle->setStartValue(from);
    m_settle->setEndValue(to);
    m_settle->start();
}

void TableView::wheelEvent(QWheelEvent *event)
{
    QScrollBar *bar = verticalScrollBar();
    // Read before the base class handles the event, since that may move the bar. A wheel turn that
    // does move it is reported through scrollContentsBy.
    const bool atTop = bar->value() <= bar->minimum() && m_pull == 0;
    QAbstractScrollArea::wheelEvent(event);
    // Turned on towards the top where the list stands already, the wheel
    // moves nothing; reported all the same, so that what waits above the
    // first row (the earlier page of a chat) comes as it does for a drag.
    if (atTop && event->angleDelta().y() > 0 && bar->value() <= bar->minimum() && !m_touching)
        reportScroll();
}

void TableView::setContentInsetTop(int inset)
{
    inset = qMax(0, inset);
    if (inset == m_insetTop)
        return;
    // The list stays where it is while the range changes; settling moves it.
    const int offset = contentOffsetY();
    m_insetTop = inset;
    // The pull that the old offset needs above the new minimum: an offset of -60 with an inset of
    // 40 gives 20. It is written directly, as setPull would lay out and report before the range
    // fits.
    m_pull = qMax(0, -inset - offset);
    updateScrollRange();
    applyOffset(offset);
    // During a drag the finger holds the list, and the release settles it.
    if (!m_dragging)
        settle();
}

void TableView::recycle(TableViewCell *cell)
{
    if (!cell)
        return;
    // A pooled cell must not count as the open row, since it may come back for a different one.
    if (m_swipedCell == cell)
        m_swipedCell = nullptr;
    // A row reloaded under the finger is no longer the row held.
    if (m_pressedCell == cell)
        m_hold->stop();
    cell->hideSwipeActions();
    cell->hide();
    if (cell->reuseIdentifier().isEmpty()) {
        // Deleted under the finger, it took the release along: the table
        // never heard the press end and nothing opened.
        if (cell == m_pressedCell && m_touching) {
            // One kept cell is remembered at a time, so an earlier one is deleted first.
            deleteDroppedPressedCell();
            m_droppedPressedCell = cell;
            return;
        }
        cell->deleteLater();
        return;
    }
    // In the pool the cell stays a hidden child of the viewport, with its event filter in place,
    // until dequeueReusableCell hands it out.
    m_reusePool[cell->reuseIdentifier()].append(cell);
}

// The test gets the path a cell was laid out under, which may name a different row once the data
// has changed. The cells are just taken away here; the caller lays out afterwards.
void TableView::recycleVisible(const std::function<bool(const IndexPath &)> &which)
{
    for (auto it = m_visibleCells.begin(); it != m_visibleCells.end();) {
        if (which(it.key())) {
            recycle(it.value());
            it = m_visibleCells.erase(it);
        } else {
            ++it;
        }
    }
}

// Headers and footers are not pooled: one that is dropped is deleted and made anew when it is next
// in sight.
void TableView::dropHeaders(const std::function<bool(int)> &which)
{
    for (auto *map : {&m_headers, &m_footers}) {
        for (auto it = map->begin(); it != map->end();) {
            if (which(it.key())) {
                if (it.value())
                    it.value()->deleteLater();
                if (it.value())
                    it.value()->hide();
                it = map->erase(it);
            } else {
                ++it;
            }
        }
    }
}

// A view from the delegate comes before the section's title. With neither, the result is null, and
// layOutVisible leaves the space empty.
QWidget *TableView::makeSupplementary(int section, bool header)
{
    QWidget *view = nullptr;
    if (m_delegate)
        view = header ? m_delegate->viewForHeaderInSection(this, section) : m_delegate->viewForFooterInSection(this, section);
    if (!view) {
        const QString title = header ? m_sections.at(section).headerTitle : m_sections.at(section).footerTitle;
        if (title.isEmpty())
            return nullptr;
        auto *label = new Label();
        label->setObjectName(header ? QStringLiteral("sectionHeader") : QStringLiteral("sectionFooter"));
        label->setText(title);
        label->setTextColor(m_style == Style::Grouped ? QColor(0x6D, 0x6D, 0x72) : QColor(0x3A, 0x3A, 0x3C));
        if (!header) {
            label->setNumberOfLines(0);
            label->setTextFont(UIStyle::scaledFont(13));
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setContentsMargins(15, 6, 15, 6);
        } else if (m_style == Style::Grouped) {
            label->setTextFont(UIStyle::scaledFont(13));
            label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
            label->setContentsMargins(15, 0, 15, 6);
        } else {
            label->setTextFont(UIStyle::scaledFont(14, true));
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            label->setContentsMargins(15, 0, 15, 0);
            label->setAutoFillBackground(true);
            QPalette p = label->palette();
            p.setColor(QPalette::Window, QColor(0xF7, 0xF7, 0xF7));
            label->setPalette(p);
        }
        view = label;
    }
    // Changing a widget's parent hides it; layOutVisible shows it once it has its place.
    view->setParent(viewport());
    return view;
}

void TableView::updateVisible()
{
    // The last LayoutHold to go calls this again, so nothing asked for meanwhile is lost.
    if (m_layoutHolds > 0)
        return;
    // A data source or delegate may reload while rows are being made (a
    // count or a cached picture arriving): the pass in progress then stops,
    // its paths being stale, and another pass runs over the new layout.
    if (m_updating) {
        m_updateAgain = true;
        return;
    }
    m_updating = true;
    // The limit of 8 ends the loop when a callback asks for another pass each time.
    for (int pass = 0; pass < 8; ++pass) {
        m_updateAgain = false;
        layOutVisible();
        if (!m_updateAgain)
            break;
    }
    m_updating = false;
}

void TableView::layOutVisible()
{
    // All tests below use content coordinates: what lies between top and bottom is in sight, and
    // subtracting offset turns a position into one in the viewport.
    const int offset = contentOffsetY();
    const int top = offset;
    const int bottom = offset + viewport()->height();
    const int width = viewport()->width() - (m_indexBar->isHidden() ? 0 : indexBarWidth());

    QList<IndexPath> wanted;
    QSet<int> wantedHeaders;
    QSet<int> wantedFooters;
    for (int s = 0; s < m_sections.size(); ++s) {
        const SectionLayout &section = m_sections.at(s);
        const int sectionBottom = section.top + section.headerHeight + section.rowsHeight + section.footerHeight;
        // Sections lie in order, so those above the view are skipped and the first one below it
        // ends the search.
        if (sectionBottom <= top)
            continue;
        if (section.top >= bottom)
            break;
        if (section.headerHeight > 0 && section.top + section.headerHeight > top && section.top < bottom)
            wantedHeaders.insert(s);
        const int rowsStart = section.top + section.headerHeight;
        // First row whose bottom is below the top edge.
        auto first = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), top - rowsStart);
        // upper_bound finds the first row that starts past the top edge, and the row before it is
        // the one crossing the edge. With tops 0, 44, 88 and the edge at 50 it finds index 2, so r
        // is 1, the row from 44 to 88. An edge above the rows would give -1, hence the qMax.
        int r = qMax(0, int(first - section.rowTops.begin()) - 1);
        for (; r < section.rowTops.size(); ++r) {
            const int rowTop = rowsStart + section.rowTops.at(r);
            if (rowTop >= bottom)
                break;
            if (rowTop + section.rowHeights.at(r) > top && section.rowHeights.at(r) > 0)
                wanted.append(IndexPath{s, r});
        }
        const int footerTop = rowsStart + section.rowsHeight;
        if (section.footerHeight > 0 && footerTop + section.footerHeight > top && footerTop < bottom)
            wantedFooters.insert(s);
    }

    const QSet<IndexPath> wantedSet(wanted.begin(), wanted.end());
    // Rows out of sight are recycled before new ones are fetched, so their cells can be used again
    // in this same pass.
    recycleVisible([&wantedSet](const IndexPath &path) { return !wantedSet.contains(path); });

    for (const IndexPath &path : std::as_const(wanted)) {
        const SectionLayout &section = m_sections.at(path.section);
        TableViewCell *cell = m_visibleCells.value(path);
        if (!cell && m_dataSource && path.row >= m_dataSource->numberOfRowsInSection(this, path.section)) {
            // The source dropped rows without a reload (a scroll or a pull
            // settling afterwards asked it for a row it no longer has): the
            // layout is read again, and the source named so it gets mended.
            const auto *source = dynamic_cast<const QObject *>(m_dataSource);
            Log::warning(QStringLiteral("ui: %1 has fewer rows in section %2 than the table laid out; it changed them without a reload")
                             .arg(source ? QString::fromLatin1(source->metaObject()->className()) : QStringLiteral("a data source"))
                             .arg(path.section));
            computeLayout();
            updateScrollRange();
            m_updateAgain = true;
            return;
        }
        if (!cell && m_dataSource) {
            cell = m_dataSource->cellForRow(this, path);
            // The table was changed from within cellForRow. section may refer to a list that has
            // been rebuilt, so the pass ends here, and the cell is recycled unless it is one
            // already on show.
            if (m_updateAgain) {
                if (cell && !m_visibleCells.key(cell, IndexPath{-1, -1}).isValid())
                    recycle(cell);
                return;
            }
            if (!cell) {
                Log::warning(QStringLiteral("ui: the table's data source gave no cell for row %1 of section %2")
                                 .arg(path.row).arg(path.section));
                // Without a cell the row's space stays empty; the rows after it keep their places.
                continue;
            }
            if (cell->parentWidget() != viewport())
                cell->setParent(viewport());
            if (!cell->property(kFilterInstalled).toBool()) {
                cell->installEventFilter(this);
                cell->setProperty(kFilterInstalled, true);
            }
            cell->setIndexPath(path);
            // A reused cell still carries the state of its former row, so selection, highlight and
            // separator are set again for this one.
            cell->setSelected(m_selected.contains(path));
            cell->setHighlighted(false);
            // Entered before willDisplayCell, so the delegate already finds the cell through
            // indexPathForCell and cellForRow.
            m_visibleCells.insert(path, cell);
            const bool last = path.row == section.rowHeights.size() - 1;
            const bool grouped = m_style == Style::Grouped;
            const bool lines = m_separatorStyle != SeparatorStyle::None;
            cell->setSeparator(lines, grouped && last ? 0 : m_separatorInset,
                               m_separatorColor, lines && grouped && path.row == 0);
            if (m_delegate)
                m_delegate->willDisplayCell(this, cell, path);
            // The delegate changed the table too, and the geometry below would use the old
            // section.
            if (m_updateAgain)
                return;
        }
        if (!cell)
            continue;
        // Runs for cells that were on show already as well; this is how rows move when the list
        // scrolls.
        cell->setGeometry(0, rowsTop(path.section) + section.rowTops.at(path.row) - offset, width,
                          section.rowHeights.at(path.row));
        cell->show();
    }

    for (auto *map : {&m_headers, &m_footers}) {
        const bool header = map == &m_headers;
        const QSet<int> &want = header ? wantedHeaders : wantedFooters;
        for (auto it = map->begin(); it != map->end();) {
            if (!want.contains(it.key())) {
                if (it.value()) {
                    it.value()->hide();
                    it.value()->deleteLater();
                }
                it = map->erase(it);
            } else {
                ++it;
            }
        }
        for (int s : want) {
            QPointer<QWidget> view = map->value(s);
            if (!view) {
                view = makeSupplementary(s, header);
                // The delegate changed the table while making the view. The view isn't in the map
                // yet, so nothing else would delete it before the next pass makes its own.
                if (m_updateAgain) {
                    if (view)
                        view->deleteLater();
                    return;
                }
                if (!view)
                    continue;
                map->insert(s, view);
            }
            const SectionLayout &section = m_sections.at(s);
            const int y = header ? section.top : section.top + section.headerHeight + section.rowsHeight;
            view->setGeometry(0, y - offset, width, header ? section.headerHeight : section.footerHeight);
            view->show();
        }
    }
    // Comes last, since it raises the pull space and the index bar above the cells and headers
    // just added.
    placeFixedViews();
}

void TableView::placeFixedViews()
{
    const int offset = contentOffsetY();
    const int width = viewport()->width();
    // The table's header and footer scroll along with the rows, while the index bar keeps its
    // place at the right edge.
    if (m_tableHeader)
        m_tableHeader->setGeometry(0, -offset, width, tableHeaderHeight());
    if (m_tableFooter)
        m_tableFooter->setGeometry(0, m_footerTop - offset, width, fixedViewHeight(m_tableFooter));
    // Its height is the part of the offset below 0: 60 at an offset of -60, and 0 once the list is
    // scrolled down.
    m_pullSpace->setGeometry(0, 0, width, qMax(0, -offset));
    m_pullSpace->raise();
    // Hidden only while the table is not shown yet: rows made since lie
    // above it until it is raised again.
    if (!m_indexBar->isHidden()) {
        m_indexBar->setGeometry(viewport()->width() - indexBarWidth(), 0, indexBarWidth(), viewport()->height());
        m_indexBar->raise();
    }
}

// Comes before updateVisible in the callers, because rows are narrower while the index bar is
// there.
void TableView::updateIndexBar()
{
    const QStringList titles = m_dataSource ? m_dataSource->sectionIndexTitles(this) : QStringList();
    m_indexBar->setTitles(titles);
    m_indexBar->setVisible(!titles.isEmpty());
}

void TableView::reloadData()
{
    rowsChangedUnderPress();
    // A full reload forgets the selection, whereas reloadSections and reloadRows keep it.
    m_selected.clear();
    recycleVisible([](const IndexPath &) { return true; });
    dropHeaders([](int) { return true; });
    updateIndexBar();
    computeLayout();
    updateScrollRange();
    updateVisible();
}

void TableView::reloadSections(const QList<int> &sections)
{
    rowsChangedUnderPress();
    const QSet<int> set(sections.begin(), sections.end());
    // Cells of the other sections stay and are just moved if the heights above them changed.
    recycleVisible([&set](const IndexPath &path) { return set.contains(path.section); });
    dropHeaders([&set](int s) { return set.contains(s); });
    computeLayout();
    updateScrollRange();
    updateVisible();
}

void TableView::reloadRows(const QList<IndexPath> &indexPaths)
{
    rowsChangedUnderPress();
    const QSet<IndexPath> set(indexPaths.begin(), indexPaths.end());
    recycleVisible([&set](const IndexPath &path) { return set.contains(path); });
    // All heights are asked again, not just those of the rows named, as a row that grew pushes
    // down those below it.
    computeLayout();
    updateScrollRange();
    updateVisible();
}

// Moves each selected path through map; an invalid result drops it from the selection. The results
// go into a new set, so a moved path isn't mapped twice or mistaken for one still waiting.
void TableView::shiftSelection(const std::function<IndexPath(const IndexPath &)> &map)
{
    QSet<IndexPath> next;
    for (const IndexPath &path : std::as_const(m_selected)) {
        const IndexPath moved = map(path);
        if (moved.isValid())
            next.insert(moved);
    }
    m_selected = next;
}

void TableView::insertRows(const QList<IndexPath> &indexPaths)
{
    rowsChangedUnderPress();
    QList<IndexPath> sorted = indexPaths;
    std::sort(sorted.begin(), sorted.end());
    // In ascending order, since the paths name rows as they are after the insertion. With row 2
    // selected, inserting rows 1 and 3 moves it to 3 and then to 4.
    for (const IndexPath &inserted : sorted)
        shiftSelection([inserted](const IndexPath &p) {
            return p.section == inserted.section && p.row >= inserted.row ? IndexPath{p.section, p.row + 1} : p;
        });
    // The cells are keyed by path and the paths have shifted, so the visible ones are all fetched
    // again.
    recycleVisible([](const IndexPath &) { return true; });
    dropHeaders([](int) { return true; });
    computeLayout();
    updateScrollRange();
    updateVisible();
}

void TableView::deleteRows(const QList<IndexPath> &indexPaths)
{
    rowsChangedUnderPress();
    QList<IndexPath> sorted = indexPaths;
    std::sort(sorted.begin(), sorted.end());
    // In descending order, since the paths name rows as they were before the deletion. With row 4
    // selected, deleting 1 and 3 moves it to 3 and then to 2; a deleted row loses its selection.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        const IndexPath deleted = *it;
        shiftSelection([deleted](const IndexPath &p) {
            if (p.section != deleted.section || p.row < deleted.row)
                return p;
            return p.row == deleted.row ? IndexPath{-1, -1} : IndexPath{p.section, p.row - 1};
        });
    }
    recycleVisible([](const IndexPath &) { return true; });
    dropHeaders([](int) { return true; });
    computeLayout();
    updateScrollRange();
    updateVisible();
}

void TableView::insertSections(const QList<int> &sections)
{
    rowsChangedUnderPress();
    QList<int> sorted = sections;
    std::sort(sorted.begin(), sorted.end());
    // Ascending as in insertRows: with section 1 selected in, inserting 0 and 2 moves the path to
    // section 2 and then to 3.
    for (int inserted : sorted)
        shiftSelection([inserted](const IndexPath &p) {
            return p.section >= inserted ? IndexPath{p.section + 1, p.row} : p;
        });
    recycleVisible([](const IndexPath &) { return true; });
    dropHeaders([](int) { return true; });
    // The index titles go with the sections, so they are read again here, which row changes don't
    // do.
    updateIndexBar();
    computeLayout();
    updateScrollRange();
    updateVisible();
}

void TableView::deleteSections(const QList<int> &sections)
{
    rowsChangedUnderPress();
    QList<int> sorted = sections;
    std::sort(sorted.begin(), sorted.end());
    // Descending as in deleteRows, so a section already removed doesn't shift the numbers still to
    // be handled.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        const int deleted = *it;
        shiftSelection([deleted](const IndexPath &p) {
            if (p.section < deleted)
                return p;
            return p.section == deleted ? IndexPath{-1, -1} : IndexPath{p.section - 1, p.row};
        });
    }
    recycleVisible([](const IndexPath &) { return true; });
    dropHeaders([](int) { return true; });
    updateIndexBar();
    computeLayout();
    updateScrollRange();
    updateVisible();
}

// The result is in content coordinates; subtract contentOffsetY for the viewport. An unknown path
// gives a null rectangle, which tapRow, selectRow and scrollToRow take as a sign that there is no
// such row.
QRect TableView::rectForRow(const IndexPath &indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= m_sections.size())
        return QRect();
    const SectionLayout &section = m_sections.at(indexPath.section);
    if (indexPath.row < 0 || indexPath.row >= section.rowTops.size())
        return QRect();
    return QRect(0, rowsTop(indexPath.section) + section.rowTops.at(indexPath.row), viewport()->width(),
                 section.rowHeights.at(indexPath.row));
}

QRect TableView::rectForHeaderInSection(int section) const
{
    if (section < 0 || section >= m_sections.size())
        return QRect();
    return QRect(0, m_sections.at(section).top, viewport()->width(), m_sections.at(section).headerHeight);
}

IndexPath TableView::indexPathForRowAt(const QPoint &viewportPoint) const
{
    // Turns the viewport point into content coordinates, in which the sections are laid out.
    const int y = viewportPoint.y() + contentOffsetY();
    for (int s = 0; s < m_sections.size(); ++s) {
        const SectionLayout &section = m_sections.at(s);
        const int start = rowsTop(s);
        // Points on headers, footers and the space around the sections fall outside each section's
        // rows and end in {-1, -1}.
        if (y < start || y >= start + section.rowsHeight)
            continue;
        auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), y - start);
        const int r = int(it - section.rowTops.begin()) - 1;
        if (r >= 0)
            return IndexPath{s, r};
    }
    return IndexPath{-1, -1};
}

TableViewCell *TableView::cellForRow(const IndexPath &indexPath) const
{
    return m_visibleCells.value(indexPath);
}

IndexPath TableView::indexPathForCell(const TableViewCell *cell) const
{
    // Searches the cells on show; a cell waiting in the pool has no path and gives {-1, -1}.
    for (auto it = m_visibleCells.constBegin(); it != m_visibleCells.constEnd(); ++it)
        if (it.value() == cell)
            return it.key();
    return IndexPath{-1, -1};
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const
{
    QList<IndexPath> paths = m_visibleCells.keys();
    // Sorted by path, so visibleCells, which is built on this, runs from top to bottom too.
    std::sort(paths.begin(), paths.end());
    return paths;
}

QList<TableViewCell *> TableView::visibleCells() const
{
    QList<TableViewCell *> cells;
    for (const IndexPath &path : indexPathsForVisibleRows())
        if (TableViewCell *cell = m_visibleCells.value(path))
            cells.append(cell);
    return cells;
}

QWidget *TableView::headerViewForSection(int section) const
{
    return m_headers.value(section);
}

void TableView::scrollToRow(const IndexPath &indexPath, ScrollPosition position, bool animated)
{
    // The list jumps there at once, whatever the argument says.
    Q_UNUSED(animated)
    const QRect row = rectForRow(indexPath);
    if (row.isNull())
        return;
    const int viewHeight = viewport()->height();
    const int offset = contentOffsetY();
    int y = offset;
    // QRect::bottom is one less than top plus height, hence the + 1. For a row at 880, 44 high, in
    // a view of 600, Bottom gives 924 - 600 = 324.
    switch (position) {
    case ScrollPosition::Top: y = row.top(); break;
    case ScrollPosition::Middle: y = row.center().y() - viewHeight / 2; break;
    case ScrollPosition::Bottom: y = row.bottom() + 1 - viewHeight; break;
    // Moves just far enough to bring the row fully into view, and not at all if it is there
    // already.
    case ScrollPosition::None:
        if (row.top() < offset)
            y = row.top();
        else if (row.bottom() + 1 > offset + viewHeight)
            y = row.bottom() + 1 - viewHeight;
        break;
    }
    setContentOffsetY(y);
}

void TableView::setAllowsSelection(bool allows)
{
    m_allowsSelection = allows;
}

void TableView::setAllowsMultipleSelection(bool allows)
{
    m_allowsMultiple = allows;
    // Allowing several rows allows selection as such; taking it back leaves selection on and the
    // rows already selected as they are.
    if (allows)
        m_allowsSelection = true;
}

// Tells the delegate nothing; tapRow is the one that does. A row out of sight is just noted in
// m_selected, and its cell is marked when layOutVisible fetches it.
void TableView::selectRow(const IndexPath &indexPath, bool animated, ScrollPosition position)
{
    if (rectForRow(indexPath).isNull())
        return;
    if (!m_allowsMultiple) {
        for (const IndexPath &p : std::as_const(m_selected))
            if (TableViewCell *cell = m_visibleCells.value(p))
                cell->setSelected(false);
        m_selected.clear();
    }
    m_selected.insert(indexPath);
    if (TableViewCell *cell = m_visibleCells.value(indexPath))
        cell->setSelected(true);
    if (position != ScrollPosition::None)
        scrollToRow(indexPath, position, animated);
}

void TableView::deselectRow(const IndexPath &indexPath, bool animated)
{
    Q_UNUSED(animated)
    m_selected.remove(indexPath);
    if (TableViewCell *cell = m_visibleCells.value(indexPath))
        cell->setSelected(false);
}

IndexPath TableView::indexPathForSelectedRow() const
{
    const auto paths = indexPathsForSelectedRows();
    // With several rows selected this is the topmost, as the list is sorted.
    return paths.isEmpty() ? IndexPath{-1, -1} : paths.first();
}

QList<IndexPath> TableView::indexPathsForSelectedRows() const
{
    QList<IndexPath> paths(m_selected.begin(), m_selected.end());
    std::sort(paths.begin(), paths.end());
    return paths;
}

void TableView::tapRow(const IndexPath &indexPath)
{
    // While a row shows its actions a tap just closes them, whichever row it lands on.
    if (swipedCell()) {
        hideSwipeActions();
        return;
    }
    if (!m_allowsSelection || rectForRow(indexPath).isNull())
        return;
    // Each call to the delegate may delete the table, so the guard is tested before the loop goes
    // on.
    QPointer<TableView> guard(this);
    // With multiple selection a second tap on a row deselects it.
    if (m_allowsMultiple && m_selected.contains(indexPath)) {
        deselectRow(indexPath);
        if (m_delegate)
            m_delegate->didDeselectRow(this, indexPath);
        return;
    }
    if (!m_allowsMultiple) {
        // A separate list, since deselectRow changes m_selected while the loop runs.
        const auto previous = indexPathsForSelectedRows();
        for (const IndexPath &p : previous) {
            if (p == indexPath)
                continue;
            deselectRow(p);
            if (m_delegate)
                m_delegate->didDeselectRow(this, p);
            if (!guard)
                return;
        }
    }
    // With single selection a tap on the row already selected comes here too, and the delegate is
    // told again.
    selectRow(indexPath);
    if (m_delegate)
        m_delegate->didSelectRow(this, indexPath);
}

bool TableView::revealSwipeActions(const IndexPath &indexPath)
{
    TableViewCell *cell = m_visibleCells.value(indexPath);
    if (!cell || !m_delegate)
        return false;
    const QList<TableViewRowAction> actions = m_delegate->trailingSwipeActions(this, indexPath);
    if (actions.isEmpty())
        return false;
    // Done after the delegate has offered actions: a row without any leaves the open one alone,
    // and two rows are not open at once.
    hideSwipeActions();
    cell->showSwipeActions(actions);
    m_swipedCell = cell;
    return true;
}

TableViewCell *TableView::swipedCell() const
{
    // A row whose action was tapped closed itself: it holds back no tap.
    return m_swipedCell && m_swipedCell->isShowingSwipeActions() ? m_swipedCell.data() : nullptr;
}

void TableView::hideSwipeActions()
{
    if (m_swipedCell)
        m_swipedCell->hideSwipeActions();
    m_swipedCell = nullptr;
}

// eventFilter calls this with the cell that got the event, viewportEvent with null. True means the
// event is used up and goes no further.
bool TableView::handleTouch(TableViewCell *cell, QEvent *event)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    // Global points are compared throughout, as local ones would change with the widget that gets
    // the event and with the rows moving under the finger.
    const QPoint global = mouse->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton)
            return false;
        // A finger put down catches the list in the middle of settling.
        if (m_settle)
            m_settle->stop();
        deleteDroppedPressedCell();
        m_touching = true;
        m_pressedCell = cell;
        // The path, top and look of the pressed row are kept so that the release can tell, after a
        // reload, whether the same row still lies there.
        m_pressPath = cell ? indexPathForCell(cell) : IndexPath{-1, -1};
        m_pressStale = false;
        m_pressRowsChanged = false;
        m_pressRowTop = rectForRow(m_pressPath).top();
        m_pressLook = cell ? itemLook(cell) : QStringList();
        m_pressGlobal = global;
        m_pressOffset = contentOffsetY();
        m_dragging = false;
        m_swiping = false;
        m_held = false;
        PressHold::whenPressEnds(this, [this, serial = ++m_pressSerial](const QPoint &at, QWidget *reached) {
            // A callback left over from an earlier press finds a different serial, or no touch in
            // progress, and does nothing.
            if (!m_touching || serial != m_pressSerial)
                return;
            if (reached && (reached == viewport() || viewport()->isAncestorOf(reached))) {
                // A view in the row took the release as its own tap.
                givePressBack();
                m_touching = false;
                m_hold->stop();
                m_pressedCell = nullptr;
                deleteDroppedPressedCell();
                clearHighlights();
                return;
            }
            releaseLost(at);
        });
        // With swipe actions open the tap will just close them, so no row turns grey and no hold
        // starts.
        if (cell && !swipedCell() && m_allowsSelection)
            cell->setHighlighted(true);
        if (cell && !swipedCell())
            m_hold->start(global);
        return true;
    case QEvent::MouseMove: {
        if (!(mouse->buttons() & Qt::LeftButton))
            return false;
        if (!m_touching) {
            // A view in a row took the press (a picture, an avatar): the
            // list still drags from where the press began, and taps nothing.
            if (m_settle)
                m_settle->stop();
            m_touching = true;
            m_pressedCell = nullptr;
            m_pressStale = false;
            m_pressRowsChanged = false;
            m_pressGlobal = PressHold::pressPoint().value_or(global);
            m_pressOffset = contentOffsetY();
            m_dragging = false;
            m_swiping = false;
            m_held = false;
        }
        // A held press belongs to the hold: it neither scrolls nor swipes.
        if (m_held)
            return true;
        const QPoint delta = global - m_pressGlobal;
        if (delta.manhattanLength() > PressHold::kSlop)
            cancelHold();
        if (!m_dragging && !m_swiping) {
            // A swipe needs a pressed cell, more than 12 to the left, and more way sideways than
            // up or down: (-20, 5) is one, (-20, 25) is not. The choice between swipe and drag is
            // made once and stays until the release.
            if (m_pressedCell && delta.x() < -12 && qAbs(delta.x()) > qAbs(delta.y())) {
                m_swiping = true;
                cancelHold();
                takePress();
                m_pressedCell->setHighlighted(false);
                // m_swiping stays set even if the row has no actions, so the release is no tap
                // either way.
                revealSwipeActions(indexPathForCell(m_pressedCell));
            } else if (qAbs(delta.y()) > PressHold::kDragSlop) {
                m_dragging = true;
                cancelHold();
                takePress();
                if (m_pressedCell)
                    m_pressedCell->setHighlighted(false);
            }
        }
        // Counted from the start of the press rather than from the last move, so errors don't add
        // up. Pressed at offset 100 and moved up by 30, the delta is -30 and the new offset 130.
        if (m_dragging)
            applyOffset(m_pressOffset - delta.y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_hold->stop();
        givePressBack();
        // The press is over before the delegate is called, so a reload or scroll from its side
        // finds no press in progress.
        m_touching = false;
        QPointer<TableViewCell> pressed = m_pressedCell;
        m_pressedCell = nullptr;
        if (pressed)
            pressed->setHighlighted(false);
        if (std::exchange(m_held, false)) {
            // The end of a press-and-hold is no tap.
        } else if (m_dragging) {
            m_dragging = false;
            QPointer<TableView> guard(this);
            // Told before settle runs, so an inset that the delegate opens here is where the list
            // comes to rest.
            if (m_delegate)
                m_delegate->scrollViewDidEndDragging(this, false);
            if (!guard)
                return true;
            settle();
        } else if (!m_swiping) {
            QPointer<TableView> guard(this);
            if (m_pressPath.isValid() && m_pressRowsChanged && !m_pressStale) {
                // The row now under the finger, whichever cell shows it.
                const IndexPath there = indexPathForRowAt(viewport()->mapFromGlobal(global));
                TableViewCell *now = cellForRow(there);
                // After a change of rows the cell proves nothing, as it may have been recycled.
                // Path, top and look must all match, or nothing is tapped.
                if (there == m_pressPath && now && rectForRow(there).top() == m_pressRowTop
                    && itemLook(now) == m_pressLook)
                    tapRow(there);
            } else if (pressed && pressed == cell && !m_pressStale && indexPathForCell(cell) == m_pressPath
                       && cell->rect().contains(cell->mapFromGlobal(global))) {
                // No rows changed, so the cell itself decides: the release must come to the
                // pressed cell, still at its path, with the finger inside it.
                tapRow(m_pressPath);
            } else if (!cell && swipedCell()) {
                // A tap beside the rows closes the open swipe actions.
                hideSwipeActions();
            }
            if (!guard)
                return true;
        }
        m_swiping = false;
        deleteDroppedPressedCell();
        // Whatever the release took, no row stays grey for it.
        clearHighlights();
        return true;
    }
    default:
        return false;
    }
}

void TableView::takePress()
{
    // As a phone's list cancels the touches of the views in its rows once
    // it drags: the rest of the press, the release too, comes here, so a
    // picture or a link the finger started on takes no tap.
    PressHold::takePress(viewport());
}

void TableView::givePressBack()
{
    PressHold::givePressBack(viewport());
}

// Makes up the release that did not arrive and sends it through handleTouch, so the press ends
// there like any other: a drag settles, and a tap on the pressed row counts.
void TableView::releaseLost(const QPoint &global)
{
    const QPoint at = viewport()->mapFromGlobal(global);
    // Still the cell pressed under the finger: the release is its own.
    TableViewCell *under = cellForRow(indexPathForRowAt(at));
    TableViewCell *cell = under && under == m_pressedCell ? under : nullptr;
    const QPoint local = cell ? cell->mapFromGlobal(global) : at;
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    handleTouch(cell, &release);
}

void TableView::cancelHold()
{
    m_hold->stop();
    PressHold::cancelPress();
}

bool TableView::eventFilter(QObject *watched, QEvent *event)
{
    // The three mouse events of a cell come here before the cell sees them, and a true result
    // keeps them from it.
    if (auto *cell = qobject_cast<TableViewCell *>(watched)) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return handleTouch(cell, event);
        default:
            break;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool TableView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
        // A row adopted while an ancestor had its updates off was seen to
        // keep them off once the ancestor's were back on (blank rows that
        // still took taps, after a start with the stored login): the rows
        // follow the viewport whenever it draws.
        if (viewport()->updatesEnabled()) {
            for (TableViewCell *cell : std::as_const(m_visibleCells))
                if (cell && !cell->updatesEnabled())
                    cell->setUpdatesEnabled(true);
            for (auto *map : {&m_headers, &m_footers})
                for (const QPointer<QWidget> &view : std::as_const(*map))
                    if (view && !view->updatesEnabled())
                        view->setUpdatesEnabled(true);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // On the viewport itself there is no cell: such a press can drag the list or close swipe
        // actions, but has no row to tap.
        if (handleTouch(nullptr, event))
            return true;
        break;
    default:
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// A row pressed on a table that goes out of sight is no tap at the release.
void TableView::hideEvent(QHideEvent *event)
{
    cancelHold();
    givePressBack();
    // With this false, the callback waiting in whenPressEnds does nothing when the finger lifts.
    m_touching = false;
    // Still uses m_pressedCell, so that is set to null afterwards.
    clearHighlights();
    m_pressedCell = nullptr;
    deleteDroppedPressedCell();
    QAbstractScrollArea::hideEvent(event);
}

void TableView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new width can wrap footers differently and change the heights the delegate gives, so the
    // whole layout is computed again; cells in sight stay and get new geometry.
    computeLayout();
    updateScrollRange();
    updateVisible();
}

// While at least one hold exists, updateVisible does nothing and scrolls are just noted, so
// several changes cost one layout. Holds are counted and may be nested.
TableView::LayoutHold::LayoutHold(TableView *table) : m_table(table)
{
    if (table)
        ++table->m_layoutHolds;
}

TableView::LayoutHold::~LayoutHold()
{
    if (!m_table || --m_table->m_layoutHolds > 0)
        return;
    // Lays out before reporting, so listeners find the rows in place. However many scrolls were
    // held back, they are reported once.
    m_table->updateVisible();
    if (std::exchange(m_table->m_scrolledWhileHeld, false))
        m_table->reportScroll();
}

void TableView::reportScroll()
{
    emit didScroll();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

// Qt calls this when the scroll bar's value changes. The distances are ignored, since
// layOutVisible places the rows from the whole offset.
void TableView::scrollContentsBy(int dx, int dy)
{
    Q_UNUSED(dx) Q_UNUSED(dy)
    if (!m_dragging)
        rowsMovedUnderPress();
    // Set by emptyWithoutCalls, during which neither the data source nor the delegate may be
    // called.
    if (m_quiet > 0) {
        placeFixedViews();
        return;
    }
    if (m_layoutHolds > 0) {
        m_scrolledWhileHeld = true;
        return;
    }
    updateVisible();
    reportScroll();
}
