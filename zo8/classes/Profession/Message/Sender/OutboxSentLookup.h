#pragma once

// The delivered check of a kind whose request carries no id of the client's
// own: the member's newest items of the kind are asked for, and one that
// repeats what the entry sent and was made after the send began is the item
// the cut-off send made.

#include "PelmoOutboxFailures.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

class PelmoMsgSenderModel;
class ServiceParam;

namespace OutboxSentLookup {

struct Match {
    // The request the entry sent (its "itype"); 0 for any. A kind may send
    // several (a new item and an edit), each with a look-up of its own.
    int requestCode = 0;
    // Which of the requests of that code it looks up; empty for all.
    std::function<bool(const QJsonObject &request)> when;
    // The list request naming the member's newest items; `list` adds its
    // parameters from the entry's request (the company is set already).
    // 0 when no request tells: the server is never asked and the entry is
    // kept rather than sent again.
    int listCode = 0;
    std::function<void(ServiceParam &param, const QJsonObject &request)> list;
    // Request field, item field: equal texts (numbers and texts alike; a
    // missing field reads as empty).
    QList<QPair<QString, QString>> same;
    // The item's making time (ms since 1970, or "yyyy-MM-dd HH:mm[:ss]");
    // empty when the list holds only what was made after the send.
    QString madeAt;
    // Anything else an item must show, or empty.
    std::function<bool(const QJsonObject &item, const QJsonObject &request, const PelmoMsgSenderModel &entry)> also;
    // Where the items are: the answer's "list", else its "object" field of
    // that name (e.g. "list" inside "object"), or the "object" itself when
    // the request names one item (an edit shows in the item it changed).
    QString objectList;
    bool single = false;
    // A save that replaces the whole list: the list itself is the one item
    // `also` is shown, as {"list": [...]}.
    bool whole = false;
    // An item field holding items of its own that are looked at too (a
    // reply filed under the entry it answers).
    QString childList;
};

// The look-up of an edit: the item the request names by `idField`, asked
// for with `detailCode` under the same field, shows what was sent in
// `same` (the id field included).
Match shownIn(int detailCode, const QString &idField, QList<QPair<QString, QString>> same);

// The look-up of a file added to an item on its own: the item's files
// (`listCode`, the item named by `idField`) hold one of the entry's file
// name, added by the member after the send began (`madeAt`).
Match fileAmong(int listCode, const QString &idField, const QString &madeAt);

// The look-up of a progress note (or a reply to one) on an item: the
// item's newest entries (`listCode`, the item named by `idField`) hold one
// by the member with the text sent, made after the send began. Names the
// server resolved from "@" may read otherwise than they were typed.
Match noteAmong(int listCode, const QString &idField);

// Registers the match as (part of) the kind's check with the outbox. An
// entry of the kind whose request no match names is taken as not held.
void install(qint64 kind, Match match);

// The listed item the entry's request made, or an empty object; the entry's
// sentAt is when the send began (ms since 1970).
QJsonObject madeBy(const Match &match, const QJsonArray &items, const QJsonObject &request,
                   const PelmoMsgSenderModel &entry);

// A value as text: a whole number without its ".0", else the trimmed text.
QString textOf(const QJsonValue &value);

}  // namespace OutboxSentLookup
