#pragma once

// The created company's name ("企业名称:%@"); both the back and the
// complete button run backActionCallback first.

#include "Core/Screens/BaseViewController.h"

class Label;

class NewCoCompleteViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
public:
    static inline const QString kIdentifier = QStringLiteral("NewCoCompleteViewController");

    explicit NewCoCompleteViewController(QWidget *parent = nullptr);

    Label *coName() const { return m_coName; }
    void btCompleteClick();
    void backAction() override;

protected:
    void viewDidLoad() override;

private:
    QString m_name;
    Label *m_coName = nullptr;
};
