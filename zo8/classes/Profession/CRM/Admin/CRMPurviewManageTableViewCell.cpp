/*
 * Builds the row's picture and three labels once, then refills them for each entry and places them
 * by hand in layoutSubviews(). The avatar is not part of the entry: it is looked up through the
 * member's contact, with a stock picture as the fallback.
 */
#include "CRMPurviewManageTableViewCell.h"

#include "Core/Screens/PelmoImage.h"
#include "Foundation/NSStrUtil.h"
#include "Image/CacheImageView.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

CRMPurviewManageTableViewCell::CRMPurviewManageTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent)
{
    m_image = new ImageView(contentView());
    m_image->setObjectName(QStringLiteral("image"));
    m_nameLab = new Label(contentView());
    m_nameLab->setObjectName(QStringLiteral("nameLab"));
    m_departmentLab = new Label(contentView());
    m_departmentLab->setObjectName(QStringLiteral("departmentLab"));
    m_departmentLab->setTextColor(QColor(0x90, 0x90, 0x95));
    m_heelerLab = new Label(contentView());
    m_heelerLab->setObjectName(QStringLiteral("heelerLab"));
    m_heelerLab->setTextColor(QColor(0x90, 0x90, 0x95));
    m_heelerLab->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont small = m_departmentLab->font();
    small.setPixelSize(12);
    m_departmentLab->setFont(small);
    m_heelerLab->setFont(small);
}

CRMPurviewManageTableViewCell::~CRMPurviewManageTableViewCell() = default;

void CRMPurviewManageTableViewCell::configuration(const CRMPurviewDataPtr &entry)
{
    // A null entry blanks the three labels, so a reused cell never keeps the text of its former
    // row.
    m_nameLab->setText(entry ? entry->mName : QString());
    m_departmentLab->setText(entry ? entry->deptName : QString());
    m_heelerLab->setText(entry ? entry->empNames : QString());
    const QImage placeholder = PelmoImage::imageNamed(QStringLiteral("people.png"));
    // The contact may be missing even for a valid entry; the row then shows its texts with the
    // placeholder.
    const auto member = entry ? ContactData::getContact(entry->mid, entry->coId()) : nullptr;
    if (member && NSStrUtil::notEmptyOrNull(member->mLogo))
        CacheImageView::setImageWithURL(m_image, member->mLogo + QStringLiteral("&th=4"), placeholder);
    else
        m_image->setImage(placeholder);
}

void CRMPurviewManageTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    m_image->setGeometry(15, 9, 38, 38);
    // The two halves meet without overlapping. At a width of 320 the name runs from 63 to 160, and
    // the right label from 160 to 305, leaving a margin of 15.
    m_nameLab->setGeometry(63, 8, w / 2 - 63, 22);
    m_departmentLab->setGeometry(63, 30, w / 2 - 63, 18);
    m_heelerLab->setGeometry(w / 2, 8, w / 2 - 15, 40);
}
