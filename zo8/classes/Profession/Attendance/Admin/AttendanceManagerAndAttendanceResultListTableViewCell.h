#pragma once

// A manager or report-viewer row: the member's avatar and name, who last
// changed the entry ("修改人：") and the entry's range.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <memory>

class ImageView;
class Label;
class ManageResultData;

class AttendanceManagerAndAttendanceResultListTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendanceManagerAndAttendanceResultListTableViewCell");
    static constexpr int kHeight = 55;

    explicit AttendanceManagerAndAttendanceResultListTableViewCell(QWidget *parent = nullptr);

    static int calculate() { return kHeight; }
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
