/*
 * Puts a client's name on the left and its business status, turned from a code into words, on the
 * right. Subclasses come in through the protected constructor with their own identifier and reuse
 * both labels. Since configuration ends in the virtual layoutSubviews, filling a row also runs a
 * subclass's layout.
 */
#include "CRMMyClientListTableViewCell.h"

#include "Profession/CRM/Model/CRMClientData.h"
#include "Profession/CRM/Model/CrmEnum.h"

#include "utils/ChangeFontLabel.h"

#include "ui/Label.h"

CRMMyClientListTableViewCell::CRMMyClientListTableViewCell(QWidget *parent)
    : CRMMyClientListTableViewCell(kIdentifier, parent)
{
}

CRMMyClientListTableViewCell::CRMMyClientListTableViewCell(const QString &identifier, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, identifier, parent),
      m_name(new Label(contentView())),
      m_busiStatus(new Label(contentView()))
{
    m_name->setObjectName(QStringLiteral("midstCkientname"));
    m_busiStatus->setObjectName(QStringLiteral("busiStatus"));
    QFont font;
    font.setPixelSize(16);
    m_name->setTextFont(font);
    m_name->setTextColor(QColor(0x33, 0x33, 0x33));
    font.setPixelSize(13);
    m_busiStatus->setTextFont(font);
    m_busiStatus->setTextColor(QColor(0x45, 0xAE, 0xFF));
    m_busiStatus->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The member's chosen text size, as the row layouts take it.
    for (Label *label : {m_name, m_busiStatus})
        ChangeFontLabel::applySelectedFontSize(label);
}

CRMMyClientListTableViewCell::~CRMMyClientListTableViewCell() = default;

// A null client empties both labels, so a reused row keeps nothing of the client before.
void CRMMyClientListTableViewCell::configuration(const std::shared_ptr<CRMClientData> &client)
{
    m_name->setText(client ? client->customerName : QString());
    m_busiStatus->setText(client ? CrmEnum::getCrmBusiStatus(CrmEnum::code(client->busiStatus)) : QString());
    layoutSubviews();
}

void CRMMyClientListTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_busiStatus->setGeometry(w - 75, 0, 60, h);
    // The name ends 5 before the status: at a width of 375 it spans 15 to 295, the status 300 to
    // 360. qMax keeps the width from going negative in a very narrow row.
    m_name->setGeometry(15, 0, qMax(0, w - 95), h);
}
