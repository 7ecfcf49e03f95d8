#pragma once

// Values the gateway's feature classes read from requests, world sections
// and events, whether they arrive as JSON numbers, texts or lists.

#include "GatewayRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace GatewayValues {

// A number in full decimal (ids keep every digit); any other value as text.
inline QString text(const QJsonValue &value)
{
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return value.toVariant().toString();
}

// A quantity as filed: its fraction kept (2.5 hours stays 2.5), a whole one
// without a point.
inline QString decimalText(const QJsonValue &value)
{
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return value.toVariant().toString();
}

// A positive 64-bit id; 0 for anything else.
inline qint64 idOf(const QString &text)
{
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok && id > 0 ? id : 0;
}

// A finite number written as text (coordinates, stamps); nothing otherwise.
inline std::optional<double> finiteNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

inline QJsonObject failure(const QString &msg, int ret = -1)
{
    return QJsonObject{{"ret", ret}, {"msg", msg}};
}

// Member ids from a JSON array or a comma-separated text, empty ones left out.
inline QStringList members(const QJsonValue &value)
{
    QStringList out;
    if (value.isArray()) {
        for (const QJsonValue &v : value.toArray())
            out.append(text(v));
    } else {
        for (const QString &part : value.toVariant().toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
            out.append(part.trimmed());
    }
    out.removeAll(QString());
    return out;
}

// The same, each member once.
inline QStringList distinctMembers(const QJsonValue &value)
{
    QStringList out = members(value);
    out.removeDuplicates();
    return out;
}

// The event a control route received: its JSON body, else its form values,
// with the named keys turned from text into numbers.
inline QJsonObject controlBody(const GatewayRequest &r, std::initializer_list<const char *> numberKeys)
{
    QJsonObject body = QJsonDocument::fromJson(r.body).object();
    if (body.isEmpty()) {
        for (auto it = r.pairs.begin(); it != r.pairs.end(); ++it)
            body.insert(it.key(), it.value());
    }
    for (const char *key : numberKeys) {
        if (body.value(QLatin1String(key)).isString())
            body.insert(QLatin1String(key), body.value(QLatin1String(key)).toString().toInt());
    }
    return body;
}

// The "page"-th page of `rows`, "size" (else 14) of them, as a list answer.
inline QJsonObject listPage(const QList<QJsonObject> &rows, const GatewayRequest &r)
{
    const int size = qMax(1, r.value("size").toInt() > 0 ? r.value("size").toInt() : 14);
    const int page = qMax(1, r.value("page").toInt());
    QJsonArray list;
    for (qsizetype i = qsizetype(page - 1) * size; i < rows.size() && list.size() < size; ++i)
        list.append(rows.at(i));
    return QJsonObject{{"ret", 0}, {"list", list}};
}

// Up to "size" (else 14) of `records`, in their order, whose `idKey` lies
// below "nextId" when that is given, as a list answer.
inline QJsonObject listBefore(const QList<QJsonObject> &records, const GatewayRequest &r, const char *idKey)
{
    const qint64 after = idOf(r.value("nextId"));
    const int size = qMax(1, r.value("size").toInt() > 0 ? r.value("size").toInt() : 14);
    QJsonArray list;
    for (const QJsonObject &record : records) {
        if (after && idOf(text(record.value(QLatin1String(idKey)))) >= after)
            continue;
        if (list.size() < size)
            list.append(record);
    }
    return QJsonObject{{"ret", 0}, {"list", list}};
}

// Files `entry` as a reply under the root entry whose "rpId" is `rootId`
// (the last such root), with "prId" and "upId" naming that root and
// "up_mid" its author; false, and nothing filed, when there is no such root.
inline bool attachReply(QList<QJsonObject> &roots, QJsonObject &entry, const QString &rootId)
{
    qsizetype root = -1;
    for (qsizetype i = 0; i < roots.size(); ++i) {
        if (text(roots[i].value("rpId")) == rootId)
            root = i;
    }
    if (root < 0)
        return false;
    entry.insert("prId", rootId);
    entry.insert("upId", rootId);
    entry.insert("up_mid", text(roots[root].value("mid")));
    QJsonArray replies = roots[root].value("childReplys").toArray();
    replies.append(entry);
    roots[root].insert("childReplys", replies);
    return true;
}

// How many replies under `roots` hold `content`.
inline int repliesHolding(const QList<QJsonObject> &roots, const QString &content)
{
    int n = 0;
    for (const QJsonObject &root : roots) {
        for (const QJsonValue &reply : root.value("childReplys").toArray())
            n += reply.toObject().value("content").toString() == content;
    }
    return n;
}

// Files `entry` as a reply under the root `replyTo` names, or as a new
// root when it names none; false when it names a root that is not there.
inline bool fileEntry(QList<QJsonObject> &roots, QJsonObject &entry, const QString &replyTo)
{
    if (idOf(replyTo))
        return attachReply(roots, entry, replyTo);
    roots.append(entry);
    return true;
}

enum class Removal { Removed, Missing, Refused };

// Removes the root entry or reply whose "rpId" is `rpId` from `roots`,
// when `may` (given its author) lets it, or always without `may`.
inline Removal removeEntry(QList<QJsonObject> &roots, const QString &rpId,
                           const std::function<bool(const QString &author)> &may = {})
{
    for (qsizetype i = 0; i < roots.size(); ++i) {
        if (text(roots[i].value("rpId")) == rpId) {
            if (may && !may(text(roots[i].value("mid"))))
                return Removal::Refused;
            roots.removeAt(i);
            return Removal::Removed;
        }
        QJsonArray replies = roots[i].value("childReplys").toArray();
        for (qsizetype j = 0; j < replies.size(); ++j) {
            if (text(replies[j].toObject().value("rpId")) != rpId)
                continue;
            if (may && !may(text(replies[j].toObject().value("mid"))))
                return Removal::Refused;
            replies.removeAt(j);
            roots[i].insert("childReplys", replies);
            return Removal::Removed;
        }
    }
    return Removal::Missing;
}

// A root entry as a feed answers it: its replies newest first, the order
// the client reads them back from its store in, so a feed shows its replies
// alike before and after a relaunch.
inline QJsonObject newestRepliesFirst(QJsonObject root)
{
    const QJsonArray replies = root.value("childReplys").toArray();
    if (replies.size() < 2)
        return root;
    QList<QJsonValue> sorted(replies.begin(), replies.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const QJsonValue &a, const QJsonValue &b) {
        return idOf(text(a.toObject().value("rpId"))) > idOf(text(b.toObject().value("rpId")));
    });
    QJsonArray out;
    for (const QJsonValue &reply : std::as_const(sorted))
        out.append(reply);
    root.insert("childReplys", out);
    return root;
}

// The message a timeline entry of a feature's events delivers to its member:
// the first one the event sends him, or a silent message nobody takes when
// it sends none.
inline QJsonObject firstMessageTo(const QString &to, const QList<QPair<QString, QJsonObject>> &sent)
{
    return sent.isEmpty() ? QJsonObject{{"to", to}, {"btype", 0}} : sent.first().second;
}

// A schedule's progress as a restart keeps it: the members it was armed
// for (it acts once per member and world) and the events still to come,
// each with "at", its due time in ms since the epoch.
template <typename DueList>
QJsonObject scheduleProgress(const QSet<QString> &armed, const DueList &due)
{
    QJsonArray pending;
    for (const auto &d : due)
        pending.append(QJsonObject{{"at", QString::number(d.at)}, {"event", d.event}});
    QStringList members(armed.cbegin(), armed.cend());
    members.sort();
    return QJsonObject{{"armed", QJsonArray::fromStringList(members)}, {"due", pending}};
}

template <typename DueList>
void restoreScheduleProgress(const QJsonObject &saved, QSet<QString> &armed, DueList &due)
{
    for (const QJsonValue &mid : saved.value("armed").toArray())
        armed.insert(mid.toString());
    for (const QJsonValue &v : saved.value("due").toArray())
        due.append({v.toObject().value("at").toString().toLongLong(), v.toObject().value("event").toObject()});
}

}  // namespace GatewayValues
