#include "FileAuthCells.h"

#include "Profession/Contact/Screens/FileAuthMemberListCell.h"

#include "Profession/FileSystem/Model/FileSystemAuthData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"

#include "ui/Label.h"
#include "ui/Switch.h"
#include "ui/UIStyle.h"

FileAuthPublicCell::FileAuthPublicCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_caption(new Label(QStringLiteral("公开目录"), contentView())),
      m_switch(new Switch(contentView()))
{
    m_caption->setTextFont(UIStyle::font(16));
    m_switch->setObjectName(QStringLiteral("publicSwitch"));
    m_switch->setValueChangedHandler([this](bool on) {
        if (m_configuring || !m_delegate)
            return;
        m_delegate->tableViewCell(this, kPublicChange, on ? FileSystemAuthData::kYes : FileSystemAuthData::kNo);
    });
    setSelectionStyle(SelectionStyle::None);
}

void FileAuthPublicCell::configuration(const std::shared_ptr<FileSystemAuthData> &auth)
{
    m_configuring = true;
    m_switch->setOn(auth && auth->isPublic == FileSystemAuthData::kYes);
    m_configuring = false;
}

void FileAuthPublicCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    const QSize size = m_switch->sizeHint();
    m_caption->setGeometry(15, 0, qMax(0, w - 30 - size.width()), h);
    m_switch->setGeometry(w - 15 - size.width(), (h - size.height()) / 2, size.width(), size.height());
}

FileAuthDetialCell::FileAuthDetialCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_title(new Label(contentView())),
      m_modifyName(new Label(contentView())),
      m_detail(new Label(contentView()))
{
    m_title->setObjectName(QStringLiteral("titleL"));
    m_modifyName->setObjectName(QStringLiteral("modifyName"));
    m_detail->setObjectName(QStringLiteral("detialL"));
    m_title->setTextFont(UIStyle::font(16));
    m_modifyName->setTextFont(UIStyle::font(12));
    m_modifyName->setTextColor(QColor(0x99, 0x99, 0x99));
    m_modifyName->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_detail->setTextFont(UIStyle::font(13));
    m_detail->setTextColor(QColor(0x66, 0x66, 0x66));
    setAccessoryType(AccessoryType::DisclosureIndicator);
}

void FileAuthDetialCell::configuration(const std::shared_ptr<FileSystemAuthData> &auth)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto modifier = auth && hub ? ContactData::getContact(auth->modifyMid, hub->coId()) : nullptr;
    m_modifyName->setText(QStringLiteral("修改人：%1").arg(modifier ? modifier->mName : QStringLiteral("无")));
    const bool download = authType == kDownload;
    m_title->setText(download ? QStringLiteral("下载权限") : QStringLiteral("查看权限"));
    const QString all = auth ? (download ? auth->downAll : auth->viewAll) : QString();
    if (all == FileSystemAuthData::kYes) {
        m_detail->setText(QStringLiteral("全体员工"));
    } else if (!memberList.isEmpty()) {
        QStringList names;
        for (const auto &member : memberList) {
            const QString name = FileAuthMemberListCell::nameOf(member);
            if (!name.isEmpty())
                names.append(name);
        }
        m_detail->setText(names.join(QLatin1Char(',')));
    } else {
        m_detail->setText(QStringLiteral("未选择员工"));
    }
    layoutSubviews();
}

void FileAuthDetialCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_title->setGeometry(15, 6, 120, h / 2 - 4);
    m_modifyName->setGeometry(135, 6, qMax(0, w - 150), h / 2 - 4);
    m_detail->setGeometry(15, h / 2, qMax(0, w - 30), h / 2 - 6);
}
