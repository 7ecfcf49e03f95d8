#include "OptionPicker.h"

#include "UIStyle.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QtMath>

namespace {

constexpr int kMargin = 8;
constexpr int kSpacing = 4;
// Room a value keeps on each side inside its column.
constexpr int kPadding = 6;
constexpr int kFontSize = 20;
// A turn of pixel scrolling (a touchpad) settles this long after its last step.
constexpr int kWheelSettleMs = 150;
constexpr int kSnapMs = 150;

// A value as a column of that width shows it: whole, or cut with "…".
QString fitted(const QFont &font, const QString &option, int columnWidth)
{
    return UIStyle::fittedText(font, option, columnWidth - 2 * kPadding, Qt::ElideRight);
}

}  // namespace

// One wheel. Its position is a row number with a fraction: the row drawn in
// the band. Turning moves the position; stopping snaps it to a whole row,
// which becomes the selection.
class OptionPickerColumn : public QWidget {
public:
    OptionPickerColumn(OptionPicker *picker, int index) : QWidget(picker), m_picker(picker)
    {
        setObjectName(QStringLiteral("pickerColumn%1").arg(index));
        setFocusPolicy(Qt::StrongFocus);
        m_wheelSettle.setSingleShot(true);
        m_wheelSettle.setInterval(kWheelSettleMs);
        QObject::connect(&m_wheelSettle, &QTimer::timeout, this, [this] { settleAt(bandRow(), true); });
        m_snap.setDuration(kSnapMs);
        m_snap.setEasingCurve(QEasingCurve::OutCubic);
        QObject::connect(&m_snap, &QVariantAnimation::valueChanged, this,
                         [this](const QVariant &value) { setPosition(value.toReal()); });
    }

    const QStringList &options() const { return m_options; }
    // A wheel in the hand (or still taking a spin) has the row in its band;
    // one sliding to its stop has the row it stops at.
    int row() const { return m_dragging || m_wheelSettle.isActive() ? bandRow() : m_row; }
    bool turning() const
    {
        return m_dragging || m_wheelSettle.isActive() || m_snap.state() == QAbstractAnimation::Running;
    }

    // Keeps the selected row where the new options still have it.
    void setOptions(const QStringList &options)
    {
        m_options = options;
        if (options.isEmpty()) {
            stopMotion();
            m_row = -1;
            m_position = 0;
        } else {
            showRow(qBound(0, m_row, int(options.size()) - 1));
        }
        update();
    }

    void showRow(int row)
    {
        if (row < 0 || row >= m_options.size())
            return;
        // The wheel the user is holding or turning follows the hand, not the code.
        if (row == m_row && turning())
            return;
        stopMotion();
        m_row = row;
        setPosition(row);
    }

    QStringList shown() const
    {
        QStringList out;
        const int first = qFloor(m_position + 0.5);
        const int half = halfRowsInView();
        for (int r = first - half; r <= first + half; ++r)
            out.append(r >= 0 && r < m_options.size() ? m_options.at(r) : QString());
        return out;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_options.isEmpty())
            return;
        QPainter painter(this);
        painter.setFont(m_picker->rowFont());
        const int rowHeight = m_picker->rowHeight();
        const qreal bandTop = (height() - rowHeight) / 2.0;
        // Whole rows only: what is left above and below them stays blank.
        const qreal edge = bandTop - halfRowsInView() * rowHeight;
        if (edge > 0.5)
            painter.setClipRect(QRectF(0, edge, width(), height() - 2 * edge));
        const int first = qMax(0, qFloor(m_position - bandTop / rowHeight) - 1);
        const int last = qMin(int(m_options.size()) - 1, qCeil(m_position + bandTop / rowHeight) + 1);
        const QColor dim(0x9A, 0x9A, 0x9F);
        for (int r = first; r <= last; ++r) {
            const QRectF box(0, bandTop + (r - m_position) * rowHeight, width(), rowHeight);
            const bool inBand = qAbs(r - m_position) < 0.5;
            painter.setPen(inBand ? (m_keyFocus ? UIStyle::tintColor() : QColor(Qt::black)) : dim);
            painter.drawText(box, Qt::AlignCenter, fitted(m_picker->rowFont(), m_options.at(r), width()));
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || m_options.isEmpty()) {
            QWidget::mousePressEvent(event);
            return;
        }
        event->accept();
        m_pressed = true;
        m_dragging = false;
        m_pressY = event->position().y();
        m_snap.stop();
        stopWheel();
        m_pressPosition = m_position;
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_pressed)
            return;
        event->accept();
        const qreal moved = event->position().y() - m_pressY;
        if (!m_dragging && qAbs(moved) < QApplication::startDragDistance())
            return;
        m_dragging = true;
        // The wheel moves with the hand: pulling down brings the rows above into the band.
        setPosition(clampPosition(m_pressPosition - moved / m_picker->rowHeight()));
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!m_pressed)
            return;
        event->accept();
        m_pressed = false;
        if (m_dragging) {
            m_dragging = false;
            settleAt(bandRow(), true);
            return;
        }
        // A tap on a neighbour turns it into the band.
        const int rowHeight = m_picker->rowHeight();
        const qreal fromBand = (event->position().y() - height() / 2.0) / rowHeight;
        const int tapped = qFloor(m_position + fromBand + 0.5);
        if (tapped >= 0 && tapped < m_options.size())
            settleAt(tapped, true);
        else
            settleAt(bandRow(), true);
    }

    void wheelEvent(QWheelEvent *event) override
    {
        event->accept();
        if (m_options.isEmpty() || m_pressed)
            return;
        m_snap.stop();
        const QPoint pixels = event->pixelDelta();
        if (!pixels.isNull()) {
            setPosition(clampPosition(m_position - qreal(pixels.y()) / m_picker->rowHeight()));
        } else {
            // Each notch of a mouse wheel is one row; finer wheels add up to one.
            m_wheelRest += event->angleDelta().y();
            const int notches = m_wheelRest / 120;
            m_wheelRest -= notches * 120;
            if (notches == 0)
                return;
            setPosition(clampPosition(bandRow() - notches));
        }
        // The wheel stops when the turning pauses, or when the hand goes on
        // to press something else.
        if (!m_watching) {
            m_watching = true;
            qApp->installEventFilter(this);
        }
        m_wheelSettle.start();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::TouchBegin) &&
            watched != this && m_wheelSettle.isActive())
            settleAt(bandRow(), false);
        return false;
    }

    void hideEvent(QHideEvent *event) override
    {
        QWidget::hideEvent(event);
        if (m_wheelSettle.isActive())
            settleAt(bandRow(), false);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const int last = int(m_options.size()) - 1;
        const int from = row();
        int to = from;
        switch (event->key()) {
        case Qt::Key_Up: to = from - 1; break;
        case Qt::Key_Down: to = from + 1; break;
        case Qt::Key_PageUp: to = from - (OptionPicker::kVisibleRows - 1); break;
        case Qt::Key_PageDown: to = from + (OptionPicker::kVisibleRows - 1); break;
        case Qt::Key_Home: to = 0; break;
        case Qt::Key_End: to = last; break;
        case Qt::Key_Left:
        case Qt::Key_Right: {
            // The neighbouring wheel takes the keys.
            const int step = event->key() == Qt::Key_Left ? -1 : 1;
            if (QWidget *next = m_picker->columnWidget(int(m_picker->m_columns.indexOf(this)) + step)) {
                next->setFocus(Qt::TabFocusReason);
                event->accept();
                return;
            }
            QWidget::keyPressEvent(event);
            return;
        }
        default: QWidget::keyPressEvent(event); return;
        }
        event->accept();
        if (last < 0)
            return;
        settleAt(qBound(0, to, last), false);
    }

    // Only focus given by the keyboard marks the band: a click needs no mark.
    void focusInEvent(QFocusEvent *event) override
    {
        QWidget::focusInEvent(event);
        m_keyFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        update();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QWidget::focusOutEvent(event);
        m_keyFocus = false;
        update();
    }

private:
    // Whole rows in view above (and below) the band.
    int halfRowsInView() const
    {
        const int rowHeight = m_picker->rowHeight();
        return qFloor((height() - rowHeight) / 2.0 / rowHeight + 0.01);
    }
    int bandRow() const
    {
        return m_options.isEmpty() ? -1 : qBound(0, qFloor(m_position + 0.5), int(m_options.size()) - 1);
    }
    qreal clampPosition(qreal position) const { return qBound(0.0, position, qMax(0.0, m_options.size() - 1.0)); }
    void setPosition(qreal position)
    {
        m_position = position;
        update();
    }
    void stopWheel()
    {
        if (m_watching) {
            m_watching = false;
            qApp->removeEventFilter(this);
        }
        m_wheelSettle.stop();
    }
    void stopMotion()
    {
        m_snap.stop();
        stopWheel();
        m_dragging = false;
        m_pressed = false;
    }

    // The wheel stops on the row: it becomes the selection at once, and the
    // wheel slides the rest of the way.
    void settleAt(int row, bool animated)
    {
        m_snap.stop();
        stopWheel();
        const bool changed = row != m_row;
        m_row = row;
        if (animated && !qFuzzyCompare(m_position + 1.0, row + 1.0)) {
            m_snap.setStartValue(m_position);
            m_snap.setEndValue(qreal(row));
            m_snap.start();
        } else {
            setPosition(row);
        }
        if (changed)
            m_picker->userPicked(this, row);
    }

    OptionPicker *m_picker;
    QStringList m_options;
    int m_row = -1;
    qreal m_position = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    qreal m_pressY = 0;
    qreal m_pressPosition = 0;
    int m_wheelRest = 0;
    bool m_keyFocus = false;
    bool m_watching = false;
    QTimer m_wheelSettle;
    QVariantAnimation m_snap;
};

OptionPicker::OptionPicker(QWidget *parent) : QWidget(parent), m_font(UIStyle::font(kFontSize))
{
    UIStyle::ensureInstalled();
    setMinimumHeight(kMinimumRowHeight * kVisibleRows);
}

OptionPicker::~OptionPicker() = default;

void OptionPicker::setColumns(const QList<QStringList> &columns)
{
    qDeleteAll(m_columns);
    m_columns.clear();
    for (int c = 0; c < columns.size(); ++c) {
        auto *column = new OptionPickerColumn(this, c);
        m_columns.append(column);
        column->setOptions(columns.at(c));
        column->show();
    }
    layoutColumns();
}

void OptionPicker::setOptions(int column, const QStringList &options)
{
    if (column < 0 || column >= m_columns.size())
        return;
    // Other values may need other widths.
    const bool changed = options != m_columns.at(column)->options();
    m_columns.at(column)->setOptions(options);
    if (changed)
        layoutColumns();
}

QStringList OptionPicker::options(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column)->options() : QStringList();
}

int OptionPicker::selectedRow(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column)->row() : -1;
}

QString OptionPicker::selectedOption(int column) const
{
    const int row = selectedRow(column);
    return row >= 0 ? options(column).value(row) : QString();
}

void OptionPicker::selectRow(int row, int column)
{
    if (column >= 0 && column < m_columns.size())
        m_columns.at(column)->showRow(row);
}

bool OptionPicker::isTurning() const
{
    for (const OptionPickerColumn *column : m_columns) {
        if (column->turning())
            return true;
    }
    return false;
}

QStringList OptionPicker::shownOptions(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column)->shown() : QStringList();
}

QWidget *OptionPicker::columnWidget(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns.at(column) : nullptr;
}

int OptionPicker::rowHeight() const
{
    // Rows grow with the chosen text size as far as the pane allows.
    const int tallest = qMax(kRowHeight, qRound(kRowHeight * UIStyle::textScale()));
    return qBound(kMinimumRowHeight, height() / kVisibleRows, tallest);
}

void OptionPicker::userPicked(OptionPickerColumn *column, int row)
{
    const int index = int(m_columns.indexOf(column));
    if (index >= 0 && m_handler)
        m_handler(index, row);
}

void OptionPicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutColumns();
}

// Each column is as wide as its widest value and the room left is shared
// out. The rows keep the chosen text size: when the values do not fit side
// by side, the narrow columns keep their width and the wide ones share the
// rest, their long values cut with "…".
void OptionPicker::layoutColumns()
{
    if (m_columns.isEmpty())
        return;
    const int count = int(m_columns.size());
    const int room = qMax(0, width() - 2 * kMargin - kSpacing * (count - 1));
    m_font = UIStyle::font(qMin(kFontSize * UIStyle::textScale(), qreal(rowHeight() - 8)));
    QList<int> widths;
    int total = 0;
    for (const OptionPickerColumn *column : m_columns) {
        int widest = 0;
        for (const QString &option : column->options())
            widest = qMax(widest, UIStyle::textWidth(m_font, option));
        widths.append(widest + 2 * kPadding);
        total += widths.last();
    }
    if (total > room) {
        // Narrowest first: a column within its fair share of what is left
        // keeps its width; the others split what remains evenly.
        QList<int> order(count);
        for (int c = 0; c < count; ++c)
            order[c] = c;
        std::stable_sort(order.begin(), order.end(), [&widths](int a, int b) { return widths.at(a) < widths.at(b); });
        int left = room;
        for (int k = 0; k < count; ++k) {
            const int c = order.at(k);
            const int share = left / (count - k);
            if (widths.at(c) > share) {
                for (int j = k; j < count; ++j)
                    widths[order.at(j)] = left / (count - k) + (j - k < left % (count - k) ? 1 : 0);
                break;
            }
            left -= widths.at(c);
        }
        total = room;
    }
    const int extra = qMax(0, room - total);
    int x = kMargin;
    for (int c = 0; c < count; ++c) {
        const int share = extra / count + (c < extra % count ? 1 : 0);
        m_columns.at(c)->setGeometry(x, 0, widths.at(c) + share, height());
        x += widths.at(c) + share + kSpacing;
        m_columns.at(c)->update();
    }
}

QString OptionPicker::shownText(int column, int row) const
{
    const QWidget *wheel = columnWidget(column);
    return wheel ? fitted(m_font, options(column).value(row), wheel->width()) : QString();
}

void OptionPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const int rowHeight = this->rowHeight();
    const int top = (height() - rowHeight) / 2;
    painter.setPen(QPen(UIStyle::separatorColor(), 0));
    painter.drawLine(0, top, width(), top);
    painter.drawLine(0, top + rowHeight, width(), top + rowHeight);
}
