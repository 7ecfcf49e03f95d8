#pragma once

// Types a department's name ("部门名称") and hands it back through
// finishActionCallback (a QString), then closes; the back button closes
// without handing back. The opener decides what the name does. "完成" stays
// disabled while the name is only blanks.

#include "Core/Screens/BaseViewController.h"

class TextField;

class DepartmentNameEditViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString departmentName MEMBER m_departmentName)
public:
    static inline const QString kIdentifier = QStringLiteral("DepartmentNameEditViewController");

    explicit DepartmentNameEditViewController(QWidget *parent = nullptr);
    TextField *textField() const { return m_textField; }
    bool canFinish() const;
    void finishAction();

protected:
    void viewDidLoad() override;

private:
    void followText();

    QString m_departmentName;
    TextField *m_textField = nullptr;
};
