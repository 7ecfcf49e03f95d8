#pragma once

// A row of an exemption list: the member's avatar and name, who put him on
// the list, and his department. The list screen handles its one swipe
// button "删除".

#include "AttendAdminRow.h"
#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QStringList>
#include <memory>

class AttendNotAttendData;
class ImageView;
class Label;

class AttendNotAttendListCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendNotAttendListCell");
    static constexpr int kHeight = AttendAdminRow::kHeight;

    explicit AttendNotAttendListCell(QWidget *parent = nullptr);

    // kHeight, its two lines grown with their texts at the chosen size.
    static int calculate() { return AttendAdminRow::height(); }
    static QStringList rightButtonTitles() { return {QStringLiteral("删除")}; }
    void configuration(const std::shared_ptr<AttendNotAttendData> &record);
    // "未分配部门" only when the record has no department at all.
    static QString departmentText(const AttendNotAttendData &record);

    Label *nameLabel() const { return m_nameLabel; }
    Label *createrNameLabel() const { return m_createrNameLabel; }
    Label *belongDepartLabel() const { return m_belongDepartLabel; }

protected:
    void layoutSubviews() override;

private:
    ImageView *m_mLogo;
    Label *m_nameLabel;
    Label *m_createrNameLabel;
    Label *m_belongDepartLabel;
};
