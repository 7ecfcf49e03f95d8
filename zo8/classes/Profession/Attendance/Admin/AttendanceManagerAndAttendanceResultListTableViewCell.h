#pragma once

// A manager or report-viewer row: the member's avatar and name, who last
// changed the entry ("修改人：") and the entry's range.

#include "AttendAdminRow.h"
#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <memory>

class ImageView;
class Label;
class ManageResultData;

class AttendanceManagerAndAttendanceResultListTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendanceManagerAndAttendanceResultListTableViewCell");
    static constexpr int kHeight = AttendAdminRow::kHeight;

    explicit AttendanceManagerAndAttendanceResultListTableViewCell(QWidget *parent = nullptr);

    // kHeight, its two lines grown with their texts at the chosen size.
    static int calculate() { return AttendAdminRow::height(); }
    void configuration(const std::shared_ptr<ManageResultData> &entry);

    Label *name() const { return m_name; }
    Label *founder() const { return m_founder; }
    Label *dept() const { return m_dept; }

protected:
    void layoutSubviews() override;

private:
    ImageView *m_image;
    Label *m_name;
    Label *m_founder;
    Label *m_dept;
};
