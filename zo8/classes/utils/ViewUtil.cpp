/*
 * Styles buttons and text fields with named pictures, and does the text work for tab strips and
 * search results. The styling calls change the widget they are given and ignore a null one. For
 * search results, keywordRanges finds the matches in the raw text and attributeStringWithContent
 * turns them into rich text. The measuring and text functions keep no state and touch no widget.
 */
#include "ViewUtil.h"

#include "Core/Screens/PelmoImage.h"
#include "Foundation/NSStrUtil.h"

#include "ui/Button.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

#include <QFontMetricsF>

void ViewUtil::setBtnBigBg(Button *button)
{
    setBtnBigBg(button, QStringLiteral("bt_common"), QStringLiteral("bt_common_sel"));
}

void ViewUtil::setBtnBigBg(Button *button, const QString &imageName, const QString &selectedImageName)
{
    if (!button)
        return;
    button->setBackgroundImage(QPixmap::fromImage(PelmoImage::imageNamed(imageName)), Button::Normal,
                               PelmoImage::capInsets(imageName));
    // The picture's name is kept as a property because the pixmap handed to the button does not
    // carry it.
    button->setProperty("backgroundImageName", imageName);
    if (NSStrUtil::notEmptyOrNull(selectedImageName)) {
        button->setBackgroundImage(QPixmap::fromImage(PelmoImage::imageNamed(selectedImageName)), Button::Highlighted,
                                   PelmoImage::capInsets(selectedImageName));
        button->setProperty("highlightedBackgroundImageName", selectedImageName);
    }
}

void ViewUtil::setEtPadding(TextField *field)
{
    if (!field)
        return;
    auto *pad = new QWidget();
    pad->setFixedSize(5, 20);
    field->setLeftView(pad, TextField::ViewMode::Always);
    setEtBg(field);
}

void ViewUtil::setEtBg(TextField *field)
{
    if (!field)
        return;
    field->setStyleSheet(QStringLiteral("TextField { background: white; border: 1px solid #E1E1E1; border-radius: 5px; }"));
    PelmoImage::setImageName(field, QStringLiteral("et_common"));
}

void ViewUtil::setTopCell(TableViewCell *cell) { Q_UNUSED(cell) }
void ViewUtil::setMiddleCell(TableViewCell *cell) { Q_UNUSED(cell) }
void ViewUtil::setBottomCell(TableViewCell *cell) { Q_UNUSED(cell) }
void ViewUtil::setSingleCell(TableViewCell *cell) { Q_UNUSED(cell) }

double ViewUtil::getStrLength(const QString &text, const QFont &font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

QList<int> ViewUtil::tabWidths(const QList<int> &needed, int width)
{
    const int count = int(needed.size());
    QList<int> widths;
    if (count == 0)
        return widths;
    int total = 0;
    bool sharesFit = true;
    for (int n : needed) {
        total += n;
        // The rounded-down share is the smallest a tab can get, so a need that fits it fits every
        // share. One wider tab switches the whole row to needed widths.
        sharesFit = sharesFit && n <= width / count;
    }
    // When the needs exceed the width there is nothing to share out, and the row comes out wider
    // than `width`.
    const int spare = qMax(0, width - total);
    for (int i = 0; i < count; ++i) {
        // Each share is the difference of two running totals, so rounding never loses a point.
        // Equal shares of 100 for three tabs are 33, 33 and 34. Needs of 60, 20 and 10 leave 10
        // spare, split 3, 3 and 4, which gives 63, 23 and 14.
        const int share = sharesFit ? width * (i + 1) / count - width * i / count
                                    : needed.at(i) + spare * (i + 1) / count - spare * i / count;
        widths.append(share);
    }
    return widths;
}

QList<QPair<int, int>> ViewUtil::keywordRanges(const QString &content, const QString &keyWords)
{
    QList<QPair<int, int>> ranges;
    // An empty keyword matches at every position without moving `from` on, so the loop below would
    // never end.
    if (keyWords.isEmpty())
        return ranges;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = content.indexOf(keyWords, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        ranges.append({int(at), int(keyWords.size())});
        // Continuing behind the match keeps the ranges apart: "aa" in "aaa" is found once, at 0.
        from = at + keyWords.size();
    }
    return ranges;
}

QString ViewUtil::attributeStringWithContent(const QString &content, const QString &keyWords)
{
    QString html;
    int done = 0;
    for (const auto &range : keywordRanges(content, keyWords)) {
        // The ranges count characters of the raw content, so each piece is cut first and escaped
        // afterwards. Escaping the whole text beforehand would shift them: in "a<b" the "b" moves
        // from 2 to 5.
        html += content.mid(done, range.first - done).toHtmlEscaped();
        html += QStringLiteral("<span style=\"color:#1685FE\">") + content.mid(range.first, range.second).toHtmlEscaped()
                + QStringLiteral("</span>");
        done = range.first + range.second;
    }
    html += content.mid(done).toHtmlEscaped();
    // Line breaks come last, since escaping would turn the tags into visible text.
    return html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}
