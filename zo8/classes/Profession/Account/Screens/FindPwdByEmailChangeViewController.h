#pragma once

// Password recovery by e-mail, step 3: the new password (211). On success
// the new login is remembered under the address and the completion screen
// logs in with it.

#include "Core/Screens/BaseViewController.h"

class Button;
class Label;
class TextField;

class FindPwdByEmailChangeViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString email READ email WRITE setEmail)
public:
    explicit FindPwdByEmailChangeViewController(QWidget *parent = nullptr);
    ~FindPwdByEmailChangeViewController() override;

    QString email() const { return m_email; }
    void setEmail(const QString &email) { m_email = email; }

    TextField *password() const { return m_password; }
    Label *labelEmail() const { return m_labelEmail; }
    Button *btnNext() const { return m_btnNext; }

    void btnNextAction();

protected:
    void viewDidLoad() override;

private:
    QString m_email;
    TextField *m_password = nullptr;
    Label *m_labelEmail = nullptr;
    Button *m_btnNext = nullptr;
};
