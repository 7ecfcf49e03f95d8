#pragma once

// Password recovery by e-mail, step 1: the address; asks the server to mail
// a code (206).

#include "Core/Screens/BaseViewController.h"

class Button;
class TextField;

class FindPwdSendEmailViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit FindPwdSendEmailViewController(QWidget *parent = nullptr);
    ~FindPwdSendEmailViewController() override;

    TextField *email() const { return m_email; }
    Button *btnNext() const { return m_btnNext; }

    void btnNextAction();

protected:
    void viewDidLoad() override;

private:
    TextField *m_email = nullptr;
    Button *m_btnNext = nullptr;
};
