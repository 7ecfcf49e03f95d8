#pragma once

// A table row. The default styles lay out textLabel, detailTextLabel and
// imageView; custom cells put their own widgets into contentView(). Cells
// with a reuse identifier are recycled by the table (prepareForReuse() runs
// when a recycled cell is handed out again).

#include "IndexPath.h"
#include "TableViewRowAction.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

class ImageView;
class Label;
class Button;

class TableViewCell : public QWidget {
    Q_OBJECT
public:
    enum class CellStyle { Default, Value1, Subtitle };
    enum class AccessoryType { None, DisclosureIndicator, Checkmark, DetailButton };
    enum class SelectionStyle { None, Default };

    explicit TableViewCell(CellStyle style = CellStyle::Default, const QString &reuseIdentifier = {},
                           QWidget *parent = nullptr);

    CellStyle cellStyle() const { return m_style; }
    QString reuseIdentifier() const { return m_reuseIdentifier; }

    Label *textLabel() const { return m_textLabel; }
    // Null for the Default style.
    Label *detailTextLabel() const { return m_detailLabel; }
    ImageView *imageView() const { return m_imageView; }
    QWidget *contentView() const { return m_contentView; }

    AccessoryType accessoryType() const { return m_accessory; }
    void setAccessoryType(AccessoryType type);
    // A widget in place of the accessory; the cell takes it over.
    QWidget *accessoryView() const { return m_accessoryView; }
    void setAccessoryView(QWidget *view);
    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &color);

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);

    // Run by the table before a recycled cell is handed out again.
    virtual void prepareForReuse();

    // Set by the table.
    IndexPath indexPath() const { return m_indexPath; }
    void setIndexPath(const IndexPath &path) { m_indexPath = path; }
    void setSeparator(bool visible, int leftInset, const QColor &color, bool topLine);

    // Swipe actions: shown at the right, uncovered as the content slides
    // left by their width; the content keeps its width and layout.
    void showSwipeActions(const QList<TableViewRowAction> &actions);
    void hideSwipeActions();
    bool isShowingSwipeActions() const { return !m_actionButtons.isEmpty(); }
    QList<Button *> swipeActionButtons() const;

signals:
    void accessoryButtonTapped();

protected:
    // A press held still on the row for half a second, no drag or swipe
    // having begun; pos in the cell's coordinates. Answering true takes the
    // press (its release is no tap, later moves neither scroll nor swipe);
    // the default takes none.
    virtual bool pressHeld(const QPoint &pos);
    // Lays out the default labels and image inside contentView; custom cells
    // may override (call the base first) or use a layout on contentView.
    virtual void layoutSubviews();
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class TableView;
    int accessoryWidth() const;
    void layOutOnce();

    CellStyle m_style;
    QString m_reuseIdentifier;
    QWidget *m_contentView;
    Label *m_textLabel;
    Label *m_detailLabel = nullptr;
    ImageView *m_imageView;
    QWidget *m_accessoryWidget = nullptr;
    QPointer<QWidget> m_accessoryView;
    AccessoryType m_accessory = AccessoryType::None;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    QColor m_background = Qt::white;
    bool m_selected = false;
    bool m_highlighted = false;
    IndexPath m_indexPath;
    bool m_separatorVisible = true;
    bool m_topLine = false;
    int m_separatorInset = 15;
    QColor m_separatorColor;
    QList<QPointer<Button>> m_actionButtons;
    int m_actionsWidth = 0;
    bool m_layingOut = false;
    bool m_sized = false;
};
