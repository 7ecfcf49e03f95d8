/*
 * Shows one contact in a reusable grid cell and reports taps on it. The constructor builds all
 * parts with the controls hidden, configuration fills them from the contact and the owner's tests,
 * and resizeEvent places them around the avatar. Taps on the tick and on the avatar meet in
 * btnSelectAction, which changes the contact's own selected flag before calling the owner. Because
 * cells are reused, configuration sets each part anew, also when the new contact has nothing to
 * show there.
 */
#include "ContactCollectionViewCell.h"

#include "Core/Screens/PelmoImage.h"
#include "Foundation/NSStrUtil.h"
#include "Image/CacheImageView.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Public/PublicImages.h"
#include "UIKit/QVRGestureRecognizer.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "utils/ChosenFontScale.h"

#include <QPainter>

namespace {

constexpr int kBadge = 20;
constexpr int kCellNameHeight = 20;
constexpr int kNamePoints = 12;

QPixmap deleteBadge()
{
    // 40 by 40 pixels at ratio 2, so painting below uses 20-point coordinates: a circle from 1 to
    // 19 and a white bar from x 6 to 14 at y 10.
    QPixmap pixmap(kBadge * 2, kBadge * 2);
    pixmap.setDevicePixelRatio(2);
    // A new QPixmap holds undefined pixels; without the fill they would show around the circle.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF2, 0x3D, 0x3D));
    p.drawEllipse(QRectF(1, 1, kBadge - 2, kBadge - 2));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6, kBadge / 2.0), QPointF(kBadge - 6, kBadge / 2.0));
    return pixmap;
}

QString roleImageName(const ContactCollectionViewCell::Person &contact)
{
    // Only company contacts carry a role. Others, and a null contact, count as 0 and get an empty
    // name, which hides the badge.
    const auto colleague = std::dynamic_pointer_cast<CompanyContactData>(contact);
    switch (colleague ? colleague->role_idValue() : 0) {
    case 2:
        return QStringLiteral("bg_bu.png");
    case 3:
        return QStringLiteral("bg_chao.png");
    case 4:
        return QStringLiteral("bg_qi.png");
    default:
        return QString();
    }
}

}  // namespace

// Later children lie above earlier ones, so the delete badge, tick and role badge cover the
// avatar. The recognizer takes m_mlogo, which therefore has to stay declared before m_avatarTap.
ContactCollectionViewCell::ContactCollectionViewCell(const QString &reuseIdentifier, QWidget *parent)
    : CollectionViewCell(reuseIdentifier, parent)
    , m_mlogo(new ImageView(contentView()))
    , m_name(new Label(contentView()))
    , m_btnDelete(new Button(contentView()))
    , m_btnSelect(ContactRowSupport::makeTickButton(contentView()))
    , m_roleImage(new ImageView(contentView()))
    , m_avatarTap(new QVRGestureRecognizer(m_mlogo))
{
    ContactRowSupport::initImages();
    m_mlogo->setObjectName(QStringLiteral("mlogo"));
    m_mlogo->setContentMode(ImageView::ContentMode::AspectFill);
    m_mlogo->setImage(publicImage(QStringLiteral("people")));
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setTextFont(ChosenFontScale::font(kNamePoints));
    m_name->setTextAlignment(Qt::AlignCenter);
    m_btnDelete->setObjectName(QStringLiteral("btnDelete"));
    m_btnDelete->setImage(deleteBadge());
    m_btnDelete->setContentEdgeInsets(QMargins());
    m_btnDelete->setAction([this] { btnDeleteAction(); });
    m_btnDelete->hide();
    m_btnSelect->setAction([this] { btnSelectAction(); });
    m_btnSelect->hide();
    m_roleImage->setObjectName(QStringLiteral("roleImage"));
    // The badge covers a corner of the avatar; letting mouse events through keeps that corner
    // tappable.
    m_roleImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_roleImage->hide();
    connect(m_avatarTap, &QVRGestureRecognizer::recognized, this, [this] { btnSelectAction(); });
}

int ContactCollectionViewCell::nameHeight()
{
    return ChosenFontScale::grown(kCellNameHeight, kNamePoints);
}

// The contact may be null: the cell then shows the placeholder and no name, and the owner's tests
// receive that null.
void ContactCollectionViewCell::configuration(const Person &contact, bool showDeleteControl, bool showSelectControl)
{
    m_contact = contact;
    const QString logo = contact ? contact->mLogoValue() : QString();
    const QImage placeholder = publicImage(QStringLiteral("people"));
    if (NSStrUtil::notEmptyOrNull(logo)) {
        CacheImageView::setImageWithURL(m_mlogo, logo, placeholder);
    } else {
        // A late picture of the reused cell's earlier member is dropped.
        CacheImageView::setCurrentURL(m_mlogo, QVariant());
        m_mlogo->setImage(placeholder);
    }
    // Set again because the chosen size may have changed since the cell was built.
    m_name->setTextFont(ChosenFontScale::font(kNamePoints));
    m_name->setText(contact ? contact->displayName() : QString());
    m_btnDelete->setHidden(!showDeleteControl);
    m_btnSelect->setHidden(!showSelectControl);
    bool ticked = contact && contact->selected;
    // The owner's test overrides the contact's selected flag for display only; the flag itself is
    // not changed here.
    if (isSelectCallback)
        ticked = isSelectCallback(contact);
    m_btnSelect->setSelected(ticked);
    const bool canSelect = isCanSelectCallback ? isCanSelectCallback(contact) : true;
    m_btnSelect->setEnabled(canSelect);
    // The avatar follows the same permission as the tick, but not its visibility: with the tick
    // hidden a tap still reports the contact.
    m_avatarTap->setEnabled(canSelect);
    const QString role = roleImageName(contact);
    m_roleImage->setHidden(role.isEmpty());
    m_roleImage->setImage(role.isEmpty() ? QImage() : PelmoImage::imageNamed(role));
    PelmoImage::setImageName(m_roleImage, role);
}

// Resets the avatar only; name, tick, role badge and m_contact still belong to the earlier member
// until configuration runs.
void ContactCollectionViewCell::prepareForReuse()
{
    CollectionViewCell::prepareForReuse();
    CacheImageView::setCurrentURL(m_mlogo, QVariant());
    m_mlogo->setImage(publicImage(QStringLiteral("people")));
}

void ContactCollectionViewCell::btnDeleteAction()
{
    if (deleteContactCallback)
        deleteContactCallback(m_contact);
}

void ContactCollectionViewCell::btnSelectAction()
{
    // isHidden tells whether the tick itself was hidden, whatever the state of its parents. With a
    // hidden tick the flag stays as it is and the tap is only reported.
    if (!m_btnSelect->isHidden() && m_contact) {
        // Flipped before the callback, so the owner reads the new value. The object is shared:
        // other holders of this contact see the change too.
        m_contact->selected = !m_contact->selected;
        m_btnSelect->setSelected(m_contact->selected);
    }
    if (selectContactCallback)
        selectContactCallback(m_contact);
}

bool ContactCollectionViewCell::avatarTakesTaps() const
{
    return m_avatarTap->isEnabled();
}

void ContactCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    // The grid sizes its items for the chosen size of the moment, also when
    // it changed while the grid was shown: the name follows that size.
    m_name->setTextFont(ChosenFontScale::font(kNamePoints));
    const int nameLine = nameHeight();
    const int room = width() - trailingRoom();
    // The avatar is a square limited by both directions and never negative. An 80 by 80 item with
    // a 20-point name line and no trailing room gives side 60 and x 10; the tick then stands at
    // 48, 38.
    const int side = qMax(0, qMin(room, height() - nameLine));
    // An item wider than its avatar (a grown size) centres it above a name
    // that takes the whole width.
    const int x = (room - side) / 2;
    m_mlogo->setGeometry(x, 0, side, side);
    m_mlogo->setCornerRadius(side / 2.0);
    m_name->setGeometry(0, side, qMax(0, room), nameLine);
    m_btnDelete->setGeometry(x + side - kBadge, 0, kBadge, kBadge);
    m_btnSelect->setGeometry(x + side - 22, side - 22, 22, 22);
    m_roleImage->setGeometry(x, side - 16, 16, 16);
}
