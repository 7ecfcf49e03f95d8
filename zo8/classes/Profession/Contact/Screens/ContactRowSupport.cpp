/*
 * Draws and places the parts that contact rows have in common, and opens further screens from
 * those rows. What a row must remember, such as a view's alpha or a badge's place, is kept on its
 * widgets, so the functions can be called again on a reused row. Screens are opened through
 * pushScreen(), which lets the caller fill in the new screen before it goes on the stack;
 * openProfile() builds on it. The tick pictures are shared through the global pixmap cache.
 */
#include "ContactRowSupport.h"

#include "Core/Controls/BadgeView.h"

#include "Core/Hub/PelmoMainModule.h"

#include "Foundation/NSStrUtil.h"
#include "Image/CacheImageView.h"
#include "utils/ChosenFontScale.h"

#include "ui/Button.h"
#include "ui/ImageView.h"

#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

// Outside any namespace: the resource's initialiser is a global function.
static void initContactImages()
{
    Q_INIT_RESOURCE(ContactImages);
}

namespace ContactRowSupport {

namespace {

QPixmap drawTick(bool on)
{
    // 44 pixels at a ratio of 2 make 22 points; the coordinates below are in points, so the ratio
    // must be set before the painter starts.
    QPixmap pixmap(44, 44);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The circle runs from 1.5 to 20.5, so its outline and the smoothed edge stay inside the 22
    // points.
    const QRectF box(1.5, 1.5, 19, 19);
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1E, 0x90, 0xFF));
        p.drawEllipse(box);
        QPen pen(Qt::white, 2);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        QPainterPath path;
        path.moveTo(6.5, 11);
        path.lineTo(9.5, 14);
        path.lineTo(15.5, 8);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    } else {
        p.setPen(QPen(QColor(0xC7, 0xC7, 0xCC), 1.2));
        p.setBrush(Qt::white);
        p.drawEllipse(box);
    }
    return pixmap;
}

// Every row makes a tick button: its two pictures are drawn once, not per
// row (the drawing cost more than the rest of the row).
QPixmap tick(bool on)
{
    const QString key = on ? QStringLiteral("ContactRowSupport.tick.on") : QStringLiteral("ContactRowSupport.tick.off");
    QPixmap pixmap;
    // The cache may drop a picture at any time, so a miss is normal and simply draws it again. The
    // two states need separate keys.
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = drawTick(on);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

}  // namespace

void initImages()
{
    // A static local is initialised on the first call alone, so later calls cost nothing and
    // register nothing.
    static const bool done = [] {
        initContactImages();
        return true;
    }();
    Q_UNUSED(done)
}

Button *makeTickButton(QWidget *parent)
{
    auto *button = new Button(parent);
    button->setObjectName(QStringLiteral("btnSelect"));
    button->setImage(tick(false), Button::Normal);
    button->setImage(tick(true), Button::Selected);
    // Disabled only for people fixed as chosen: drawn ticked.
    button->setImage(tick(true), Button::Disabled);
    // The button is larger than its 22-point picture, which gives a finger or pointer more room;
    // layoutTickAndLogo() places it at the same 30 points.
    button->resize(30, 30);
    return button;
}

int layoutTickAndLogo(Button *tick, ImageView *logo, int rowHeight)
{
    int x = 10;
    // isHidden() tells whether the tick itself was hidden, while isVisible() would also be false
    // as long as a parent is not shown yet. With a tick the avatar starts at 46 and the text at
    // 96; without one they start at 10 and 60.
    if (tick && !tick->isHidden()) {
        tick->setGeometry(x, (rowHeight - 30) / 2, 30, 30);
        x += 36;
    }
    logo->setGeometry(x, (rowHeight - 40) / 2, 40, 40);
    return x + 50;
}

void setAlpha(QWidget *view, double alpha)
{
    if (!view)
        return;
    // The value is stored apart from the effect because an opaque view has no effect to read it
    // from; alpha() answers from this property.
    view->setProperty("alpha", alpha);
    if (alpha >= 1.0) {
        // Qt deletes the effect that was installed before, here as well as when a new one replaces
        // it below, so nothing else may keep a pointer to it.
        view->setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(alpha);
    view->setGraphicsEffect(effect);
}

double alpha(const QWidget *view)
{
    // No view, or a view that never went through setAlpha(), counts as opaque.
    const QVariant value = view ? view->property("alpha") : QVariant();
    return value.isValid() ? value.toDouble() : 1.0;
}

QImage tagImage(const QString &text, int width, qreal fontSize)
{
    // A 7-point text gives 10 and a 14-point text gives 20; smaller texts stay at 10.
    const int height = qMax(10, qRound(fontSize * 10.0 / 7.0));
    // The image is larger than the tag by 1 point on the left and right and 4 above and below. A
    // width of 30 with a 7-point text gives 32 by 18 points, or 64 by 36 pixels.
    QImage image((width + 2) * 2, (height + 8) * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0x95, 0x00));
    p.drawRoundedRect(QRectF(1, 4, width, height), 3, 3);
    p.setPen(Qt::white);
    p.setFont(UIStyle::font(fontSize));
    p.drawText(QRectF(1, 4, width, height), Qt::AlignCenter, text);
    return image;
}

void showThumbnail(ImageView *view, const QString &address, const QImage &placeholder)
{
    if (!view)
        return;
    if (!NSStrUtil::notEmptyOrNull(address)) {
        // Nothing to load: the placeholder at once, and a late picture of a
        // reused view's earlier address is dropped.
        CacheImageView::setCurrentURL(view, QVariant());
        view->setImage(placeholder);
        return;
    }
    // The size is joined with "&", so it counts as a parameter of its own when the address already
    // has a query.
    CacheImageView::setImageWithURL(view, address + QStringLiteral("&th=%1").arg(kThumbnailSize), placeholder);
}

}  // namespace ContactRowSupport

#include "Core/Screens/ControllerManager.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Screens/QVRViewControllerCommProtocol.h"
#include "Core/Model/Contact/ContactData.h"

#include "foundation/Log.h"
#include "ui/NavigationController.h"

namespace ContactRowSupport {

void showPickerTick(Button *tick, const NavContactViewController *nav, const std::shared_ptr<ContactData> &person,
                    bool ticked)
{
    // Outside multiple choice the tick is left exactly as it is, its visibility included, so the
    // row decides about that itself.
    if (!tick || !nav || !nav->isMultiple())
        return;
    tick->setVisible(true);
    const bool fixed = person && nav->isFixed(person->mid);
    // Enabled state, alpha and selection are all set for both cases, since a reused row may come
    // from a fixed person.
    tick->setEnabled(!fixed);
    setAlpha(tick, fixed ? 0.5 : 1.0);
    // A fixed person is chosen and stays so.
    tick->setSelected(fixed || ticked);
}

ViewController *pushScreen(ViewController *from, const QString &identifier,
                           const std::function<void(ViewController *)> &prepare)
{
    NavigationController *nav = from ? from->navigationController() : nullptr;
    if (!nav)
        return nullptr;
    if (!ControllerManager::contains(identifier)) {
        Log::info(QStringLiteral("contacts: \"%1\" is not part of this build; nothing opens").arg(identifier));
        return nullptr;
    }
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (!screen)
        return nullptr;
    // The new screen gets its values before the push, so they are in place when the stack starts
    // to show it.
    if (prepare)
        prepare(screen);
    nav->pushViewController(screen, true);
    return screen;
}

PelmoMainModule *hub()
{
    // The cast gives null both when nothing is registered and when the registered module is of
    // another type; either way the app's own hub is used.
    auto *registered = dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
    return registered ? registered : PelmoMainModule::mainModule();
}

bool openProfile(ViewController *from, const std::shared_ptr<ContactData> &person, const QString &coId,
                 std::function<void()> updated)
{
    if (!person)
        return false;
    const bool colleague = person->source() == ContactData::Colleague;
    const QString identifier =
        colleague ? QStringLiteral("ContactInfoViewController") : QStringLiteral("FriendDetailInfoViewController");
    // Capturing by reference is fine here because pushScreen() calls the function before it
    // returns. The update callback inside is kept by the screen and so copies `updated`. For a
    // friend, just the id is passed; `coId` and `updated` have no effect.
    return pushScreen(from, identifier, [&](ViewController *screen) {
               screen->setProperty("friendMid", person->mid);
               if (!colleague)
                   return;
               screen->setProperty("coId", coId);
               UIViewControllerPelmo::setCoId(screen, coId);
               if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen); comm && updated)
                   comm->setUpdateActionCallback([updated](const QVariant &) { updated(); });
           })
           != nullptr;
}

}  // namespace ContactRowSupport

#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"

namespace ContactRowSupport {

TableViewCell *makeEntryCell(const QString &identifier, const QString &title, const QColor &color, const QString &glyph)
{
    // The identifier is also the reuse identifier, so a list that asks for a row by this name gets
    // the same kind of entry back.
    auto *cell = new TableViewCell(TableViewCell::CellStyle::Default, identifier);
    cell->setObjectName(identifier);
    QImage icon(72, 72, QImage::Format_ARGB32_Premultiplied);
    icon.setDevicePixelRatio(2);
    icon.fill(Qt::transparent);
    {
        // The block ends the painter before the icon is handed to the cell; an image should not be
        // passed on while it is still being painted.
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(QRectF(0, 0, 36, 36), 7, 7);
        p.setPen(Qt::white);
        p.setFont(UIStyle::font(17, true));
        p.drawText(QRectF(0, 0, 36, 36), Qt::AlignCenter, glyph);
    }
    cell->imageView()->setImage(icon);
    cell->textLabel()->setText(title);
    cell->textLabel()->setTextFont(ChosenFontScale::font(16));
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

namespace {

QPoint badgeOrigin(const TableViewCell *cell, int rowHeight)
{
    // The row lays out margin, 36-point icon, margin, title: the badge
    // follows the title's own width instead of covering its last character.
    constexpr int kMargin = 15;
    constexpr int kIcon = 36;
    const QString title = cell->textLabel()->text();
    // The width is measured with the label's present font, so that font must be set before this is
    // called. A title 64 wide puts the badge at 15 + 36 + 15 + 64 + 6 = 136; in a row of 55 points
    // its top is at 16.
    const int textRight = kMargin + kIcon + kMargin + QFontMetrics(cell->textLabel()->font()).horizontalAdvance(title);
    return QPoint(textRight + 6, (rowHeight - 22) / 2);
}

}  // namespace

void showEntryTitle(TableViewCell *cell, int rowHeight)
{
    // The font comes first because the badge's new place is worked out from it. Rows without a
    // badge just take the font.
    cell->textLabel()->setTextFont(ChosenFontScale::font(16));
    if (auto *badge = cell->contentView()->findChild<BadgeView *>(QString(), Qt::FindDirectChildrenOnly))
        badge->move(badgeOrigin(cell, rowHeight));
}

QWidget *addEntryBadge(TableViewCell *cell, const QString &name, int rowHeight)
{
    auto *badge = BadgeView::initWithLayoutOrigin(badgeOrigin(cell, rowHeight), cell->contentView());
    badge->setObjectName(name);
    return badge;
}

}  // namespace ContactRowSupport
