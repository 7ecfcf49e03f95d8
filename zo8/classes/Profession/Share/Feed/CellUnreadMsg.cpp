#include "CellUnreadMsg.h"

#include "PelmoShareFeedMetrics.h"

#include "Core/Model/BaseData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Foundation/NSStrUtil.h"
#include "Image/CacheImageView.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

CellUnreadMsg::CellUnreadMsg(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, QStringLiteral("unreadMsg"), parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *root = contentView();
    m_banner = new QWidget(root);
    m_banner->setObjectName(QStringLiteral("unreadBanner"));
    m_banner->setAttribute(Qt::WA_StyledBackground, true);
    m_banner->setStyleSheet(QStringLiteral("#unreadBanner { background: #4C5154; border-radius: 4px; }"));
    m_mLogo = new ImageView(m_banner);
    m_mLogo->setCornerRadius(1);
    m_mLogo->setContentMode(ImageView::ContentMode::ScaleToFill);
    m_mLogo->setImage(PelmoShareFeedImages::people());
    m_msgCount = new Label(m_banner);
    m_msgCount->setTextColor(Qt::white);
    m_msgCount->setTextFont(PelmoShareFeedMetrics::font(14));
    // The whole banner is the tap area, above what it shows.
    m_button = new Button(root);
    m_button->setObjectName(QStringLiteral("unreadButton"));
}

float CellUnreadMsg::calculate(const std::shared_ptr<PelmoMsgReceivedModel> &message)
{
    Q_UNUSED(message)
    return 60;
}

void CellUnreadMsg::configuration(const std::shared_ptr<PelmoMsgReceivedModel> &message)
{
    const QImage people = PelmoShareFeedImages::people();
    const auto entity = message ? std::dynamic_pointer_cast<BaseData>(message->object()) : nullptr;
    const QString sender = entity ? entity->msgMid() : QString();
    const auto contact = sender.isEmpty() ? nullptr : ContactData::getContact(sender, m_coId);
    const QString logo = contact ? contact->mLogoValue() : QString();
    if (NSStrUtil::notEmptyOrNull(logo)) {
        m_mLogo->setImage(people);
        CacheImageView::setImageWithURL(m_mLogo, logo, people);
    } else {
        CacheImageView::cancelCurrentImageLoad(m_mLogo);
        m_mLogo->setImage(people);
    }
}

void CellUnreadMsg::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int width = 180;
    m_banner->setGeometry((contentView()->width() - width) / 2, 10, width, 40);
    m_button->setGeometry(m_banner->geometry());
    m_mLogo->setGeometry(5, 5, 30, 30);
    m_msgCount->setGeometry(45, 0, width - 50, 40);
}

ViewController *CellUnreadMsg::containerViewController() const
{
    return m_container;
}

void CellUnreadMsg::setContainerViewController(ViewController *screen)
{
    m_container = screen;
}
