#pragma once

// A block in place of an action sheet's delegate: it gets the tapped
// button's index and title and lives with the sheet. The colour variants
// tint the whole application (the palette's highlight colour) while the
// sheet is up and give the default colour back when the sheet goes, by a
// button or otherwise, with or without a block.

#include "ui/ActionSheet.h"

#include <QColor>
#include <QRect>

class QVREventBlockActionSheet {
public:
    using Block = ActionSheet::Handler;

    static void showInView(ActionSheet *sheet, QWidget *view, Block block);
    static void showFromToolbar(ActionSheet *sheet, QWidget *toolbar, Block block);
    static void showFromTabBar(ActionSheet *sheet, QWidget *tabBar, Block block);
    // The sheet rises from the bottom of the view's window whatever the rectangle.
    static void showFromRect(ActionSheet *sheet, const QRect &rect, QWidget *view, bool animated, Block block);
    static void showInViewTinted(ActionSheet *sheet, QWidget *view, const QColor &tintColor,
                                 const QColor &defaultColor, Block block);
    static void showInViewTinted(ActionSheet *sheet, QWidget *view, const QColor &tintColor,
                                 const QColor &defaultColor);

    static void setBlock(ActionSheet *sheet, Block block);
    static Block getBlock(ActionSheet *sheet);
    static void setDefautColor(ActionSheet *sheet, const QColor &color);
    static QColor defautColor(ActionSheet *sheet);

    // The tint every view takes (the application palette's highlight).
    static QColor appearanceTintColor();
    static void setAppearanceTintColor(const QColor &color);
};
