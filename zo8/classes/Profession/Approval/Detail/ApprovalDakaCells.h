#pragma once

// The clock records of an attendance-exception approval: a date row with
// the day of the first record, then one row per record saying clock-in or
// clock-out, what went wrong and when, and where (tap: show the place).

#include "component/control/QVRNoneSeparatorCell.h"

#include <memory>

class AttendRecordData;
class Label;
class PelmoTableViewCellDelegate;

class ApprovalDakaDetialCell : public QVRNoneSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ApprovalDakaDetialCell");
    static constexpr int kHeight = 55;  // at the standard size
    // Higher by what its two lines grow at the chosen size.
    static int height();
    explicit ApprovalDakaDetialCell(QWidget *parent = nullptr);

    void setDelegate(PelmoTableViewCellDelegate *delegate) { m_delegate = delegate; }
    void configuration(const std::shared_ptr<AttendRecordData> &record);
    // The status text of a record: lateness, range and the clock time.
    static QString statusText(const AttendRecordData &record);
    void showLocation();

    std::shared_ptr<AttendRecordData> data() const { return m_data; }
    Label *onOffLabel() const { return m_onOff; }
    Label *statusLabel() const { return m_status; }
    Label *locationLabel() const { return m_location; }

protected:
    void layoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::shared_ptr<AttendRecordData> m_data;
    PelmoTableViewCellDelegate *m_delegate = nullptr;
    Label *m_onOff;
    Label *m_status;
    Label *m_location;
    int m_statusOffset = -11;
};

class ApprovalDakaDetialRecordDateCell : public QVRNoneSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ApprovalDakaDetialRecordDateCell");
    explicit ApprovalDakaDetialRecordDateCell(QWidget *parent = nullptr);
    void configuration(const std::shared_ptr<AttendRecordData> &record);
    static double calculate(const AttendRecordData *record)
    {
        Q_UNUSED(record)
        return 30;
    }
    Label *dateLabel() const { return m_date; }

protected:
    void layoutSubviews() override;

private:
    Label *m_date;
};
