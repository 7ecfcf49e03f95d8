#pragma once

// The tool board under the input bar: which tools a caller kind offers and
// where they sit. Built once with the bar, laid out again for a new width.

#include <QList>
#include <QRect>
#include <QString>

class FaceToolBar;
class QWidget;

class FaceToolBoard {
public:
    enum Tool { Image, Video, Envelope, Place, File, ReadNotice, Link };
    // The captions' designed size.
    static constexpr int kCaptionPoints = 12;
    struct Item {
        Tool tool;
        QString caption;
        QString image;
        QString highlightedImage;
    };
    struct Slot {
        QRect button;
        QRect caption;
    };

    // The offered tools in board order.
    static QList<Item> tools(unsigned from, bool envelopeOn);
    // The stored switch of the login member: "1" offers the envelope tool.
    static bool envelopeSwitchOn();
    // Frames of the tool at index i among the offered ones.
    static Slot slotFor(int index, int screenWidth);
    // A caption under its tool: 12 points at the chosen size, higher as its
    // line grows and as wide as it needs beyond its tool, centred on it.
    static void placeCaption(QWidget *caption, const Slot &slot);
    // Places the board's tools and captions for a screen width: again
    // whenever the window's width changes.
    static void layOut(QWidget *board, int screenWidth);
    // Builds the board as a child of parent; taps report to the bar.
    static QWidget *build(QWidget *parent, FaceToolBar *bar, unsigned from, int screenWidth);
};
