#include "ContactBaseTableViewCell.h"

#include "ContactRowSupport.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "component/control/attach/AvatarImageView.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

ContactBaseTableViewCell::ContactBaseTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(CellStyle::Default, reuseIdentifier, parent)
    , m_logo(new ImageView(contentView()))
    , m_name(new Label(contentView()))
    , m_detail(new Label(contentView()))
    , m_role(new Label(contentView()))
    , m_btnSelect(ContactRowSupport::makeTickButton(contentView()))
{
    m_logo->setObjectName(QStringLiteral("mlogo"));
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setTextFont(UIStyle::font(16));
    m_detail->setObjectName(QStringLiteral("department"));
    m_detail->setTextFont(UIStyle::font(12));
    m_detail->setTextColor(QColor(0x8E8E93));
    m_role->setObjectName(QStringLiteral("roleMark"));
    m_role->setTextFont(UIStyle::font(10));
    m_role->setTextColor(Qt::white);
    m_role->setAlignment(Qt::AlignCenter);
    m_role->setStyleSheet(QStringLiteral("background:#FF9500;border-radius:3px;"));
    m_role->hide();
    m_btnSelect->hide();
    // The circle only shows the state: a tap on it is a tap on the row.
    m_btnSelect->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString ContactBaseTableViewCell::roleMarkName(quint64 roleId)
{
    switch (roleId) {
    case 2:
        return QStringLiteral("manage");
    case 3:
        return QStringLiteral("super_manage");
    case 4:
        return QStringLiteral("profession_manage");
    default:
        return {};
    }
}

void ContactBaseTableViewCell::configuration(const std::shared_ptr<ContactData> &contact, int contactType)
{
    m_contact = contact;
    ContactRowSupport::showThumbnail(m_logo, contact ? contact->mLogoValue() : QString(), AvatarImageView::placeholder());
    m_name->setText(contact ? contact->displayName() : QString());
    const auto colleague = std::dynamic_pointer_cast<CompanyContactData>(contact);
    QString detail = colleague ? colleague->departmentNameValue() : QString();
    if (detail.isEmpty() && contact)
        detail = contact->mSignValue();
    m_detail->setText(detail);
    const QString role = colleague ? roleMarkName(colleague->role_idValue()) : QString();
    static const QHash<QString, QString> titles = {{QStringLiteral("manage"), QStringLiteral("部门管理员")},
                                                   {QStringLiteral("super_manage"), QStringLiteral("超级管理员")},
                                                   {QStringLiteral("profession_manage"), QStringLiteral("管理员")}};
    m_role->setProperty("imageName", role);
    m_role->setText(titles.value(role));
    m_role->setVisible(!role.isEmpty());
    m_btnSelect->setVisible((contactType & 4) != 0);
    m_btnSelect->setSelected(contact && contact->selected);
    m_btnSelect->setEnabled(true);
    ContactRowSupport::setAlpha(m_btnSelect, 1.0);
    layoutSubviews();
}

void ContactBaseTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int h = contentView()->height();
    const int textX = ContactRowSupport::layoutTickAndLogo(m_btnSelect, m_logo, h);
    const int width = contentView()->width() - textX - 30;
    const bool twoLines = !m_detail->text().isEmpty();
    const int nameWidth = std::min(width, m_name->sizeHint().width());
    m_name->setGeometry(textX, twoLines ? 8 : 0, nameWidth, twoLines ? 22 : h);
    m_detail->setGeometry(textX, 31, width, 16);
    m_detail->setVisible(twoLines);
    const int roleWidth = m_role->sizeHint().width() + 8;
    m_role->setGeometry(textX + nameWidth + 6, twoLines ? 12 : (h - 14) / 2, roleWidth, 14);
}
