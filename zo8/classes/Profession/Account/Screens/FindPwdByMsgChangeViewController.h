#pragma once

// Password recovery by SMS, step 3: the new password (109). On success the
// new login is remembered and the completion screen logs in with it.

#include "Core/Screens/BaseViewController.h"

class Button;
class Label;
class TextField;

class FindPwdByMsgChangeViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString phone READ phone WRITE setPhone)
public:
    explicit FindPwdByMsgChangeViewController(QWidget *parent = nullptr);
    ~FindPwdByMsgChangeViewController() override;

    QString phone() const { return m_phone; }
    void setPhone(const QString &phone) { m_phone = phone; }

    TextField *password() const { return m_password; }
    Label *labelPhone() const { return m_labelPhone; }
    Button *btnNext() const { return m_btnNext; }

    void btnNextAction();

protected:
    void viewDidLoad() override;

private:
    QString m_phone;
    TextField *m_password = nullptr;
    Label *m_labelPhone = nullptr;
    Button *m_btnNext = nullptr;
};
