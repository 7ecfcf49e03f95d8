/*
 * Converts chat messages between their type code and content string, the stored row, and the texts
 * and keys used for display. configureContentType() derives contentType from the code, and the
 * description and upload methods branch on it. What content holds depends on that type: plain
 * text, a file address or a JSON object. An upload fills content first; uploadComplete() then
 * takes over the server's answer, stores the talk and refreshes its conversation row.
 */
#include "TalkData.h"

#include "ChatRemindData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Core/Network/PelmoResponseModel.h"
#include "PelmoMsgGroupData.h"
#include "PelmoMsgReceivedModel.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "foundation/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>

QVR_MODEL_DEFINE(TalkData)
QVR_MODEL_DEFINE(RemoteTalkData)

PELMO_DATABASE_TABLE(TalkData)
PELMO_DATABASE_TABLE(ChatRemindData)

namespace {

// One table serves both directions: contentTypeForCode() searches by code and typeCode() by
// content type, so each value should appear once in its column.
struct CodeRow {
    int code;
    int contentType;
};
// Place is code 4 and video code 3.
constexpr CodeRow kCodes[] = {
    {0, PelmoIMModel::Text},  {1, PelmoIMModel::Image}, {2, PelmoIMModel::Voice},
    {4, PelmoIMModel::Place}, {3, PelmoIMModel::Video}, {5, PelmoIMModel::File},
    {6, PelmoIMModel::Link},  {8, PelmoIMModel::RedEnvelope}, {-1, PelmoIMModel::RedEnvelopeOpened},
    {10, PelmoIMModel::DisplayText},
};

// Anything but a JSON object, broken text and arrays included, becomes an empty map, so callers
// can look up keys without checking and get empty values.
QVariantMap objectOf(const QString &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    return doc.isObject() ? doc.object().toVariantMap() : QVariantMap();
}

}  // namespace

TalkData::TalkData()
{
    // A new talk counts as local until uploadComplete() clears the flag on the server's answer.
    local = true;
}

TalkData::~TalkData() = default;

int TalkData::contentTypeForCode(const QString &code, bool *known)
{
    // Text that is not a number converts to 0, so an empty code is taken as known Text. A number
    // without a row, such as "7", also returns Text but sets *known to false.
    const int value = code.trimmed().toInt();
    for (const CodeRow &row : kCodes) {
        if (row.code == value) {
            if (known)
                *known = true;
            return row.contentType;
        }
    }
    if (known)
        *known = false;
    return Text;
}

QString TalkData::typeCode(int contentType)
{
    // The first two have rows in the table (-1 and 10), so without this check they would get a
    // code; they can be read from a code but not turned into one.
    if (contentType == RedEnvelopeOpened || contentType == DisplayText || contentType == ReadNotice)
        return {};
    for (const CodeRow &row : kCodes) {
        if (row.contentType == contentType)
            return QString::number(row.code);
    }
    return {};
}

QString TalkData::downloadPageAddress()
{
    // A setting made of blanks only counts as unset and falls back to the page under the base URL.
    const QString set = UserDefaults::standardUserDefaults().stringForKey(kDownloadPageKey).trimmed();
    return set.isEmpty() ? PelmoBaseRequestConfiguration::baseURL() + QStringLiteral("/d.htm") : set;
}

void TalkData::configureContentType()
{
    bool known = false;
    contentType = contentTypeForCode(type, &known);
    // The received content is overwritten, not kept beside the notice. As contentType is Text in
    // this case, the notice shows like an ordinary message.
    if (!known)
        content = kUpgradeNotice + downloadPageAddress();
}

QString TalkData::displayText() const
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto person = hub ? hub->contact(me_id, hub->coId()) : std::nullopt;
    if (!person)
        return content;
    // Comes after the contact lookup, so the member's own line also stays without a prefix when no
    // contact is found.
    if (me_id == PelmoMainModuleProtocol::currentMid())
        return QStringLiteral("你") + content;
    return person->displayName + content;
}

QString TalkData::contentDescription() const
{
    switch (contentType) {
    case Text:
    case RedEnvelopeOpened:
        return content;
    case Image:
        return QStringLiteral("[图片]");
    case Voice:
        return QStringLiteral("[语音]");
    case Place:
        return QStringLiteral("[位置]");
    case Video:
        return QStringLiteral("[视频]");
    case File:
        return QStringLiteral("[文件]");
    case Link:
        return QStringLiteral("[链接]") + contentObject().value(QStringLiteral("title")).toString();
    case RedEnvelope:
        return QStringLiteral("[红包]");
    case DisplayText:
        return displayText();
    default:
        return {};
    }
}

// contentType must be set beforehand, since it decides the form: images and voice store the bare
// address, videos and files a compact JSON object, and other types leave content untouched.
void TalkData::setContentFromUpload(const PelmoUploadFileModel &record)
{
    switch (contentType) {
    case Image:
    case Voice:
        content = record.url;
        break;
    case Video:
    case File: {
        PelmoFileModel file;
        // The qualified call bypasses any override in the upload record, so only the fields of the
        // plain file model reach content.
        file.initWithDictionary(record.PelmoFileModel::toDictionary());
        if (contentType == Video)
            file.playTime = int(vs);
        content = QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(file.toDictionary())).toJson(QJsonDocument::Compact));
        break;
    }
    default:
        break;
    }
}

void TalkData::contentForUploadFile(const PelmoUploadFileModel &record)
{
    // Changes the object in memory only; uploadFileFinish() does the same and also stores it.
    setContentFromUpload(record);
}

void TalkData::uploadFileFinish(const PelmoUploadFileModel &record)
{
    setContentFromUpload(record);
    updateToStorage();
}

QString TalkData::smallImageKeyDescription() const
{
    // Without content there is no key at all, rather than a bare "&th=3".
    if (content.isEmpty())
        return {};
    return content + QStringLiteral("&th=3");
}

QString TalkData::bigImageKeyDescription() const
{
    return content + QStringLiteral("&th=1");
}

QString TalkData::createPrimaryKey() const
{
    return QString::number(talkId);
}

QVariantMap TalkData::toDictionary() const
{
    // Only these fields are exported; talkId, friendId and contentType are not among them, so the
    // result is not a full copy of the row.
    return {
        {QStringLiteral("friend_id"), friend_id},   {QStringLiteral("me_id"), me_id},
        {QStringLiteral("type"), type},             {QStringLiteral("send_status"), send_status},
        {QStringLiteral("sendNo"), sendNo},         {QStringLiteral("sendTime"), sendTime},
        {QStringLiteral("picRadio"), picRadio},     {QStringLiteral("content"), content},
        {QStringLiteral("time"), time},             {QStringLiteral("is_time_show"), is_time_show},
        {QStringLiteral("globalMsgId"), globalMsgId}, {QStringLiteral("who"), who},
        {QStringLiteral("pic"), pic},               {QStringLiteral("title"), title},
        {QStringLiteral("vs"), double(vs)},
    };
}

QString TalkData::toJSONText(bool indented) const
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(toDictionary()))
                                 .toJson(indented ? QJsonDocument::Indented : QJsonDocument::Compact));
}

bool TalkData::readReportKept(const TalkData &talk)
{
    // A message confirmed late (looked up, or answered as a repeat) may have
    // been read before it had its number: the partner's read report is
    // kept among the received messages.
    QVRDBHelper *db = QVRDBHelper::shareDBHelper();
    // Only own messages that already have a number and a partner can match a report; for the rest
    // the query is skipped.
    if (!db || !talk.fromSelf || talk.sendNo.trimmed().isEmpty() || talk.friendId.isEmpty())
        return false;
    // The report is matched by its exact content: a sendNo of "123" looks for "123|3" from this
    // partner.
    return db->rowCount<PelmoMsgReceivedModel>(
               QVRDBWhere(QStringLiteral("userMid=? and btype=? and belongId=? and content=?"),
                          {talk.userMid(), QStringLiteral("603"), talk.friendId, talk.sendNo.trimmed() + QStringLiteral("|3")}))
           > 0;
}

void TalkData::uploadComplete(const std::shared_ptr<PelmoResponseModel> &answer, const std::shared_ptr<TalkData> &talk)
{
    if (!answer || !talk)
        return;
    // The answer may carry its object as JSON text or as a ready map; both end up as a map. An
    // empty one returns before the talk is touched.
    const QVariantMap object = answer->object.typeId() == QMetaType::QString ? objectOf(answer->object.toString())
                                                                              : answer->object.toMap();
    if (object.isEmpty())
        return;
    talk->sendTime = object.value(QStringLiteral("sendTime")).toString();
    const QString serverNo = object.value(QStringLiteral("sendNo")).toString();
    // A blank number in the answer leaves the talk's present sendNo in place.
    if (!serverNo.trimmed().isEmpty())
        talk->sendNo = serverNo;
    talk->local = false;
    // Must follow the sendNo assignment, because the lookup searches by that number: 2 when a read
    // report is already stored, otherwise 1.
    talk->setReachStatu(readReportKept(*talk) ? 2 : 1);
    talk->setDataStatu(StatuDone);
    talk->updateToStorage();
    PelmoMsgGroupData::updateChatRow(talk);
}

QVariantMap TalkData::contentObject() const
{
    return objectOf(content);
}

// Never returns null; missing keys leave empty fields. Note the order: pointx takes the latitude
// and pointy the longitude.
std::shared_ptr<PelmoAddressModel> TalkData::address() const
{
    const QVariantMap object = contentObject();
    auto place = std::make_shared<PelmoAddressModel>();
    place->addr = object.value(QStringLiteral("addr")).toString();
    place->adName = object.value(QStringLiteral("adName")).toString();
    place->pointx = object.value(QStringLiteral("lat")).toString();
    place->pointy = object.value(QStringLiteral("lon")).toString();
    return place;
}

float TalkData::getPicRadio() const
{
    // Empty or non-numeric text gives 0, so check before dividing by the result.
    return picRadio.toFloat();
}

QString TalkData::vedioScreenshotsKey() const
{
    const QString still = contentObject().value(QStringLiteral("preFileUrl")).toString();
    return still.isEmpty() ? QString() : still + QStringLiteral("&th=4");
}

QString TalkData::ownerUser() const
{
    return fromSelf ? PelmoMainModuleProtocol::currentMid() : friendId;
}

bool RemoteTalkData::inserToStorage()
{
    // Drops the key the object holds before the base insert, so the row is not inserted under a
    // key set earlier.
    setPrimaryKey(QString());
    return TalkData::inserToStorage();
}

QString ChatRemindData::createPrimaryKey() const
{
    // One mute record per user, coId and friend: user 5, coId 2 and friend 9 give "5+2+9".
    return userMid() + QLatin1Char('+') + coId() + QLatin1Char('+') + friendId;
}
