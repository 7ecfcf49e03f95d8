#pragma once

// Edits the company number: 6 to 20 word characters, not all digits. The
// information screen shows it and saves it when it is left.

#include "Core/Screens/BaseViewController.h"

#include <QPointer>

class CompanyInfoViewController;
class TextField;

class ChangemNoViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QObject *companyInfoController READ companyInfoObject WRITE setCompanyInfoObject)
    Q_PROPERTY(QString coNo MEMBER m_coNo)
public:
    static inline const QString kIdentifier = QStringLiteral("ChangemNoViewController");

    explicit ChangemNoViewController(QWidget *parent = nullptr);

    QObject *companyInfoObject() const;
    void setCompanyInfoObject(QObject *controller);
    TextField *textField() const { return m_textField; }
    static bool numberMatches(const QString &number);
    void saveAction();

protected:
    void viewDidLoad() override;

private:
    QPointer<CompanyInfoViewController> m_info;
    QString m_coNo;
    TextField *m_textField = nullptr;
};
