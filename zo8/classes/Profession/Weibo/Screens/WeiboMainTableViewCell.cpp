#include "WeiboMainTableViewCell.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "component/control/attach/AvatarImageView.h"

#include "ui/Label.h"

#include <QEvent>
#include <QMouseEvent>

WeiboMainTableViewCell::WeiboMainTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : PelmoShareWithFavourTableViewCell(reuseIdentifier, parent)
{
    labelPlace()->installEventFilter(this);
    labelPlace()->setCursor(Qt::PointingHandCursor);
}

void WeiboMainTableViewCell::customConfiguration(const Post &post)
{
    PelmoShareWithFavourTableViewCell::customConfiguration(post);
    const auto place = post ? post->address() : nullptr;
    const QString text = place ? place->addrDescription() : QString();
    labelPlace()->setText(text);
    labelPlace()->setVisible(!text.isEmpty());
}

void WeiboMainTableViewCell::lookContact(const std::shared_ptr<ContactData> &contact)
{
    AvatarImageView::setMlogo(mLogo(), contact, containerViewController(), QStringLiteral("PeopleMainShareViewController"));
}

bool WeiboMainTableViewCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == labelPlace() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        placeClickAction();
        return true;
    }
    return PelmoShareWithFavourTableViewCell::eventFilter(watched, event);
}
