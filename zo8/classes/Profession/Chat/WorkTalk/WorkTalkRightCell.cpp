/*
 * Builds the row variant that adds a picture button and a caption to the base row's failed view,
 * and gives neither an action.
 */
#include "WorkTalkRightCell.h"

#include "Core/Screens/PelmoImage.h"

#include "ui/Button.h"

#include <QPixmap>
#include "ui/Label.h"
#include "ui/UIStyle.h"

WorkTalkRightCell::WorkTalkRightCell(const QString &reuseIdentifier, QWidget *parent)
    : WorkTalkCell(reuseIdentifier, true, parent)
{
    setBubbleImages(QStringLiteral("work_right_cell.png"), QStringLiteral("work_right_cell_sel.png"));
    m_btnFailed = new Button(failedView());
    m_btnFailed->setObjectName(QStringLiteral("btnFailed"));
    m_btnFailed->setImage(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("work_talk_failed"))));
    // Centred over the 40 wide caption, (40 - 20) / 2 = 10, and ending at y 20, where the caption
    // starts.
    m_btnFailed->setGeometry(10, 0, 20, 20);
    m_failedLabel = new Label(QStringLiteral("发送失败"), failedView());
    m_failedLabel->setTextFont(UIStyle::font(9));
    m_failedLabel->setTextColor(QColor(0xF2453D));
    m_failedLabel->setAlignment(Qt::AlignCenter);
    m_failedLabel->setGeometry(0, 20, 40, 12);
}
