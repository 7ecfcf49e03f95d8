/*
 * Supplies the pictures of the attendance report by name, drawing them in code where no shipped
 * image is found. image tries the shipped picture first, then the status tags, the handling
 * stamps, the arrows and the pin, and gives a null image for a name that fits none of them. The
 * two tables map names to a word and a colour, and tagSize works out how large a tag must be for
 * its word at the chosen font size. show puts the result into an image view.
 */
#include "AttendReportImages.h"

#include "Core/Screens/PelmoImage.h"

#include "ui/ImageView.h"
#include "utils/ChosenFontScale.h"

#include <QFontMetrics>

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

// The colour is written as 0xRRGGBB without alpha. That works because QColor::fromRgb ignores the
// alpha part and gives an opaque colour.
struct Tag {
    const char *text;
    QRgb color;
};

// Status tags of a day: a rounded outline with the word.
const QHash<QString, Tag> &tags()
{
    // Built on first use and then shared, so the iterators that lookups return stay valid. The
    // keys are compared whole, including the .png ending, whereas the stamp names below have none.
    static const QHash<QString, Tag> all{
        {QStringLiteral("icon_chidao.png"), {"迟到", 0xF5A623}},
        {QStringLiteral("icon_zaotui.png"), {"早退", 0xF5A623}},
        {QStringLiteral("icon_fanweiwai.png"), {"范围外", 0xF5A623}},
        {QStringLiteral("icon_xinshebei.png"), {"新设备", 0x1EACFA}},
        {QStringLiteral("icon_jiaban.png"), {"加班", 0x4CAF50}},
        {QStringLiteral("icon_peilmontui.png"), {"未签退", 0xF25643}},
        {QStringLiteral("icon_peilmondao.png"), {"未签到", 0xF25643}},
        {QStringLiteral("icon_weidaka.png"), {"未打卡", 0xF25643}},
    };
    return all;
}

// Handling stamps: a tilted ring with the state.
const QHash<QString, Tag> &stamps()
{
    static const QHash<QString, Tag> all{
        {QStringLiteral("bg_chulizhong"), {"处理中", 0x1EACFA}},
        {QStringLiteral("bg_yitongguo"), {"已通过", 0x4CAF50}},
        {QStringLiteral("bg_yibohui"), {"已驳回", 0xF25643}},
    };
    return all;
}

// A tag's word at its designed 9 pixels, at the chosen size.
QFont tagFont()
{
    QFont font;
    font.setPixelSize(ChosenFontScale::rounded(9));
    return font;
}

QImage drawTag(const Tag &tag, QSize size)
{
    // Three pixels per point keep the small tag sharp: a 34 by 14 tag becomes an image of 102 by
    // 42 pixels. The painter is scaled to match, so everything below is still given in points.
    const int scale = 3;
    QImage out(size * scale, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    const QColor color = QColor::fromRgb(tag.color);
    p.setPen(QPen(color, 0.8));
    // The outline is set in by 0.5 because the 0.8 wide pen reaches 0.4 to either side of it; on
    // the very edge, half the line would be cut off.
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 3, 3);
    p.setFont(tagFont());
    p.drawText(QRectF(QPointF(0, 0), size), Qt::AlignCenter, QString::fromUtf8(tag.text));
    return out;
}

QImage drawStamp(const Tag &tag)
{
    const int side = 150;
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = QColor::fromRgb(tag.color);
    // Moves the origin to the centre first, so the tilt turns the stamp about its middle and the
    // rings and the word can be placed around 0, 0. The outer ring reaches 66 plus half its pen,
    // 69, and stays inside the 75 available.
    p.translate(side / 2.0, side / 2.0);
    p.rotate(-20);
    p.setPen(QPen(color, 6));
    p.drawEllipse(QPointF(0, 0), 66, 66);
    p.setPen(QPen(color, 2));
    p.drawEllipse(QPointF(0, 0), 56, 56);
    QFont font = p.font();
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(-60, -20, 120, 40), Qt::AlignCenter, QString::fromUtf8(tag.text));
    return out;
}

QImage drawChevron(const QString &name)
{
    // Drawn at the size it shows: the bar's arrows sit in 20 x 28 points.
    const int side = 60;
    // The paths below use a 60 by 60 grid. At 0.33 the image is 19.8 rounded to 20 pixels a side;
    // the other arrows keep all 60.
    const double scale = name.startsWith(QLatin1String("btn_rili_")) ? 0.33 : 1.0;
    QImage out(qRound(side * scale), qRound(side * scale), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    // The pen is scaled along with the path, so it is made wider for the small arrows: 5 / 0.5 is
    // 10 units, which gives 3.3 pixels at 0.33 instead of 1.65. At full size it is 5.
    p.setPen(QPen(QColor(0x59, 0x59, 0x59), 5 / std::max(scale, 0.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    if (name == QLatin1String("btn_rili_left")) {
        path.moveTo(38, 12);
        path.lineTo(20, 30);
        path.lineTo(38, 48);
    } else if (name == QLatin1String("btn_rili_right")) {
        path.moveTo(22, 12);
        path.lineTo(40, 30);
        path.lineTo(22, 48);
    } else if (name == QLatin1String("icon_jiantouxia")) {
        path.moveTo(8, 20);
        path.lineTo(30, 40);
        path.lineTo(52, 20);
    } else {
        // Any other name that image lets through, so every remaining icon_jiantou name, gets the
        // arrow pointing up.
        path.moveTo(8, 40);
        path.lineTo(30, 20);
        path.lineTo(52, 40);
    }
    p.drawPath(path);
    return out;
}

QImage drawPin()
{
    const int side = 42;
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color(0x1E, 0xAC, 0xFA);
    QPainterPath pin;
    // Starts at the tip at the bottom, curves up the left side to the top and comes back down the
    // right side to the tip.
    pin.moveTo(21, 40);
    pin.cubicTo(4, 22, 6, 4, 21, 4);
    pin.cubicTo(36, 4, 38, 22, 21, 40);
    p.fillPath(pin, color);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(21, 17), 6, 6);
    return out;
}

}  // namespace

namespace AttendReportImages {

QSize tagSize(const QString &name)
{
    const auto tag = tags().constFind(name);
    // A name that is not a tag gives an invalid size, which callers can test for.
    if (tag == tags().constEnd())
        return {};
    const int designed = name.contains(QLatin1String("chidao")) || name.contains(QLatin1String("zaotui"))
                                 || name.contains(QLatin1String("jiaban"))
                             ? 24
                             : 34;
    // The word keeps at least the room it has in its designed outline.
    const int word = QFontMetrics(tagFont()).horizontalAdvance(QString::fromUtf8(tag->text));
    // Takes the larger of the scaled design width and the word plus 2 on each side. With a scaled
    // width of 24, a word 18 wide keeps 24, while one 30 wide widens the tag to 34. The word is
    // measured in tagFont, the font drawTag uses, so the two must change together.
    return {qMax(ChosenFontScale::rounded(designed), word + 4), ChosenFontScale::rounded(14)};
}

QImage image(const QString &name)
{
    // A shipped picture wins over a drawn one, so adding an image under one of these names
    // replaces the drawing without a change here.
    const QImage shipped = PelmoImage::imageNamed(name);
    if (!shipped.isNull())
        return shipped;
    if (const auto tag = tags().constFind(name); tag != tags().constEnd())
        return drawTag(*tag, tagSize(name));
    if (const auto stamp = stamps().constFind(name); stamp != stamps().constEnd())
        return drawStamp(*stamp);
    if (name.startsWith(QLatin1String("btn_rili_")) || name.startsWith(QLatin1String("icon_jiantou")))
        return drawChevron(name);
    if (name == QLatin1String("icon_attend_place"))
        return drawPin();
    return {};
}

void show(QWidget *imageView, const QString &name)
{
    // Only an ImageView gets the picture from image; the name is passed on below for any kind of
    // widget.
    if (auto *view = qobject_cast<ImageView *>(imageView))
        view->setImage(image(name));
    PelmoImage::setImageName(imageView, name);
}

}  // namespace AttendReportImages
