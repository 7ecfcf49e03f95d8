/*
 * Adds a distance line under the name of the plain client row. The base class fills and places the
 * name and status; the overrides here then shift the name up and put the distance below it. Row
 * height and label frames come from the same two growth values, so rowHeight and layoutSubviews
 * must change together.
 */
#include "CRMDistanceMyClientListTableViewCell.h"

#include "Profession/CRM/Model/CRMClientData.h"

#include "utils/ChangeFontLabel.h"
#include "utils/ChosenFontScale.h"

#include "ui/Label.h"

namespace {
QFont pixelFont(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    return font;
}
}  // namespace

CRMDistanceMyClientListTableViewCell::CRMDistanceMyClientListTableViewCell(QWidget *parent)
    : CRMMyClientListTableViewCell(kIdentifier, parent), m_distanceLab(new Label(contentView()))
{
    m_name->setObjectName(QStringLiteral("clientName"));
    m_distanceLab->setObjectName(QStringLiteral("distanceLab"));
    m_distanceLab->setTextFont(pixelFont(12));
    m_distanceLab->setTextColor(QColor(0x99, 0x99, 0x99));
    ChangeFontLabel::applySelectedFontSize(m_distanceLab);
}

int CRMDistanceMyClientListTableViewCell::nameGrowth()
{
    return ChosenFontScale::grown(0, pixelFont(16));
}

int CRMDistanceMyClientListTableViewCell::distanceGrowth()
{
    return ChosenFontScale::grown(0, pixelFont(12));
}

// The distance moves down by half as much again as the name grows, so the
// name's larger line, centred in its box, stays clear of it.
int CRMDistanceMyClientListTableViewCell::rowHeight()
{
    // With a name growth of 4 and a distance growth of 3 this is 55 + 4 + 2 + 3 = 64.
    return kHeight + nameGrowth() + (nameGrowth() + 1) / 2 + distanceGrowth();
}

CRMDistanceMyClientListTableViewCell::~CRMDistanceMyClientListTableViewCell() = default;

void CRMDistanceMyClientListTableViewCell::configuration(const std::shared_ptr<CRMClientData> &client)
{
    // The whole metres, the fraction cut off (1234.7 shows 1234).
    const int metres = client ? int(client->distance.toDouble()) : 0;
    // Set before the base call, which ends in layoutSubviews and so reaches the override below. A
    // null client shows 距离0m.
    m_distanceLab->setText(QStringLiteral("距离%1m").arg(metres));
    CRMMyClientListTableViewCell::configuration(client);
}

void CRMDistanceMyClientListTableViewCell::layoutSubviews()
{
    // Must come first: the base gives the name the full height, which is replaced below, while the
    // status keeps its frame.
    CRMMyClientListTableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int nameHeight = kHeight / 2 + nameGrowth();
    const int distanceTop = nameHeight + (nameGrowth() + 1) / 2;
    m_name->setGeometry(15, 6, qMax(0, w - 95), nameHeight);
    m_distanceLab->setGeometry(15, distanceTop, qMax(0, w - 95), kHeight / 2 - 6 + distanceGrowth());
}
