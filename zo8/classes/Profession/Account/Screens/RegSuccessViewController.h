#pragma once

// Shown to a member without a company: join a company, create one, or
// accept the open invitation of a company with one tap. With bBack set it
// was opened over a running app and may go back.

#include "Core/Screens/BaseViewController.h"

class Button;
class Label;
class QFrame;

class RegSuccessViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(bool bBack READ bBack WRITE setBBack)
public:
    explicit RegSuccessViewController(QWidget *parent = nullptr);
    ~RegSuccessViewController() override;

    bool bBack() const { return m_bBack; }
    void setBBack(bool value) { m_bBack = value; }

    Button *btJoinCo() const { return m_btJoinCo; }
    Button *btNewCo() const { return m_btNewCo; }
    Button *btJoin() const { return m_btJoin; }
    QFrame *tvLabelLine() const { return m_tvLabelLine; }

    // Accepts the invitation (request 201).
    void btJoinClick();
    // Closes the navigation stack the screen sits in.
    void backAction() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(const Segue &segue, QObject *sender) override;

private:
    int localCompanyCount() const;

    bool m_bBack = false;
    Button *m_btJoinCo = nullptr;
    Button *m_btNewCo = nullptr;
    Button *m_btJoin = nullptr;
    QFrame *m_tvLabelLine = nullptr;
    Label *m_notice = nullptr;
};
