#pragma once

// The shared look of the screen layer: colours, fonts, icons and the style
// that draws the thin scroll bars. Everything is in points, which are
// device-independent pixels.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <functional>

class QAbstractScrollArea;
class QWidget;

class UIStyle {
public:
    // Registers the resources, the fonts, the palette and the style once;
    // every entry point of the layer (Window, first screen) calls it.
    static void ensureInstalled();
    // A text field's or text view's look: black text on the background,
    // a light blue selection.
    static void applyTextInputLook(QWidget *input, const QColor &background);
    // Style sheet rules for the buttons inside `owner` (a class name): the
    // alert's and the action sheet's blue titles without a frame, grey
    // while pressed, bold to cancel and red to destroy.
    static QString dialogButtonRules(const QString &owner, int fontSize);
    // The area's scroll bars (and the containers holding them over its
    // edge) take no presses: as a phone's indicators, they only show where
    // the content is, and a tap there reaches the row below. The wheel
    // still scrolls the area.
    static void passPressesThroughIndicators(QAbstractScrollArea *area);

    // Palette.
    static QColor tintColor();            // system blue: buttons, checkmarks
    static QColor navigationBarColor();   // default bar background
    static QColor groupedBackgroundColor(); // #EFEFF4
    static QColor separatorColor();       // hairlines
    static QColor cellHighlightColor();   // a pressed row
    static QColor secondaryTextColor();   // detail texts, placeholders
    static QColor destructiveColor();     // red
    static QColor badgeColor();           // tab badges
    static QColor tabBarColor();
    static QColor tabBarTintColor();      // selected tab
    static QColor tabBarUnselectedColor();

    // How long a screen change (push, pop, present, dismiss) lasts on a
    // phone, in milliseconds; the window takes no presses meanwhile (near
    // the tap that made it, when a tap did), so a tap meant for the screen
    // that went away does not act on the one that came.
    // Test programs set 0: their screens change at once.
    static int screenChangeDuration();
    static void setScreenChangeDuration(int ms);

    // A font of the given size in points, with the Chinese and emoji families
    // behind the Latin one.
    static QFont font(qreal pointSize, bool bold = false);

    // The factor the program scales its texts by (the member's chosen text
    // size over the standard one); 1 until the program gives a source. The
    // shared pieces (sheets, alerts, toasts, swipe buttons, section headers,
    // index bars) draw their texts at their designed size times it.
    static double textScale();
    static void setTextScaleSource(std::function<double()> source);
    // font(pointSize × textScale()).
    static QFont scaledFont(qreal pointSize, bool bold = false);
    // Set on a view (to its font's pixel size) whose font is already at the
    // chosen scale, so that the program does not scale it again while that
    // font stays.
    static constexpr const char *kScaledPixelSizeProperty = "zoScaledPixelSize";
    static void markScaled(QWidget *view);

    // The width a one-line text takes in the font, rounded up: a box this
    // wide shows it whole (a width in whole pixels may fall a fraction short).
    static int textWidth(const QFont &font, const QString &text);
    // The text whole when it fits in the width, else cut with an ellipsis
    // where the mode says.
    static QString fittedText(const QFont &font, const QString &text, int width,
                              Qt::TextElideMode mode = Qt::ElideRight);

    // One of the layer's own icons (resources/icons/<name>.svg); null when missing.
    static QIcon icon(const QString &name);
    // The icon drawn at the given size in points, optionally recoloured.
    static QPixmap iconPixmap(const QString &name, const QSize &size, const QColor &color = QColor());
    // Tints every opaque pixel of a pixmap with one colour.
    static QPixmap tinted(const QPixmap &pixmap, const QColor &color);
};
