#pragma once

// The two small rows of the department detail screen: the department's
// name (DepartmentTitleCell; its right margin follows the accessory) and
// the wide button that starts a discussion with the department's members
// (ContactsNewDiscussTableViewCell).

#include "component/control/QVRNoneSeparatorCell.h"

#include <functional>

class Button;
class Label;

class DepartmentTitleCell : public QVRNoneSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("DepartmentTitleCell");
    static constexpr int kHeight = 53;

    explicit DepartmentTitleCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    Label *titleLabel() const { return m_titleLabel; }
    // The title's right margin: 10 without an accessory, 0 beside the
    // disclosure indicator; other kinds keep it.
    int rightConstraint() const { return m_right; }
    void setAccessoryType(AccessoryType type);

protected:
    void layoutSubviews() override;

private:
    Label *m_titleLabel;
    int m_right = 10;
};

class ContactsNewDiscussTableViewCell : public QVRNoneSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ContactsNewDiscussTableViewCell");
    static constexpr int kHeight = 90;

    explicit ContactsNewDiscussTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    Button *button() const { return m_button; }
    std::function<void()> newDiscussCallback;
    void newDiscussAction();

protected:
    void layoutSubviews() override;

private:
    Button *m_button;
};
