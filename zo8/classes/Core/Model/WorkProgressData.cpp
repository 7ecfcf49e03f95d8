/*
 * Answers the message centre and the feed cells from one progress entry's stored fields. The
 * author's name comes from the hub and the avatar from ContactData, both keyed by mid and the
 * entry's company. Upload state is not kept here: it is looked up in the outbox table through
 * relateTransportId on each call, and uploadFailed rests on that answer. Deletion combines the
 * member's role in a company with authorship.
 */
#include "WorkProgressData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Model/RecordJson.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRFoundationString.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Utils/QVRTimeUtil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QVR_MODEL_DEFINE(WorkProgressData)

namespace {

// Gives no author when the hub is absent, so callers treat that the same as an unknown contact.
std::optional<PelmoContactSummary> authorOf(const WorkProgressData &entry)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    if (!hub)
        return std::nullopt;
    return hub->contact(entry.mid, entry.coId());
}

}  // namespace

QString WorkProgressData::displayTitle() const
{
    const auto author = authorOf(*this);
    return author ? author->displayName : QString();
}

PelmoImageStruct WorkProgressData::displayImage() const
{
    const auto author = ContactData::getContact(mid, coId());
    return PelmoImageStruct::imageStruct(0, author ? author->mLogoValue() : QString());
}

QString WorkProgressData::displayContent() const
{
    return content;
}

QVariantList WorkProgressData::displayFiles() const
{
    return RecordJson::list(files);
}

QString WorkProgressData::displayMainKey() const
{
    return pjId;
}

QString WorkProgressData::displayChildKey() const
{
    // For a child reply with prId 5 and rpId 9 this is 5, which leads to the root; a root entry
    // without prId gives its own 9.
    return NSStrUtil::notEmptyOrNull(prId) ? prId : rpId;
}

qint64 WorkProgressData::displayTime() const
{
    return QVRFoundationString::integerValue(cDate);
}

bool WorkProgressData::shouldShowTime() const
{
    return false;
}

qint64 WorkProgressData::displayType() const
{
    return type == kSystemLineType ? 1 : 0;
}

QString WorkProgressData::displayText() const
{
    const auto author = authorOf(*this);
    // Nothing is put between the two: author "Li" and content " joined" read "Li joined", so any
    // space must come from the content.
    if (author && type != kNamelessType)
        return author->displayName + content;
    return content;
}

QString WorkProgressData::voiceKeyFilesDescription() const
{
    // Text that does not parse gives a document whose array is empty, so the loop is skipped and
    // the result is null.
    const QJsonDocument doc = QJsonDocument::fromJson(files.toUtf8());
    QString url;
    for (const QJsonValue &value : doc.array()) {
        const QJsonObject file = value.toObject();
        // The loop runs on after a match, so with several voice files the last one decides.
        if (QVRFoundationString::integerValue(file.value(QStringLiteral("type")).toVariant()) == 2)
            url = file.value(QStringLiteral("url")).toString();
    }
    return url.isEmpty() ? QString() : url;
}

std::shared_ptr<PelmoAddressModel> WorkProgressData::address() const
{
    return PelmoAddressModel::fromFields(addr, adName, px, py);
}

std::shared_ptr<PelmoMsgSenderModel> WorkProgressData::uploadMsg() const
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    // An id of 0 means the entry is tied to no outbox record, so the query is spared.
    if (!db || relateTransportId == 0)
        return nullptr;
    return db->searchSingle<PelmoMsgSenderModel>(
        QVRDBWhere(QStringLiteral("transportId=?"), {QString::number(relateTransportId)}), QString(), true);
}

QString WorkProgressData::summaryText(const QString &speaker) const
{
    // Text wins over attachments and is returned without the speaker's name.
    if (!content.isEmpty())
        return content;
    const auto attachments = RecordJson::fileModels(files);
    if (attachments.isEmpty())
        return {};
    QString kind;
    // Only the first attachment counts. A type that is not a number reads as 0 and ends in the
    // default, which gives null even if later files have a known kind.
    switch (attachments.first()->type.toLongLong()) {
    case 1: kind = QStringLiteral("[图片]"); break;
    case 2: kind = QStringLiteral("[语音]"); break;
    case 3: kind = QStringLiteral("[视频]"); break;
    case 4: kind = QStringLiteral("[文件]"); break;
    default: return {};
    }
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto person = hub && !speaker.isEmpty() ? hub->contact(speaker, coId()) : std::nullopt;
    // Speaker "Li" with a picture first gives "Li:[图片]"; an empty or unknown speaker leaves "[图片]"
    // alone.
    return person ? person->displayName + QLatin1Char(':') + kind : kind;
}

quint64 WorkProgressData::outboxStatus() const
{
    // Entries the server has accepted return before the database is asked.
    if (!local)
        return 0;
    const auto record = uploadMsg();
    return record ? record->transportStatus() : 0;
}

bool WorkProgressData::isOwn() const
{
    // The empty check keeps an entry without an author from matching when the current member id is
    // empty too.
    return !mid.isEmpty() && mid == PelmoMainModuleProtocol::currentMid();
}

bool WorkProgressData::couldDeleteIn(const QString &company) const
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    // Falls back to 1 without a hub or company, which fails the test below and leaves deletion to
    // the author.
    const int role = hub && !company.isEmpty() ? hub->userRoleId(company) : 1;
    return role > 1 || isOwn();
}

std::shared_ptr<ContactData> WorkProgressData::contact() const
{
    return ContactData::getContact(mid, coId());
}

QString WorkProgressData::timeString() const
{
    // A cDate that is empty or not a number converts to 0 before formatting.
    return QVRTimeUtil::getTimeStrStyle2(cDate.toLongLong());
}
