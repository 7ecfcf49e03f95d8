#include "OutboxSentLookup.h"

#include "Core/Hub/PelmoMainModule.h"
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

QJsonArray itemsOf(const Spec &spec, const QVRResponsePtr &response)
{
    const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
    if (!answer)
        return {};
    if (spec.objectList.isEmpty() && !spec.single)
        return arrayOf(answer->list);
    QJsonObject object;
    if (answer->object.typeId() == QMetaType::QString)
        object = QJsonDocument::fromJson(answer->object.toString().toUtf8()).object();
    else
        object = QJsonObject::fromVariantMap(answer->object.toMap());
    if (spec.single)
        return object.isEmpty() ? QJsonArray() : QJsonArray{object};
    return object.value(spec.objectList).toArray();
}

void lookUp(const Spec &spec, const std::shared_ptr<PelmoMsgSenderModel> &entry, const QJsonObject &request,
            PelmoOutboxFailures::HeldAnswer done)
{
    using PelmoOutboxFailures::Held;
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network || request.isEmpty()) {
        done(Held::Unknown, {});
        return;
    }
    auto param = ServiceParam::param(spec.listCode, textOf(request.value("mCoId")));
    if (spec.list)
        spec.list(*param, request);
    network->baseNetworkTask(
        param,
        [spec, done, request, entry](const QVRResponsePtr &answer) {
            const QJsonObject item = madeBy(spec, itemsOf(spec, answer), request, *entry);
            done(item.isEmpty() ? Held::No : Held::Yes, item);
        },
        [done](const QVRResponsePtr &) { done(Held::Unknown, {}); });
}

}  // namespace

QString textOf(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (number == double(qint64(number)))
            return QString::number(qint64(number));
        return QString::number(number);
    }
    return value.toVariant().toString().trimmed();
}

QJsonObject madeBy(const Spec &spec, const QJsonArray &items, const QJsonObject &request,
                   const PelmoMsgSenderModel &entry)
{
    const qint64 since = entry.sentAt;
    for (const QJsonValue &v : items) {
        const QJsonObject item = v.toObject();
        bool same = true;
        for (const auto &[asked, listed] : spec.same)
            same = same && textOf(request.value(asked)) == textOf(item.value(listed));
        if (!same)
            continue;
        if (!spec.madeAt.isEmpty() && timeOf(item.value(spec.madeAt)) < since - kClockSlackMs)
            continue;
        if (spec.also && !spec.also(item, request, entry))
            continue;
        return item;
    }
    return {};
}

Spec shownIn(int detailCode, const QString &idField, QList<QPair<QString, QString>> same)
{
    Spec spec;
    spec.listCode = detailCode;
    spec.single = true;
    spec.list = [idField](ServiceParam &param, const QJsonObject &request) {
        param.put(idField, textOf(request.value(idField)));
    };
    same.prepend({idField, idField});
    spec.same = std::move(same);
    return spec;
}

Spec fileAmong(int listCode, const QString &idField, const QString &madeAt)
{
    Spec spec;
    spec.listCode = listCode;
    spec.list = [idField](ServiceParam &param, const QJsonObject &request) {
        param.put(idField, textOf(request.value(idField)));
        param.setSize(20);
    };
    spec.same = {{QStringLiteral("mid"), QStringLiteral("mid")}};
    spec.madeAt = madeAt;
    spec.also = [](const QJsonObject &file, const QJsonObject &, const PelmoMsgSenderModel &entry) {
        const auto upload = entry.firstFile();
        return upload && textOf(file.value("name")) == upload->name.trimmed();
    };
    return spec;
}

Spec noteAmong(int listCode, const QString &idField)
{
    Spec spec;
    spec.listCode = listCode;
    spec.list = [idField](ServiceParam &param, const QJsonObject &request) {
        param.put(idField, textOf(request.value(idField)));
        param.put(QStringLiteral("prViewType"), QStringLiteral("2"));
        param.setSize(20);
    };
    spec.same = {{QStringLiteral("mid"), QStringLiteral("mid")}};
    spec.madeAt = QStringLiteral("cDate");
    spec.also = [](const QJsonObject &note, const QJsonObject &request, const PelmoMsgSenderModel &) {
        const QString sent = textOf(request.value("content"));
        return sent.contains(QLatin1Char('@')) || textOf(note.value("content")) == sent;
    };
    return spec;
}

void install(qint64 kind, Spec spec)
{
    static QHash<qint64, QList<Spec>> specs;
    QList<Spec> &ofKind = specs[kind];
    ofKind.erase(std::remove_if(ofKind.begin(), ofKind.end(),
                                [&spec](const Spec &known) { return known.requestCode == spec.requestCode; }),
                 ofKind.end());
    ofKind.append(std::move(spec));
    PelmoOutboxFailures::setDeliveredCheck(
        kind, [kind](const std::shared_ptr<PelmoMsgSenderModel> &entry, PelmoOutboxFailures::HeldAnswer done) {
            using PelmoOutboxFailures::Held;
            const QJsonObject request = QJsonDocument::fromJson(entry->param.toUtf8()).object();
            const int code = textOf(request.value("itype")).toInt();
            const QList<Spec> &known = specs[kind];
            const auto spec = std::find_if(known.cbegin(), known.cend(), [code](const Spec &s) {
                return s.requestCode == 0 || s.requestCode == code;
            });
            if (spec == known.cend()) {
                done(Held::No, {});
                return;
            }
            lookUp(*spec, entry, request, std::move(done));
        });
}

}  // namespace OutboxSentLookup
