#pragma once

// One member in a department list: avatar and name, and the select button
// of a several-people picker (dimmed and fixed for a person the picker
// keeps chosen). Keeps the department row's select action and report.

#include "DepartmentBaseTableViewCell.h"

class DepartmentManTableViewCell : public DepartmentBaseTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("DepartmentManTableViewCell");
    static constexpr int kHeight = 55;

    explicit DepartmentManTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    ImageView *mLog() const { return m_logo; }
    Label *mName() const { return m_memberName; }
    int mLogLeftInterval() const { return m_logoLeft; }
    void setMLogLeftInterval(int left);

    void configuration(const std::shared_ptr<DepartmentData> &member) override;

protected:
    void layoutSubviews() override;

private:
    ImageView *m_logo;
    Label *m_memberName;
    int m_logoLeft = 28;
};
