/*
 * Finds out whether a send that was cut off reached the server, by asking for a list and looking
 * in it for an item that repeats the request. install() registers a Match for a kind; when the
 * outbox runs the check, the entry's stored request picks the Match, lookUp() asks the server,
 * itemsOf() brings the answer into one array and madeBy() compares. The result is Yes with the
 * item, No, or Unknown when nothing could be asked. The table of matches has no lock, so installs
 * and checks belong on one thread.
 */
#include "OutboxSentLookup.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>

namespace OutboxSentLookup {

namespace {

// The server's clock may run a little behind the device's.
constexpr qint64 kClockSlackMs = 60 * 1000;

// Takes milliseconds, as a number or as digits in a text, or one of the two date forms, read as
// local time. Anything else gives 0, which madeBy() treats as far older than the send, so an item
// without a readable time does not match.
qint64 timeOf(const QJsonValue &value)
{
    const QString text = textOf(value);
    bool number = false;
    const qint64 ms = text.toLongLong(&number);
    if (number)
        return ms;
    for (const char *format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm"}) {
        const QDateTime at = QDateTime::fromString(text, QLatin1String(format));
        if (at.isValid())
            return at.toMSecsSinceEpoch();
    }
    return 0;
}

QJsonArray arrayOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return QJsonDocument::fromJson(value.toString().toUtf8()).array();
    return QJsonArray::fromVariantList(value.toList());
}

QJsonArray itemsOf(const Match &match, const QVRResponsePtr &response)
{
    const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
    if (!answer)
        return {};
    // The list is wrapped even when it is empty, so `also` can still recognise a save that cleared
    // everything.
    if (match.whole)
        return QJsonArray{QJsonObject{{QStringLiteral("list"), arrayOf(answer->list)}}};
    if (match.objectList.isEmpty() && !match.single)
        return arrayOf(answer->list);
    QJsonObject object;
    if (answer->object.typeId() == QMetaType::QString)
        object = QJsonDocument::fromJson(answer->object.toString().toUtf8()).object();
    else
        object = QJsonObject::fromVariantMap(answer->object.toMap());
    // An empty object must not pass as an item: its fields read as empty texts and would equal
    // whatever the request leaves out too.
    if (match.single)
        return object.isEmpty() ? QJsonArray() : QJsonArray{object};
    return object.value(match.objectList).toArray();
}

void lookUp(const Match &match, const std::shared_ptr<PelmoMsgSenderModel> &entry, const QJsonObject &request,
            PelmoOutboxFailures::HeldAnswer done)
{
    using PelmoOutboxFailures::Held;
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    // Unknown, not No: the sender resends on No, while on Unknown it keeps the entry and sends
    // nothing.
    if (!network || request.isEmpty() || match.listCode == 0) {
        done(Held::Unknown, {});
        return;
    }
    // A request sent without its company went to the member's current one
    // (the entry's, else the login's): the look-up asks there.
    QString coId = textOf(request.value("mCoId"));
    if (coId.isEmpty() && entry)
        coId = entry->coId();
    if (coId.isEmpty())
        coId = PelmoMainModuleProtocol::currentCoId();
    auto param = ServiceParam::param(match.listCode, coId);
    if (match.list)
        match.list(*param, request);
    // The callbacks hold copies of the match and the entry, since the answer comes later and
    // install() may have changed the table by then. A failed look-up proves nothing about the
    // send, hence Unknown.
    network->baseNetworkTask(
        param,
        [match, done, request, entry](const QVRResponsePtr &answer) {
            const QJsonObject item = madeBy(match, itemsOf(match, answer), request, *entry);
            done(item.isEmpty() ? Held::No : Held::Yes, item);
        },
        [done](const QVRResponsePtr &) { done(Held::Unknown, {}); });
}

}  // namespace

QString textOf(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        // A number 5.0 becomes "5" and so equals an id sent as the text "5"; 2.5 stays "2.5".
        if (number == double(qint64(number)))
            return QString::number(qint64(number));
        return QString::number(number);
    }
    return value.toVariant().toString().trimmed();
}

// Returns the first item, in list order, that passes every test the match sets. An empty `same`
// lets all items through to the time test and `also`. Children are searched only after no item of
// this level fits.
QJsonObject madeBy(const Match &match, const QJsonArray &items, const QJsonObject &request,
                   const PelmoMsgSenderModel &entry)
{
    const qint64 since = entry.sentAt;
    for (const QJsonValue &v : items) {
        const QJsonObject item = v.toObject();
        bool same = true;
        for (const auto &[asked, listed] : match.same)
            same = same && textOf(request.value(asked)) == textOf(item.value(listed));
        if (!same)
            continue;
        // With sentAt 1,000,000 the limit is 940,000: an item made at 950,000 still counts, one
        // made at 930,000 is an older look-alike.
        if (!match.madeAt.isEmpty() && timeOf(item.value(match.madeAt)) < since - kClockSlackMs)
            continue;
        if (match.also && !match.also(item, request, entry))
            continue;
        return item;
    }
    if (!match.childList.isEmpty()) {
        for (const QJsonValue &v : items) {
            const QJsonArray children = v.toObject().value(match.childList).toArray();
            if (children.isEmpty())
                continue;
            // The same match goes down with the children, so replies to replies are reached as
            // well; an item without children ends the descent.
            const QJsonObject child = madeBy(match, children, request, entry);
            if (!child.isEmpty())
                return child;
        }
    }
    return {};
}

Match shownIn(int detailCode, const QString &idField, QList<QPair<QString, QString>> same)
{
    Match match;
    match.listCode = detailCode;
    match.single = true;
    match.list = [idField](ServiceParam &param, const QJsonObject &request) {
        param.put(idField, textOf(request.value(idField)));
    };
    // The id is compared as well as asked for. No making time is set, because an edited item was
    // made before the edit; the equal fields alone decide.
    same.prepend({idField, idField});
    match.same = std::move(same);
    return match;
}

Match fileAmong(int listCode, const QString &idField, const QString &madeAt)
{
    Match match;
    match.listCode = listCode;
    match.list = [idField](ServiceParam &param, const QJsonObject &request) {
        param.put(idField, textOf(request.value(idField)));
        param.setSize(20);
    };
    match.same = {{QStringLiteral("mid"), QStringLiteral("mid")}};
    match.madeAt = madeAt;
    match.also = [](const QJsonObject &file, const QJsonObject &, const PelmoMsgSenderModel &entry) {
        const auto upload = entry.firstFile();
        // textOf() trims the listed name, so the entry's name is trimmed too. An entry without a
        // file matches nothing.
        return upload && textOf(file.value("name")) == upload->name.trimmed();
    };
    return match;
}

Match noteAmong(int listCode, const QString &idField)
{
    Match match;
    match.listCode = listCode;
    match.list = [idField](ServiceParam &param, const QJsonObject &request) {
        param.put(idField, textOf(request.value(idField)));
        param.put(QStringLiteral("prViewType"), QStringLiteral("2"));
        param.setSize(20);
    };
    match.same = {{QStringLiteral("mid"), QStringLiteral("mid")}};
    match.madeAt = QStringLiteral("cDate");
    match.childList = QStringLiteral("childReplys");
    match.also = [](const QJsonObject &note, const QJsonObject &request, const PelmoMsgSenderModel &) {
        const QString sent = textOf(request.value("content"));
        // A text with "@" is not compared at all: member and making time then decide alone.
        return sent.contains(QLatin1Char('@')) || textOf(note.value("content")) == sent;
    };
    return match;
}

void install(qint64 kind, Match match)
{
    static QHash<qint64, QList<Match>> matches;
    QList<Match> &ofKind = matches[kind];
    // A code holds at most one match with a `when` and one without; installing another of the same
    // sort replaces it, even if its `when` tests something else.
    ofKind.erase(std::remove_if(ofKind.begin(), ofKind.end(),
                                [&match](const Match &known) {
                                    return known.requestCode == match.requestCode && !known.when == !match.when;
                                }),
                 ofKind.end());
    ofKind.append(std::move(match));
    PelmoOutboxFailures::setDeliveredCheck(
        kind, [kind](const std::shared_ptr<PelmoMsgSenderModel> &entry, PelmoOutboxFailures::HeldAnswer done) {
            using PelmoOutboxFailures::Held;
            const QJsonObject request = QJsonDocument::fromJson(entry->param.toUtf8()).object();
            const int code = textOf(request.value("itype")).toInt();
            const QList<Match> &known = matches[kind];
            // The first fit in install order wins, so a match with a `when` has to be installed
            // before the one without it for the same code, or it is never reached.
            const auto match = std::find_if(known.cbegin(), known.cend(), [code, &request](const Match &s) {
                return (s.requestCode == 0 || s.requestCode == code) && (!s.when || s.when(request));
            });
            if (match == known.cend()) {
                done(Held::No, {});
                return;
            }
            lookUp(*match, entry, request, std::move(done));
        });
}

}  // namespace OutboxSentLookup
