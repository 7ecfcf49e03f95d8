#include "DiscussSentLookup.h"

#include "DiscussModule.h"
#include "Model/DiscussProgressData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/RecordJson.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Database/datastorage/db/QVRDBHelper.h"

#include <QJsonDocument>

namespace DiscussSentLookup {

namespace {

// The server's clock may run a little behind the device's.
constexpr qint64 kClockSlackMs = 60 * 1000;
constexpr int kPageSize = 20;
constexpr int kPages = 5;

bool sameJson(const QString &a, const QString &b)
{
    const QJsonDocument left = QJsonDocument::fromJson(a.toUtf8());
    return !left.isNull() ? left == QJsonDocument::fromJson(b.toUtf8()) : a == b;
}

// Held here already under that server id: another message of this member.
bool heldHere(const DiscussProgressData &server)
{
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    return db && !server.rpId.isEmpty()
        && db->rowCount<DiscussProgressData>(QVRDBWhere(QStringLiteral("userMid=? and dId=? and rpId=?"),
                                                        {PelmoMainModuleProtocol::currentMid(), server.dId,
                                                         server.rpId}))
        > 0;
}

void readPage(const std::shared_ptr<DiscussProgressData> &message, const QVariant &prevId, int pagesLeft,
              const Found &found)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network) {
        found(nullptr, false);
        return;
    }
    auto param = ServiceParam::param(DiscussModule::kHistoryCode);
    param->setSize(kPageSize);
    if (prevId.isValid())
        param->setPrevId(prevId);
    param->put(QStringLiteral("dId"), message->dId);
    network->baseNetworkTask(
        param,
        [message, pagesLeft, found](const QVRResponsePtr &response) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const QVariantList rows = answer ? RecordJson::list(answer->list) : QVariantList();
            qint64 oldestId = 0;
            qint64 oldestDate = 0;
            for (const QVariant &row : rows) {
                const auto server = RecordJson::decode<DiscussProgressData>(row);
                if (!server)
                    continue;
                if (server->dId.isEmpty())
                    server->dId = message->dId;
                server->configureContentType();
                if (isSent(*message, *server) && !heldHere(*server)) {
                    found(server, true);
                    return;
                }
                const qint64 id = server->rpId.toLongLong();
                if (oldestId == 0 || id < oldestId) {
                    oldestId = id;
                    oldestDate = server->cDate.toLongLong();
                }
            }
            // Older pages only while they may still hold it.
            if (pagesLeft > 1 && oldestId > 0 && oldestDate >= message->time.toLongLong() - kClockSlackMs)
                readPage(message, QString::number(oldestId), pagesLeft - 1, found);
            else
                found(nullptr, true);
        },
        [found](const QVRResponsePtr &) { found(nullptr, false); });
}

}  // namespace

bool isSent(const DiscussProgressData &sent, const DiscussProgressData &server)
{
    if (server.mid != PelmoMainModuleProtocol::currentMid()
        || server.cDate.toLongLong() < sent.time.toLongLong() - kClockSlackMs)
        return false;
    switch (sent.contentType) {
    case PelmoIMModel::Text:
        return !server.content.isEmpty() && (server.content == sent.content || server.content == sent.atString);
    case PelmoIMModel::Place:
        return !server.locusContent.isEmpty() && sameJson(server.locusContent, sent.locusContent);
    case PelmoIMModel::Link:
        return !server.link.isEmpty() && sameJson(server.link, sent.link);
    case PelmoIMModel::RedEnvelope:
        return !server.universal.isEmpty() && server.universal == sent.universal;
    default: {
        const auto mine = sent.fileFileModel();
        const auto theirs = server.fileFileModel();
        if (!mine || !theirs)
            return false;
        return (!mine->id.isEmpty() && mine->id == theirs->id) || (!mine->url.isEmpty() && mine->url == theirs->url);
    }
    }
}

void find(const std::shared_ptr<DiscussProgressData> &message, Found found)
{
    if (!found)
        return;
    if (!message || message->dId.isEmpty()) {
        found(nullptr, true);
        return;
    }
    readPage(message, QVariant(), kPages, found);
}

}  // namespace DiscussSentLookup
