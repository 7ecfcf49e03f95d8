/*
 * Keeps one panel with the date wheel and its button bar, hidden in the cell and moved to an
 * overlay on the window while editing. setSelected() starts the edit through
 * becomeFirstResponder(), and turns of the wheel go through dateChanged() to the label and the
 * delegate. done(), cancelTime() or a press outside the panel leads to resignFirstResponder(),
 * which brings the panel back and deselects the row. m_dateValue is what the row shows and
 * m_savedValue is what Cancel restores.
 */
#include "DateInputTableViewCell.h"

#include "DateInputTableViewCellDelegate.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Label.h"
#include "ui/OverlayView.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace {

const char *const kDefaultFormat = "yyyy-MM-dd HH:mm";


DatePicker::Mode wheelMode(int mode)
{
    switch (mode) {
    case DateInputTableViewCell::Date:
        return DatePicker::Mode::Date;
    case DateInputTableViewCell::DateAndTime:
        return DatePicker::Mode::DateAndTime;
    default:
        return DatePicker::Mode::Time;  // countdowns turn the time wheels too
    }
}

}  // namespace

DateInputTableViewCell::DateInputTableViewCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : QVRCustomSeparatorCell(style, reuseIdentifier, parent)
{
    initalizeInputView();
}

// During an edit the panel is a child of the overlay, so deleting that also deletes the wheel and
// the bar; otherwise they go as children of the cell.
DateInputTableViewCell::~DateInputTableViewCell()
{
    // The wheel's layer lives on the window; it goes with the cell.
    delete m_inputHost.data();
}

void DateInputTableViewCell::initalizeInputView()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("dateInputPanel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#dateInputPanel { background: white; }"));
    panel->hide();
    // Presses on the wheel's panel stay there; only a tap above it ends editing.
    panel->setAttribute(Qt::WA_NoMousePropagation);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_datePicker = new DatePicker(DatePicker::Mode::DateAndTime, panel);
    if (m_dateValue.isValid()) {
        m_datePicker->setDate(QVRTimeUtil::toZone(m_dateValue));
        m_savedValue = m_dateValue;
    }
    m_datePicker->setDateChangedHandler([this](const QDateTime &date) { dateChanged(date); });
    column->addWidget(m_datePicker);
    m_fixedFormat = QString::fromLatin1(kDefaultFormat);
    refreshLabel();
}

Label *DateInputTableViewCell::detailLabel() const
{
    if (Label *label = detailTextLabel())
        return label;
    const QList<Label *> labels = findChildren<Label *>();
    for (Label *label : labels) {
        if (label->property("tag").toInt() == 101)
            return label;
    }
    return nullptr;
}

QWidget *DateInputTableViewCell::inputView() const
{
    return m_datePicker;
}

QWidget *DateInputTableViewCell::inputAccessoryView()
{
    if (m_toolbar)
        return m_toolbar;
    QWidget *panel = m_datePicker->parentWidget();
    m_toolbar = new QWidget(panel);
    m_toolbar->setObjectName(QStringLiteral("dateInputToolbar"));
    m_toolbar->setAttribute(Qt::WA_StyledBackground);
    // Black translucent bar.
    m_toolbar->setStyleSheet(QStringLiteral("#dateInputToolbar { background: rgba(0, 0, 0, 204); }"));
    m_toolbar->setFixedHeight(kToolbarHeight);
    auto *row = new QHBoxLayout(m_toolbar);
    row->setContentsMargins(8, 0, 8, 0);
    auto *cancel = new Button(QStringLiteral("取消"), m_toolbar);
    cancel->setObjectName(QStringLiteral("cancelItem"));
    cancel->setTitleColor(Qt::white);
    cancel->setAction([this] { cancelTime(); });
    auto *doneItem = new Button(QStringLiteral("完成"), m_toolbar);
    doneItem->setObjectName(QStringLiteral("doneItem"));
    doneItem->setTitleColor(Qt::white);
    doneItem->setTitleFont(UIStyle::font(17, true));
    doneItem->setAction([this] { done(); });
    row->addWidget(cancel);
    row->addStretch(1);
    row->addWidget(doneItem);
    // Index 0 puts the bar above the wheel. The cast relies on the QVBoxLayout that
    // initalizeInputView() gave the panel.
    static_cast<QVBoxLayout *>(panel->layout())->insertWidget(0, m_toolbar);
    return m_toolbar;
}

TableView *DateInputTableViewCell::tableView() const
{
    // The cell may sit one or more views below the table (its viewport).
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *table = qobject_cast<TableView *>(w))
            return table;
    }
    return nullptr;
}

bool DateInputTableViewCell::becomeFirstResponder()
{
    if (m_editing)
        return true;
    QWidget *window = OverlayView::defaultHost();
    if (!window)
        window = this->window();
    if (!window)
        return false;
    m_editing = true;
    // Cancel puts back what the row showed when editing began.
    m_savedValue = m_dateValue;
    if (m_dateValue.isValid()) {
        m_datePicker->setDate(QVRTimeUtil::toZone(m_dateValue));
    } else {
        const QDateTime now = QVRTimeUtil::dateTimeForSeconds(QVRTimeUtil::nowSeconds());
        // Seconds are dropped: at 14:37:52 the wheel is set to 14:37:00.
        m_datePicker->setDate(QVRTimeUtil::localDateTime(now.date(), QTime(now.time().hour(), now.time().minute())));
    }
    inputAccessoryView();

    auto *host = new OverlayView(window);
    host->setObjectName(QStringLiteral("dateInputHost"));
    host->setDimColor(Qt::transparent);
    m_inputHost = host;
    QWidget *panel = m_datePicker->parentWidget();
    // Reparenting hides a widget, hence the show() below.
    panel->setParent(host);
    const int height = kToolbarHeight + m_datePicker->sizeHint().height();
    // Captures by value because the watcher keeps calling it after this function returns. With a
    // wheel 216 high the panel is 260 high, and on a host 568 high it starts at 308.
    auto place = [host, panel, height] { panel->setGeometry(0, host->height() - height, host->width(), height); };
    place();
    panel->show();
    host->show();
    host->raise();
    // A tap above the wheel ends editing, as tapping away does.
    class Watcher : public QObject {
    public:
        Watcher(DateInputTableViewCell *cell, OverlayView *host, std::function<void()> place)
            : QObject(host), m_cell(cell), m_place(std::move(place))
        {
            host->installEventFilter(this);
        }
        // A resize puts the panel back at the bottom edge. A press ends the edit without restoring
        // anything, so a date already turned to stays. Returning false lets the overlay handle the
        // events as well.
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Resize)
                m_place();
            else if (event->type() == QEvent::MouseButtonPress && m_cell)
                m_cell->resignFirstResponder();
            return false;
        }

    private:
        QPointer<DateInputTableViewCell> m_cell;
        std::function<void()> m_place;
    };
    new Watcher(this, host, place);
    return true;
}

bool DateInputTableViewCell::resignFirstResponder()
{
    if (!m_editing)
        return false;
    m_editing = false;
    QWidget *panel = m_datePicker->parentWidget();
    panel->hide();
    // Taken back before the overlay goes, as the overlay deletes its children and the panel is
    // needed for the next edit.
    panel->setParent(this);
    panel->hide();
    if (m_inputHost) {
        m_inputHost->hide();
        // This can run inside the event filter while the overlay is still receiving the press, so
        // the deletion waits for the event loop.
        m_inputHost->deleteLater();
    }
    m_inputHost = nullptr;
    // setSelected() starts an edit only on a change from unselected to selected, so a row left
    // selected would not open the wheel again.
    if (TableView *table = tableView()) {
        const IndexPath path = table->indexPathForCell(this);
        if (path.isValid())
            table->deselectRow(path, true);
    }
    return true;
}

void DateInputTableViewCell::setSelected(bool selected)
{
    const bool wasSelected = isSelected();
    QVRCustomSeparatorCell::setSelected(selected);
    // Selection starts editing; it does not replace the value shown.
    if (selected && !wasSelected && !m_editing)
        becomeFirstResponder();
}

void DateInputTableViewCell::dateChanged(const QDateTime &date)
{
    // m_savedValue is left alone here, so Cancel can undo any number of turns.
    m_dateValue = date;
    refreshLabel();
    tellDelegate();
}

void DateInputTableViewCell::done()
{
    const QDateTime before = m_dateValue;
    // Read from the wheel because one left unturned need not have gone through dateChanged(): an
    // empty row confirmed at once takes the date the wheel opened on. After a turn the value
    // already matches, and the delegate is not told twice.
    m_dateValue = m_datePicker->date();
    m_savedValue = m_dateValue;
    refreshLabel();
    if (m_dateValue != before)
        tellDelegate();
    resignFirstResponder();
}

void DateInputTableViewCell::cancelTime()
{
    const QDateTime before = m_dateValue;
    m_dateValue = m_savedValue;
    refreshLabel();
    // The delegate heard of the turned wheel; it hears of the way back too.
    if (m_dateValue != before)
        tellDelegate();
    resignFirstResponder();
}

void DateInputTableViewCell::tellDelegate()
{
    // An invalid date is not reported; cancelling back to an empty row changes only the label.
    if (m_delegate && m_dateValue.isValid())
        m_delegate->tableViewCell(this, m_dateValue);
}

void DateInputTableViewCell::setDateValue(const QDateTime &value)
{
    m_dateValue = value;
    // During an edit Cancel still returns to the value from its start, so a date set by code
    // meanwhile does not replace the saved one.
    if (!m_editing)
        m_savedValue = value;
    refreshLabel();
}

void DateInputTableViewCell::setDatePickerMode(int mode)
{
    m_mode = mode;
    m_datePicker->setMode(wheelMode(mode));
    m_fixedFormat.clear();
    // Date gives Medium and None, Time gives None and Short. CountDownTimer gives None twice,
    // which makes the label text empty. The fixed format is dropped above, so setDateFormat() has
    // to come after this call to take effect.
    m_dateStyle = (mode == Date || mode == DateAndTime) ? FormatStyle::Medium : FormatStyle::None;
    m_timeStyle = (mode == Time || mode == DateAndTime) ? FormatStyle::Short : FormatStyle::None;
    refreshLabel();
}

void DateInputTableViewCell::setMaxDate(const QDateTime &date)
{
    m_datePicker->setMaximumDate(date);
}

void DateInputTableViewCell::setMinDate(const QDateTime &date)
{
    m_datePicker->setMinimumDate(date);
}

void DateInputTableViewCell::setDateFormat(const QString &format)
{
    m_fixedFormat = format;
    refreshLabel();
}

void DateInputTableViewCell::setDateStyle(FormatStyle style)
{
    m_fixedFormat.clear();
    m_dateStyle = style;
    refreshLabel();
}

void DateInputTableViewCell::setTimeStyle(FormatStyle style)
{
    m_fixedFormat.clear();
    m_timeStyle = style;
    refreshLabel();
}

QString DateInputTableViewCell::formattedDate(const QDateTime &date) const
{
    if (!date.isValid())
        return {};
    const QDateTime local = QVRTimeUtil::toZone(date);
    // A fixed format wins over both styles, and an empty one falls through to them. The initial
    // format turns 5 March 2024, 14:07 into "2024-03-05 14:07".
    if (!m_fixedFormat.isEmpty())
        return local.toString(m_fixedFormat);
    const QLocale locale = QLocale::system();
    QStringList parts;
    // Medium maps to the locale's short form and Short to its narrow one. A style of None adds no
    // part, so the join leaves no stray space.
    if (m_dateStyle != FormatStyle::None)
        parts.append(locale.toString(local.date(), m_dateStyle == FormatStyle::Medium ? QLocale::ShortFormat : QLocale::NarrowFormat));
    if (m_timeStyle != FormatStyle::None)
        parts.append(locale.toString(local.time(), QLocale::ShortFormat));
    return parts.join(QLatin1Char(' '));
}

void DateInputTableViewCell::refreshLabel()
{
    if (Label *label = detailLabel())
        label->setText(formattedDate(m_dateValue));
    // The detail takes the room of its new text (an empty one was laid out as none).
    layoutSubviews();
}

void DateInputTableViewCell::prepareForReuse()
{
    QVRCustomSeparatorCell::prepareForReuse();
    resignFirstResponder();
    // A reused cell starts with a date only, unlike a new one, which has the fixed date and time
    // format. The value and the delegate are kept until the row's owner sets others.
    m_fixedFormat.clear();
    m_timeStyle = FormatStyle::None;
    m_dateStyle = FormatStyle::Medium;
    m_mode = Date;
    m_datePicker->setMode(DatePicker::Mode::Date);
    m_datePicker->setMinimumDate(QDateTime());
    m_datePicker->setMaximumDate(QDateTime());
    refreshLabel();
}
