#pragma once

// The department row on top of the company report's whole lists: the
// chosen department (or "全体员工", or "选择") and today's count line. The
// screen fills both labels; a tap opens the department choice.

#include "Core/Controls/QVRCustomSeparatorCell.h"

class Label;

class AttendDepartHeadCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendDepartHeadCell");
    static constexpr int kHeight = 55;

    explicit AttendDepartHeadCell(QWidget *parent = nullptr);
    ~AttendDepartHeadCell() override;

    Label *departLabel() const { return m_departLabel; }
    Label *detialLabel() const { return m_detialLabel; }

private:
    Label *m_departLabel;
    Label *m_detialLabel;
};
