#include "ScreenJudge.h"

#include "RunJudgements.h"

#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/Button.h"
#include "ui/CollectionViewCell.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ScreenRegistry.h"
#include "ui/SegmentedControl.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QThread>

namespace {

// The fresh screen is read every 200 ms until it stays the same for two
// checks (15 at most); a difference is read again once a refresh the shown
// screen has pending can have run: the notification coalescer posts two
// seconds after a change is stored, and a timer due later fires after it.
constexpr int kCheckMs = 200;
constexpr int kStableChecks = 2;
constexpr int kMostChecks = 15;
constexpr int kRecheckMs = 2500;
constexpr int kListedTexts = 6;
// The name a picture of the client's own set keeps on its view (PelmoImage).
constexpr const char *kImageNameProperty = "pelmoImageName";
// The picture a list shows while it has no rows.
constexpr const char *kNoRowsView = "noDataView";

// Inside a grid or a long list (a feed, records by month): what it shows
// first comes and goes with what others add and with its paging. A short
// table is a detail or a form, compared row by row.
constexpr int kLongListRows = 12;

bool inLongList(QWidget *widget, QWidget *root)
{
    for (QWidget *w = widget; w && w != root; w = w->parentWidget()) {
        if (w->inherits("CollectionView"))
            return true;
        if (auto *table = qobject_cast<TableView *>(w)) {
            int rows = 0;
            for (int s = 0; s < table->numberOfSections(); ++s)
                rows += table->numberOfRowsInSection(s);
            return rows > kLongListRows;
        }
    }
    return false;
}

// How wide the box a one-line text is drawn in: its label's or button's
// width, cut by every parent up to the screen, or up to its row's content
// (a row swiped aside moves its content out of the row's bounds).
double boxWidth(QWidget *widget, QWidget *root)
{
    QRect box = widget->contentsRect();
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        const int inset = label->margin() + qMax(0, label->indent());
        box.adjust(inset, 0, -inset, 0);
    }
    box.moveTopLeft(widget->mapTo(root, box.topLeft()));
    for (QWidget *w = widget->parentWidget(); w && w != root; w = w->parentWidget()) {
        if (qobject_cast<TableViewCell *>(w) || qobject_cast<CollectionViewCell *>(w))
            break;
        const QRect parent(w->mapTo(root, QPoint(0, 0)), w->size());
        box.setLeft(qMax(box.left(), parent.left()));
        box.setRight(qMin(box.right(), parent.right()));
    }
    return box.width();
}

// Each screen's own properties at its first show, in their order.
QHash<const QObject *, QVariantList> &handedInputs()
{
    static QHash<const QObject *, QVariantList> inputs;
    return inputs;
}

void noteShown(ViewController *screen)
{
    if (handedInputs().contains(screen))
        return;
    const QMetaObject *meta = screen->metaObject();
    QVariantList values;
    for (int i = ViewController::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
        values.append(meta->property(i).read(screen));
    handedInputs().insert(screen, values);
    QObject::connect(screen, &QObject::destroyed, [screen] { handedInputs().remove(screen); });
}

class ShownScreens : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *screen = qobject_cast<ViewController *>(watched))
                noteShown(screen);
        return false;
    }
};

}  // namespace

namespace ScreenJudge {

void watchShownScreens()
{
    static QPointer<ShownScreens> filter;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new ShownScreens(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}


QString drawnText(QWidget *widget)
{
    if (auto *label = qobject_cast<Label *>(widget))
        return label->isRichText() ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return Qt::mightBeRichText(label->text()) ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                  : label->text();
    if (auto *button = qobject_cast<Button *>(widget))
        return button->currentTitle();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    return QString();
}

// A one-line text that its box cuts, as a finding's line: wider than the
// box without an ellipsis, or cut down to its ellipsis (what it said is
// lost); empty when it is whole, elided with enough left, or out of sight.
QString cutLine(QWidget *w, const QString &className)
{
    const auto *label = qobject_cast<QLabel *>(w);
    const bool oneLine = label ? !label->wordWrap() && !Qt::mightBeRichText(label->text())
                               : !qobject_cast<Button *>(w) || qobject_cast<Button *>(w)->icon().isNull();
    // QLabel's text is what it shows; our Label keeps the whole besides, and
    // our Button draws a title too long for its room cut with an ellipsis.
    const auto *button = qobject_cast<Button *>(w);
    const QString drawn = label ? label->text() : button ? button->shownTitle().simplified() : drawnText(w).simplified();
    if (!oneLine || drawn.contains(QLatin1Char('\n')))
        return QString();
    QWidget *root = w->window();
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<ViewController *>(p)) {
            root = p;
            break;
        }
    const double width = QFontMetricsF(w->font()).horizontalAdvance(drawn);
    const double box = boxWidth(w, root);
    // A box cut away whole shows nothing: that text is out of sight.
    if (box <= 0)
        return QString();
    const auto *whole = qobject_cast<Label *>(w);
    const QString full = whole ? whole->text() : button ? button->currentTitle().simplified() : QString();
    if ((whole || button) && RunJudgements::cutToItsEllipsis(drawn, full))
        return QStringLiteral("cut text: %1: %2 \u00ab%3\u00bb shows only \u00ab%4\u00bb")
            .arg(className, QString::fromLatin1(w->metaObject()->className()), full.left(40), drawn);
    if (!RunJudgements::cutWithoutEllipsis(drawn, width, box))
        return QString();
    return QStringLiteral("cut text: %1: %2 \u00ab%3\u00bb needs %4 px, shows %5")
        .arg(className, QString::fromLatin1(w->metaObject()->className()), drawn.left(40))
        .arg(qRound(width))
        .arg(qRound(box));
}

bool inCell(QWidget *widget, QWidget *root)
{
    for (QWidget *w = widget; w && w != root; w = w->parentWidget())
        if (qobject_cast<TableViewCell *>(w) || qobject_cast<CollectionViewCell *>(w))
            return true;
    return false;
}

QList<QWidget *> textWidgets(QWidget *root, const QRect &area)
{
    QList<QWidget *> out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!qobject_cast<QLabel *>(w) && !qobject_cast<QAbstractButton *>(w))
            continue;
        if (!w->isVisibleTo(root) || w->width() <= 0 || w->height() <= 0)
            continue;
        if (!area.intersects(QRect(w->mapTo(root, QPoint(0, 0)), w->size())))
            continue;
        out << w;
    }
    return out;
}

QString quoted(const QStringList &texts)
{
    QStringList shown = texts.mid(0, kListedTexts);
    for (QString &text : shown)
        text = QStringLiteral("\u00ab") + text.left(40) + QStringLiteral("\u00bb");
    if (texts.size() > kListedTexts)
        shown << QStringLiteral("(%1 more)").arg(texts.size() - kListedTexts);
    return shown.isEmpty() ? QStringLiteral("nothing") : shown.join(QLatin1Char(' '));
}

QStringList textsOf(ViewController *screen, const QRect &area)
{
    QStringList texts;
    if (screen->navigationItem())
        texts << screen->navigationItem()->title();
    for (QWidget *w : textWidgets(screen, area))
        if (!inLongList(w, screen))
            texts << drawnText(w);
    // A picture from the client's own set tells a state as a text does (an
    // approval's stamp, a switch's mark); pictures from the server do not
    // carry the name. The picture of a list without rows is a part not
    // loaded yet, as texts on one side only are.
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        const QString name = w->property(kImageNameProperty).toString();
        if (name.isEmpty() || w->objectName() == QLatin1String(kNoRowsView) || !w->isVisibleTo(screen) || w->width() <= 0 || w->height() <= 0
            || !area.intersects(QRect(w->mapTo(screen, QPoint(0, 0)), w->size())) || inLongList(w, screen))
            continue;
        texts << QStringLiteral("picture ") + name;
    }
    return RunJudgements::comparableTexts(texts);
}

QStringList chosenPart(QWidget *screen)
{
    QStringList part;
    for (SegmentedControl *segments : screen->findChildren<SegmentedControl *>())
        part << QStringLiteral("segment %1").arg(segments->selectedSegmentIndex());
    // A detail with a tab bar shows one tab's page at a time (a stack of
    // pages, a screen of its own in each); the fresh one opens on its first.
    for (QStackedWidget *pages : screen->findChildren<QStackedWidget *>())
        if (pages->isVisibleTo(screen))
            part << QStringLiteral("page %1").arg(pages->currentIndex());
    for (ViewController *inner : screen->findChildren<ViewController *>())
        if (inner->isVisibleTo(screen))
            part << QString::fromLatin1(inner->metaObject()->className());
    // A list a fresh screen opens elsewhere than at its top (a chat at its
    // newest message) shows other rows than one a hand brought to its top.
    for (QAbstractScrollArea *area : screen->findChildren<QAbstractScrollArea *>())
        if (area->isVisibleTo(screen))
            part << (area->verticalScrollBar()->value() == area->verticalScrollBar()->minimum() ? QStringLiteral("top")
                                                                                                : QStringLiteral("scrolled"));
    return part;
}

bool comparable(ViewController *screen)
{
    if (!screen)
        return false;
    // A list scrolled shows other rows than a fresh one.
    for (QAbstractScrollArea *area : screen->findChildren<QAbstractScrollArea *>()) {
        if (!area->isVisibleTo(screen))
            continue;
        if (area->verticalScrollBar()->value() != area->verticalScrollBar()->minimum()
            || area->horizontalScrollBar()->value() != area->horizontalScrollBar()->minimum())
            return false;
    }
    // What is typed and not saved yet is on this screen alone.
    if (screen->property("unsavedInput").toBool())
        return false;
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        if (auto *line = qobject_cast<QLineEdit *>(w); line && (!line->text().isEmpty() || line->hasFocus()))
            return false;
        if (auto *text = qobject_cast<QTextEdit *>(w); text && (!text->toPlainText().isEmpty() || text->hasFocus()))
            return false;
        if (auto *plain = qobject_cast<QPlainTextEdit *>(w);
            plain && (!plain->toPlainText().isEmpty() || plain->hasFocus()))
            return false;
    }
    return true;
}

StaleComparison::Outcome compareWithFresh(ViewController *shown, const QString &identifier, QSize size,
                                          QString *finding)
{
    StaleComparison comparison;
    if (!comparison.begin(shown, identifier, size))
        return StaleComparison::Skipped;
    for (int wait = comparison.step(); wait >= 0; wait = comparison.step()) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < wait) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
    }
    if (finding)
        *finding = comparison.finding();
    return comparison.outcome();
}

}  // namespace ScreenJudge

StaleComparison::~StaleComparison()
{
    end();
}

bool StaleComparison::begin(ViewController *shown, const QString &identifier, QSize size)
{
    end();
    m_outcome = Pending;
    m_finding.clear();
    if (!shown || !ScreenRegistry::shared().contains(identifier))
        return false;
    ViewController *fresh = ScreenRegistry::shared().instantiateViewControllerWithIdentifier(identifier);
    if (!fresh)
        return false;
    if (fresh->metaObject() != shown->metaObject()) {
        delete fresh;
        return false;
    }
    // The object the opener handed it: its own properties and those set by
    // name. One still holding, as the screen first showed, what a new
    // screen holds was left alone by the opener, and is on the fresh one
    // too: 我的考勤, opened with no report row, takes the member's own from
    // its first answer, and a fresh one given that row opens as a report
    // the company's report handed over (个人考勤报表).
    const QMetaObject *meta = shown->metaObject();
    const int own = ViewController::staticMetaObject.propertyCount();
    const QVariantList handed = handedInputs().value(shown);
    for (int i = own; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isReadable() || !property.isWritable())
            continue;
        if (i - own < handed.size() && handed.at(i - own) == property.read(fresh))
            continue;
        property.write(fresh, property.read(shown));
    }
    // An object the screen hangs on itself is its own, not its opener's: the
    // state its base keeps (its observations, its empty-list picture) given
    // to the copy was the shown one's, which the copy's load and end then
    // emptied, so that the shown screen heard no refresh again. The company
    // it was opened in, kept in that state, is the opener's.
    for (const QByteArray &name : shown->dynamicPropertyNames()) {
        if (name.startsWith("_q_"))
            continue;
        const QVariant value = shown->property(name.constData());
        if ((value.metaType().flags() & QMetaType::PointerToQObject) && value.value<QObject *>()
            && value.value<QObject *>()->parent() == shown)
            continue;
        fresh->setProperty(name.constData(), value);
    }
    if (const QString coId = UIViewControllerPelmo::coId(shown); !coId.isEmpty())
        UIViewControllerPelmo::setCoId(fresh, coId);
    // Loaded before it is shown, as a push does: its rows are laid out as
    // it shows.
    fresh->loadViewIfNeeded();
    // A window of its own, so that it appears as a pushed screen does (a
    // screen filling its header as it appears showed none in a bare stack);
    // never the key window, and never put on the screen.
    auto *host = new Window;
    host->setAttribute(Qt::WA_DontShowOnScreen);
    host->resize(size);
    host->setRootViewController(new NavigationController(fresh));
    host->show();
    m_shown = shown;
    m_freshHost = host;
    m_fresh = fresh;
    m_lastFresh.clear();
    m_stableChecks = 0;
    m_checks = 0;
    m_rechecking = false;
    return true;
}

int StaleComparison::decide(Outcome outcome)
{
    end();
    m_outcome = outcome;
    return -1;
}

int StaleComparison::step()
{
    if (!m_shown || !m_fresh || !ScreenJudge::comparable(m_shown))
        return decide(Skipped);
    // What both show in the part of the screen they share.
    const QRect area(0, 0, qMin(m_shown->width(), m_fresh->width()), qMin(m_shown->height(), m_fresh->height()));
    const QStringList shown = ScreenJudge::textsOf(m_shown, area);
    const QStringList fresh = ScreenJudge::textsOf(m_fresh, area);
    if (!m_rechecking) {
        m_stableChecks = fresh == m_lastFresh ? m_stableChecks + 1 : 0;
        m_lastFresh = fresh;
        if (m_stableChecks < kStableChecks && ++m_checks < kMostChecks)
            return kCheckMs;
    }
    // Another object, or another part of the screen chosen by hand (its
    // segments, its tab): nothing to compare like with like.
    if (!RunJudgements::sameObject(shown, fresh) || ScreenJudge::chosenPart(m_shown) != ScreenJudge::chosenPart(m_fresh))
        return decide(Skipped);
    const RunJudgements::TextDifference diff = RunJudgements::difference(shown, fresh);
    if (!RunJudgements::isStale(diff))
        return decide(Same);
    if (!m_rechecking) {
        // An answer on its way to the screen shown: read again later.
        m_rechecking = true;
        return kRecheckMs;
    }
    m_finding = QStringLiteral("stale screen: %1 shows %2 where the same screen opened afresh shows %3")
                    .arg(QString::fromLatin1(m_shown->metaObject()->className()), ScreenJudge::quoted(diff.onlyShown),
                         ScreenJudge::quoted(diff.onlyFresh));
    return decide(Stale);
}

void StaleComparison::end()
{
    if (m_freshHost) {
        m_freshHost->hide();
        m_freshHost->deleteLater();
    }
    m_freshHost = nullptr;
    m_fresh = nullptr;
    m_shown = nullptr;
    if (m_outcome == Pending)
        m_outcome = Skipped;
}
