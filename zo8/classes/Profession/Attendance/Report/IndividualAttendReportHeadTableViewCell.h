#pragma once

// The head of a member's monthly report: avatar, name, department, the month
// or the date range, and the server's five totals with their units.

#include "Core/Controls/QVRCustomSeparatorCell.h"

class AttendanceData;
class ImageView;
class Label;

class IndividualAttendReportHeadTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("IndividualAttendReportHeadTableViewCell");
    static constexpr double kBaseHeight = 119;

    explicit IndividualAttendReportHeadTableViewCell(QWidget *parent = nullptr);

    // 119 at the message font size 16, in proportion otherwise.
    static double height(quint64 fontSize);

    void configuration(const AttendanceData &data, const QString &year, const QString &month);

    // Milliseconds as decimal text; a set `from` shows the range.
    QString from;
    QString to;

    ImageView *mLog() const { return m_mLog; }
    Label *name() const { return m_name; }
    Label *normal() const { return m_normal; }
    Label *time() const { return m_time; }
    Label *chuqinLabel() const { return m_totals[0]; }
    Label *qingjiaLabel() const { return m_totals[1]; }
    Label *weidakaLabel() const { return m_totals[2]; }
    Label *chidaoLabel() const { return m_totals[3]; }
    Label *zaotuiLabel() const { return m_totals[4]; }

protected:
    void layoutSubviews() override;

private:
    ImageView *m_mLog;
    Label *m_name;
    Label *m_normal;
    Label *m_time;
    Label *m_totals[5];
    Label *m_captions[5];
    QWidget *m_lineH;
    QWidget *m_lines[4];
};
