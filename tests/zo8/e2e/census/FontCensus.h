#pragma once

// What a census of one opened screen reads: every label, button and text view
// shown in it with its text, its font's size and whether the text shows
// whole. A
// text counts as cut when it shows shortened without an ellipsis, or when
// its box (or a box around it, up to a list's viewport, which scrolls
// rather than cuts) is narrower or lower than the text needs; a one-line
// rich text counts as cut when it is wider than its box, which shows it
// without an ellipsis. A text shortened with an ellipsis is marked, so that
// a key whose title was whole at the standard size can be found cut. A text
// view scrolls its text, so it counts as cut when its first line (or its
// placeholder) is lower than its box, when it cannot scroll and its text is
// longer than its box, or when the view around it cuts that line.
// `placementOf` finds, among the texts read, two drawn over each other and
// one that the window, a navigation or tab bar, or the edge of its list
// hides however the list is scrolled.

#include "UIKit/RichText/QVRCoreLabel.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QStyle>
#include <QTextDocument>
#include <QtMath>
#include <QWidget>

namespace FontCensus {

struct Text {
    QString path;  // the widget's place in the screen, with its text
    QString text;
    int pixels = 0;
    QString cut;  // empty when the text shows whole
    bool key = false;        // a button's title
    bool shortened = false;  // shown shortened, with its ellipsis
    QRect drawn;             // where its glyphs are drawn, in the window
    QPointer<QWidget> widget;
};

// Where a widget sits under the screen: class and name of each level.
inline QString pathOf(const QWidget *widget, const QWidget *screen)
{
    QStringList parts;
    for (const QWidget *w = widget; w && w != screen; w = w->parentWidget())
        parts.prepend(QString::fromLatin1(w->metaObject()->className())
                      + (w->objectName().isEmpty() ? QString() : QLatin1Char('#') + w->objectName()));
    return parts.join(QLatin1Char('/'));
}

// The part of the widget the window shows: cut by every box above it, up to
// a scrolling viewport (scrolled-away parts are not cut) or the window.
inline QRect shownRect(const QWidget *widget)
{
    QRect shown(widget->mapTo(widget->window(), QPoint()), widget->size());
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(w->parentWidget()))
            break;
        shown &= QRect(w->mapTo(w->window(), QPoint()), w->size());
    }
    return shown;
}

inline bool shownOnScreen(const QWidget *widget, const QWidget *screen)
{
    if (!widget->isVisibleTo(screen->window()) || !widget->isVisible())
        return false;
    const QRect inWindow(widget->mapTo(widget->window(), QPoint()), widget->size());
    return inWindow.intersects(QRect(QPoint(), widget->window()->size())) && !shownRect(widget).isEmpty();
}

// The part of the widget the window shows through every box above it,
// scrolling viewports included.
inline QRect visibleRect(const QWidget *widget)
{
    QRect shown(widget->mapTo(widget->window(), QPoint()), widget->size());
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
        shown &= QRect(w->mapTo(w->window(), QPoint()), w->size());
    return shown;
}

// Where a text's glyphs go in its box (window coordinates): one line at the
// box's alignment, or the lines it wraps to.
inline QRect inkRect(const QFont &font, const QString &shown, const QRect &box, Qt::Alignment alignment, bool wraps)
{
    const QFontMetrics metrics(font);
    if (wraps)
        return metrics.boundingRect(box, int(alignment) | Qt::TextWordWrap, shown);
    const QSize size(qMin(UIStyle::textWidth(font, shown), box.width()), metrics.ascent() + metrics.descent());
    return QStyle::alignedRect(Qt::LeftToRight, alignment, size, box);
}

// Why the text does not show whole in a box of that size, or "".
inline QString cutOf(const QString &full, const QString &shown, const QFont &font, const QRect &box,
                     Qt::Alignment alignment, const QRect &visible, bool wraps)
{
    const QFontMetrics metrics(font);
    if (shown != full && !shown.endsWith(QChar(0x2026)) && !full.startsWith(shown))
        return QStringLiteral("shortened without an ellipsis");
    if (wraps) {
        const QRect needed = metrics.boundingRect(QRect(0, 0, box.width(), 100000), Qt::TextWordWrap, shown);
        if (needed.height() > box.height() + 2)
            return QStringLiteral("needs %1 points of height, has %2").arg(needed.height()).arg(box.height());
        return QString();
    }
    const int width = UIStyle::textWidth(font, shown);
    const int height = metrics.ascent() + metrics.descent();
    if (width > box.width() + 1)
        return QStringLiteral("needs %1 points of width, has %2").arg(width).arg(box.width());
    if (height > box.height() + 3)
        return QStringLiteral("needs %1 points of height, has %2").arg(height).arg(box.height());
    const QRect text = QStyle::alignedRect(Qt::LeftToRight, alignment, QSize(width, height), box);
    const QRect onScreen = visible;
    if (!onScreen.contains(text.adjusted(1, 3, -1, -3)) && onScreen.intersects(text))
        return QStringLiteral("its box is cut by the view around it");
    return QString();
}

// A one-line rich text's plain text, and whether it shows cut (wider than
// its box) or shortened with its ellipsis.
inline QString richCut(const Label *label, QString *cut, bool *shortened, QSize *size)
{
    QTextDocument doc;
    doc.setDefaultFont(label->font());
    doc.setDocumentMargin(0);
    doc.setHtml(label->QLabel::text());
    const QString shown = doc.toPlainText();
    *shortened = shown.endsWith(QChar(0x2026));
    const int width = qCeil(doc.idealWidth());
    *size = QSize(width, qCeil(doc.size().height()));
    if (doc.blockCount() == 1 && width > label->contentsRect().width() + 1)
        *cut = QStringLiteral("rich text needs %1 points of width, has %2").arg(width).arg(label->contentsRect().width());
    return shown;
}

// The font a text view draws its text in: that of its first character, or
// its document's when it is empty.
inline QFont textViewFont(const QTextDocument *doc)
{
    if (doc->isEmpty())
        return doc->defaultFont();
    QTextCursor cursor(const_cast<QTextDocument *>(doc));
    cursor.setPosition(1);
    return cursor.charFormat().font().resolve(doc->defaultFont());
}

// Why a text view's text (or placeholder) does not show in its box, or "".
inline QString textViewCut(QAbstractScrollArea *view, const QTextDocument *doc, const QFont &font)
{
    const QAbstractTextDocumentLayout *layout = doc->documentLayout();
    const int margin = qCeil(doc->documentMargin());
    // A plain text view's layout counts its height in lines; each block's
    // rect is in points.
    int lines = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        lines += qCeil(layout->blockBoundingRect(b).height());
    const QTextLayout *first = doc->begin().layout();
    const int line = first && first->lineCount() > 0 ? qCeil(first->lineAt(0).height())
                                                     : QFontMetrics(font).height();
    const int room = view->viewport()->height();
    if (margin + line > room + 2)
        return QStringLiteral("a line needs %1 points of height, has %2").arg(margin + line).arg(room);
    if (view->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff && 2 * margin + lines > room + 2
        && view->verticalScrollBar()->maximum() == 0)
        return QStringLiteral("its text needs %1 points of height, has %2 and cannot scroll")
            .arg(2 * margin + lines)
            .arg(room);
    const QWidget *port = view->viewport();
    const QRect firstLine(port->mapTo(port->window(), QPoint(0, margin)), QSize(port->width(), line));
    const QRect shown = shownRect(view);
    if (!shown.contains(firstLine.adjusted(1, 3, -1, -3)) && shown.intersects(firstLine))
        return QStringLiteral("its first line is cut by the view around it");
    return QString();
}

// A text view's text, or its placeholder while it is empty.
template<typename View>
inline void readTextView(View *view, Text *t)
{
    const QTextDocument *doc = view->document();
    t->text = doc->isEmpty() ? view->placeholderText() : doc->toPlainText();
    const QFont font = textViewFont(doc);
    t->pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    t->cut = textViewCut(view, doc, font);
    const QWidget *port = view->viewport();
    const int margin = qCeil(doc->documentMargin());
    const QString first = t->text.section(QLatin1Char('\n'), 0, 0);
    const QFontMetrics metrics(font);
    t->drawn = QRect(port->mapTo(port->window(), QPoint(margin, margin)),
                     QSize(qMin(UIStyle::textWidth(font, first), port->width() - 2 * margin),
                           metrics.ascent() + metrics.descent()));
}

// Every text shown in the screen.
inline QList<Text> read(QWidget *screen)
{
    QList<Text> texts;
    for (QWidget *widget : screen->findChildren<QWidget *>()) {
        if (!shownOnScreen(widget, screen))
            continue;
        Text t;
        const QPoint origin = widget->mapTo(widget->window(), QPoint());
        auto *core = qobject_cast<QVRCoreLabel *>(widget);
        if (core && core->isAttributed()) {
            // Lays out and paints its own text (faces drawn as pictures, a
            // code's letters never shown): measured by its own layout.
            if (core->text().trimmed().isEmpty())
                continue;
            t.text = core->text();
            const QRect box = core->contentsRect().translated(origin);
            const QSize needed = core->sizeThatFits();
            if (needed.height() > box.height() + 2)
                t.cut = QStringLiteral("needs %1 points of height, has %2").arg(needed.height()).arg(box.height());
            else if (needed.width() > box.width() + 1)
                t.cut = QStringLiteral("needs %1 points of width, has %2").arg(needed.width()).arg(box.width());
            t.drawn = QStyle::alignedRect(Qt::LeftToRight, core->alignment(), needed.boundedTo(box.size()), box);
            const QRect visible = shownRect(core);
            if (t.cut.isEmpty() && !visible.contains(t.drawn.adjusted(1, 3, -1, -3)) && visible.intersects(t.drawn))
                t.cut = QStringLiteral("its box is cut by the view around it");
        } else if (auto *label = qobject_cast<Label *>(widget)) {
            if (label->text().trimmed().isEmpty())
                continue;
            if (label->isRichText()) {
                if (label->numberOfLines() != 1)
                    continue;
                QSize size;
                t.text = richCut(label, &t.cut, &t.shortened, &size);
                if (t.text.trimmed().isEmpty())
                    continue;
                const QRect box = label->contentsRect().translated(origin);
                t.drawn = QStyle::alignedRect(Qt::LeftToRight, label->alignment(), size.boundedTo(box.size()), box);
            } else {
                t.text = label->text();
                const QRect box = label->contentsRect().translated(origin);
                t.cut = cutOf(label->text(), label->QLabel::text(), label->font(), box, label->alignment(),
                              shownRect(label), label->numberOfLines() != 1);
                t.shortened = label->QLabel::text() != label->text();
                t.drawn = inkRect(label->font(), label->QLabel::text(), box, label->alignment(), label->numberOfLines() != 1);
            }
        } else if (auto *plain = qobject_cast<QLabel *>(widget)) {
            if (plain->textFormat() == Qt::RichText || plain->text().trimmed().isEmpty()
                || Qt::mightBeRichText(plain->text()))
                continue;
            t.text = plain->text();
            const QRect box = plain->contentsRect().translated(origin);
            t.cut = cutOf(t.text, t.text, plain->font(), box, plain->alignment(), shownRect(plain), plain->wordWrap());
            t.drawn = inkRect(plain->font(), t.text, box, plain->alignment(), plain->wordWrap());
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            if (button->text().trimmed().isEmpty())
                continue;
            t.text = button->text();
            // The screen layer's buttons cut a long title with an ellipsis.
            const auto *own = qobject_cast<Button *>(button);
            const QString shown = own ? own->shownTitle() : t.text;
            const QRect box(origin, button->size());
            t.cut = cutOf(t.text, shown, button->font(), box, Qt::AlignCenter, shownRect(button), false);
            t.key = true;
            t.shortened = shown != t.text;
            t.drawn = own ? own->titleInkRect().translated(origin)
                          : inkRect(button->font(), shown, box, Qt::AlignCenter, false);
        } else if (auto *edit = qobject_cast<QTextEdit *>(widget)) {
            readTextView(edit, &t);
        } else if (auto *plainEdit = qobject_cast<QPlainTextEdit *>(widget)) {
            readTextView(plainEdit, &t);
        } else {
            continue;
        }
        if (t.pixels == 0) {
            const QFont font = widget->font();
            t.pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
        }
        // A box draws nothing outside itself.
        t.drawn &= QRect(origin, widget->size());
        t.widget = widget;
        t.path = pathOf(widget, screen) + QStringLiteral(" \"") + t.text.left(24).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('"');
        texts.append(t);
    }
    return texts;
}

// The scroll area whose viewport holds the widget, or null.
inline QAbstractScrollArea *scrollAreaOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(w->parentWidget());
        if (area && area->viewport() == w)
            return area;
    }
    return nullptr;
}

inline bool inside(const QWidget *widget, const QWidget *outer)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w == outer)
            return true;
    return false;
}

// Whether some value of the bar brings [from, to) inside [low, high):
// moving the bar by one moves the text by one the other way.
inline bool reachable(int from, int to, int low, int high, const QScrollBar *bar)
{
    const int value = bar ? bar->value() : 0;
    const int least = qMax(bar ? bar->minimum() : 0, to + value - high);
    const int most = qMin(bar ? bar->maximum() : 0, from + value - low);
    return least <= most + 2;
}

// Texts drawn over each other, and texts that the window, a navigation or
// tab bar, or the edge of their list hides wherever the list is scrolled.
inline QStringList placementOf(const QList<Text> &texts, QWidget *window)
{
    QStringList found;
    QList<const QWidget *> bars;
    for (QWidget *w : window->findChildren<QWidget *>())
        if ((w->inherits("NavigationBar") || w->inherits("TabBar")) && w->isVisible() && !visibleRect(w).isEmpty())
            bars.append(w);
    for (const Text &t : texts) {
        if (!t.widget || t.drawn.isEmpty())
            continue;
        QAbstractScrollArea *area = scrollAreaOf(t.widget);
        QRect room(QPoint(), window->size());
        if (area) {
            const QWidget *port = area->viewport();
            room &= QRect(port->mapTo(window, QPoint()), port->size());
            // A list inside a list is brought into view by the outer one.
            if (scrollAreaOf(area))
                room = QRect(port->mapTo(window, QPoint()), port->size());
        }
        for (const QWidget *bar : bars) {
            if (inside(t.widget, bar) || (area && inside(bar, area)))
                continue;
            const QRect b = visibleRect(bar);
            if (!b.intersects(room))
                continue;
            if (b.center().y() > room.center().y())
                room.setBottom(qMin(room.bottom(), b.top() - 1));
            else
                room.setTop(qMax(room.top(), b.bottom() + 1));
        }
        // The text's glyphs as they lie in the list's content, unclipped
        // by the viewport.
        const QRect &r = t.drawn;
        const bool across = reachable(r.left(), r.right(), room.left(), room.right(),
                                      area ? area->horizontalScrollBar() : nullptr);
        const bool down = reachable(r.top(), r.bottom(), room.top(), room.bottom(),
                                    area ? area->verticalScrollBar() : nullptr);
        if (!across || !down)
            found.append(t.path + QStringLiteral(" hidden at (%1,%2 %3x%4) outside the shown room (%5,%6 %7x%8) wherever it scrolls")
                             .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                             .arg(room.x()).arg(room.y()).arg(room.width()).arg(room.height()));
    }
    for (int i = 0; i < texts.size(); ++i) {
        for (int j = i + 1; j < texts.size(); ++j) {
            const Text &a = texts.at(i);
            const Text &b = texts.at(j);
            if (!a.widget || !b.widget || inside(a.widget, b.widget) || inside(b.widget, a.widget))
                continue;
            const QRect both = visibleRect(a.widget) & a.drawn & visibleRect(b.widget) & b.drawn;
            if (both.width() > 2 && both.height() > 2)
                found.append(a.path + QStringLiteral(" drawn over ") + b.path
                             + QStringLiteral(" (%1x%2 points)").arg(both.width()).arg(both.height()));
        }
    }
    return found;
}

}  // namespace FontCensus
