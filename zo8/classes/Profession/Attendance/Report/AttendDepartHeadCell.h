#pragma once

// The department row on top of the company report's whole lists: the
// chosen department (or "全体员工", or "选择") and today's count line. The
// screen fills both labels; a tap opens the department choice. Both take
// the chosen font size; the count line keeps to the right edge and has the
// room the department leaves.

#include "Core/Controls/QVRCustomSeparatorCell.h"

class Label;

class AttendDepartHeadCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendDepartHeadCell");
    static constexpr int kHeight = 55;

    explicit AttendDepartHeadCell(QWidget *parent = nullptr);
    ~AttendDepartHeadCell() override;

    // Fills both labels and gives the count line the room left.
    void setTexts(const QString &depart, const QString &detail);
    Label *departLabel() const { return m_departLabel; }
    Label *detialLabel() const { return m_detialLabel; }

protected:
    void layoutSubviews() override;

private:
    Label *m_departLabel;
    Label *m_detialLabel;
};
