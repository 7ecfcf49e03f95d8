/*
 * Turns one event into a line of text for the failure report, choosing by kind which fields to
 * print; the others are left out even when they hold values.
 */
#include "MonkeyEvent.h"

#include <QKeySequence>

// Fixed to three decimals, so 0.41 and 0.77 print as "(0.410,0.770)".
static QString monkeyPoint(QPointF p)
{
    return QStringLiteral("(%1,%2)").arg(p.x(), 0, 'f', 3).arg(p.y(), 0, 'f', 3);
}

QString MonkeyEvent::describe() const
{
    switch (kind) {
    case Kind::Tap:
        return QStringLiteral("tap ") + monkeyPoint(from);
    case Kind::Hold:
        return QStringLiteral("hold %1 ms ").arg(durationMs) + monkeyPoint(from);
    case Kind::Drag:
        return QStringLiteral("drag %1 ms ").arg(durationMs) + monkeyPoint(from) + QStringLiteral(" -> ") + monkeyPoint(to);
    case Kind::Flick:
        return QStringLiteral("flick %1 ms ").arg(durationMs) + monkeyPoint(from) + QStringLiteral(" -> ")
               + monkeyPoint(to);
    case Kind::Back:
        return QStringLiteral("back");
    case Kind::Swipe:
        return QStringLiteral("swipe %1 ms ").arg(durationMs) + monkeyPoint(from) + QStringLiteral(" -> ") + monkeyPoint(to);
    case Kind::Tab:
        return QStringLiteral("tab %1").arg(index);
    case Kind::Key:
        return QStringLiteral("key ") + QKeySequence(key).toString();
    case Kind::Text:
        return QStringLiteral("text \"%1\"").arg(text);
    case Kind::Rotate:
        return QStringLiteral("width %1").arg(index);
    case Kind::Pause:
        return QStringLiteral("pause %1 ms").arg(durationMs);
    case Kind::Aim:
        // Only from.x() is printed, bare, since it picks the widget; from.y() is drawn too but
        // does not appear.
        return QStringLiteral("aim %1 at ").arg(from.x(), 0, 'f', 3) + monkeyPoint(to);
    case Kind::AimHold:
        return QStringLiteral("aimed hold %1 at ").arg(from.x(), 0, 'f', 3) + monkeyPoint(to);
    case Kind::Entry: {
        static const char *const roots[kEntryRoots] = {"work bench", "+ menu", "me", "contacts", "messages"};
        // The remainder keeps an index past the last root inside the table: 7 gives 7 % 5 = 2,
        // "me". The names must stay in the order of the root numbers.
        return QStringLiteral("entry %1 %2").arg(QLatin1String(roots[index % kEntryRoots])).arg(from.x(), 0, 'f', 3);
    }
    }
    // Reached only when kind holds none of the listed values.
    return QString();
}
