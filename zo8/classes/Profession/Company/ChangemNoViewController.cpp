/*
 * Edits one number and hands it to the CompanyInfoViewController. The coNo property has to be set
 * before the view loads, because viewDidLoad copies it into the field once. The edited text goes
 * only to that controller on saving; m_coNo keeps the starting value.
 */
#include "ChangemNoViewController.h"

#include "CompanyInfoViewController.h"
#include "CompanySupport.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/RegexUtil.h"
#include "Profession/Account/Screens/AccountScreenSupport.h"

#include "ui/TextField.h"

#include <QVBoxLayout>

ChangemNoViewController::ChangemNoViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
}

QObject *ChangemNoViewController::companyInfoObject() const
{
    return m_info.data();
}

void ChangemNoViewController::setCompanyInfoObject(QObject *controller)
{
    m_info = qobject_cast<CompanyInfoViewController *>(controller);
}

// The lookahead refuses a string made up of digits alone before the length is tested: "abc123"
// passes, while "123456" (all digits) and "ab_12" (5 characters) do not.
bool ChangemNoViewController::numberMatches(const QString &number)
{
    return RegexUtil::regex(QStringLiteral("^(?!\\d+$)\\w{6,20}$"), number);
}

void ChangemNoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this, QStringLiteral("取消"));
    setTitle(QStringLiteral("更改企业佩莫号"));
    AccountScreenSupport::setBackground(this);
    m_textField = AccountScreenSupport::makeField(this, QStringLiteral("企业佩莫号"), QStringLiteral("coNo"));
    m_textField->setText(m_coNo);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 15, 0, 0);
    layout->addWidget(m_textField);
    layout->addStretch();
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("保存"), [this] { saveAction(); });
    m_textField->becomeFirstResponder();
}

void ChangemNoViewController::saveAction()
{
    // A refused number returns before anything is stored, so the user can correct it in place.
    if (!numberMatches(m_textField->text())) {
        CompanySupport::alert(QStringLiteral("企业佩莫号格式不正确"));
        return;
    }
    if (m_info)
        m_info->setMPelmo(m_textField->text());
    BaseViewController::backAction();
}
