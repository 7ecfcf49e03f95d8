#include "MonkeyJudge.h"

#include "MonkeyJournal.h"
#include "RunJudgements.h"
#include "ScreenJudge.h"

#include "Profession/Contact/Picker/NavContactViewController.h"

#include "ui/Button.h"
#include "ui/CollectionViewCell.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/ViewController.h"
#include "ui/Window.h"
#include "utils/ChosenFontScale.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

// Per thousand events: a stale-screen comparison costs a second or two, a
// size check a walk over the widgets, a made-twice question one request.
constexpr int kStalePerMille = 20;
constexpr int kSizesPerMille = 30;
constexpr int kMadeTwicePerMille = 5;
// A screen is compared once it has been shown this long, with no event
// played on it but those that led away from it: one tap may have chosen
// what it shows (a rule's workdays "自定义时间"), which a fresh one cannot
// know.
constexpr qint64 kStaleShownMs = 1500;
constexpr int kStaleTouches = 0;
// A comparison drawn waits this many events at most for a screen it can
// judge.
constexpr int kStaleArmedEvents = 40;
// A cut text is read again this much later before it counts.
constexpr int kCutRecheckMs = 800;

}  // namespace

MonkeyJudge::MonkeyJudge(Window *window, const QString &gatewayBase, std::uint64_t seed, int largeFrom, QObject *parent)
    : QObject(parent), m_window(window), m_gatewayBase(gatewayBase), m_largeFrom(largeFrom),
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
    if (!m_largest && played >= m_largeFrom && m_chooseSize) {
        m_largest = true;
        m_chooseSize(kLargestSize);
        MonkeyJournal::shared().note(QStringLiteral("the largest text size chosen"));
    }
    // Events played on the screen in all its times on top but the one that
    // led away from it each time (counted only once the screen stays): one
    // the member changed by hand (a switch turned, a day chosen before a
    // detail was opened over it) is no stale one.
    if (top != m_lastTop) {
        if (!m_touches.contains(top))
            m_touches.insert(top, 0);
    } else if (top) {
        ++m_touches[top];
    }
    m_lastTop = top;
    if (top && !m_firstSeen.contains(top)) {
        m_firstSeen.insert(top, m_clock.elapsed());
        m_sizes.noteShown(top, ChosenFontScale::size());
    }
    const int draw = int(m_random.bounded(1000));
    if (draw < kStalePerMille) {
        m_staleArmed = kStaleArmedEvents;
        return Stale;
    }
    if (draw < kStalePerMille + kSizesPerMille)
        return Sizes;
    if (draw < kStalePerMille + kSizesPerMille + kMadeTwicePerMille)
        return MadeTwice;
    // A comparison drawn while the screen could not be judged waits for one
    // that can: most moments of a run fall on a screen played on, and the
    // drawn ones alone compared a screen or two a run.
    if (m_staleArmed > 0) {
        --m_staleArmed;
        return Stale;
    }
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
    if (!ScreenJudge::comparable(shown))
        return false;
    // A people picker's pages read what they show from their stack (the
    // ticks, 确定, no 新的同事 row): a fresh copy in a plain stack is the
    // contacts tab's page, another screen.
    if (const auto *picker = qobject_cast<NavContactViewController *>(shown->navigationController());
        picker && picker->type() != 0)
        return false;
    if (m_touches.value(shown) > kStaleTouches)
        return false;
    return m_clock.elapsed() - m_firstSeen.value(shown, m_clock.elapsed()) >= kStaleShownMs;
}

bool MonkeyJudge::beginStale(ViewController *shown)
{
    if (m_stale.running() || !judgeable(shown))
        return false;
    const QString className = QString::fromLatin1(shown->metaObject()->className());
    if (!m_stale.begin(shown, m_identifiers.value(shown, className), m_window->size()))
        return false;
    m_staleShown = shown;
    m_staleArmed = 0;
    MonkeyJournal::shared().note(QStringLiteral("comparing %1 with a fresh one").arg(className));
    return true;
}

int MonkeyJudge::stepStale()
{
    if (!m_stale.running())
        return -1;
    if (!judgeable(m_staleShown)) {
        m_stale.end();
        ++m_staleSkipped;
        return -1;
    }
    const int wait = m_stale.step();
    if (wait >= 0)
        return wait;
    switch (m_stale.outcome()) {
    case StaleComparison::Stale:
        ++m_staleJudged;
        MonkeyJournal::shared().finding(m_stale.finding());
        break;
    case StaleComparison::Same:
        ++m_staleJudged;
        break;
    default:
        ++m_staleSkipped;
        break;
    }
    return -1;
}

void MonkeyJudge::judgeSizes(ViewController *shown)
{
    if (!m_window || !shown || !shown->isVisible())
        return;
    ++m_sizesJudged;
    const QString className = QString::fromLatin1(shown->metaObject()->className());
    QList<QWidget *> widgets = ScreenJudge::textWidgets(shown, shown->rect());
    // The bar's title and buttons are drawn at the chosen size's width too.
    if (NavigationController *nav = shown->navigationController(); nav && nav->navigationBar()
                                                                    && nav->navigationBar()->isVisible())
        widgets += ScreenJudge::textWidgets(nav->navigationBar(), nav->navigationBar()->rect());
    QList<QPointer<QWidget>> cut;
    for (QWidget *w : std::as_const(widgets)) {
        // Cut: read again a moment later, as a row's menu still sliding
        // out shows part of its buttons.
        if (!ScreenJudge::drawnText(w).simplified().isEmpty() && !ScreenJudge::cutLine(w, className).isEmpty())
            cut << QPointer<QWidget>(w);
    }
    if (!cut.isEmpty()) {
        QTimer::singleShot(kCutRecheckMs, this, [this, cut, className] {
            for (const QPointer<QWidget> &w : cut) {
                if (!w || !w->isVisible())
                    continue;
                const QString line = ScreenJudge::cutLine(w, className);
                if (!line.isEmpty() && !m_reported.contains(line)) {
                    m_reported.insert(line);
                    MonkeyJournal::shared().finding(line);
                }
            }
        });
    }
    const QString line = m_sizes.judge(shown, widgets, ChosenFontScale::size());
    if (!line.isEmpty() && !m_reported.contains(line)) {
        m_reported.insert(line);
        MonkeyJournal::shared().finding(line);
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
    m_stale.end();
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
                      .arg(m_largeFrom)
                      .arg(m_madeAsked);
    const QMap<QString, int> met = MonkeyJournal::shared().knownFindingsMet();
    for (auto it = met.cbegin(); it != met.cend(); ++it)
        out += QStringLiteral("\n  known finding %1x: %2").arg(it.value()).arg(it.key());
    return out;
}
