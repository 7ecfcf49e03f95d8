/*
 * Installs the application's font, palette and scroll bar style once, and hands out the colours,
 * fonts, text measurements and icons that widgets draw with. The icon functions run that
 * installation first, because the drawings are read from the resources it registers. The text
 * scale source and the screen change duration are kept for the whole process. The scale is asked
 * for again at each use, so a font made earlier does not follow a later change. Rendered icons are
 * shared through Qt's pixmap cache.
 */
#include "UIStyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPixmapCache>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QSvgRenderer>
#include <QThread>
#include <QtMath>

// Stays outside the namespace below: Q_INIT_RESOURCE declares an external function and does not
// work inside one.
static void initUiResources()
{
    // The library is static: its resources are registered by hand.
    Q_INIT_RESOURCE(zo_ui);
}

namespace {

// Thin scroll bars as on a phone: a rounded grey handle over the content's
// edge, no arrows and no track. Drawn by a style rather than an
// application-wide style sheet: such a sheet makes every widget of every
// screen match rules as it is polished, which cost a fifth of opening a
// list.
class PhoneStyle : public QProxyStyle {
public:
    static constexpr int kThickness = 4;
    static constexpr int kMinimumLength = 24;

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // One point more than the handle's thickness: subControlRect takes that point off again as
        // the gap to the outer edge.
        if (metric == PM_ScrollBarExtent)
            return kThickness + 1;
        if (metric == PM_ScrollBarSliderMin)
            return kMinimumLength;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    // The bars lie over the content's edge and take no width from it, as a
    // phone's scroll indicators: a list or grid long enough to scroll lays
    // out as wide as a short one.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ScrollBar_Transient)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // Gives the geometry both for the drawing below and for Qt's own hit tests, so the two agree.
    // A vertical bar of 5 by 104 has a groove of 4 by 100. With values 0 to 300 and a page of 100
    // the handle is 100 * 100 / 400 = 25 long; at value 300 it starts at 75 and ends exactly at
    // the groove's end.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const bool vertical = bar->orientation == Qt::Vertical;
        // The handle keeps 2 points from the ends and 1 from the outer edge.
        const QRect groove = vertical ? bar->rect.adjusted(0, 2, -1, -2) : bar->rect.adjusted(2, 0, -2, -1);
        const int length = vertical ? groove.height() : groove.width();
        if (length <= 0)
            return QRect();
        // Taken in 64 bits, since both the span of two ints and the page multiplied by the length
        // can pass what an int holds.
        const qint64 range = qint64(bar->maximum) - bar->minimum;
        int handle = length;
        // Long content would shrink the handle to nothing: a page of 100 in a range of 9900 gives
        // 1 on a groove of 100, raised to 24. On a groove shorter than 24 the lower bound drops to
        // the groove's length, so it never exceeds the upper one. With no range the handle fills
        // the groove.
        if (range > 0)
            handle = int(qBound(qint64(qMin(kMinimumLength, length)),
                                qint64(bar->pageStep) * length / (range + bar->pageStep), qint64(length)));
        const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handle,
                                                  bar->upsideDown);
        auto span = [&](int from, int size) {
            return vertical ? QRect(groove.left(), groove.top() + from, groove.width(), size)
                            : QRect(groove.left() + from, groove.top(), size, groove.height());
        };
        QRect r;
        switch (part) {
        case SC_ScrollBarGroove:
            r = groove;
            break;
        case SC_ScrollBarSlider:
            r = span(start, handle);
            break;
        case SC_ScrollBarSubPage:
            r = span(0, start);
            break;
        case SC_ScrollBarAddPage:
            r = span(start + handle, length - start - handle);
            break;
        default:
            return QRect();
        }
        // Mirrors the part within the bar for right-to-left layouts, which moves a vertical bar's
        // outer gap to the left.
        return visualRect(bar->direction, bar->rect, r);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        if (control != CC_ScrollBar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // Only the handle is painted, so the content stays visible under the rest of the bar.
        const QRect handle = subControlRect(control, option, SC_ScrollBarSlider, widget);
        if (handle.isEmpty())
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0, 0, 0, 71));
        painter->drawRoundedRect(QRectF(handle), 1, 1);
        painter->restore();
    }
};

}  // namespace

// A call made before the application object exists returns without setting the flag, so a later
// call still does the work. The flag is set ahead of the work, so a nested call returns at once.
void UIStyle::ensureInstalled()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    initUiResources();
    QApplication::setFont(font(15));
    // The qApp macro is an unchecked cast; this asks whether a widgets application really runs.
    // The application takes ownership of the style.
    if (qobject_cast<QApplication *>(qApp))
        QApplication::setStyle(new PhoneStyle());
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Highlight, tintColor());
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::PlaceholderText, QColor(0xC7, 0xC7, 0xCD));
    QApplication::setPalette(palette);
}

// Starts from the input's own palette, so roles not named here keep their values. The text colour
// goes back to black, so a caller's own colour has to be set after this call.
void UIStyle::applyTextInputLook(QWidget *input, const QColor &background)
{
    QPalette palette = input->palette();
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0xB3, 0xD7, 0xFF));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    input->setPalette(palette);
}

void UIStyle::passPressesThroughIndicators(QAbstractScrollArea *area)
{
    // The attribute also covers a widget's children, hence the test against the area: marking the
    // area itself would shut its whole content off from the mouse. The container is marked too, or
    // it would catch the press in the bar's place.
    for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
        bar->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The bar lies in a container over the viewport's edge.
        if (QWidget *container = bar->parentWidget(); container && container != area)
            container->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

// The one owner argument fills all four %1 places. The cancel and destructive rules match a
// dynamic property named "role", which a button needs before the sheet is applied to it; one set
// later shows only after the button is polished again.
QString UIStyle::dialogButtonRules(const QString &owner, int fontSize)
{
    return QStringLiteral("%1 QPushButton { border: none; background: transparent; font-size: %2px; color: #007AFF; }"
                          "%1 QPushButton:pressed { background: #E0E0E0; }"
                          "%1 QPushButton[role=\"cancel\"] { font-weight: bold; }"
                          "%1 QPushButton[role=\"destructive\"] { color: #FF3B30; }")
        .arg(owner)
        .arg(fontSize);
}

QColor UIStyle::tintColor() { return QColor(0x00, 0x7A, 0xFF); }
QColor UIStyle::navigationBarColor() { return QColor(0x2F, 0x84, 0xE4); }
QColor UIStyle::groupedBackgroundColor() { return QColor(0xEF, 0xEF, 0xF4); }
QColor UIStyle::separatorColor() { return QColor(0xC8, 0xC7, 0xCC); }
QColor UIStyle::cellHighlightColor() { return QColor(0xD9, 0xD9, 0xD9); }
QColor UIStyle::secondaryTextColor() { return QColor(0x8E, 0x8E, 0x93); }
QColor UIStyle::destructiveColor() { return QColor(0xFF, 0x3B, 0x30); }
QColor UIStyle::badgeColor() { return QColor(0xFF, 0x3B, 0x30); }
QColor UIStyle::tabBarColor() { return QColor(0xF7, 0xF7, 0xF7); }
QColor UIStyle::tabBarTintColor() { return tintColor(); }
QColor UIStyle::tabBarUnselectedColor() { return QColor(0x92, 0x92, 0x92); }

static int s_screenChangeMs = 300;

int UIStyle::screenChangeDuration() { return s_screenChangeMs; }
// A negative duration counts as 0.
void UIStyle::setScreenChangeDuration(int ms) { s_screenChangeMs = qMax(0, ms); }

namespace {
// Built at first use, so a source can be set or read whatever the order of static initialisation.
std::function<double()> &textScaleSource()
{
    static std::function<double()> source;
    return source;
}
}  // namespace

double UIStyle::textScale()
{
    const auto &source = textScaleSource();
    const double scale = source ? source() : 1.0;
    // Zero, a negative number and NaN all fail this test and give 1, so a bad source cannot make
    // texts vanish.
    return scale > 0 ? scale : 1.0;
}

void UIStyle::setTextScaleSource(std::function<double()> source)
{
    textScaleSource() = std::move(source);
}

QFont UIStyle::scaledFont(qreal pointSize, bool bold)
{
    return font(pointSize * textScale(), bold);
}

// Call it after the view has its final font, as the size is read now. A font set in point sizes
// has no pixel size and would record -1; fonts from font() always have one.
void UIStyle::markScaled(QWidget *view)
{
    if (view)
        view->setProperty(kScaledPixelSizeProperty, view->font().pixelSize());
}

// The size is set in pixels, so it does not depend on the screen's DPI. It is rounded and kept at
// 1 or more, because Qt refuses a pixel size of 0: 16.4 gives 16 and 0.3 gives 1.
QFont UIStyle::font(qreal pointSize, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans"),
                   QStringLiteral("Noto Color Emoji")});
    f.setPixelSize(qMax(1, qRound(pointSize)));
    f.setBold(bold);
    return f;
}

int UIStyle::textWidth(const QFont &font, const QString &text)
{
    return qCeil(QFontMetricsF(font).horizontalAdvance(text));
}

QString UIStyle::fittedText(const QFont &font, const QString &text, int width, Qt::TextElideMode mode)
{
    // Measured as textWidth() does, so a box sized by that function never cuts its own text.
    if (textWidth(font, text) <= width)
        return text;
    return QFontMetrics(font).elidedText(text, mode, qMax(0, width));
}

QIcon UIStyle::icon(const QString &name)
{
    ensureInstalled();
    const QString path = QStringLiteral(":/zo/ui/icons/%1.svg").arg(name);
    // Checked first so that a missing name gives an icon whose isNull() is true.
    if (!QFile::exists(path))
        return QIcon();
    return QIcon(path);
}

QPixmap UIStyle::iconPixmap(const QString &name, const QSize &size, const QColor &color)
{
    ensureInstalled();
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    // Screens ask for the same few icons every time they are made; parsing
    // and rendering the drawing each time was a good part of opening a list.
    // The pixmap cache belongs to the GUI thread.
    const bool cached = qApp && QThread::currentThread() == qApp->thread();
    // The key holds whatever changes the picture; a new parameter that affects the drawing has to
    // join it, or callers get each other's icons. The colour goes in with its alpha: the tint
    // colour reads ff007aff, and "-" stands for the drawing's own colours.
    const QString key = QStringLiteral("zo-icon:%1:%2x%3@%4:%5")
                            .arg(name, QString::number(size.width()), QString::number(size.height()), QString::number(dpr),
                                 color.isValid() ? QString::number(color.rgba(), 16) : QStringLiteral("-"));
    if (QPixmap hit; cached && QPixmapCache::find(key, &hit))
        return hit;
    QSvgRenderer renderer(QStringLiteral(":/zo/ui/icons/%1.svg").arg(name));
    // A failure is not cached, so the next call tries to load the drawing again.
    if (!renderer.isValid())
        return QPixmap();
    // The pixmap is made in device pixels while the painter works in points: a size of 24 by 24 at
    // ratio 2 gives 48 by 48 pixels, drawn into a 24 by 24 rectangle.
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    const QPixmap out = color.isValid() ? tinted(pixmap, color) : pixmap;
    if (cached)
        QPixmapCache::insert(key, out);
    return out;
}

// SourceIn keeps the alpha already painted and replaces the colour, so half-transparent edge
// pixels stay half-transparent and smooth. The ratio is copied before painting, so the source
// lands on the new pixmap pixel for pixel.
QPixmap UIStyle::tinted(const QPixmap &pixmap, const QColor &color)
{
    if (pixmap.isNull())
        return pixmap;
    QPixmap out(pixmap.size());
    out.setDevicePixelRatio(pixmap.devicePixelRatio());
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawPixmap(0, 0, pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), color);
    return out;
}
