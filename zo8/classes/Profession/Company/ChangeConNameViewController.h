#pragma once

// Edits the company name (checked on "保存") and the full name (free) that
// the information screen shows and saves when it is left.

#include "Core/Screens/BaseViewController.h"

#include <QPointer>

class CompanyInfoViewController;
class TextField;

class ChangeConNameViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QObject *companyInfoController READ companyInfoObject WRITE setCompanyInfoObject)
public:
    static inline const QString kIdentifier = QStringLiteral("ChangeConNameViewController");

    explicit ChangeConNameViewController(QWidget *parent = nullptr);

    QObject *companyInfoObject() const;
    void setCompanyInfoObject(QObject *controller);
    TextField *nameField() const { return m_name; }
    TextField *fullNameField() const { return m_fullName; }
    void saveAction();

protected:
    void viewDidLoad() override;

private:
    QPointer<CompanyInfoViewController> m_info;
    TextField *m_name = nullptr;
    TextField *m_fullName = nullptr;
};
