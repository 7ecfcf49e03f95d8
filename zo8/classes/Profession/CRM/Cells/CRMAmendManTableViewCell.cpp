/*
 * Fills the head row in one pass: configuration measures the time text, leaves the name what
 * remains of the row and then lays out. The two widths it stores are the state layoutSubviews
 * reads, so before the first configuration the name and the time have no width. A null entry
 * clears both texts.
 */
#include "CRMAmendManTableViewCell.h"

#include "Profession/CRM/Model/CRMPurviewData.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Public/PublicImages.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "UIKit/QVRScreen.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "utils/ChosenFontScale.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

// Helvetica 15 at the chosen size.
QFont rowFont()
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(ChosenFontScale::rounded(15));
    return font;
}

}  // namespace

CRMAmendManTableViewCell::CRMAmendManTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_image(new ImageView(contentView())),
      m_name(new Label(contentView())),
      m_time(new Label(contentView()))
{
    m_name->setObjectName(QStringLiteral("name"));
    m_time->setObjectName(QStringLiteral("time"));
    m_time->setTextFont(rowFont());
    m_time->setTextColor(QColor(0x99, 0x99, 0x99));
    m_name->setTextFont(rowFont());
}

void CRMAmendManTableViewCell::configuration(const std::shared_ptr<CRMPurviewData> &entry)
{
    const QString when = entry ? QVRTimeUtil::getTimeStrStyle2(entry->opTime.toLongLong()) : QString();
    m_time->setText(when);
    // Rounded up, since 80.2 cut to 80 could clip the last character.
    m_timeWidth = int(std::ceil(QFontMetricsF(m_time->font()).horizontalAdvance(when)));
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto editor = entry && hub ? ContactData::getContact(entry->mid, hub->coId()) : nullptr;
    m_name->setText(editor ? editor->displayName() : QString());
    // The name starts at 63 and stops 10 short of the time, which keeps 15 to the right edge. On a
    // 375 wide row with a time of 120, the name gets 167 and ends at 230, and the time starts at
    // 240.
    m_nameWidth = QVRScreen::width() - 15 - m_timeWidth - 10 - 63;
    ContactRowSupport::showThumbnail(m_image, editor ? editor->mLogoValue() : QString(), publicImage(QStringLiteral("people")));
    layoutSubviews();
}

void CRMAmendManTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int h = contentView()->height();
    m_image->setGeometry(15, (h - 36) / 2, 36, 36);
    m_name->setGeometry(63, 0, qMax(0, m_nameWidth), h);
    m_time->setGeometry(contentView()->width() - 15 - m_timeWidth, 0, m_timeWidth, h);
}
