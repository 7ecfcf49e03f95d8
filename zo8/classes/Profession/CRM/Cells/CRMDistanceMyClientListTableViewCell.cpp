#include "CRMDistanceMyClientListTableViewCell.h"

#include "Profession/CRM/Model/CRMClientData.h"

#include "utils/ChangeFontLabel.h"

#include "ui/Label.h"

CRMDistanceMyClientListTableViewCell::CRMDistanceMyClientListTableViewCell(QWidget *parent)
    : CRMMyClientListTableViewCell(kIdentifier, parent), m_distanceLab(new Label(contentView()))
{
    m_name->setObjectName(QStringLiteral("clientName"));
    m_distanceLab->setObjectName(QStringLiteral("distanceLab"));
    QFont font;
    font.setPixelSize(12);
    m_distanceLab->setTextFont(font);
    m_distanceLab->setTextColor(QColor(0x99, 0x99, 0x99));
    ChangeFontLabel::applySelectedFontSize(m_distanceLab);
}

CRMDistanceMyClientListTableViewCell::~CRMDistanceMyClientListTableViewCell() = default;

void CRMDistanceMyClientListTableViewCell::configuration(const std::shared_ptr<CRMClientData> &client)
{
    // The whole metres, the fraction cut off (1234.7 shows 1234).
    const int metres = client ? int(client->distance.toDouble()) : 0;
    m_distanceLab->setText(QStringLiteral("距离%1m").arg(metres));
    CRMMyClientListTableViewCell::configuration(client);
}

void CRMDistanceMyClientListTableViewCell::layoutSubviews()
{
    CRMMyClientListTableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_name->setGeometry(15, 6, qMax(0, w - 95), h / 2);
    m_distanceLab->setGeometry(15, h / 2, qMax(0, w - 95), h / 2 - 6);
}
