/*
 * Helpers without state of their own, apart from one constant table of picture looks. Requests go
 * out through the hub's network module, and their answers are cast to one response type before a
 * screen sees them. The company, the switches and the contacts are looked up locally, and pictures
 * come by name from the resources or are painted here. A missing hub, module, contact or picture
 * ends in a null, an empty text or a placeholder, which callers have to expect.
 */
#include "AttendRankSupport.h"

#include "Profession/Attendance/Admin/AttendContacts.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "component/control/attach/AvatarImageView.h"

#include "foundation/UserDefaults.h"
#include "ui/ImageView.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace AttendRankSupport {

// A screen opened for one company keeps it even while the hub's current company is another. The
// result is empty when the screen has none and there is no hub.
QString company(const ViewController *screen)
{
    const QString own = screen ? UIViewControllerPelmo::coId(screen) : QString();
    if (!own.isEmpty())
        return own;
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? hub->coId() : QString();
}

// Either callback may be empty. Without a network module `failed` runs before this function
// returns, so a caller must have its serials and state ready before it calls. An answer of another
// response type reaches the callback as null.
std::shared_ptr<QVRHttpRequest> send(const std::shared_ptr<ServiceParam> &param, Answer done, Answer failed)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network) {
        if (failed)
            failed(nullptr);
        return nullptr;
    }
    return network->baseNetworkTask(
        param,
        [done](const QVRResponsePtr &r) {
            if (done)
                done(std::dynamic_pointer_cast<PelmoResponseModel>(r));
        },
        [failed](const QVRResponsePtr &r) {
            if (failed)
                failed(std::dynamic_pointer_cast<PelmoResponseModel>(r));
        });
}

QString failureText(const std::shared_ptr<PelmoResponseModel> &answer)
{
    // send passes null when there is no module or the answer has another type; both read as no
    // message.
    return answer ? answer->msg : QString();
}

namespace {

// `key` builds the storage key from the login member and the company, so the switch belongs to
// that pair. Anything but the exact text "2", an unset switch included, leaves the item shown.
bool switchHidden(QString (*key)(const QString &, const QString &), const QString &coId)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const QString mid = hub ? hub->mid() : QString();
    return UserDefaults::standardUserDefaults().stringForKey(key(mid, coId)) == QLatin1String("2");
}

// Paints the stand-by picture for a name; an unknown name gives a null image. The pixels are twice
// the logical size and the ratio is set to match, so the drawing code works in logical units:
// icon_jin is 26 by 30 units on 52 by 60 pixels.
QImage drawn(const QString &name)
{
    // `round` picks a disc, with a ribbon if the size is taller than wide; otherwise the look is a
    // flat badge with its text.
    struct Look {
        QColor fill;
        QString text;
        QSize size;
        bool round;
    };
    // Built on the first call and only read afterwards. Names must match exactly: the badges carry
    // ".png", the medals do not.
    static const QHash<QString, Look> looks{
        {QStringLiteral("icon_jin"), {QColor(0xF5B82E), QStringLiteral("1"), {26, 30}, true}},
        {QStringLiteral("icon_yin"), {QColor(0xB4BCC6), QStringLiteral("2"), {26, 30}, true}},
        {QStringLiteral("icon_tong"), {QColor(0xD08A4E), QStringLiteral("3"), {26, 30}, true}},
        {QStringLiteral("icon_huise"), {QColor(0xD6D6D6), QString(), {24, 24}, true}},
        {QStringLiteral("icon_chidao.png"), {QColor(0xFF8A3D), QStringLiteral("迟到"), {24, 14}, false}},
        {QStringLiteral("icon_fanweiwai.png"), {QColor(0xFF8A3D), QStringLiteral("范围外"), {34, 14}, false}},
        {QStringLiteral("icon_xinshebei.png"), {QColor(0xFF8A3D), QStringLiteral("新设备"), {34, 14}, false}},
        {QStringLiteral("icon_jiaban.png"), {QColor(0x44ADFF), QStringLiteral("加班"), {24, 14}, false}},
        {QStringLiteral("icon_weidaka.png"), {QColor(0xBBBBBB), QStringLiteral("未打卡"), {34, 14}, false}},
    };
    const qreal scale = 2;
    if (name == QLatin1String("icon_phyizan") || name == QLatin1String("icon_phweizan")) {
        // A thumb: filled blue once praised, grey outline otherwise.
        QImage img(QSize(20, 20) * scale, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(scale);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const bool on = name == QLatin1String("icon_phyizan");
        const QColor colour = on ? QColor(0x1EACFA) : QColor(0xAAAAAA);
        QPainterPath thumb;
        thumb.addRoundedRect(QRectF(2, 8, 4, 10), 1, 1);
        thumb.moveTo(7, 9);
        thumb.lineTo(10, 2.5);
        thumb.cubicTo(12, 2, 12.5, 4, 12, 6);
        thumb.lineTo(11.5, 8);
        thumb.lineTo(17, 8);
        thumb.cubicTo(18.5, 8, 18.8, 9.5, 18.4, 10.5);
        thumb.lineTo(16.5, 17);
        thumb.cubicTo(16.2, 18, 15.5, 18, 15, 18);
        thumb.lineTo(7, 18);
        thumb.closeSubpath();
        p.setPen(QPen(colour, 1.2));
        p.setBrush(on ? QBrush(colour) : Qt::NoBrush);
        p.drawPath(thumb);
        return img;
    }
    const auto it = looks.constFind(name);
    if (it == looks.cend())
        return {};
    QImage img(it->size * scale, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(scale);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(it->fill);
    const QRectF box(QPointF(0, 0), QSizeF(it->size));
    if (it->round) {
        // A tall picture keeps 4 units free below the disc for the ribbon: 26 by 30 gives min(26,
        // 30 - 4) = 26, while 24 by 24 uses the full 24.
        const qreal side = qMin(box.width(), box.height() - (box.height() > box.width() ? 4 : 0));
        const QRectF disc((box.width() - side) / 2, 0, side, side);
        if (box.height() > box.width()) {
            // A ribbon under the medal.
            QPainterPath ribbon;
            ribbon.moveTo(box.width() / 2 - 6, side - 4);
            ribbon.lineTo(box.width() / 2 - 8, box.height());
            ribbon.lineTo(box.width() / 2, box.height() - 3);
            ribbon.lineTo(box.width() / 2 + 8, box.height());
            ribbon.lineTo(box.width() / 2 + 6, side - 4);
            // The ribbon starts 4 units above the disc's lower edge and is painted first, so the
            // disc covers its upper end. The brush has to go back to the fill colour before the
            // disc is drawn.
            p.setBrush(QColor(0xE8524A));
            p.drawPath(ribbon);
            p.setBrush(it->fill);
        }
        p.drawEllipse(disc);
        // icon_huise has no text and stays a plain grey disc.
        if (!it->text.isEmpty()) {
            QFont font = p.font();
            font.setPixelSize(13);
            font.setBold(true);
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(disc, Qt::AlignCenter, it->text);
        }
        return img;
    }
    p.drawRoundedRect(box, 2, 2);
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, it->text);
    return img;
}

}  // namespace

bool timeHidden(const QString &coId)
{
    return switchHidden(&UserDefaultsKeyManager::getAtteTime, coId);
}

bool praiseHidden(const QString &coId)
{
    return switchHidden(&UserDefaultsKeyManager::getAttePraise, coId);
}

std::shared_ptr<ContactData> contact(const QString &mid, const QString &coId)
{
    return AttendContacts::stored(mid, coId);
}

void showAvatar(ImageView *view, const std::shared_ptr<ContactData> &person)
{
    if (!view)
        return;
    // The placeholder is set explicitly, or a reused view would go on showing the previous
    // member's picture.
    if (person)
        AvatarImageView::setMlogo(view, person);
    else
        view->setImage(AvatarImageView::placeholder());
}

QString clockTime(qint64 ms)
{
    // 0 stands for no time and must not be formatted as a time of day.
    return ms == 0 ? QString() : QVRTimeUtil::getTimeStrOnlyTime(ms);
}

QImage image(const QString &name)
{
    const QImage named = PelmoImage::imageNamed(name);
    return named.isNull() ? drawn(name) : named;
}

void setImage(ImageView *view, const QString &name)
{
    if (!view)
        return;
    // An unknown name gives the view a null image; the name is recorded on the view all the same.
    view->setImage(image(name));
    PelmoImage::setImageName(view, name);
}

}  // namespace AttendRankSupport
