/*
 * Turns a discussion message from its stored or received form into what the chat screens show, and
 * carries it through sending. The place, the link and the attachments arrive as JSON text, which
 * is parsed afresh whenever a model is asked for, so the text stays the single source.
 * configureContentType picks the kind of message, and contentDescription and the media keys build
 * on that choice and on the content it leaves behind. While a file is sent, encodeFile rewrites
 * the content from the upload record. uploadComplete then takes the server's id and fetches the
 * server's time with a second request.
 */
#include "DiscussProgressData.h"

#include "DiscussData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRJsonReader.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"

#include <QStringBuilder>

QVR_MODEL_DEFINE(DiscussProgressData)

PELMO_DATABASE_TABLE(DiscussProgressData)

namespace {

// Text that is not a JSON object, such as an array or broken JSON, yields an empty map, so callers
// test for emptiness only.
QVariantMap objectOf(const QString &text)
{
    const QVariant parsed = QVRJsonReader::parse(QStringView(text));
    return parsed.typeId() == QMetaType::QVariantMap ? parsed.toMap() : QVariantMap();
}

template <class T>
std::shared_ptr<T> modelOf(const QString &text)
{
    const QVariantMap map = objectOf(text);
    // Blank text and "{}" both end here as null, which lets a caller tell "no place" from a place
    // with empty fields.
    if (map.isEmpty())
        return nullptr;
    return std::dynamic_pointer_cast<T>(QVRJsonModel::objectFromDictionary(&T::staticMetaObject, map));
}

// The found flag tells an unknown contact from a known one whose displayName is empty. An empty
// mid is not looked up at all.
QString senderName(const QString &mid, const QString &coId, bool *found)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto person = hub && !mid.isEmpty() ? hub->contact(mid, coId) : std::nullopt;
    *found = person.has_value();
    return person ? person->displayName : QString();
}

}  // namespace

DiscussProgressData::DiscussProgressData() = default;
DiscussProgressData::~DiscussProgressData() = default;

QStringList DiscussProgressData::jsonKeys()
{
    // Built once: every pulled message asks.
    static const QStringList keys{QStringLiteral("files"), QStringLiteral("locusContent"), QStringLiteral("link")};
    return keys;
}

// With dId 7, rpId 12, temp false and talkId 3 the key is "7+12+0+3". The key changes when rpId or
// temp changes, so a row stored before the server answered cannot be found by a key built
// afterwards.
QString DiscussProgressData::createPrimaryKey() const
{
    // Joined in one allocation: every stored message builds its key.
    return dId % QLatin1Char('+') % rpId % QLatin1Char('+') % QLatin1Char(temp ? '1' : '0') % QLatin1Char('+')
        % QString::number(talkId);
}

// Leaves out temp: the same message as above gives "7+12+3" whether or not it is temporary.
QString DiscussProgressData::remotePrimarykey() const
{
    return QStringLiteral("%1+%2+%3").arg(dId, rpId).arg(talkId);
}

bool DiscussProgressData::couldInsertToDb(const QString &name) const
{
    return name != QLatin1String("images") && PelmoIMModel::couldInsertToDb(name);
}

// The order of the tests decides the kind: content first, then files, then place, then link, with
// Text as the fallback. The file branch fills content, so a second run on the same message would
// stop at the first test and go by msgType instead.
void DiscussProgressData::configureContentType()
{
    if (NSStrUtil::notEmptyOrNull(content)) {
        if (type == kSystemLine && !universal.isEmpty()) {
            contentType = RedEnvelopeOpened;
            return;
        }
        // A msgType that is no number converts to 0 and so counts as Text.
        const int kind = msgType.trimmed().toInt();
        contentType = kind == 3 ? ReadNotice : kind == 4 ? RedEnvelope : Text;
        return;
    }
    const auto attached = DiscussJson::fileModels(files);
    if (!attached.isEmpty()) {
        // Only the first attachment decides the kind and becomes the content; further ones stay in
        // files.
        const auto &file = attached.first();
        int kind = -1;
        switch (file->type.trimmed().toInt()) {
        case 1: kind = Image; break;
        case 2: kind = Voice; break;
        case 3: kind = Video; break;  // file type 3 is a video, content type 4
        case 4: kind = File; break;
        default: return;              // unknown attachments change nothing
        }
        contentType = kind;
        // From here on content holds the file's JSON, the same form encodeFile writes for a
        // message being sent.
        content = DiscussJson::text(file->toDictionary());
        if (kind == Voice)
            vs = float(file->playTime);
        return;
    }
    if (NSStrUtil::notEmptyOrNull(locusContent)) {
        contentType = Place;
        return;
    }
    contentType = NSStrUtil::notEmptyOrNull(link) ? Link : Text;
}

// Replaces content with the file as JSON, so a message being sent reads like a received one.
void DiscussProgressData::encodeFile(const PelmoFileModel &source)
{
    PelmoFileModel file;
    // The qualified call takes the dictionary of PelmoFileModel itself even when source is a
    // PelmoUploadFileModel, so what the upload record adds stays out of the message.
    file.initWithDictionary(source.PelmoFileModel::toDictionary());
    // The length is kept in vs on the message and overrides the record's own value. The cast drops
    // the fraction: 3.9 becomes 3.
    if (contentType == Voice || contentType == Video)
        file.playTime = int(vs);
    content = DiscussJson::text(file.toDictionary());
}

void DiscussProgressData::contentForUploadFile(const PelmoUploadFileModel &record)
{
    encodeFile(record);
}

// Unlike contentForUploadFile, which changes the message in memory only, this also writes it to
// storage. The content must be encoded first, or the old one would be saved.
void DiscussProgressData::uploadFileFinish(const PelmoUploadFileModel &record)
{
    encodeFile(record);
    updateToStorage();
}

std::shared_ptr<PelmoAddressModel> DiscussProgressData::address() const
{
    return modelOf<PelmoAddressModel>(locusContent);
}

// The suffix begins with "&", so the file's url must already carry a query. Without a file or url
// the key is empty, never a bare "&th=3".
QString DiscussProgressData::smallImageKeyDescription() const
{
    const auto file = fileFileModel();
    return file && !file->url.isEmpty() ? file->url + QStringLiteral("&th=3") : QString();
}

QString DiscussProgressData::bigImageKeyDescription() const
{
    const auto file = fileFileModel();
    return file && !file->url.isEmpty() ? file->url + QStringLiteral("&th=1") : QString();
}

// Built from preFileUrl, the preview picture, and not from url, which is the video itself.
QString DiscussProgressData::vedioScreenshotsKey() const
{
    const auto file = fileFileModel();
    return file && !file->preFileUrl.isEmpty() ? file->preFileUrl + QStringLiteral("&th=3") : QString();
}

QString DiscussProgressData::soundKeyDescription() const
{
    const auto file = fileFileModel();
    return file ? file->url : QString();
}

float DiscussProgressData::getPicRadio() const
{
    const auto file = fileFileModel();
    return file ? file->picRadio() : 0.0f;
}

std::shared_ptr<ContactData> DiscussProgressData::ownerUser(const QString &company) const
{
    // For the user's own messages the current account's mid is used instead of the one stored in
    // the message.
    const QString who = fromSelf ? PelmoMainModuleProtocol::currentMid() : mid;
    return DiscussData::contactOf(who, company);
}

QString DiscussProgressData::displayText() const
{
    bool found = false;
    const QString name = senderName(mid, coId(), &found);
    // An unknown sender, or a message with universal set, shows its content without any name in
    // front.
    if (!found || !universal.isEmpty())
        return content;
    if (mid == PelmoMainModuleProtocol::currentMid())
        return QStringLiteral("你") + content;
    return name + content;
}

QString DiscussProgressData::contentDescription() const
{
    bool found = false;
    const QString name = senderName(mid, coId(), &found);
    // Gives "Li:[图片]" for a known sender named Li and just "[图片]" for an unknown one.
    const auto tagged = [&](const QString &tag) { return found ? name + QLatin1Char(':') + tag : tag; };
    switch (contentType) {
    case Text:
    case ReadNotice:
        return tagged(content);
    case Image:
        return tagged(QStringLiteral("[图片]"));
    case Voice:
        return tagged(QStringLiteral("[语音]"));
    case Place:
        return tagged(QStringLiteral("[位置]"));
    case Video:
        return tagged(QStringLiteral("[视频]"));
    case File:
        return tagged(QStringLiteral("[文件]"));
    case Link: {
        const auto model = urlModel();
        return tagged(QStringLiteral("[链接]") + (model ? model->title : QString()));
    }
    case RedEnvelope:
        return tagged(QStringLiteral("[红包]"));
    // The text stands alone here, without the sender's name that the other kinds get.
    case RedEnvelopeOpened:
        return content;
    default:
        return {};
    }
}

void DiscussProgressData::uploadComplete(const std::shared_ptr<PelmoResponseModel> &answer,
                                         const std::shared_ptr<DiscussProgressData> &talkData)
{
    if (!talkData)
        return;
    // Cleared before the message is published below, so the conversation entry is made from a
    // message no longer marked local. Both steps happen even if the answer cannot be decoded; only
    // the id and the time then stay unset.
    talkData->local = false;
    const auto server = answer ? DiscussJson::decode<DiscussProgressData>(answer->object) : nullptr;
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    if (const auto module = std::dynamic_pointer_cast<DiscussModule>(hub->discussModule()))
        module->discussProgressPublish(talkData, QString());
    if (const auto coalescer = hub->notificationModule())
        coalescer->willPostNotification(PelmoViewControllerUpdate::notificationName(),
                                        qint64(PelmoViewControllerUpdate::Discussion));
    if (!server)
        return;
    talkData->rpId = server->rpId;
    // Ask for the one message just sent, for the server's time.
    auto param = ServiceParam::param(DiscussModule::kHistoryCode);
    param->setSize(1);
    // For server id 500 this asks for one row with prevId 501, which is message 500 itself.
    param->setPrevId(QString::number(server->rpId.toLongLong() + 1));
    param->put(QStringLiteral("dId"), talkData->dId);
    const auto network = hub->networkModule();
    if (!network)
        return;
    network->baseNetworkTask(
        param,
        [talk = talkData](const QVRResponsePtr &response) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            if (!answer)
                return;
            const auto rows = answer->getArrayObjects(&DiscussProgressData::staticMetaObject);
            if (!rows || rows->isEmpty())
                return;
            const auto last = std::dynamic_pointer_cast<DiscussProgressData>(rows->last());
            if (!last)
                return;
            talk->cDate = last->cDate;
            // The row is matched by talkId because rpId, a part of the primary key, was changed
            // above.
            if (QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule())
                db->updateToDB(talk, QVRDBWhere(QStringLiteral("talkId=?"), {talk->talkId}));
            talk->setDataStatu(StatuDone);
        },
        nullptr);
}
