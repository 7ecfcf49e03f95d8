/*
 * Edits two names and writes them back to the CompanyInfoViewController set through
 * companyInfoObject, sending nothing itself. viewDidLoad fills the fields from that controller
 * once, so it has to be set before the view loads; without it the fields get no starting text.
 * saveAction checks the first name, stores both and goes back.
 */
#include "ChangeConNameViewController.h"

#include "CompanyInfoViewController.h"
#include "CompanySupport.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Account/Screens/AccountScreenSupport.h"

#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/UIStyle.h"

#include <QVBoxLayout>

ChangeConNameViewController::ChangeConNameViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
}

QObject *ChangeConNameViewController::companyInfoObject() const
{
    return m_info.data();
}

void ChangeConNameViewController::setCompanyInfoObject(QObject *controller)
{
    // An object of another class casts to null, which also drops a controller set earlier.
    m_info = qobject_cast<CompanyInfoViewController *>(controller);
}

void ChangeConNameViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this, QStringLiteral("取消"));
    setTitle(QStringLiteral("更改名字"));
    AccountScreenSupport::setBackground(this);
    m_name = AccountScreenSupport::makeField(this, QStringLiteral("企业名称"), QStringLiteral("coName"));
    m_fullName = AccountScreenSupport::makeField(this, QStringLiteral("企业全称"), QStringLiteral("fullName"));
    // Both may hold the same text: each says which name it is.
    for (TextField *field : {m_name, m_fullName}) {
        auto *caption = new Label(field->placeholder(), field);
        caption->setObjectName(QStringLiteral("caption"));
        // Set before the size is worked out, since the width is measured in the caption's font. A
        // text 50 wide gives max(80, 66) = 80, one 90 wide gives 106.
        caption->setTextFont(field->font());
        // 80 wide at the standard size; wider when a grown text needs it.
        caption->setFixedSize(qMax(80, UIStyle::textWidth(caption->font(), caption->text()) + 16), 44);
        caption->setTextColor(QColor(0x66, 0x66, 0x66));
        caption->setTextAlignment(Qt::AlignCenter);
        // The caption lies over the field, so clicks on it must pass through to the field.
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        field->setLeftView(caption, TextField::ViewMode::Always);
    }
    if (m_info) {
        m_name->setText(m_info->mName());
        m_fullName->setText(m_info->fullName());
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 15, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_name);
    layout->addWidget(m_fullName);
    layout->addStretch();
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("保存"), [this] { saveAction(); });
    m_name->becomeFirstResponder();
}

void ChangeConNameViewController::saveAction()
{
    // A refused name leaves the screen open with both typed texts kept and neither stored.
    if (!CompanySupport::nameMatches(m_name->text())) {
        CompanySupport::alert(QStringLiteral("企业名称格式不正确"));
        return;
    }
    // The controller may have been destroyed meanwhile; the screen then goes back without storing.
    if (m_info) {
        m_info->setMName(m_name->text());
        m_info->setFullName(m_fullName->text());
    }
    BaseViewController::backAction();
}
