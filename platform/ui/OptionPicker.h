#pragma once

// One or more wheels of options side by side; each wheel has one selected
// row, shown in the band across the middle with its neighbours above and
// below. A wheel turns by the mouse wheel, a drag, a tap on a neighbour or
// the arrow keys, and its selection is always the row in the band once it
// stops.

#include <QFont>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class OptionPickerColumn;

class OptionPicker : public QWidget {
    Q_OBJECT
public:
    // At the standard text size; larger sizes grow it.
    static constexpr int kRowHeight = 36;
    static constexpr int kVisibleRows = 5;
    // Lower pickers keep five rows in view on shorter ones.
    static constexpr int kMinimumRowHeight = 26;

    explicit OptionPicker(QWidget *parent = nullptr);
    ~OptionPicker() override;

    void setColumns(const QList<QStringList> &columns);
    void setOptions(int column, const QStringList &options);
    int numberOfColumns() const { return int(m_columns.size()); }
    QStringList options(int column) const;
    // The row in the band; -1 when the column has no options. While a wheel
    // turns, the row it would stop at.
    int selectedRow(int column) const;
    QString selectedOption(int column) const;
    void selectRow(int row, int column);
    // Runs when a wheel the user turned stops on a row (not for selectRow).
    void setSelectionHandler(std::function<void(int column, int row)> handler) { m_handler = std::move(handler); }
    // A wheel is in the hand, taking a spin or sliding to its stop.
    bool isTurning() const;

    // What the wheel of the column shows from top to bottom, the band's row
    // in the middle (empty texts above the first and below the last row).
    QStringList shownOptions(int column) const;
    // A row's value as its column draws it: whole, or cut with "…" when the
    // column is narrower than the value.
    QString shownText(int column, int row) const;
    // The widget of a column (for aiming input at it) and the font its rows
    // are drawn in.
    QWidget *columnWidget(int column) const;
    QFont rowFont() const { return m_font; }
    int rowHeight() const;

    QSize sizeHint() const override { return QSize(320, kRowHeight * kVisibleRows); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class OptionPickerColumn;
    void layoutColumns();
    void userPicked(OptionPickerColumn *column, int row);

    QList<OptionPickerColumn *> m_columns;
    QFont m_font;
    std::function<void(int, int)> m_handler;
};
