#pragma once

// The member's chosen text size on the labels and buttons of a screen's
// layout: a screen applies it once its layout is built (the layouts stand in
// for the storyboards). Each label or button takes the plain system font of
// its point size times the chosen size divided by 16; a view tagged 6666
// keeps its font. Views made later are not changed. The size is the one
// of ChosenFontScale.

#include <QtGlobal>

class QWidget;

class ChangeFontLabel {
public:
    static constexpr int kKeepFontTag = 6666;

    // Applies the size to root and every label and button under it.
    static void applySelectedFontSize(QWidget *root);
    static void applySelectedFontSize(QWidget *root, quint64 size);
    // Always 0: a label has no "length".
    static int length(const QWidget *label)
    {
        Q_UNUSED(label)
        return 0;
    }
};
