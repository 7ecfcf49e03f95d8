/*
 * Fills the rows of a post's detail screen and leaves most of the drawing to shared base rows. The
 * reply and praise heights are static functions of a record, so a table can size a row before its
 * cell exists. The praise line is placed here, from a top that configuration scales by the font
 * factor before it runs the layout.
 */
#include "WeiboDetailCells.h"

#include "utils/ChosenFontScale.h"

#include "Profession/Weibo/Model/WeiboData.h"
#include "Profession/Weibo/Model/WeiboReplyData.h"

#include "Profession/Share/Feed/PelmoShareFeedMetrics.h"
#include "Profession/Share/WeiboToolBar.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QEvent>
#include <QtMath>

// ---- head ----

WeiboHeadCell::WeiboHeadCell(QWidget *parent) : PelmoShareDetailHeadTableViewCell(kIdentifier, parent)
{
    // A look at the pictures puts the reply bar away.
    imageContent()->installEventFilter(this);
}

void WeiboHeadCell::configurationWith(const std::shared_ptr<WeiboData> &post)
{
    m_post = post;
    configurationDetail(post);
    if (post)
        layoutSubviews();
}

bool WeiboHeadCell::eventFilter(QObject *watched, QEvent *event)
{
    // The bar is held by a QPointer, so one destroyed before this row reads as null. The press is
    // not consumed here; the base decides whether it travels further.
    if (watched == imageContent() && event->type() == QEvent::MouseButtonPress && m_toolBar)
        m_toolBar->hideWithAnimation(true);
    return PelmoShareDetailHeadTableViewCell::eventFilter(watched, event);
}

// ---- reply ----

WeiboReplyCell::WeiboReplyCell(QWidget *parent) : PelmoShareDetailReplyTableViewCell(kIdentifier, kCircleLayout, parent)
{
}

float WeiboReplyCell::calculate(const WeiboReplyData &reply)
{
    // Has to be the layout given to the base in the constructor, or the height would not fit the
    // drawn row.
    return PelmoShareDetailReplyTableViewCell::calculate(reply, kCircleLayout);
}

void WeiboReplyCell::configuration(const std::shared_ptr<WeiboReplyData> &reply, ViewController *container)
{
    showReply(reply.get(), reply ? reply->gmtCreate : QString(), container);
}

// ---- praise line ----

WeiboDetailFavorTableViewCell::WeiboDetailFavorTableViewCell(QWidget *parent)
    : PelmoShareDetailFavourTableViewCell(kIdentifier, parent)
{
    text()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

float WeiboDetailFavorTableViewCell::calculate(const WeiboReplyData &praiseLine)
{
    return PelmoShareDetailFavourTableViewCell::calculate(praiseLine.content, kMarginBelow);
}

void WeiboDetailFavorTableViewCell::configuration(const std::shared_ptr<WeiboReplyData> &praiseLine)
{
    showNames(praiseLine ? praiseLine->content : QString());
    // A factor of 1.25 gives a top of 10. Set before the layout, which reads it.
    m_favourTop = qRound(8 * ChosenFontScale::factor());
    layoutSubviews();
}

void WeiboDetailFavorTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int top = m_favourTop - 2;
    icon()->setGeometry(10, top + 2, 14, 14);
    // In a content view shorter than the top the height stops at 0 instead of going negative.
    text()->setGeometry(29, top, int(textWidth()), qMax(0, contentView()->height() - top));
}
