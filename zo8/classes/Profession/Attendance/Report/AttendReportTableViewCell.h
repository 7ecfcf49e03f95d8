#pragma once

// One member's month in the company report: avatar and name, attendance
// days, exceptions in orange and a line on today's first clock-in and last
// clock-out. Search results hide today's line and centre the rest. The
// member is read from the store only; a member it lacks shows the
// placeholder until the screen has fetched him and redraws.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QStringList>
#include <memory>

class AttendRecordData;
class AttendanceData;
class ImageView;
class Label;

class AttendReportTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendReportTableViewCell");
    static constexpr int kHeight = 55;

    explicit AttendReportTableViewCell(QWidget *parent = nullptr);
    ~AttendReportTableViewCell() override;

    // 55 points, more when the name and today's line at the chosen font
    // size need more.
    static int calculate(const AttendanceData *);
    // `coId` is the report's company, where the member is looked up.
    void configuration(const std::shared_ptr<AttendanceData> &row, const QString &coId);

    // Today's line for a day record (null: no record).
    static QString todayText(const AttendRecordData *record);
    static QStringList rightButtonTitles(qint64 sType);

    qint64 sType = 1;
    bool searchCondition = false;

    Label *name() const { return m_name; }
    Label *all() const { return m_all; }
    Label *abnormal() const { return m_abnormal; }
    Label *today() const { return m_today; }
    ImageView *mLog() const { return m_mLog; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The texts from the row's right edge: the totals keep their room in a
    // narrow window, the name gives way.
    void layoutTexts();

    ImageView *m_mLog;
    Label *m_name;
    Label *m_all;
    Label *m_abnormal;
    Label *m_today;
};
