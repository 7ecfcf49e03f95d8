/*
 * Draws random input events from one seeded generator. next() picks a kind by weight and fills in
 * the fields that kind needs, while entry() makes the start of a stretch; both go through unit()
 * and between(), which advance the same m_random. An added, removed or reordered draw therefore
 * changes the events that follow it for a given seed, and so does an extra call of entry() between
 * two of next().
 */
#include "MonkeyEventSource.h"

#include <QStringList>

#include <array>

MonkeyEventSource::MonkeyEventSource(std::uint64_t seed) : m_random(seed) {}

// Drawn from the generator's raw output, not from the standard library's
// distributions, whose results differ between library versions.
double MonkeyEventSource::unit()
{
    // The top 53 bits, as many as a double holds exactly, scaled by 2^-53: the result is at least
    // 0 and stays below 1.
    return double(m_random() >> 11) * (1.0 / double(std::uint64_t(1) << 53));
}

int MonkeyEventSource::between(int low, int high)
{
    // Needs low <= high. The + 1 makes high reachable: between(0, 3) takes the remainder by 4 and
    // gives 0 to 3.
    return low + int(m_random() % std::uint64_t(high - low + 1));
}

QPointF MonkeyEventSource::anywhere()
{
    // Braces evaluate from left to right, so x takes the first draw and y the second.
    return {unit(), unit()};
}

QString MonkeyEventSource::someText()
{
    static const QStringList words = {
        QStringLiteral("好的"), QStringLiteral("收到"), QStringLiteral("李"), QStringLiteral("王强"),
        QStringLiteral("会议"), QStringLiteral("明天见[微笑]"), QStringLiteral("😀"), QStringLiteral("http://127.0.0.1/x"),
        QStringLiteral("13800000002"), QStringLiteral("@"), QStringLiteral("#话题#"), QStringLiteral(" "),
        QStringLiteral("%_'\";--"), QStringLiteral("ok"),
    };
    // Half the texts come from the list, the other half are 1 to 12 random lowercase letters.
    if (unit() < 0.5)
        return words.at(between(0, int(words.size()) - 1));
    QString text;
    const int length = between(1, 12);
    for (int i = 0; i < length; ++i)
        text.append(QChar(u'a' + between(0, 25)));
    return text;
}

MonkeyEvent MonkeyEventSource::entry()
{
    MonkeyEvent event;
    event.kind = MonkeyEvent::Kind::Entry;
    event.index = between(0, MonkeyEvent::kEntryRoots - 1);
    event.from = anywhere();
    // to.x: whether the stretch keeps the screen-change hold.
    event.to = anywhere();
    return event;
}

MonkeyEvent MonkeyEventSource::next()
{
    MonkeyEvent event;
    double roll = unit() * 100.0;
    using Kind = MonkeyEvent::Kind;
    if (roll < 92) {
        // Most fingers land on something that answers a touch; some stay
        // on it.
        event.kind = roll < 90 ? Kind::Aim : Kind::AimHold;
        event.from = anywhere();
        event.to = anywhere();
        return event;
    }
    // The rest as before, at a random point or key.
    roll = 60 + (roll - 92) * 40.0 / 8.0;
    // The last 8 of 100 are stretched over 60 to 100, so one step here is 0.2 percent of all
    // events. A first roll of 94 becomes 60 + 2 * 5 = 70, a drag.
    if (roll < 64) {
        event.kind = Kind::Tap;
        event.from = anywhere();
    } else if (roll < 65) {
        event.kind = Kind::Hold;
        event.from = anywhere();
        event.durationMs = between(600, 1500);
    } else if (roll < 71) {
        // A slow drag, mostly up or down as in a list.
        event.kind = Kind::Drag;
        event.from = anywhere();
        // x drifts by at most 0.15 while y is drawn afresh. The bound keeps the end inside the
        // target: 0.95 + 0.12 becomes 0.999.
        event.to = QPointF(qBound(0.0, event.from.x() + (unit() - 0.5) * 0.3, 0.999), unit());
        event.durationMs = between(100, 300);
    } else if (roll < 76) {
        event.kind = Kind::Flick;
        event.from = QPointF(unit(), 0.3 + unit() * 0.5);
        const bool up = unit() < 0.6;
        // Starts lie between 0.3 and 0.8, so some flicks are cut short at an edge: up from 0.3
        // ends at 0, not -0.1.
        event.to = QPointF(event.from.x(), qBound(0.0, event.from.y() + (up ? -0.4 : 0.4), 0.999));
        event.durationMs = between(40, 100);
    } else if (roll < 80) {
        event.kind = Kind::Back;
    } else if (roll < 82) {
        // Sideways over a row: its swipe actions, or a page.
        event.kind = Kind::Swipe;
        event.from = QPointF(0.2 + unit() * 0.75, 0.15 + unit() * 0.7);
        event.to = QPointF(qBound(0.0, event.from.x() + (unit() < 0.7 ? -0.5 : 0.5), 0.999), event.from.y());
        event.durationMs = between(60, 150);
    } else if (roll < 84) {
        event.kind = Kind::Tab;
        event.index = between(0, 3);
    } else if (roll < 89) {
        // Backspace stands twice and so gets two draws in ten.
        static const std::array<int, 10> keys = {Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_Tab,
                                                 Qt::Key_Escape, Qt::Key_Space,     Qt::Key_Up,        Qt::Key_Down,
                                                 Qt::Key_Left,   Qt::Key_Right};
        event.kind = Kind::Key;
        event.key = keys.at(size_t(between(0, int(keys.size()) - 1)));
    } else if (roll < 95) {
        event.kind = Kind::Text;
        event.text = someText();
    } else if (roll < 96) {
        static const std::array<int, 3> widths = {320, 375, 414};
        event.kind = Kind::Rotate;
        // The new width travels in index, which describe() prints as "width 375".
        event.index = widths.at(size_t(between(0, 2)));
    } else {
        event.kind = Kind::Pause;
        event.durationMs = between(100, 300);
    }
    return event;
}
