#pragma once

// Binding, changing and unbinding the member's e-mail address, each proved
// by a code the server mails. Status screens: "BindEmailHaveNoViewController"
// and "BindEmailHaveAlreadViewController" (change, unbind: 206); then the
// address entry (208) and the code entry (319), which returns to the status
// screen. "optype": 1 bind, 2 change, 3 unbind. Nothing is checked here.

#include "Core/Screens/BaseViewController.h"

class Button;
class Label;
class TextField;

class BindEmailHaveNoViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit BindEmailHaveNoViewController(QWidget *parent = nullptr);
    Button *btnNext() const { return m_btnNext; }
    void btnNextAction();
    // Back to the profile once an address is bound.
    void update() override;

protected:
    void viewDidLoad() override;

private:
    Button *m_btnNext = nullptr;
};

class BindEmailHaveAlreadViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit BindEmailHaveAlreadViewController(QWidget *parent = nullptr);
    Label *email() const { return m_email; }
    void btnNextAction();
    void btnUnbindAction();
    // Shows the record's address; back to the profile once none is bound.
    void update() override;

protected:
    void viewDidLoad() override;

private:
    Label *m_email = nullptr;
};

class BindInputEmailViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(qint64 type MEMBER type)
public:
    explicit BindInputEmailViewController(QWidget *parent = nullptr);
    qint64 type = 1;
    TextField *email() const { return m_email; }
    void btnNextAction();

protected:
    void viewDidLoad() override;

private:
    TextField *m_email = nullptr;
};

class BindEmailVcodeViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(qint64 type MEMBER type)
    Q_PROPERTY(QString email MEMBER email)
public:
    explicit BindEmailVcodeViewController(QWidget *parent = nullptr);
    qint64 type = 1;
    QString email;
    TextField *vcodeField() const { return m_vcodeField; }
    Label *emailLabel() const { return m_emailLabel; }
    void btnNextAction();
    // The toast after a confirmed code of this operation.
    static QString successText(qint64 type);

protected:
    void viewDidLoad() override;

private:
    TextField *m_vcodeField = nullptr;
    Label *m_emailLabel = nullptr;
};
