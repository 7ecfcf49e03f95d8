/*
 * Lays out a table row with a fixed-width caption at the left and right-aligned names in the space
 * that remains.
 */
#include "zhihuirenTableViewCell.h"

#include "ui/Label.h"

namespace {

constexpr int kCaptionWidth = 100;

}  // namespace

zhihuirenTableViewCell::zhihuirenTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent),
      m_captionLab(new Label(QStringLiteral("知会人"), contentView())),
      m_zhrLab(new Label(contentView()))
{
    m_captionLab->setTextColor(QColor(0x33, 0x33, 0x33));
    // One line, elided: a row of nine names stays 44 points high.
    m_zhrLab->setTextColor(QColor(0x90, 0x90, 0x95));
    m_zhrLab->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void zhihuirenTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const QRect r = contentView()->rect();
    m_captionLab->setGeometry(15, 0, kCaptionWidth, r.height());
    // In a content view 320 wide the names start at 115 and are 195 wide, which leaves 10 free at
    // the right; qMax() keeps the width from going negative in a very narrow row.
    m_zhrLab->setGeometry(15 + kCaptionWidth, 0, qMax(0, r.width() - kCaptionWidth - 25), r.height());
}
