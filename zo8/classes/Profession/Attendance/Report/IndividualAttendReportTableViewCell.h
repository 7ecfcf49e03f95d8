#pragma once

// One day of a member's month: the date, the weekday, the punch times (or
// "无记录") and a strip of status tags placed from the right.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QStringList>

class AttendRecordData;
class ImageView;
class Label;
class ViewController;

class IndividualAttendReportTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("IndividualAttendReportTableViewCell");
    static constexpr int kHeight = 55;  // at the standard size
    // The row's height: higher by what its date and week lines grow at the
    // chosen size.
    static int height();

    explicit IndividualAttendReportTableViewCell(QWidget *parent = nullptr);

    void configuration(const AttendRecordData &record);
    static int calculate(const AttendRecordData *) { return height(); }

    // The punch times as the row shows them.
    static QString timeText(const AttendRecordData &record);
    // The tags the day earns, in the order they are placed from the right.
    static QStringList iconNames(const AttendRecordData &record);

    Label *date() const { return m_date; }
    Label *week() const { return m_week; }
    Label *time() const { return m_time; }
    // The tags shown now with their frames in the row.
    QList<QPair<QString, QRect>> shownIcons() const;

    QPointer<ViewController> containerViewController;

protected:
    void layoutSubviews() override;

private:
    Label *m_date;
    Label *m_week;
    Label *m_time;
    QList<ImageView *> m_icons;
};
