#pragma once

// Sizes of the feed cells: designed for a 320-point screen (widths grow by
// the screen's extra width) and for the text size 16 (fonts scale by the
// member's chosen size / 16). Cells measure and draw with the same fonts
// and widths, so a row's height agrees with what it shows.

#include <QFont>
#include <QImage>
#include <QString>

class ImageView;

class PelmoShareFeedMetrics {
public:
    // The member's chosen text size; 16 when none.
    static double fontSize();
    // The style's font at designed × chosen / 16.
    static QFont font(double designed);
    static QFont font(double designed, double chosen);
    // designed + (screen width − 320).
    static double width(double designed);
    // designed + (row width − 320); a row width of 0 is the screen's.
    static double width(double designed, int rowWidth);
    // The position on the screen width for a designed one.
    static int extra();
};

// The feed cells' own pictures ("feed_more", "feed_failed", ...); the
// avatar and link placeholders are the program's shared ones.
class PelmoShareFeedImages {
public:
    static QImage image(const QString &name);
    static QImage people();
    static QImage defaultLinks();
    // A link's picture over "default_links"; the placeholder stays for an
    // empty address.
    static void showLinkImage(ImageView *view, const QString &address);
};
