/*
 * Holds one work-circle post whose replies and praisers are kept as JSON text and shown as one
 * list of records. displayList parses that text on first use and caches the result, with the
 * praise line, if there is one, ahead of the replies. Later changes are made in the cached list
 * and written back to the text, so the two must change together. addReply and deleteReply also
 * update the storage, while the praise methods leave that to their caller. People's names and
 * avatars come from the hub where it knows them.
 */
#include "WorkCycleData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Foundation/QVRFoundationString.h"
#include "Profession/Public/PelmoURLModel.h"

#include <QJsonDocument>

QVR_MODEL_DEFINE(WorkCycleData)
PELMO_DATABASE_TABLE(WorkCycleData)

namespace {

// A praiser or reminded friend: the contact store's record where known,
// else the parsed one.
std::optional<PelmoContactSummary> knownPerson(const QString &mid)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    if (!hub || mid.isEmpty())
        return std::nullopt;
    return hub->contact(mid, QString());
}

QVariantMap personMap(const QString &mid, const PelmoContactSummary &known)
{
    return QVariantMap{{QStringLiteral("mid"), mid}, {QStringLiteral("mName"), known.displayName},
                       {QStringLiteral("mLogo"), known.mLogo}};
}

// For a known person the result holds just mid, mName and mLogo, and other parsed keys are
// dropped; an unknown one keeps the parsed map as it came.
QVariantMap personOf(const QVariant &parsed)
{
    const QString mid = PelmoShareRecordFields::midOf(parsed);
    if (const auto known = knownPerson(mid))
        return personMap(mid, *known);
    return parsed.toMap();
}

QString displayNameOf(const QVariantMap &person)
{
    // The first key with a non-empty value wins, so the order is the preference. Maps built by
    // personMap carry only mName.
    for (const char *key : {"displayName", "mName", "name", "nickName"}) {
        const QString value = person.value(QLatin1String(key)).toString();
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QString joinedNames(const QVariantList &people)
{
    QStringList names;
    for (const QVariant &person : people) {
        const QString name = displayNameOf(person.toMap());
        // Nameless people are skipped, so no empty place is left between commas: "A", "" and "B"
        // give "A,B".
        if (!name.isEmpty())
            names.append(name);
    }
    return names.join(QLatin1Char(','));
}

}  // namespace

WorkCycleData::WorkCycleData() = default;
WorkCycleData::~WorkCycleData() = default;
WorkCycleData::WorkCycleData(const WorkCycleData &other) = default;
WorkCycleData &WorkCycleData::operator=(const WorkCycleData &other) = default;

QStringList WorkCycleData::jsonKeys()
{
    return {QStringLiteral("files"), QStringLiteral("replyList"), QStringLiteral("praiseList"),
            QStringLiteral("warnMans"), QStringLiteral("link")};
}

qint64 WorkCycleData::msgNumber() const
{
    bool ok = false;
    // Surrounding spaces are allowed, so " 42 " gives 42; empty or non-numeric text gives 0.
    const qint64 number = msgId.trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

QString WorkCycleData::createPrimaryKey() const
{
    // The last part keeps a temporary record apart from a kept one with the same msgId: for
    // userMid 7 and msgId 42 the keys are "7+42+1" and "7+42+0".
    return userMid() + QLatin1Char('+') + msgId + QLatin1Char('+') + QLatin1String(temp ? "1" : "0");
}

bool WorkCycleData::couldInsertToDb(const QString &name) const
{
    // Fields that live in memory only stay out of the database, and propertyCouldCopy keeps them
    // out of copies by the same test.
    return !PelmoShareRecordFields::inMemoryOnly(name) && BaseData::couldInsertToDb(name);
}

bool WorkCycleData::propertyCouldCopy(const QString &name) const
{
    return !PelmoShareRecordFields::inMemoryOnly(name) && BaseData::propertyCouldCopy(name);
}

void WorkCycleData::uploadFinish(const WorkCycleData &answered)
{
    msgId = answered.id;
    // The key contains msgId, so the one made with the former id is cleared once the id changes.
    setPrimaryKey(QString());
}

QString WorkCycleData::contentDescription() const
{
    if (!content.isEmpty())
        return content;
    const auto attachments = RecordJson::fileModels(files);
    // Only the first attachment decides the label, and a type that is not a number reads as 0 and
    // falls to "[文件]". The address counts only when there is neither text nor a file.
    if (!attachments.isEmpty()) {
        switch (attachments.first()->type.toLongLong()) {
        case 1: return QStringLiteral("[图片]");
        case 2: return QStringLiteral("[语音]");
        case 3: return QStringLiteral("[视频]");
        default: return QStringLiteral("[文件]");
        }
    }
    if (!addr.isEmpty())
        return QStringLiteral("[位置]");
    return {};
}

QVariantList WorkCycleData::atMans() const
{
    return PelmoShareRecordFields::objectsOf(warnMans);
}

QStringList WorkCycleData::friendLabelIds() const
{
    // A null text means no labels; "3,8" gives two ids.
    if (labelIds.isNull())
        return {};
    return labelIds.split(QLatin1Char(','));
}

bool WorkCycleData::isMine() const
{
    // The empty check keeps a post without an author from matching an empty login id.
    return !mid.isEmpty() && mid == PelmoMainModuleProtocol::currentMid();
}

bool WorkCycleData::tManMine() const
{
    const QString me = PelmoMainModuleProtocol::currentMid();
    for (const QVariant &person : atMans()) {
        if (PelmoShareRecordFields::midOf(person) == me)
            return true;
    }
    return false;
}

QString WorkCycleData::tManNames() const
{
    QVariantList people;
    // Each person is looked up again on every call, so a name changed in the hub shows without
    // touching warnMans.
    for (const QVariant &person : atMans())
        people.append(personOf(person));
    if (people.isEmpty())
        return {};
    return joinedNames(people);
}

std::shared_ptr<ContactData> WorkCycleData::contact() const
{
    if (auto stored = ContactData::getContact(mid))
        return stored;
    // A friend the contact store has not kept: the hub's name and avatar.
    const auto known = knownPerson(mid);
    if (!known)
        return nullptr;
    // Made new on each call and not stored here; only the id, name and avatar are filled in.
    auto person = std::make_shared<ContactData>();
    person->mid = mid;
    person->mName = known->displayName;
    person->setmLogoValue(known->mLogo);
    return person;
}

QString WorkCycleData::timeString() const
{
    if (gmtCreate.isEmpty())
        return {};
    return QVRTimeUtil::getTimeStrStyle2(gmtCreate.toLongLong());
}

std::shared_ptr<PelmoAddressModel> WorkCycleData::address() const
{
    return PelmoAddressModel::fromFields(addr, adName, px, py);
}

std::shared_ptr<PelmoURLModel> WorkCycleData::urlModel() const
{
    const QVariant parsed = QJsonDocument::fromJson(link.toUtf8()).toVariant();
    // Empty or malformed JSON, or JSON that is not an object, ends here with null.
    if (parsed.typeId() != QMetaType::QVariantMap)
        return nullptr;
    return QVRJsonModel::objectFromDictionary<PelmoURLModel>(parsed.toMap());
}

WorkCycleReplyDataPtr WorkCycleData::praiseLine(const QVariantList &praisers) const
{
    // The line is an ordinary reply record marked by its type, so the reply rows and the praise
    // row can share one list.
    auto line = std::make_shared<WorkCycleReplyData>();
    line->type = WorkCycleReplyData::kPraiseType;
    line->content = joinedNames(praisers);
    line->msgId = msgId;
    return line;
}

QList<WorkCycleReplyDataPtr> &WorkCycleData::displayList() const
{
    // An empty list counts as built, so a post without replies is parsed once too. Callers edit
    // the cached list through the returned reference; text assigned to replyList or praiseList
    // after this point does not reach it by itself. Two praisers and two replies give three
    // entries, since the praisers share one line.
    if (!m_replys.list) {
        QList<WorkCycleReplyDataPtr> list;
        QVariantList praisers;
        for (const QVariant &person : PelmoShareRecordFields::objectsOf(praiseList))
            praisers.append(personOf(person));
        if (!praisers.isEmpty())
            list.append(praiseLine(praisers));
        for (const QVariant &item : PelmoShareRecordFields::objectsOf(replyList)) {
            if (auto reply = QVRJsonModel::objectFromDictionary<WorkCycleReplyData>(item.toMap())) {
                // The praise line is never stored; a stray one is an ordinary reply.
                if (reply->type == WorkCycleReplyData::kPraiseType)
                    reply->type = 0;
                list.append(reply);
            }
        }
        m_replys.list = list;
    }
    return *m_replys.list;
}

QList<WorkCycleReplyDataPtr> WorkCycleData::replyRecords() const
{
    return displayList();
}

QList<PelmoShareReplyPtr> WorkCycleData::replys() const
{
    return PelmoShareRecordFields::replies(displayList());
}

void WorkCycleData::writeReplyList()
{
    QVariantList out;
    for (const auto &reply : displayList()) {
        // The praise line is left out because it is built from praiseList; writing it here would
        // bring it back as an ordinary reply.
        if (reply->type != WorkCycleReplyData::kPraiseType)
            out.append(reply->replyDictionary());
    }
    replyList = PelmoShareRecordFields::jsonText(out);
}

bool WorkCycleData::addReplyRecord(const WorkCycleReplyDataPtr &reply)
{
    if (!reply)
        return false;
    // A reply already in the list is refused, so neither the list nor the text changes and
    // addReply skips the storage update.
    for (const auto &entry : displayList()) {
        if (entry->sameReply(*reply))
            return false;
    }
    displayList().append(reply);
    writeReplyList();
    return true;
}

bool WorkCycleData::deleteReplyRecord(const WorkCycleReplyDataPtr &reply)
{
    // A reply without an id names nothing (it would match the praise line).
    if (!reply || reply->type == WorkCycleReplyData::kPraiseType || reply->replyNumber() == 0)
        return false;
    QList<WorkCycleReplyDataPtr> &list = displayList();
    // Searches from the end and removes one match at most.
    for (int i = list.size() - 1; i >= 0; --i) {
        if (list.at(i)->type != WorkCycleReplyData::kPraiseType && list.at(i)->sameReply(*reply)) {
            list.removeAt(i);
            writeReplyList();
            return true;
        }
    }
    return false;
}

void WorkCycleData::insertReplyRecord(int index, const WorkCycleReplyDataPtr &reply)
{
    if (!reply)
        return;
    QList<WorkCycleReplyDataPtr> &list = displayList();
    for (const auto &entry : list) {
        if (entry->sameReply(*reply))
            return;
    }
    // The index is held within the list: with three entries, 9 inserts at 3 and -1 at 0. It counts
    // the praise line, so 0 lands ahead of that line when there is one.
    list.insert(qBound(0, index, int(list.size())), reply);
    writeReplyList();
}

void WorkCycleData::addReply(const PelmoShareReplyPtr &reply)
{
    // A reply of another kind becomes null in the cast and is refused, so nothing is stored.
    if (addReplyRecord(std::dynamic_pointer_cast<WorkCycleReplyData>(reply)))
        updateToStorage();
}

void WorkCycleData::deleteReply(const PelmoShareReplyPtr &reply)
{
    if (deleteReplyRecord(std::dynamic_pointer_cast<WorkCycleReplyData>(reply)))
        updateToStorage();
}

void WorkCycleData::favour()
{
    favour(PelmoMainModuleProtocol::currentMid());
}

void WorkCycleData::cancelFavour()
{
    cancelFavour(PelmoMainModuleProtocol::currentMid());
}

void WorkCycleData::favour(const QString &praiser)
{
    QVariantList praisers;
    for (const QVariant &person : PelmoShareRecordFields::objectsOf(praiseList)) {
        // Someone who already praised changes nothing, which keeps each mid from being added
        // twice.
        if (PelmoShareRecordFields::midOf(person) == praiser)
            return;
        praisers.append(personOf(person));
    }
    const auto known = knownPerson(praiser);
    // A praiser the hub does not know is not added, as there would be no name to show.
    if (!known)
        return;
    praisers.append(personMap(praiser, *known));
    QList<WorkCycleReplyDataPtr> &list = displayList();
    // An existing praise line is rewritten in place, so there stays one line: "A" becomes "A,B".
    // Without one, a new line goes to the front, where this check looks for it.
    if (!list.isEmpty() && list.first()->type == WorkCycleReplyData::kPraiseType)
        list.first()->content = joinedNames(praisers);
    else
        list.prepend(praiseLine(praisers));
    praiseList = PelmoShareRecordFields::jsonText(praisers);
}

void WorkCycleData::cancelFavour(const QString &praiser)
{
    QVariantList praisers;
    for (const QVariant &person : PelmoShareRecordFields::objectsOf(praiseList)) {
        if (PelmoShareRecordFields::midOf(person) != praiser)
            praisers.append(personOf(person));
    }
    QList<WorkCycleReplyDataPtr> &list = displayList();
    if (!list.isEmpty() && list.first()->type == WorkCycleReplyData::kPraiseType) {
        // When the last praiser leaves, the whole line goes, so no empty row remains.
        if (praisers.isEmpty())
            list.removeFirst();
        else
            list.first()->content = joinedNames(praisers);
    }
    praiseList = PelmoShareRecordFields::jsonText(praisers);
}

bool WorkCycleData::isFavourAlready() const
{
    const QString myMid = PelmoMainModuleProtocol::currentMid();
    for (const QVariant &person : PelmoShareRecordFields::objectsOf(praiseList)) {
        if (PelmoShareRecordFields::midOf(person) == myMid)
            return true;
    }
    return false;
}

QString WorkCycleData::displayTitle() const
{
    // Asks the hub alone, unlike contact(), which tries the contact store first; an unknown author
    // gives an empty title.
    const auto author = knownPerson(mid);
    return author ? author->displayName : QString();
}

PelmoImageStruct WorkCycleData::displayImage() const
{
    const auto author = knownPerson(mid);
    return PelmoImageStruct::imageStruct(0, author ? author->mLogo : QString());
}

QString WorkCycleData::displayContent() const
{
    return isURLType() ? QStringLiteral("URL分享") : content;
}

QVariantList WorkCycleData::displayFiles() const
{
    return PelmoShareRecordFields::objectsOf(files);
}
