#pragma once

// A small modal box asking for one line of text: a title, a field that takes
// the keyboard focus at once, and "取消" / "确定". It neither checks the text
// nor closes itself: it tells its delegate, which removes the box.
//
// Use: create it with the title, set the delegate (and a tag), keep it, and
// put it over the key window (its widget is the view), e.g. with
// showInWindow(); remove it in both delegate operations.

#include "ui/ViewController.h"

class Button;
class CustomAlertDelegate;
class Label;
class TextField;

class CustomAlertViewController : public ViewController {
    Q_OBJECT
public:
    explicit CustomAlertViewController(const QString &title, QWidget *parent = nullptr);

    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }
    // Not owned; must outlive the box or be cleared.
    CustomAlertDelegate *delegate() const { return m_delegate; }
    void setDelegate(CustomAlertDelegate *delegate) { m_delegate = delegate; }

    // Adds the view over the whole window (default: the key window); the
    // window takes the widget as a child, the caller still removes it.
    void showInWindow(QWidget *window = nullptr);

    // The buttons' actions.
    void cancel();
    void confirm();

    QString alertTitle() const { return m_title; }
    QWidget *box() const { return m_box; }
    TextField *textField() const { return m_textField; }
    Button *cancelButton() const { return m_cancelButton; }
    Button *confirmButton() const { return m_confirmButton; }

protected:
    void viewDidLoad() override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString m_title;
    qint64 m_tag = 0;
    CustomAlertDelegate *m_delegate = nullptr;
    QWidget *m_box = nullptr;
    TextField *m_textField = nullptr;
    Button *m_cancelButton = nullptr;
    Button *m_confirmButton = nullptr;
};
