#pragma once

// The common look of the program's screens: the standard backgrounds of
// main buttons and text fields, and search keywords coloured in result rows.

#include <QFont>
#include <QList>
#include <QPair>
#include <QString>

class Button;
class TableViewCell;
class TextField;

class ViewUtil {
public:
    static constexpr quint32 kKeywordColor = 0x1685FE;

    // "bt_common" and "bt_common_sel".
    static void setBtnBigBg(Button *button);
    // The normal background, and the highlighted one unless that name is
    // empty (then the highlighted state keeps what it had).
    static void setBtnBigBg(Button *button, const QString &imageName, const QString &selectedImageName);
    // A 5-point blank at the left, then the standard background.
    static void setEtPadding(TextField *field);
    static void setEtBg(TextField *field);
    // Grouped-row insets; they change nothing.
    static void setTopCell(TableViewCell *cell);
    static void setMiddleCell(TableViewCell *cell);
    static void setBottomCell(TableViewCell *cell);
    static void setSingleCell(TableViewCell *cell);

    // The width of the text on one line in that font.
    static double getStrLength(const QString &text, const QFont &font);
    // Rich text (for Label::setAttributedText) with every occurrence of the
    // keyword, in any case, coloured 0x1685FE; the rest escaped as it is.
    static QString attributeStringWithContent(const QString &content, const QString &keyWords);
    // Where the keyword occurs, left to right, never overlapping (start,
    // length); none for an empty keyword.
    static QList<QPair<int, int>> keywordRanges(const QString &content, const QString &keyWords);
    // The widths of a row of tabs across `width`, as a phone's tab strip
    // sizes them: equal shares while every tab's `needed` width fits in one;
    // otherwise each its needed width and what is left shared out evenly.
    static QList<int> tabWidths(const QList<int> &needed, int width);
};
