/*
 * Holds a record's likes and replies in two forms: JSON text in praiseList and replyList, and
 * display rows built from that text on first use. Reply changes edit the rows and then rewrite
 * replyList from them; like changes edit the parsed praiseList, bring the first row into line and
 * write the text back. The feed's general reply and favour methods pass their work to the
 * record-typed or member-specific ones. Names and logos are looked up in the contact store through
 * the hub each time they are needed.
 */
#include "CRMVisitData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Foundation/QVRFoundationString.h"
#include "Foundation/QVRJsonReader.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"

#include <QJsonDocument>

#include <algorithm>

QVR_MODEL_DEFINE(CRMVisitData)
PELMO_DATABASE_TABLE(CRMVisitData)

namespace {

std::optional<PelmoContactSummary> knownPerson(const QString &mid, const QString &coId)
{
    // No hub or no member id counts as an unknown person, so callers need only one fallback.
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    if (!hub || mid.isEmpty())
        return std::nullopt;
    return hub->contact(mid, coId);
}

QString ownName(const QVariantMap &person)
{
    // The first key with a non-empty value wins, so an entry with both "mName" and "name" is shown
    // by "mName".
    for (const char *key : {"displayName", "mName", "name"}) {
        const QString value = person.value(QLatin1String(key)).toString();
        if (!value.isEmpty())
            return value;
    }
    return {};
}

// Every liker named one way: the contact store's name in the record's
// company, else the entry's own.
QString likersNames(const QVariantList &likers, const QString &coId)
{
    QStringList names;
    for (const QVariant &person : likers) {
        const auto known = knownPerson(PelmoShareRecordFields::midOf(person), coId);
        const QString name = known && !known->displayName.isEmpty() ? known->displayName : ownName(person.toMap());
        // A liker without any name is left out, so the text may name fewer people than the list
        // holds.
        if (!name.isEmpty())
            names.append(name);
    }
    return names.join(QLatin1Char(','));
}

}  // namespace

CRMVisitData::CRMVisitData() = default;
CRMVisitData::~CRMVisitData() = default;
CRMVisitData::CRMVisitData(const CRMVisitData &other) = default;
CRMVisitData &CRMVisitData::operator=(const CRMVisitData &other) = default;

QStringList CRMVisitData::jsonKeys()
{
    return {QStringLiteral("files"), QStringLiteral("replyList"), QStringLiteral("praiseList"),
            QStringLiteral("warnMans")};
}

std::shared_ptr<CRMVisitData> CRMVisitData::localDataForSenderModel(const PelmoMsgSenderModel &entry)
{
    return localDataForSenderModel(entry, PelmoFileUploadModule::files(entry.transportId()));
}

std::shared_ptr<CRMVisitData> CRMVisitData::localDataForSenderModel(const PelmoMsgSenderModel &entry, const QString &files)
{
    // The entity must be a JSON object before it is decoded; both failures give null, so callers
    // have to check the result.
    const QVariant object = QVRJsonReader::parse(QStringView(entry.entity));
    if (object.typeId() != QMetaType::QVariantMap)
        return nullptr;
    auto record = RecordJson::decode<CRMVisitData>(object);
    if (!record)
        return nullptr;
    record->local = true;
    // Replaces any attachment list decoded from the entity with the one passed in.
    record->files = files;
    record->m_uploadFailed = entry.transportStatus() == 2;
    return record;
}

QString CRMVisitData::createPrimaryKey() const
{
    // Record "50" gives keys ending in "+50+0" and "+50+1", which lets the two copies exist side
    // by side.
    return userMid() + QLatin1Char('+') + coId() + QLatin1Char('+') + msgId + QLatin1Char('+')
        + QLatin1String(temp ? "1" : "0");
}

bool CRMVisitData::couldInsertToDb(const QString &name) const
{
    // Fields that live only in memory are refused first; the base class decides about the rest.
    // propertyCouldCopy follows the same rule, so such fields are neither stored nor copied by
    // property.
    return !PelmoShareRecordFields::inMemoryOnly(name) && BaseData::couldInsertToDb(name);
}

bool CRMVisitData::propertyCouldCopy(const QString &name) const
{
    return !PelmoShareRecordFields::inMemoryOnly(name) && BaseData::propertyCouldCopy(name);
}

QString CRMVisitData::tManNames() const
{
    QStringList names;
    for (const QVariant &person : PelmoShareRecordFields::objectsOf(warnMans)) {
        // Only "mName" is read here, without asking the contact store; people lacking it are
        // skipped.
        const QString name = person.toMap().value(QStringLiteral("mName")).toString();
        if (!name.isEmpty())
            names.append(name);
    }
    return names.isEmpty() ? QString() : names.join(QLatin1Char(','));
}

bool CRMVisitData::tManMine() const
{
    const QString me = PelmoMainModuleProtocol::currentMid();
    for (const QVariant &person : PelmoShareRecordFields::objectsOf(warnMans)) {
        if (PelmoShareRecordFields::midOf(person) == me)
            return true;
    }
    return false;
}

std::shared_ptr<ContactData> CRMVisitData::contact() const
{
    return ContactData::getContact(mid, coId());
}

QString CRMVisitData::timeString() const
{
    // Empty text would convert to 0 and be shown as a time at the epoch.
    if (recordDate.isEmpty())
        return {};
    return QVRTimeUtil::getTimeStrStyle2(recordDate.toLongLong());
}

bool CRMVisitData::couldDelete() const
{
    // The empty check keeps a record without a writer from matching when the current member id is
    // empty too.
    return !mid.isEmpty() && mid == PelmoMainModuleProtocol::currentMid();
}

std::shared_ptr<PelmoAddressModel> CRMVisitData::address() const
{
    return PelmoAddressModel::fromFields(addr, adName, px, py);
}

CRMVisitReplyDataPtr CRMVisitData::likesRow(const QVariantList &likers) const
{
    auto row = std::make_shared<CRMVisitReplyData>();
    row->setType(CRMVisitReplyData::kLikesType);
    row->content = likersNames(likers, coId());
    row->msgId = msgId;
    return row;
}

// Const because building the rows only fills a mutable cache. The reference is to that cache, so
// callers edit the record's own rows through it. Two likers and three replies give four rows: one
// for all likes, then the replies in stored order.
QList<CRMVisitReplyDataPtr> &CRMVisitData::displayList() const
{
    if (!m_replys.list) {
        QList<CRMVisitReplyDataPtr> list;
        const QVariantList likers = PelmoShareRecordFields::objectsOf(praiseList);
        // Without likers there is no likes row, so the first row may be a reply.
        if (!likers.isEmpty())
            list.append(likesRow(likers));
        for (const QVariant &item : PelmoShareRecordFields::objectsOf(replyList)) {
            if (auto reply = QVRJsonModel::objectFromDictionary<CRMVisitReplyData>(item.toMap())) {
                // The likes row is never stored; a stray one is an ordinary reply.
                if (reply->isLikesRow())
                    reply->setType(CRMVisitReplyData::kReplyType);
                list.append(reply);
            }
        }
        m_replys.list = list;
    }
    return *m_replys.list;
}

QList<CRMVisitReplyDataPtr> CRMVisitData::replyRecords() const
{
    return displayList();
}

QList<PelmoShareReplyPtr> CRMVisitData::replys() const
{
    return PelmoShareRecordFields::replies(displayList());
}

// Rewrites the whole text from the rows, so it has to run after each change to them. Items that
// could not be turned into a row are not written back, and rows given to setReplys reach replyList
// only through this.
void CRMVisitData::writeReplyList()
{
    QVariantList out;
    for (const auto &reply : displayList()) {
        if (!reply->isLikesRow())
            out.append(reply->replyDictionary());
    }
    replyList = PelmoShareRecordFields::jsonText(out);
}

bool CRMVisitData::addReplyRecord(const CRMVisitReplyDataPtr &reply)
{
    if (!reply)
        return false;
    // The likes row is passed over because it has no reply number of its own to compare. Two
    // replies numbered 0 count as the same one.
    for (const auto &entry : displayList()) {
        if (!entry->isLikesRow() && entry->replyNumber() == reply->replyNumber())
            return false;
    }
    // This changes the caller's object, since the pointer is shared. Left as a likes row, the
    // reply would be omitted from replyList.
    if (reply->isLikesRow())
        reply->setType(CRMVisitReplyData::kReplyType);
    displayList().append(reply);
    writeReplyList();
    return true;
}

bool CRMVisitData::deleteReplyRecord(const CRMVisitReplyDataPtr &reply)
{
    // A reply without an id names nothing (it would match the likes row).
    if (!reply || reply->replyNumber() == 0)
        return false;
    QList<CRMVisitReplyDataPtr> &list = displayList();
    // Searches from the end and stops at the first match, so at most one reply goes per call.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (!list.at(i)->isLikesRow() && list.at(i)->replyNumber() == reply->replyNumber()) {
            list.removeAt(i);
            writeReplyList();
            return true;
        }
    }
    return false;
}

bool CRMVisitData::insertReplyRecord(qsizetype index, const CRMVisitReplyDataPtr &reply)
{
    // A likes row is refused here, whereas addReplyRecord turns it into an ordinary reply.
    if (!reply || reply->isLikesRow())
        return false;
    QList<CRMVisitReplyDataPtr> &list = displayList();
    for (const auto &entry : std::as_const(list)) {
        if (!entry->isLikesRow() && entry->replyNumber() == reply->replyNumber())
            return false;
    }
    // The index counts the likes row when there is one, so the first reply then sits at 1.
    // Out-of-range values are pulled in: with three rows, 9 becomes 3 and -1 becomes 0.
    list.insert(std::clamp<qsizetype>(index, 0, list.size()), reply);
    writeReplyList();
    return true;
}

void CRMVisitData::addReply(const PelmoShareReplyPtr &reply)
{
    // A reply of another type casts to null, which addReplyRecord refuses; the caller is not told.
    addReplyRecord(std::dynamic_pointer_cast<CRMVisitReplyData>(reply));
}

void CRMVisitData::deleteReply(const PelmoShareReplyPtr &reply)
{
    deleteReplyRecord(std::dynamic_pointer_cast<CRMVisitReplyData>(reply));
}

void CRMVisitData::favour()
{
    favour(PelmoMainModuleProtocol::currentMid(), QString());
}

void CRMVisitData::cancelFavour()
{
    cancelFavour(PelmoMainModuleProtocol::currentMid());
}

void CRMVisitData::favour(const QString &liker, const QString &name)
{
    if (liker.isEmpty())
        return;
    QVariantList likers = PelmoShareRecordFields::objectsOf(praiseList);
    // A second like by the same member changes nothing.
    for (const QVariant &person : std::as_const(likers)) {
        if (PelmoShareRecordFields::midOf(person) == liker)
            return;
    }
    // A member the contact store does not know still counts, by id and name.
    const auto known = knownPerson(liker, coId());
    QVariantMap entry{{QStringLiteral("mid"), liker},
                      {QStringLiteral("mName"), known && !known->displayName.isEmpty() ? known->displayName : name}};
    if (known && !known->mLogo.isEmpty())
        entry.insert(QStringLiteral("mLogo"), known->mLogo);
    likers.append(entry);
    QList<CRMVisitReplyDataPtr> &list = displayList();
    // The existing row is updated in place, so holders of its pointer see the new names. A new one
    // goes to the front because later likes and cancellations look for it only there.
    if (!list.isEmpty() && list.first()->isLikesRow())
        list.first()->content = likersNames(likers, coId());
    else
        list.prepend(likesRow(likers));
    praiseList = PelmoShareRecordFields::jsonText(likers);
}

void CRMVisitData::cancelFavour(const QString &liker)
{
    QVariantList likers = PelmoShareRecordFields::objectsOf(praiseList);
    qsizetype found = -1;
    for (qsizetype i = 0; i < likers.size(); ++i) {
        // An empty id matches nobody, so entries without an id cannot be removed this way.
        if (!liker.isEmpty() && PelmoShareRecordFields::midOf(likers.at(i)) == liker) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return;
    likers.removeAt(found);
    QList<CRMVisitReplyDataPtr> &list = displayList();
    if (!list.isEmpty() && list.first()->isLikesRow()) {
        // Removing the last liker removes the row as well, matching what displayList would build
        // from an empty praiseList.
        if (likers.isEmpty())
            list.removeFirst();
        else
            list.first()->content = likersNames(likers, coId());
    }
    praiseList = PelmoShareRecordFields::jsonText(likers);
}

bool CRMVisitData::isFavourAlready() const
{
    const QString me = PelmoMainModuleProtocol::currentMid();
    // With no current member, an entry lacking an id would otherwise count as a match.
    if (me.isEmpty())
        return false;
    for (const QVariant &person : PelmoShareRecordFields::objectsOf(praiseList)) {
        if (PelmoShareRecordFields::midOf(person) == me)
            return true;
    }
    return false;
}

QString CRMVisitData::displayTitle() const
{
    const auto writer = knownPerson(mid, coId());
    // Null when the writer is unknown; no name from the record itself is used.
    return writer ? writer->displayName : QString();
}

PelmoImageStruct CRMVisitData::displayImage() const
{
    const auto writer = knownPerson(mid, QString());
    return PelmoImageStruct::imageStruct(0, writer ? writer->mLogo : QString());
}

QVariantList CRMVisitData::displayFiles() const
{
    return PelmoShareRecordFields::objectsOf(files);
}
