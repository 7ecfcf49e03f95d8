#pragma once

// One join application: the discussion's avatar and title, the applicant
// with his reason, and the agree and refuse buttons, which report to the
// delegate by operation name.

#include "ui/TableViewCell.h"

#include <memory>

class Button;
class DiscussApplyData;
class Label;
class PelmoTableViewCellDelegate;
class QVRGrouplogoImageView;

class DiscussApplyListTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    explicit DiscussApplyListTableViewCell(QWidget *parent = nullptr);

    void configuration(const std::shared_ptr<DiscussApplyData> &data);
    std::shared_ptr<DiscussApplyData> data() const { return m_data; }
    void setDelegate(PelmoTableViewCellDelegate *delegate) { m_delegate = delegate; }

    Label *name() const { return m_name; }
    Label *reason() const { return m_reason; }
    Button *agreeButton() const { return m_agree; }
    Button *refuseButton() const { return m_refuse; }

    void btnAgreeAction();
    void btnRefuseAction();

private:
    Label *m_name;
    Label *m_reason;
    QVRGrouplogoImageView *m_logo;
    Button *m_agree;
    Button *m_refuse;
    PelmoTableViewCellDelegate *m_delegate = nullptr;
    std::shared_ptr<DiscussApplyData> m_data;
};
