/*
 * Declares the code-entry screen, whose address is a Qt property so that the previous screen can
 * set it by name without including this header.
 */
#pragma once

// Password recovery by e-mail, step 2: checks the mailed code (207) for the
// address handed over by step 1.

#include "Core/Screens/BaseViewController.h"

class Button;
class Label;
class TextField;

class FindPwdVcodeViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString email READ email WRITE setEmail)
public:
    explicit FindPwdVcodeViewController(QWidget *parent = nullptr);
    ~FindPwdVcodeViewController() override;

    QString email() const { return m_email; }
    void setEmail(const QString &email) { m_email = email; }

    TextField *vcode() const { return m_vcode; }
    Label *labelEmail() const { return m_labelEmail; }
    Button *btnNext() const { return m_btnNext; }

    void btnNextAction();

protected:
    void viewDidLoad() override;

private:
    QString m_email;
    // The three widgets are null until viewDidLoad creates them; their layout then makes them
    // children of the screen, which deletes them.
    TextField *m_vcode = nullptr;
    Label *m_labelEmail = nullptr;
    Button *m_btnNext = nullptr;
};
