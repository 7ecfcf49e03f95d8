// Draws the UI kit's pictures into resources/QVRUIKitResource: the face
// images (glyphs of the Noto Color Emoji font), the face map "faceMap_ch"
// (image name -> bracketed code) and the pull-to-refresh indicator.
// Run once after changing the face list; the outputs are committed.
//
// Build and run (from the repository root):
//   g++ -std=c++20 -fPIC tools/uikit-resources/make_uikit_resources.cpp -o /tmp/make_uikit_resources \
//       $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/make_uikit_resources resources/QVRUIKitResource

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cstdio>

namespace {

struct Face {
    const char *name; // the text between the brackets
    const char32_t *glyph;
};

// Common Chinese face names; the order is the keyboard's order.
const Face kFaces[] = {
    {"微笑", U"\U0001F642"}, {"撇嘴", U"\U0001F612"}, {"色", U"\U0001F60D"},   {"发呆", U"\U0001F633"},
    {"得意", U"\U0001F60E"}, {"流泪", U"\U0001F622"}, {"害羞", U"\U0001F60A"}, {"闭嘴", U"\U0001F910"},
    {"睡", U"\U0001F634"},   {"大哭", U"\U0001F62D"}, {"尴尬", U"\U0001F605"}, {"发怒", U"\U0001F621"},
    {"调皮", U"\U0001F61C"}, {"呲牙", U"\U0001F601"}, {"惊讶", U"\U0001F62E"}, {"难过", U"\U0001F641"},
    {"冷汗", U"\U0001F630"}, {"抓狂", U"\U0001F62B"}, {"吐", U"\U0001F92E"},   {"偷笑", U"\U0001F92D"},
    {"可爱", U"\U0001F970"}, {"白眼", U"\U0001F644"}, {"傲慢", U"\U0001F624"}, {"困", U"\U0001F62A"},
    {"惊恐", U"\U0001F631"}, {"流汗", U"\U0001F613"}, {"憨笑", U"\U0001F604"}, {"奋斗", U"\U0001F4AA"},
    {"疑问", U"\u2753"},     {"嘘", U"\U0001F92B"},   {"晕", U"\U0001F635"},   {"再见", U"\U0001F44B"},
    {"鼓掌", U"\U0001F44F"}, {"坏笑", U"\U0001F60F"}, {"哈欠", U"\U0001F971"}, {"委屈", U"\U0001F97A"},
    {"亲亲", U"\U0001F618"}, {"可怜", U"\U0001F625"}, {"咖啡", U"\u2615"},     {"饭", U"\U0001F35A"},
    {"玫瑰", U"\U0001F339"}, {"凋谢", U"\U0001F940"}, {"爱心", U"\u2764\uFE0F"}, {"心碎", U"\U0001F494"},
    {"蛋糕", U"\U0001F382"}, {"礼物", U"\U0001F381"}, {"太阳", U"\u2600\uFE0F"}, {"月亮", U"\U0001F319"},
    {"强", U"\U0001F44D"},   {"弱", U"\U0001F44E"},   {"握手", U"\U0001F91D"}, {"胜利", U"\u270C\uFE0F"},
    {"抱拳", U"\U0001F64F"}, {"拳头", U"\U0001F44A"}, {"好的", U"\U0001F44C"}, {"拥抱", U"\U0001F917"},
    {"炸弹", U"\U0001F4A3"}, {"便便", U"\U0001F4A9"}, {"啤酒", U"\U0001F37A"}, {"思考", U"\U0001F914"},
};

// Keys as the emoji keyboard numbers them: f000..f009, f010..f099, f100@2x...
QString faceKey(int i)
{
    if (i < 10)
        return QStringLiteral("f00%1").arg(i);
    if (i < 100)
        return QStringLiteral("f0%1").arg(i);
    return QStringLiteral("f%1@2x").arg(i);
}

QImage drawGlyph(const QString &glyph, const QString &family, int px)
{
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QFont font(family);
    font.setPixelSize(qRound(px * 0.8));
    p.setFont(font);
    p.drawText(QRect(0, 0, px, px), Qt::AlignCenter, glyph);
    return image;
}

// A grey circular arrow: the pull-to-refresh indicator (30 points, drawn at 2x).
QImage drawIndicator()
{
    const int px = 60;
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grey(0x99, 0x99, 0x99);
    QPen pen(grey, 6, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    const QRectF arc(10, 10, 40, 40);
    p.drawArc(arc, 90 * 16, 300 * 16);
    // Arrow head at the start of the arc (top centre), pointing clockwise.
    QPainterPath head;
    head.moveTo(30, 1);
    head.lineTo(41, 10);
    head.lineTo(30, 19);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(grey);
    p.drawPath(head);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        std::fprintf(stderr, "Noto Color Emoji font not found (apt-get install fonts-noto-color-emoji)\n");
        return 1;
    }

    QFile plist(out + QStringLiteral("/faceMap_ch.plist"));
    if (!plist.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    QTextStream s(&plist);
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n";
    int i = 0;
    for (const Face &face : kFaces) {
        const QString key = faceKey(i);
        const QString glyph = QString::fromUcs4(face.glyph);
        // 32-pixel faces: sharp at the sizes text shows them.
        if (!drawGlyph(glyph, families.first(), 32).save(out + QLatin1Char('/') + key + QStringLiteral(".png")))
            return 1;
        s << "\t<key>" << key << "</key>\n\t<string>[" << QString::fromUtf8(face.name) << "]</string>\n";
        ++i;
    }
    s << "</dict>\n</plist>\n";
    if (!drawIndicator().save(out + QStringLiteral("/head_refresh_IndicatorView@2x.png")))
        return 1;
    std::printf("%d faces written to %s\n", i, qPrintable(out));
    return 0;
}
