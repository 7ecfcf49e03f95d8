#pragma once

// Top or bottom alignment of a multi-line label's text, by padding it with
// line breaks.

class Label;

class VerticalLabel {
public:
    // Appends "\n " once per free line.
    static void alignTop(Label *label);
    // Puts " \n" once per free line before the text.
    static void alignBottom(Label *label);
    // The number of free lines under (or over) the text.
    static int freeLines(const Label *label);
};
