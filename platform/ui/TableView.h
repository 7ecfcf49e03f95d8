#pragma once

// A phone-style table: sections of rows from a data source, plain or grouped
// style, hairline separators, headers and footers, selection, swipe actions
// and a section index. Only the rows in view have cell widgets; cells with a
// reuse identifier are recycled through dequeueReusableCell().

#include "IndexPath.h"
#include "ListViewHost.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVector>
#include <functional>

class PressHold;
class QVariantAnimation;
class TableSectionIndexBar;
class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

class TableView : public QAbstractScrollArea, private ListViewHost {
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };
    enum class SeparatorStyle { None, SingleLine };
    enum class ScrollPosition { None, Top, Middle, Bottom };
    // How long a still press lasts before it is a press-and-hold.
    static constexpr int kPressHoldMs = 500;

    explicit TableView(Style style = Style::Plain, QWidget *parent = nullptr);
    ~TableView() override;

    Style style() const { return m_style; }
    // Setting one reloads the table. Clearing one (or its destruction)
    // empties the table without calling either, as a screen tearing down
    // its table relies on; the next reload asks the data source again.
    void setDataSource(TableViewDataSource *dataSource);
    TableViewDataSource *dataSource() const { return m_dataSource; }
    void setDelegate(TableViewDelegate *delegate);
    TableViewDelegate *delegate() const { return m_delegate; }

    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height);
    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style);
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor &color);
    int separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(int left);
    void setBackgroundColor(const QColor &color);

    // Widgets above the first and below the last section; the table takes
    // them over. Their height is their current height (or size hint).
    QWidget *tableHeaderView() const { return m_tableHeader; }
    void setTableHeaderView(QWidget *view);
    QWidget *tableFooterView() const { return m_tableFooter; }
    void setTableFooterView(QWidget *view);

    // Cells of an identifier made by the factory when none can be recycled.
    void registerCell(const QString &identifier, std::function<TableViewCell *()> factory);
    // A recycled cell of that identifier, else a new one from the registered
    // factory, else null.
    TableViewCell *dequeueReusableCell(const QString &identifier);
    // Makes one cell of a registered identifier ahead of need and keeps it
    // hidden for reuse, when fewer than `count` wait there; answers whether
    // it made one. A screen waiting for its rows so spreads the making of a
    // screenful of cells over idle turns of the loop.
    bool prepareReusableCell(const QString &identifier, int count);

    // Holds placing the cells while it lives; the rows in view are placed
    // once when the last hold ends, and a scroll made meanwhile is reported
    // then. A reload followed by a scroll so lays out only the screen the
    // scroll ends on.
    class LayoutHold {
    public:
        explicit LayoutHold(TableView *table);
        ~LayoutHold();
        LayoutHold(const LayoutHold &) = delete;
        LayoutHold &operator=(const LayoutHold &) = delete;

    private:
        QPointer<TableView> m_table;
    };

    // Reloading asks the data source again; call the insert and delete
    // methods after changing the data the same way.
    void reloadData();
    void reloadSections(const QList<int> &sections);
    void reloadRows(const QList<IndexPath> &indexPaths);
    void insertRows(const QList<IndexPath> &indexPaths);
    void deleteRows(const QList<IndexPath> &indexPaths);
    void insertSections(const QList<int> &sections);
    void deleteSections(const QList<int> &sections);

    int numberOfSections() const { return m_sections.size(); }
    int numberOfRowsInSection(int section) const;
    // The rectangle of a row in content coordinates; null when it does not exist.
    QRect rectForRow(const IndexPath &indexPath) const;
    QRect rectForHeaderInSection(int section) const;
    // The row at a point of the viewport; invalid (-1, -1) when none.
    IndexPath indexPathForRowAt(const QPoint &viewportPoint) const;
    // The cell showing a row, null when the row is not in view.
    TableViewCell *cellForRow(const IndexPath &indexPath) const;
    IndexPath indexPathForCell(const TableViewCell *cell) const;
    QList<TableViewCell *> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    // The header widget of a section while it is in view.
    QWidget *headerViewForSection(int section) const;

    void scrollToRow(const IndexPath &indexPath, ScrollPosition position = ScrollPosition::None, bool animated = false);
    int contentHeight() const { return m_contentHeight; }
    // Negative while the list is pulled down past its top (the rows follow
    // the finger; they slide back when it lets go) or rests on a top inset.
    int contentOffsetY() const;
    void setContentOffsetY(int y);
    // Space held open above the first row: a list at its top rests at
    // -inset; changing it slides the list there.
    int contentInsetTop() const { return m_insetTop; }
    void setContentInsetTop(int inset);
    // The space above the first row while the list is pulled down or rests
    // on its inset; what is put into it shows only there, clipped to it.
    QWidget *pullSpace() const { return m_pullSpace; }

    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows);
    bool allowsMultipleSelection() const { return m_allowsMultiple; }
    void setAllowsMultipleSelection(bool allows);
    // Programmatic selection does not call the delegate.
    void selectRow(const IndexPath &indexPath, bool animated = false, ScrollPosition position = ScrollPosition::None);
    void deselectRow(const IndexPath &indexPath, bool animated = false);
    IndexPath indexPathForSelectedRow() const;  // invalid when none
    QList<IndexPath> indexPathsForSelectedRows() const;

    // Taps a row as the user would: selection and the delegate's didSelectRow.
    void tapRow(const IndexPath &indexPath);
    // Reveals a row's swipe actions (as a left swipe does); false when the
    // delegate gives none or the row is not in view.
    bool revealSwipeActions(const IndexPath &indexPath);
    void hideSwipeActions();

    TableSectionIndexBar *sectionIndexBar() const { return m_indexBar; }

signals:
    void didScroll();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    struct SectionLayout {
        int top = 0;
        int headerHeight = 0;
        int footerHeight = 0;
        QVector<int> rowTops;  // relative to the first row of the section
        QVector<int> rowHeights;
        int rowsHeight = 0;
        QString headerTitle;
        QString footerTitle;
    };

    void clientDestroyed(ListViewClient *client) override;
    // Drops rows, cells and headers and reports no scroll.
    void emptyWithoutCalls();
    void computeLayout();
    void updateScrollRange();
    void updateVisible();
    // One pass of updateVisible; stops early when a reload was asked during it.
    void layOutVisible();
    // didScroll, then the delegate's scrollViewDidScroll.
    void reportScroll();
    void recycle(TableViewCell *cell);
    void recycleVisible(const std::function<bool(const IndexPath &)> &which);
    void dropHeaders(const std::function<bool(int)> &which);
    QWidget *makeSupplementary(int section, bool header);
    void placeFixedViews();
    void updateIndexBar();
    bool handleTouch(TableViewCell *cell, QEvent *event);
    // The row whose swipe actions show, if any.
    TableViewCell *swipedCell() const;
    // Cancels the press-and-hold of the pressed cell (a drag or swipe began).
    void cancelHold();
    // A drag or swipe began: the press is the table's until the release.
    void takePress();
    void givePressBack();
    // The list scrolled or was pulled while a row is pressed: the release
    // taps none.
    void rowsMovedUnderPress();
    // Rows reloaded, inserted or removed while a row is pressed: the release
    // taps the row pressed only if it still lies there, showing the same.
    void rowsChangedUnderPress();
    // Ends the grey of the rows: a press that takes no row leaves none.
    void clearHighlights();
    void deleteDroppedPressedCell();
    // The release of the table's press went elsewhere (the widget pressed
    // was deleted): ends the press as that release would have.
    void releaseLost(const QPoint &global);
    // Shows the offset: past the scroll range's top it is taken up by the pull.
    void applyOffset(int y);
    void setPull(int pull);
    // Slides the list to where it rests (its top inset when above its top).
    void settle();
    void shiftSelection(const std::function<IndexPath(const IndexPath &)> &map);
    int headerTop(int section) const { return m_sections.at(section).top; }
    int rowsTop(int section) const { return m_sections.at(section).top + m_sections.at(section).headerHeight; }
    int tableHeaderHeight() const;

    Style m_style;
    TableViewDataSource *m_dataSource = nullptr;
    TableViewDelegate *m_delegate = nullptr;
    int m_rowHeight = 44;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    QColor m_separatorColor;
    int m_separatorInset = 15;
    QPointer<QWidget> m_tableHeader;
    QPointer<QWidget> m_tableFooter;
    QVector<SectionLayout> m_sections;
    int m_contentHeight = 0;
    int m_footerTop = 0;
    QHash<IndexPath, QPointer<TableViewCell>> m_visibleCells;
    QHash<QString, QList<QPointer<TableViewCell>>> m_reusePool;
    QHash<QString, std::function<TableViewCell *()>> m_factories;
    QHash<int, QPointer<QWidget>> m_headers;  // section -> header widget in view
    QHash<int, QPointer<QWidget>> m_footers;
    QSet<IndexPath> m_selected;
    bool m_allowsSelection = true;
    bool m_allowsMultiple = false;
    bool m_updating = false;
    bool m_updateAgain = false;
    int m_layoutHolds = 0;
    int m_quiet = 0;
    bool m_scrolledWhileHeld = false;
    TableSectionIndexBar *m_indexBar;
    QWidget *m_pullSpace;
    int m_pull = 0;
    int m_insetTop = 0;
    QVariantAnimation *m_settle = nullptr;
    QPointer<TableViewCell> m_swipedCell;
    // Touch tracking on cells.
    QPointer<TableViewCell> m_pressedCell;
    IndexPath m_pressPath{-1, -1};
    bool m_pressStale = false;
    bool m_pressRowsChanged = false;
    int m_pressSerial = 0;
    // A pressed cell of no reuse kind that a reload dropped: kept until the
    // press ends, as its release goes to the widget pressed.
    QPointer<TableViewCell> m_droppedPressedCell;
    int m_pressRowTop = 0;
    QStringList m_pressLook;
    QPoint m_pressGlobal;
    int m_pressOffset = 0;
    bool m_dragging = false;
    bool m_swiping = false;
    bool m_touching = false;
    PressHold *m_hold;
    bool m_held = false;
};
