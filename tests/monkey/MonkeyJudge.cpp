#include "MonkeyJudge.h"

#include "MonkeyJournal.h"
#include "RunJudgements.h"

#include "ui/Button.h"
#include "ui/CollectionViewCell.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/ScreenRegistry.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/SegmentedControl.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEventLoop>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMetaProperty>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>

namespace {

// Per thousand events: a stale-screen comparison costs a second or two, a
// size check a walk over the widgets, a made-twice question one request.
constexpr int kStalePerMille = 20;
constexpr int kSizesPerMille = 30;
constexpr int kMadeTwicePerMille = 5;
// A screen is compared once it has been shown this long, with at most
// this many events played on it since it came on top.
constexpr qint64 kStaleShownMs = 1500;
constexpr int kStaleTouches = 1;
// The fresh screen is read every 200 ms until it stays the same for two
// checks (15 at most); a difference is read again 1.5 s later.
constexpr int kStaleCheckMs = 200;
constexpr int kStaleStableChecks = 2;
constexpr int kStaleMostChecks = 15;
constexpr int kStaleRecheckMs = 1500;
// The chosen size's views keep their font under this tag (ChangeFontLabel).
constexpr int kKeepFontTag = 6666;
constexpr int kListedTexts = 6;
// A cut text is read again this much later before it counts.
constexpr int kCutRecheckMs = 800;

QString monkeyQuoted(const QStringList &texts)
{
    QStringList shown = texts.mid(0, kListedTexts);
    for (QString &text : shown)
        text = QStringLiteral("\u00ab") + text.left(40) + QStringLiteral("\u00bb");
    if (texts.size() > kListedTexts)
        shown << QStringLiteral("(%1 more)").arg(texts.size() - kListedTexts);
    return shown.isEmpty() ? QStringLiteral("nothing") : shown.join(QLatin1Char(' '));
}

// The text a label or button draws, as plain text.
QString monkeyDrawnText(QWidget *widget)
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

bool monkeyInCell(QWidget *widget, QWidget *root)
{
    for (QWidget *w = widget; w && w != root; w = w->parentWidget())
        if (qobject_cast<TableViewCell *>(w) || qobject_cast<CollectionViewCell *>(w))
            return true;
    return false;
}

// Inside a grid or a long list (a feed, records by month): what it shows
// first comes and goes with what others add and with its paging. A short
// table is a detail or a form, compared row by row.
constexpr int kLongListRows = 12;

bool monkeyInLongList(QWidget *widget, QWidget *root)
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

// The labels and buttons of a screen a hand sees, inside `area` of it.
QList<QWidget *> monkeyTextWidgets(QWidget *root, const QRect &area)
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

// How wide the box a one-line text is drawn in: its label's or button's
// width, cut by every parent up to the screen, or up to its row's content
// (a row swiped aside moves its content out of the row's bounds).
double monkeyBoxWidth(QWidget *widget, QWidget *root)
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

QList<int> monkeySegments(QWidget *screen)
{
    QList<int> chosen;
    for (SegmentedControl *segments : screen->findChildren<SegmentedControl *>())
        chosen << segments->selectedSegmentIndex();
    return chosen;
}

// A one-line text wider than what its box shows of it, as a finding's
// line; empty when it is whole, elided or out of sight.
QString monkeyCutLine(QWidget *w, const QString &className)
{
    const auto *label = qobject_cast<QLabel *>(w);
    const bool oneLine = label ? !label->wordWrap() && !Qt::mightBeRichText(label->text())
                               : !qobject_cast<Button *>(w) || qobject_cast<Button *>(w)->icon().isNull();
    const QString drawn = label ? label->text() : monkeyDrawnText(w).simplified();
    if (!oneLine || drawn.contains(QLatin1Char('\n')))
        return QString();
    QWidget *root = w->window();
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<ViewController *>(p)) {
            root = p;
            break;
        }
    const double width = QFontMetricsF(w->font()).horizontalAdvance(drawn);
    const double box = monkeyBoxWidth(w, root);
    // A box cut away whole shows nothing: that text is out of sight.
    if (box <= 0 || !RunJudgements::cutWithoutEllipsis(drawn, width, box))
        return QString();
    return QStringLiteral("cut text: %1: %2 \u00ab%3\u00bb needs %4 px, shows %5")
        .arg(className, QString::fromLatin1(w->metaObject()->className()), drawn.left(40))
        .arg(qRound(width))
        .arg(qRound(box));
}

}  // namespace

MonkeyJudge::MonkeyJudge(Window *window, const QString &gatewayBase, std::uint64_t seed, int events, QObject *parent)
    : QObject(parent), m_window(window), m_gatewayBase(gatewayBase), m_events(events),
      m_random(quint32(seed ^ (seed >> 32) ^ 0x5bd1e995u)), m_network(new QNetworkAccessManager(this))
{
    m_clock.start();
}

void MonkeyJudge::noteCreated(const QString &identifier, ViewController *screen)
{
    if (screen)
        m_identifiers.insert(screen, identifier);
}

MonkeyJudge::Kind MonkeyJudge::due(int played, ViewController *top)
{
    m_played = played;
    if (!m_largest && played >= m_events / 2 && m_chooseSize) {
        m_largest = true;
        m_chooseSize(kLargestSize);
        MonkeyJournal::shared().note(QStringLiteral("the largest text size chosen"));
    }
    // Events played on the screen since it came (back) on top: one the
    // member changed by hand (a switch turned, a mode chosen) is no stale one.
    if (top != m_lastTop)
        m_touches.insert(top, 0);
    else if (top)
        ++m_touches[top];
    m_lastTop = top;
    if (top && !m_firstSeen.contains(top)) {
        m_firstSeen.insert(top, m_clock.elapsed());
        if (m_largest)
            m_madeLargest.insert(top);
    }
    const int draw = int(m_random.bounded(1000));
    if (draw < kStalePerMille)
        return Stale;
    if (draw < kStalePerMille + kSizesPerMille)
        return Sizes;
    if (draw < kStalePerMille + kSizesPerMille + kMadeTwicePerMille)
        return MadeTwice;
    return None;
}

bool MonkeyJudge::judgeable(ViewController *shown) const
{
    if (!m_window || !shown || !shown->isVisible() || ScreenTestHelpers::topScreen(m_window) != shown)
        return false;
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget()
        || ScreenTestHelpers::visibleAlert(m_window) || ScreenTestHelpers::visibleActionSheet(m_window))
        return false;
    for (ProgressHUD *hud : m_window->findChildren<ProgressHUD *>())
        if (hud->isVisible() && hud->mode() != ProgressHUD::Mode::Text)
            return false;
    // A list scrolled shows other rows than a fresh one; a field typed
    // into holds what the fresh one does not.
    for (QAbstractScrollArea *area : shown->findChildren<QAbstractScrollArea *>()) {
        if (!area->isVisibleTo(shown))
            continue;
        if (area->verticalScrollBar()->value() != area->verticalScrollBar()->minimum()
            || area->horizontalScrollBar()->value() != area->horizontalScrollBar()->minimum())
            return false;
    }
    for (QWidget *w : shown->findChildren<QWidget *>()) {
        if (auto *line = qobject_cast<QLineEdit *>(w); line && (!line->text().isEmpty() || line->hasFocus()))
            return false;
        if (auto *text = qobject_cast<QTextEdit *>(w); text && (!text->toPlainText().isEmpty() || text->hasFocus()))
            return false;
        if (auto *plain = qobject_cast<QPlainTextEdit *>(w);
            plain && (!plain->toPlainText().isEmpty() || plain->hasFocus()))
            return false;
    }
    if (m_touches.value(shown) > kStaleTouches)
        return false;
    return m_clock.elapsed() - m_firstSeen.value(shown, m_clock.elapsed()) >= kStaleShownMs;
}

QStringList MonkeyJudge::textsOf(ViewController *screen, const QRect &area) const
{
    QStringList texts;
    if (screen->navigationItem())
        texts << screen->navigationItem()->title();
    for (QWidget *w : monkeyTextWidgets(screen, area))
        if (!monkeyInLongList(w, screen))
            texts << monkeyDrawnText(w);
    return RunJudgements::comparableTexts(texts);
}

bool MonkeyJudge::beginStale(ViewController *shown)
{
    if (m_fresh || !judgeable(shown))
        return false;
    const QString className = QString::fromLatin1(shown->metaObject()->className());
    const QString identifier = m_identifiers.value(shown, className);
    if (!ScreenRegistry::shared().contains(identifier))
        return false;
    ViewController *fresh = ScreenRegistry::shared().instantiateViewControllerWithIdentifier(identifier);
    if (!fresh)
        return false;
    if (fresh->metaObject() != shown->metaObject()) {
        delete fresh;
        return false;
    }
    // The object the opener handed it: its own properties and those set by
    // name.
    const QMetaObject *meta = shown->metaObject();
    for (int i = ViewController::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isReadable() && property.isWritable())
            property.write(fresh, property.read(shown));
    }
    for (const QByteArray &name : shown->dynamicPropertyNames())
        if (!name.startsWith("_q_"))
            fresh->setProperty(name.constData(), shown->property(name.constData()));
    // A window of its own, never put on the screen: the hand's window and
    // its layers stay as they are.
    // Loaded before it is shown, as a push does: its rows are laid out as
    // it shows.
    fresh->loadViewIfNeeded();
    auto *host = new NavigationController(fresh);
    host->setAttribute(Qt::WA_DontShowOnScreen);
    host->resize(m_window->size());
    host->show();
    m_shown = shown;
    m_freshHost = host;
    m_fresh = fresh;
    m_lastFresh.clear();
    m_stableChecks = 0;
    m_checks = 0;
    m_rechecking = false;
    MonkeyJournal::shared().note(QStringLiteral("comparing %1 with a fresh one").arg(className));
    return true;
}

int MonkeyJudge::stepStale()
{
    if (!m_shown || !m_fresh || !judgeable(m_shown)) {
        ++m_staleSkipped;
        endStale();
        return -1;
    }
    // What both show in the part of the screen they share.
    const QRect area(0, 0, qMin(m_shown->width(), m_fresh->width()), qMin(m_shown->height(), m_fresh->height()));
    const QStringList shown = textsOf(m_shown, area);
    const QStringList fresh = textsOf(m_fresh, area);
    if (!m_rechecking) {
        m_stableChecks = fresh == m_lastFresh ? m_stableChecks + 1 : 0;
        m_lastFresh = fresh;
        if (m_stableChecks < kStaleStableChecks && ++m_checks < kStaleMostChecks)
            return kStaleCheckMs;
    }
    // Another part of the screen chosen by hand (its segments) shows other
    // texts: no comparison.
    if (!RunJudgements::sameObject(shown, fresh) || monkeySegments(m_shown) != monkeySegments(m_fresh)) {
        ++m_staleSkipped;
        endStale();
        return -1;
    }
    const RunJudgements::TextDifference diff = RunJudgements::difference(shown, fresh);
    if (!RunJudgements::isStale(diff)) {
        ++m_staleJudged;
        endStale();
        return -1;
    }
    if (!m_rechecking) {
        // An answer on its way to the screen shown: read again later.
        m_rechecking = true;
        return kStaleRecheckMs;
    }
    ++m_staleJudged;
    const QString line = QStringLiteral("stale screen: %1 shows %2 where the same screen opened afresh shows %3")
                             .arg(QString::fromLatin1(m_shown->metaObject()->className()), monkeyQuoted(diff.onlyShown),
                                  monkeyQuoted(diff.onlyFresh));
    endStale();
    MonkeyJournal::shared().finding(line);
    return -1;
}

void MonkeyJudge::endStale()
{
    if (m_freshHost) {
        m_freshHost->hide();
        m_freshHost->deleteLater();
    }
    m_freshHost = nullptr;
    m_fresh = nullptr;
    m_shown = nullptr;
}

void MonkeyJudge::judgeSizes(ViewController *shown)
{
    if (!m_window || !shown || !shown->isVisible())
        return;
    ++m_sizesJudged;
    const QString className = QString::fromLatin1(shown->metaObject()->className());
    QList<QWidget *> widgets = monkeyTextWidgets(shown, shown->rect());
    // The bar's title and buttons are drawn at the chosen size's width too.
    if (NavigationController *nav = shown->navigationController(); nav && nav->navigationBar()
                                                                    && nav->navigationBar()->isVisible())
        widgets += monkeyTextWidgets(nav->navigationBar(), nav->navigationBar()->rect());
    QStringList kept;
    bool grew = false;
    QList<QPointer<QWidget>> cut;
    for (QWidget *w : std::as_const(widgets)) {
        const QString text = monkeyDrawnText(w).simplified();
        if (text.isEmpty())
            continue;
        // Cut: read again a moment later, as a row's menu still sliding
        // out shows part of its buttons.
        if (!monkeyCutLine(w, className).isEmpty())
            cut << QPointer<QWidget>(w);
        // Sizes: the kinds of view the chosen size applies to, laid out
        // with the screen (rows are made later and size themselves).
        if ((!qobject_cast<Label *>(w) && !qobject_cast<Button *>(w)) || w->property("tag").toInt() == kKeepFontTag
            || monkeyInCell(w, shown) || !shown->isAncestorOf(w))
            continue;
        const QString key = className + QLatin1Char('\n') + QString::fromLatin1(w->metaObject()->className())
                            + QLatin1Char('\n') + text;
        const int pixels = QFontInfo(w->font()).pixelSize();
        if (!m_largest) {
            if (!m_standardSizes.contains(key))
                m_standardSizes.insert(key, pixels);
            continue;
        }
        if (!m_madeLargest.contains(shown) || !m_standardSizes.contains(key))
            continue;
        const int standard = m_standardSizes.value(key);
        if (pixels > standard)
            grew = true;
        else if (pixels == standard)
            kept << QStringLiteral("%1 (%2 px)").arg(text).arg(pixels);
    }
    if (!cut.isEmpty()) {
        QTimer::singleShot(kCutRecheckMs, this, [this, cut, className] {
            for (const QPointer<QWidget> &w : cut) {
                if (!w || !w->isVisible())
                    continue;
                const QString line = monkeyCutLine(w, className);
                if (!line.isEmpty() && !m_reported.contains(line)) {
                    m_reported.insert(line);
                    MonkeyJournal::shared().finding(line);
                }
            }
        });
    }
    if (grew && !kept.isEmpty()) {
        const QString line = QStringLiteral("standard size: %1 took the largest size but draws %2 as at the standard size")
                                 .arg(className, monkeyQuoted(kept));
        if (!m_reported.contains(line)) {
            m_reported.insert(line);
            MonkeyJournal::shared().finding(line);
        }
    }
}

void MonkeyJudge::askMadeTwice()
{
    ++m_madeAsked;
    ++m_pendingAsks;
    QNetworkRequest request(QUrl(m_gatewayBase + QStringLiteral("local/made_twice")));
    request.setTransferTimeout(10000);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        --m_pendingAsks;
        const QJsonArray list = QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("list")).toArray();
        for (const QJsonValue &value : list) {
            const QJsonObject twice = value.toObject();
            const QJsonArray ids = twice.value(QStringLiteral("ids")).toArray();
            const QString line = QStringLiteral("made twice: itype %1 by member %2 (%3 and %4, %5 ms apart; pairs %6)")
                                     .arg(twice.value(QStringLiteral("itype")).toInt())
                                     .arg(twice.value(QStringLiteral("member")).toString(),
                                          ids.at(0).toString(), ids.at(1).toString())
                                     .arg(qint64(twice.value(QStringLiteral("apartMs")).toDouble()))
                                     .arg(twice.value(QStringLiteral("keys")).toString());
            if (!m_reported.contains(line)) {
                m_reported.insert(line);
                MonkeyJournal::shared().finding(line);
            }
        }
    });
}

void MonkeyJudge::finish()
{
    endStale();
    askMadeTwice();
    QEventLoop loop;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
        if (m_pendingAsks == 0)
            loop.quit();
    });
    poll.start(50);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
}

QString MonkeyJudge::summary() const
{
    QString out = QStringLiteral("%1 screens compared with a fresh one (%2 left: another object or a layer came), "
                                 "%3 size checks (the largest size from event %4), %5 made-twice questions")
                      .arg(m_staleJudged)
                      .arg(m_staleSkipped)
                      .arg(m_sizesJudged)
                      .arg(m_events / 2)
                      .arg(m_madeAsked);
    const QMap<QString, int> met = MonkeyJournal::shared().knownFindingsMet();
    for (auto it = met.cbegin(); it != met.cend(); ++it)
        out += QStringLiteral("\n  known finding %1x: %2").arg(it.value()).arg(it.key());
    return out;
}
