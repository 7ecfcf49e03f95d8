#pragma once

// The welcome screen of the login flow: the product name and two large
// buttons, login (back to the login screen) and register.

#include "Core/Screens/BaseViewController.h"

class Button;
class Label;

class RegLoginViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit RegLoginViewController(QWidget *parent = nullptr);
    ~RegLoginViewController() override;

    Button *btLogin() const { return m_btLogin; }
    Button *btReg() const { return m_btReg; }
    Label *name() const { return m_name; }

    void btLoginClick();
    void btRegClick();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    Button *m_btLogin = nullptr;
    Button *m_btReg = nullptr;
    Label *m_name = nullptr;
};
