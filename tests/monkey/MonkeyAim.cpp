/*
 * Finds the widgets a tap could reach, picks the point to tap and captures what the window shows,
 * so that a Look from before a tap can be compared with one from after it. touchables() walks the
 * widget tree, and the kind checks isPressable(), isField() and drawsParts() decide what
 * qualifies. look() reduces the window, any active popup or modal widget and the tapped widget to
 * a few comparable values. Nothing is kept between calls; everything is read from the live
 * widgets.
 */
#include "MonkeyAim.h"

#include "ui/Button.h"
#include "ui/CollectionViewCell.h"
#include "ui/DatePicker.h"
#include "ui/ImageView.h"
#include "ui/OptionPicker.h"
#include "ui/PageControl.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/SegmentedControl.h"
#include "ui/TabBar.h"
#include "ui/TableSectionIndexBar.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>

namespace MonkeyAim {

namespace {

// Widgets drawing several parts in one: a tap lands anywhere on them.
bool drawsParts(QWidget *widget)
{
    return qobject_cast<TabBar *>(widget) || qobject_cast<TableSectionIndexBar *>(widget)
           || qobject_cast<SegmentedControl *>(widget) || qobject_cast<PageControl *>(widget)
           || qobject_cast<DatePicker *>(widget) || qobject_cast<OptionPicker *>(widget)
           || qobject_cast<QAbstractSlider *>(widget) || widget->inherits("QAbstractItemView");
}

// A tab bar fails isPressable() but passes drawsParts(), so it is still offered as a place to tap.
bool answersTaps(QWidget *widget)
{
    return isPressable(widget) || isField(widget) || drawsParts(widget);
}

// Walks depth first, with a parent before its children and siblings in children() order. Only
// descendants are considered, never the starting widget itself.
void collect(QWidget *top, QWidget *widget, const QList<QWidget *> &excluded, QList<QWidget *> *out)
{
    for (QObject *child : widget->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // Skipping here drops the whole subtree. A widget that merely fails the next test, being
        // disabled or too small, still has its children searched.
        if (!w || w->isWindow() || !w->isVisible() || excluded.contains(w))
            continue;
        if (answersTaps(w) && w->isEnabled() && !w->testAttribute(Qt::WA_TransparentForMouseEvents)
            && w->width() >= 4 && w->height() >= 4) {
            const QPoint centre = w->mapTo(top, w->rect().center());
            // childAt() gives the deepest child at the point, often a label inside the cell being
            // tested, so a descendant counts as a hit too. If anything else covers the centre, or
            // the centre lies outside the window, the widget is left out.
            QWidget *hit = top->rect().contains(centre) ? top->childAt(centre) : nullptr;
            if (hit && (hit == w || w->isAncestorOf(hit)))
                out->append(w);
        }
        // A picker's or a list's own parts are reached through it.
        if (!drawsParts(w))
            collect(top, w, excluded, out);
    }
}

// The checks are separate and not exclusive, so a widget matching several kinds adds a part for
// each. Visibility and enabled state are added for every widget, and null gives an empty string.
QString ownState(QWidget *widget)
{
    if (!widget)
        return QString();
    QString state;
    if (auto *own = qobject_cast<Button *>(widget))
        state = own->currentTitle() + QString::number(own->isSelected()) + QString::number(int(own->currentState()));
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        state += button->text() + QString::number(button->isChecked());
    if (auto *cell = qobject_cast<TableViewCell *>(widget))
        state += ScreenTestHelpers::cellText(cell) + QString::number(cell->isSelected());
    state += QString::number(widget->isVisible()) + QString::number(widget->isEnabled());
    return state;
}

// Flattens the visible tree into one string of class names, texts, scroll offsets and positions.
// Unlike collect(), it also goes into child windows, so an open dialog below the widget is
// included.
void digest(QWidget *widget, QString *out)
{
    for (QObject *child : widget->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || !w->isVisible())
            continue;
        out->append(QString::fromLatin1(w->metaObject()->className()));
        if (auto *label = qobject_cast<QLabel *>(w))
            out->append(label->text());
        else if (auto *own = qobject_cast<Button *>(w))
            out->append(own->currentTitle());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            out->append(button->text() + QString::number(button->isChecked()));
        else if (auto *line = qobject_cast<QLineEdit *>(w))
            out->append(line->text());
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
            out->append(plain->toPlainText().left(80));
        // Not part of the chain above, because a plain text editor is also a scroll area: it adds
        // its first 80 characters there and its scroll offsets here.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
            out->append(QStringLiteral("@%1,%2").arg(area->verticalScrollBar()->value())
                            .arg(area->horizontalScrollBar()->value()));
        // The position of a window on the desktop is left out, so moving it does not count as a
        // change in what it shows.
        if (!w->isWindow())
            out->append(QStringLiteral("[%1,%2]").arg(w->x()).arg(w->y()));
        digest(w, out);
    }
}

}  // namespace

QList<QWidget *> touchables(QWidget *top, QWidget *within, const QList<QWidget *> &excluded)
{
    QList<QWidget *> out;
    if (!top)
        return out;
    // The search can start lower down, but hits are still tested against top, so something outside
    // within that covers a widget also rules it out.
    QWidget *root = within ? within : top;
    if (!root->isVisible())
        return out;
    collect(top, root, excluded, &out);
    return out;
}

// top must be an ancestor of the widget, as mapTo() requires.
QPointF pointIn(QWidget *widget, QWidget *top, double u, double v)
{
    if (!drawsParts(widget))
        return QPointF(widget->mapTo(top, widget->rect().center()));
    // Keeps 2 pixels away from the edges: at a width of 104, u = 0 gives 2 and u = 1 gives 102.
    // qMax keeps the span at 1 or more for a very small widget.
    const QPointF local(2 + u * qMax(1, widget->width() - 4), 2 + v * qMax(1, widget->height() - 4));
    return QPointF(widget->mapTo(top, local.toPoint()));
}

// Read-only fields count as well, since only the kind of widget is looked at.
bool isField(QWidget *widget)
{
    return qobject_cast<QLineEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget)
           || qobject_cast<QTextEdit *>(widget);
}

// Judges by kind alone; whether the widget is visible, enabled and uncovered is checked by
// collect().
bool isPressable(QWidget *widget)
{
    // Not the tab bar: a tap on the tab already shown rightly does nothing.
    if (qobject_cast<QAbstractButton *>(widget) || qobject_cast<TableViewCell *>(widget)
        || qobject_cast<CollectionViewCell *>(widget) || qobject_cast<SegmentedControl *>(widget))
        return true;
    // An avatar that opens its person's page (the client's tap filter on
    // it) is a face a hand taps; a row's centre misses it.
    if (qobject_cast<ImageView *>(widget)
        && widget->findChild<QObject *>(QStringLiteral("zo_avatarTap"), Qt::FindDirectChildrenOnly))
        return true;
    // Plain areas that act on a tap of their own: the clock-in's shifts and
    // sign-in, the work circle's form rows, a voice bubble, an attachment.
    for (const char *area : {"AttendTapArea", "WorkCycleFormRow", "ZTVoiceBubbleView", "QVRBaseShowFileCell",
                             "QVRAddFileCell"})
        if (widget->inherits(area))
            return true;
    // A link in a line of text (a list's footer "什么是…").
    auto *label = qobject_cast<QLabel *>(widget);
    // The flag alone is not enough, since a label may allow links while its present text has none.
    return label && (label->textInteractionFlags() & Qt::LinksAccessibleByMouse)
           && label->text().contains(QLatin1String("<a "));
}

// Falls back step by step: the widget's own text, the first visible label inside it that has text,
// the object name, and at last just the class name.
QString describe(QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(gone)");
    QString text;
    if (auto *own = qobject_cast<Button *>(widget))
        text = own->currentTitle();
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        text = button->text();
    else if (auto *cell = qobject_cast<TableViewCell *>(widget))
        text = ScreenTestHelpers::cellText(cell);
    else if (auto *label = qobject_cast<QLabel *>(widget)) {
        // Leaves only the words of a rich text label, so that the report shows no markup.
        static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
        text = label->text().remove(tag);
    }
    if (text.isEmpty()) {
        // A cell or an icon button: the first text inside it.
        for (QLabel *label : widget->findChildren<QLabel *>())
            if (label->isVisible() && !label->text().isEmpty()) {
                text = label->text();
                break;
            }
    }
    if (text.isEmpty())
        text = widget->objectName();
    // Line breaks and runs of spaces become single spaces, which keeps each description on one
    // line of the report.
    text = text.simplified().left(40);
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!text.isEmpty())
        name += QStringLiteral(" \"") + text + QLatin1Char('"');
    return name;
}

// A focus widget deleted since the capture reads as null through its QPointer, so losing it can
// show up as a difference.
bool Look::operator==(const Look &other) const
{
    return layers == other.layers && requests == other.requests && own == other.own && shown == other.shown
           && focus == other.focus && targetGone == other.targetGone;
}

// Call it once before the tap and once after, with the same target. If the target was deleted in
// between, pass null, which sets targetGone.
Look look(Window *window, const QString &layers, int requests, QWidget *target)
{
    Look out;
    // Toast text joins the layers, so a tap that only raises a toast still counts as having done
    // something.
    out.layers = layers + ScreenTestHelpers::visibleToastText(window);
    out.requests = requests;
    out.own = ownState(target);
    out.targetGone = !target;
    out.focus = QApplication::focusWidget();
    QString texts;
    if (window)
        digest(window, &texts);
    // A popup or a modal dialog may be a top-level widget outside the window's tree, so each gets
    // a digest of its own.
    if (QWidget *popup = QApplication::activePopupWidget())
        digest(popup, &texts);
    if (QWidget *modal = QApplication::activeModalWidget())
        digest(modal, &texts);
    // Only the hash is stored, so a Look can tell that the contents changed but not what changed.
    out.shown = qHash(texts);
    return out;
}

}  // namespace MonkeyAim
