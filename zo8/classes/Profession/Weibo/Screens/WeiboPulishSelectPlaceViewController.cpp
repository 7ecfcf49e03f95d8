/*
 * Draws the strip with the chosen place, the category and the public or private switch, and keeps
 * its own copy of the last two. Taps and category choices change the strip first and are then
 * reported through selectTypeAction and openAction, which the owner may leave unset. Choosing a
 * category pushes a list screen on the father's navigation controller and takes the choice back
 * through a callback.
 */
#include "WeiboPulishSelectPlaceViewController.h"

#include "WeiboTypeViewController.h"

#include "Profession/Weibo/Model/WeiboTypeData.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "Profession/Share/Feed/PelmoShareFeedMetrics.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "utils/ChosenFontScale.h"

// Outside any namespace: the resource's initialiser is a global function.
static QImage weiboImage(const QString &name)
{
    // The initialiser of a function-local static runs once, at the first call, so the resource is
    // registered before an image path is read and later calls skip it.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(WeiboImages);
        return true;
    }();
    Q_UNUSED(loaded)
    return QImage(QStringLiteral(":/zo8/images/") + name);
}

namespace {
// Compares whole names, so a category that merely contains one of these words does not count.
bool privateByNature(const QString &name)
{
    return name == QStringLiteral("业务笔记") || name == QStringLiteral("审批") || name == QStringLiteral("日报")
        || name == QStringLiteral("微邮局");
}
}  // namespace

WeiboPulishSelectPlaceViewController::WeiboPulishSelectPlaceViewController(QWidget *parent)
    : QWidget(parent), m_place(new Label(this)), m_placeIcon(new ImageView(this)), m_lockImage(new ImageView(this)),
      m_typeButton(new Button(QStringLiteral("分类"), this)), m_openButton(new Button(QStringLiteral("公开"), this))
{
    setObjectName(QStringLiteral("WeiboPulishSelectPlaceViewController"));
    setAutoFillBackground(true);
    m_place->setStyleSheet(QStringLiteral("color:#576B95;"));
    m_typeButton->setObjectName(QStringLiteral("typeButton"));
    m_openButton->setObjectName(QStringLiteral("openButton"));
    for (Button *button : {m_typeButton, m_openButton})
        button->setTitleColor(QColor(0x57, 0x6B, 0x95));
    m_openButton->setContentAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_openButton->setContentEdgeInsets(QMargins());
    m_placeIcon->setObjectName(QStringLiteral("placeIcon"));
    m_placeIcon->setContentMode(ImageView::ContentMode::AspectFit);
    m_placeIcon->setImage(PelmoShareFeedImages::image(QStringLiteral("feed_place")));
    m_placeIcon->hide();
    m_place->hide();
    m_lockImage->setObjectName(QStringLiteral("lockImage"));
    m_lockImage->setContentMode(ImageView::ContentMode::AspectFit);
    // The lock is part of the switch: a tap on it toggles too.
    m_openButton->addCaption(m_lockImage);
    // Sets the starting title and lock picture together. No owner is told, as openAction is not
    // assigned yet and setOpen() does not call it.
    setOpen(true);
    QPointer<WeiboPulishSelectPlaceViewController> self(this);
    m_typeButton->setAction([self] {
        if (self)
            self->chooseType();
    });
    m_openButton->setAction([self] {
        if (!self)
            return;
        // State first, report second: the owner gets the new value, so a tap on a public strip
        // calls openAction(false).
        self->setOpen(!self->m_open);
        if (self->openAction)
            self->openAction(self->m_open);
    });
    resize(375, stripHeight());
}

int WeiboPulishSelectPlaceViewController::stripHeight()
{
    return ChosenFontScale::grown(kHeight, 17);
}

void WeiboPulishSelectPlaceViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At a width of 375 the icon starts at 10, the place text at 28 with 167 to use, the category
    // at 200, the lock at 299 and the switch text at 317. Below a width of 208 the place text gets
    // zero and not a negative width.
    const int w = width();
    const int h = height();
    m_placeIcon->setGeometry(10, (h - 14) / 2, 14, 14);
    m_place->setGeometry(28, 0, qMax(0, w - 208), h);
    m_typeButton->setGeometry(w - 175, 0, 100, h);
    m_lockImage->setGeometry(w - 76, (h - 16) / 2, 14, 16);
    m_openButton->setGeometry(w - 58, 0, 50, h);
}

// A null or nameless category brings back the standard title. A private kind switches to private
// and reports it; other categories leave the switch as it stands, so it does not return to public
// by itself.
void WeiboPulishSelectPlaceViewController::setType(const std::shared_ptr<WeiboTypeData> &type)
{
    m_type = type;
    m_typeButton->setTitle(type && !type->name.isEmpty() ? type->name : QStringLiteral("分类"));
    if (type && privateByNature(type->name)) {
        setOpen(false);
        if (openAction)
            openAction(false);
    }
}

void WeiboPulishSelectPlaceViewController::setAddress(const std::shared_ptr<PelmoAddressModel> &address)
{
    // A null address empties the text and hides it together with its icon.
    m_place->setText(address ? address->addrDescription() : QString());
    m_place->setVisible(bool(address));
    m_placeIcon->setVisible(bool(address));
}

QString WeiboPulishSelectPlaceViewController::lockImageName(bool open)
{
    return open ? QStringLiteral("wb_unlock.png") : QStringLiteral("wb_lock.png");
}

// Changes the state and its look without calling openAction; setType() and the tap handler report
// the change themselves.
void WeiboPulishSelectPlaceViewController::setOpen(bool open)
{
    m_open = open;
    m_openButton->setTitle(open ? QStringLiteral("公开") : QStringLiteral("私密"));
    m_lockImage->setImage(weiboImage(lockImageName(open)));
    m_lockImage->setProperty("imageName", lockImageName(open));
}

void WeiboPulishSelectPlaceViewController::chooseType()
{
    if (!m_father || !m_father->navigationController())
        return;
    auto *types = qobject_cast<WeiboTypeViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(WeiboTypeViewController::kIdentifier));
    if (!types)
        return;
    // Company, selection mode and current category are set before the push, so the list has them
    // by the time it is shown.
    UIViewControllerPelmo::setCoId(types, UIViewControllerPelmo::coId(m_father));
    types->setSelectValue(true);
    if (m_type)
        types->setClId(m_type->clId);
    QPointer<WeiboPulishSelectPlaceViewController> self(this);
    QPointer<WeiboTypeViewController> list(types);
    types->setFinishActionCallback([self, list](const QVariant &value) {
        // The value carries the base type, and the cast gives null for anything that is not a
        // WeiboTypeData. The old choice then stays, but the list is closed all the same.
        const auto chosen = std::dynamic_pointer_cast<WeiboTypeData>(value.value<std::shared_ptr<TypeData>>());
        if (self && chosen) {
            self->setType(chosen);
            if (self->selectTypeAction)
                self->selectTypeAction(chosen);
        }
        if (list && list->navigationController())
            list->navigationController()->popViewController(true);
    });
    m_father->navigationController()->pushViewController(types, true);
}
