#pragma once

// The forced password change right after a login whose session record asks
// for it (318). It is the only screen of the window's root stack; its finish
// callback opens the main screen once the password is saved.

#include "Core/Screens/BaseViewController.h"

class Button;
class TextField;

class FirstChangePasswordViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit FirstChangePasswordViewController(QWidget *parent = nullptr);
    ~FirstChangePasswordViewController() override;

    TextField *fieldpassword1() const { return m_fieldpassword1; }
    TextField *fieldpassword2() const { return m_fieldpassword2; }
    Button *btnSend() const { return m_btnSend; }

    void saveAction();
    void textDidFinishEdit(TextField *field);
    void endEditing();

protected:
    void viewDidLoad() override;

private:
    TextField *m_fieldpassword1 = nullptr;
    TextField *m_fieldpassword2 = nullptr;
    Button *m_btnSend = nullptr;
};
