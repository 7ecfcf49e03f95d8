#pragma once

// A table row that edits a date in place. It shows its value in the detail
// label; selecting the row raises a date wheel with a Cancel / Done bar at
// the bottom of the window, as a keyboard would rise. The wheel starts at
// the shown value (now when empty). Turning it shows the new date at once;
// Done keeps it, Cancel puts back the value the row had when editing began.
// A value set by code stays until the user confirms another one.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QDateTime>
#include <QPointer>

class DatePicker;
class DateInputTableViewCellDelegate;
class Label;
class OverlayView;
class TableView;

class DateInputTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    // The wheel's modes, with the platform's numbers.
    enum DatePickerMode { Time = 0, Date = 1, DateAndTime = 2, CountDownTimer = 3 };
    // How much of the date or the time the label shows.
    enum class FormatStyle { None, Short, Medium };
    static constexpr int kToolbarHeight = 44;

    explicit DateInputTableViewCell(CellStyle style = CellStyle::Value1, const QString &reuseIdentifier = {},
                                    QWidget *parent = nullptr);
    ~DateInputTableViewCell() override;

    QDateTime dateValue() const { return m_dateValue; }
    // Shows the value (no text when empty); the wheel does not move.
    void setDateValue(const QDateTime &value);

    int datePickerMode() const { return m_mode; }
    void setDatePickerMode(int mode);
    void setMaxDate(const QDateTime &date);
    void setMinDate(const QDateTime &date);
    // Accepted and ignored: the wheel keeps its minute step.
    void setMinuteInterval(int interval) { Q_UNUSED(interval) }

    // The label's format: fixed ("yyyy-MM-dd HH:mm" at first) until a style
    // is set; setting a style drops the fixed format.
    QString dateFormat() const { return m_fixedFormat; }
    void setDateFormat(const QString &format);
    void setDateStyle(FormatStyle style);
    void setTimeStyle(FormatStyle style);
    // The label text of a date.
    QString formattedDate(const QDateTime &date) const;

    DateInputTableViewCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(DateInputTableViewCellDelegate *delegate) { m_delegate = delegate; }

    DatePicker *datePicker() const { return m_datePicker; }
    // The label the value shows in: the detail label, else the child tagged 101.
    Label *detailLabel() const;
    // The bar over the wheel (Cancel, space, Done), made on first request.
    QWidget *inputAccessoryView();
    QWidget *inputView() const;

    bool canBecomeFirstResponder() const { return true; }
    bool isFirstResponder() const { return m_editing; }
    bool becomeFirstResponder();
    bool resignFirstResponder();

    void setSelected(bool selected) override;
    void prepareForReuse() override;

    // The wheel's and the bar's actions.
    void dateChanged(const QDateTime &date);
    void done();
    void cancelTime();

private:
    void initalizeInputView();
    void refreshLabel();
    void tellDelegate();
    TableView *tableView() const;

    QDateTime m_dateValue;
    QDateTime m_savedValue;
    int m_mode = DateAndTime;
    QString m_fixedFormat;
    FormatStyle m_dateStyle = FormatStyle::Medium;
    FormatStyle m_timeStyle = FormatStyle::Short;
    DateInputTableViewCellDelegate *m_delegate = nullptr;
    DatePicker *m_datePicker = nullptr;
    QWidget *m_toolbar = nullptr;
    QPointer<OverlayView> m_inputHost;
    bool m_editing = false;
};
