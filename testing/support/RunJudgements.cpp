#include "RunJudgements.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace RunJudgements {

namespace {

bool tellsTime(const QString &text)
{
    // Ages and clock times, alone or beside a day: they change as the run goes.
    static const QRegularExpression age(QStringLiteral(
        "^(刚刚|\\d+\\s*(秒|分钟|小时|天|周|个月|年)前|(今天|昨天|前天|星期[一二三四五六日天]|周[一二三四五六日天])"
        "(\\s*\\d{1,2}:\\d{2})?|(\\d{4}[-/.年]\\d{1,2}[-/.月]|\\d{1,2}[-/月])(0?[1-9]|[12]\\d|3[01])日?"
        "(\\s*\\d{1,2}:\\d{2}(:\\d{2})?)?"
        "|((凌晨|早上|上午|中午|下午|晚上)\\s*)?\\d{1,2}:\\d{2}(:\\d{2})?)$"));
    return age.match(text).hasMatch();
}

bool isIdKey(const QString &key)
{
    return key == QLatin1String("id") || key.endsWith(QLatin1String("Id")) || key.endsWith(QLatin1String("ID"));
}

QString idText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return QString();
}

// A line with a day or a time beside other words ("0.00KB  2027/01/02":
// a file's size and the day its download started) keeps the other words.
QString withoutTimes(const QString &line)
{
    static const QRegularExpression partOfDay(QStringLiteral("^(凌晨|早上|上午|中午|下午|晚上)$"));
    const QStringList words = line.split(QLatin1Char(' '));
    if (words.size() < 2)
        return line;
    QStringList kept;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const bool beforeTime = i + 1 < words.size() && tellsTime(words.at(i + 1));
        if (tellsTime(words.at(i)) || (beforeTime && partOfDay.match(words.at(i)).hasMatch()))
            continue;
        kept << words.at(i);
    }
    return kept.join(QLatin1Char(' '));
}

}  // namespace

QStringList comparableTexts(const QStringList &texts)
{
    QStringList out;
    for (const QString &text : texts) {
        const QString line = withoutTimes(text.simplified());
        // A bare count (a badge, a number of rows) comes and goes with
        // every message: no state of the screen's object.
        static const QRegularExpression count(QStringLiteral("^\\d+\\+?$"));
        if (!line.isEmpty() && !tellsTime(line) && !count.match(line).hasMatch())
            out << line;
    }
    std::sort(out.begin(), out.end());
    return out;
}

TextDifference difference(const QStringList &shown, const QStringList &fresh)
{
    TextDifference out;
    // Both sorted: one walk over the two.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < shown.size() || j < fresh.size()) {
        if (j == fresh.size() || (i < shown.size() && shown.at(i) < fresh.at(j)))
            out.onlyShown << shown.at(i++);
        else if (i == shown.size() || fresh.at(j) < shown.at(i))
            out.onlyFresh << fresh.at(j++);
        else
            ++i, ++j;
    }
    return out;
}

bool isStale(const TextDifference &difference)
{
    return !difference.onlyShown.isEmpty() && !difference.onlyFresh.isEmpty();
}

bool sameObject(const QStringList &shown, const QStringList &fresh)
{
    if (shown.isEmpty() || fresh.isEmpty())
        return false;
    const TextDifference diff = difference(shown, fresh);
    const qsizetype common = shown.size() - diff.onlyShown.size();
    return common * 2 >= shown.size() && common * 2 >= fresh.size();
}

QStringList madeIds(const QJsonObject &answer, const QMap<QString, QString> &pairs)
{
    if (answer.value(QStringLiteral("ret")).toInt(-1) != 0)
        return {};
    // A request holding nothing but the envelope's pairs asks for a page;
    // what it names (a newest id, a time) is no item it made.
    static const QSet<QString> envelope{QStringLiteral("itype"), QStringLiteral("version"), QStringLiteral("s"),
                                        QStringLiteral("mid"),   QStringLiteral("mCoId"),   QStringLiteral("prevId"),
                                        QStringLiteral("nextId"), QStringLiteral("size"),   QStringLiteral("sign")};
    bool asks = false;
    for (auto it = pairs.constBegin(); it != pairs.constEnd() && !asks; ++it)
        // Naming only a company asks for something of it (its administrator,
        // its record): nothing is made from a company's id alone.
        asks = !envelope.contains(it.key()) && it.key() != QLatin1String("coId");
    if (!asks)
        return {};
    const QJsonValue object = answer.value(QStringLiteral("object"));
    QStringList named;
    if (object.isObject()) {
        const QJsonObject fields = object.toObject();
        for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
            // A member the request named (a profile asked for by "fmid"):
            // the answer is about him, nothing made.
            if (it.key().endsWith(QLatin1String("mid"), Qt::CaseInsensitive) && !envelope.contains(it.key())
                && pairs.value(it.key()) == idText(it.value()) && !idText(it.value()).isEmpty())
                return {};
            if (isIdKey(it.key()))
                named << idText(it.value());
        }
    } else {
        named << idText(object);
    }
    QSet<QString> asked;
    for (auto it = pairs.constBegin(); it != pairs.constEnd(); ++it)
        asked.insert(it.value());
    // An answer about an item the request named (a detail asked for, an
    // edit) names what that item refers to besides: nothing made.
    QStringList out;
    for (const QString &id : std::as_const(named)) {
        if (asked.contains(id))
            return {};
        if (!id.isEmpty() && id != QLatin1String("0"))
            out << id;
    }
    return out;
}

QString contentOf(const QMap<QString, QString> &pairs)
{
    QStringList parts;
    for (auto it = pairs.constBegin(); it != pairs.constEnd(); ++it)
        if (it.key() != QLatin1String("sign"))
            parts << it.key() + QLatin1Char('=') + it.value();
    return parts.join(QLatin1Char('&'));
}

QList<MadeTwice> madeTwice(const QList<Made> &made, qint64 windowMs)
{
    QList<MadeTwice> out;
    QMap<QString, QList<qsizetype>> alike;
    for (qsizetype i = 0; i < made.size(); ++i) {
        const Made &m = made.at(i);
        if (m.ids.isEmpty())
            continue;
        alike[m.member + QLatin1Char('\n') + QString::number(m.itype) + QLatin1Char('\n') + m.content].append(i);
    }
    for (const QList<qsizetype> &group : std::as_const(alike)) {
        for (qsizetype a = 0; a + 1 < group.size(); ++a) {
            const Made &first = made.at(group.at(a));
            const Made &second = made.at(group.at(a + 1));
            if (qAbs(second.atMs - first.atMs) > windowMs)
                continue;
            const QSet<QString> firstIds(first.ids.cbegin(), first.ids.cend());
            const QSet<QString> secondIds(second.ids.cbegin(), second.ids.cend());
            // The same item answered again (a detail asked twice) is none made.
            if (!firstIds.intersects(secondIds))
                out.append({first, second});
        }
    }
    return out;
}

bool cutWithoutEllipsis(const QString &shown, double textWidth, double boxWidth)
{
    // A glyph's advance holds a little space after its ink: a few pixels
    // over still show the whole text.
    if (shown.isEmpty() || textWidth <= boxWidth + 4.0)
        return false;
    const QString end = shown.trimmed().right(3);
    return !end.endsWith(QChar(0x2026)) && !end.endsWith(QLatin1String("..."));
}

bool cutToItsEllipsis(const QString &shown, const QString &whole)
{
    const QString line = shown.trimmed();
    if (line.isEmpty())
        return !whole.trimmed().isEmpty();
    QString left;
    if (line.endsWith(QChar(0x2026)))
        left = line.chopped(1).trimmed();
    else if (line.endsWith(QLatin1String("...")))
        left = line.chopped(3).trimmed();
    else
        return false;
    return left.toUcs4().size() <= 1 && whole.trimmed() != line;
}

}  // namespace RunJudgements
