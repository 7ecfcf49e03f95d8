/*
 * Converts a post between its stored form, with JSON held as text, and its in-memory lists of
 * replies and praisers. Once the fields are filled, setupFromService or setupFromDb loads the
 * replies, and both end in _setup, which resolves the praisers to contacts. Changes of praise go
 * through setPraisers, which keeps the list and praiseList in step, and then through store.
 * Replies are rows of their own, tied to the post by msgId, so they are written and deleted apart
 * from it.
 */
#include "WeiboData.h"

#include "WeiboReplyData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Storage/PelmoRecordStore.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRJsonReader.h"
#include "Profession/Public/PelmoURLModel.h"

#include <algorithm>

QVR_MODEL_DEFINE(WeiboData)
PELMO_DATABASE_TABLE(WeiboData)

namespace {

QList<std::shared_ptr<ContactData>> contactsOf(const QString &praiseList)
{
    QList<std::shared_ptr<ContactData>> out;
    for (const QVariant &item : RecordJson::list(praiseList)) {
        // Entries that are not JSON objects are skipped, so the list can be shorter than the
        // array.
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        out.append(QVRJsonModel::objectFromDictionary<ContactData>(item.toMap()));
    }
    return out;
}

QString praiseText(const QList<std::shared_ptr<ContactData>> &praisers)
{
    // The reverse of contactsOf; null contacts are left out of the text.
    QVariantList list;
    for (const auto &contact : praisers) {
        if (contact)
            list.append(contact->toDictionary());
    }
    return RecordJson::text(list);
}

// The member as the contact store knows him in the company; null when it
// does not.
std::shared_ptr<ContactData> knownContact(const QString &member, const QString &company)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto person = hub && !member.isEmpty() ? hub->contact(member, company) : std::nullopt;
    if (!person)
        return nullptr;
    // A fresh record with just the id, name and logo filled in.
    auto contact = std::make_shared<ContactData>();
    contact->mid = member;
    contact->mName = person->displayName;
    contact->setmLogoValue(person->mLogo);
    return contact;
}

qint64 numberOf(const QString &text)
{
    bool ok = false;
    // " 12 " gives 12. Letters, empty text and values beyond 64 bits give 0, which callers cannot
    // tell from a real 0.
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

}  // namespace

WeiboData::WeiboData() = default;
WeiboData::~WeiboData() = default;
// The lists hold shared pointers, so a copied post shares its reply and contact records with the
// original, while adding to or removing from one post's list leaves the other's alone.
WeiboData::WeiboData(const WeiboData &other) = default;
WeiboData &WeiboData::operator=(const WeiboData &other) = default;

QStringList WeiboData::jsonKeys()
{
    return {QStringLiteral("files"), QStringLiteral("praiseList"), QStringLiteral("tMans"),
            QStringLiteral("replyList"), QStringLiteral("link")};
}

qint64 WeiboData::msgNumber() const
{
    return numberOf(msgId);
}

QString WeiboData::createPrimaryKey() const
{
    // Owner 7 with post 42 gives "7+42+temp=0" for the feed copy and "7+42+temp=1" for the message
    // copy. Before the post has an id the key is just "7+temp=0".
    QString key;
    const QString owner = userMid();
    if (!owner.isEmpty())
        key += owner + QLatin1Char('+');
    if (!msgId.isEmpty())
        key += msgId + QLatin1Char('+');
    return key + QStringLiteral("temp=%1").arg(temp ? 1 : 0);
}

bool WeiboData::couldInsertToDb(const QString &name) const
{
    if (name == QLatin1String("linesLimit") || name == QLatin1String("willDisplay") || name == QLatin1String("replys"))
        return false;
    return BaseData::couldInsertToDb(name);
}

bool WeiboData::propertyCouldCopy(const QString &name) const
{
    // The same three names as in couldInsertToDb; a new display-only field belongs in both lists.
    if (name == QLatin1String("linesLimit") || name == QLatin1String("willDisplay") || name == QLatin1String("replys"))
        return false;
    return BaseData::propertyCouldCopy(name);
}

void WeiboData::setupFromService()
{
    // The delete matches every reply of the post, so it has to run before the new ones are
    // inserted. It also clears replies that the answer no longer lists.
    if (QVRDBMapper *db = PelmoRecordStore::db(); db && !msgId.isEmpty())
        db->deleteWithClass(QVRRecordClass::of<WeiboReplyData>(), QVRDBWhere(QStringLiteral("msgId=?"), {msgId}));
    decodeFromService();
    for (const auto &reply : std::as_const(m_normalReplys))
        PelmoRecordStore::insert(reply);
}

void WeiboData::decodeFromService()
{
    m_normalReplys = RecordJson::decodeList<WeiboReplyData>(replyList);
    for (const auto &reply : std::as_const(m_normalReplys))
        reply->setCoId(coId());
    _setup();
}

bool WeiboData::storeRepliesOn(QVRDBMapper *db, QVRDatabase *connection) const
{
    // Writes what decodeFromService left in m_normalReplys, so that must run first. A false result
    // undoes nothing here; rolling back is up to the caller who owns the connection.
    if (!db || !connection)
        return false;
    if (!msgId.isEmpty()) {
        QString sql = QStringLiteral("delete from %1").arg(QVRRecordClass::of<WeiboReplyData>().tableName());
        const QVariantList values = QVRDBMapper::extractQuery(sql, QVRDBWhere(QStringLiteral("msgId=?"), {msgId}));
        if (!connection->executeUpdate(sql, values))
            return false;
    }
    QVRDBMapper::Records rows;
    for (const auto &reply : m_normalReplys) {
        reply->willStorage();
        rows.append(reply);
    }
    // One failed row makes the whole call fail.
    return !db->insertEachOn(connection, rows).contains(false);
}

void WeiboData::setupFromDb()
{
    // Without an id or a database the reply list stays as it is, but the praisers are still
    // resolved below.
    if (!msgId.isEmpty()) {
        if (QVRDBMapper *db = PelmoRecordStore::db()) {
            auto stored = db->search<WeiboReplyData>(QVRDBWhere(QStringLiteral("msgId=?"), {msgId}));
            // Numeric order: "10" comes after "9".
            std::stable_sort(stored.begin(), stored.end(),
                             [](const auto &a, const auto &b) { return a->replyNumber() < b->replyNumber(); });
            m_normalReplys = stored;
        }
    }
    _setup();
}

void WeiboData::_setup()
{
    const QVariantList mans = RecordJson::list(tMans);
    tMansName = QStringLiteral("name");
    // tMansName takes the name of the first member; the placeholder stays when the list is empty
    // or does not start with an object.
    if (!mans.isEmpty() && mans.first().typeId() == QMetaType::QVariantMap)
        tMansName = mans.first().toMap().value(QStringLiteral("name")).toString();
    m_linesLimit = true;
    const auto parsed = contactsOf(praiseList);
    // The resolved flag is not set on this path, so a freshly read post goes on taking its
    // praisers from praiseList.
    if (parsed.isEmpty())
        return;
    QList<std::shared_ptr<ContactData>> resolved;
    for (const auto &element : parsed) {
        const auto stored = knownContact(element->mid, coId());
        // The contact store's name and logo win over those in the JSON. A praiser the store does
        // not know is kept as the JSON gave him.
        resolved.append(stored ? stored : element);
    }
    m_favourContacts = resolved;
    m_favourResolved = true;
}

QList<PelmoShareReplyPtr> WeiboData::replys() const
{
    QList<PelmoShareReplyPtr> out;
    // The praise line is made anew on each call and put before the replies: praisers A and B give
    // one entry with the content "A,B". It never enters m_normalReplys, so the code that stores
    // the post's replies does not see it.
    if (!m_favourContacts.isEmpty()) {
        QStringList names;
        for (const auto &contact : m_favourContacts) {
            if (contact && !contact->displayName().isEmpty())
                names.append(contact->displayName());
        }
        auto line = std::make_shared<WeiboReplyData>();
        line->type = PelmoShareReplyModelProtocol::kPraiseType;
        line->content = names.join(QLatin1Char(','));
        line->msgId = msgId;
        out.append(line);
    }
    for (const auto &reply : m_normalReplys)
        out.append(reply);
    return out;
}

void WeiboData::addReply(const PelmoShareReplyPtr &reply)
{
    const auto record = std::dynamic_pointer_cast<WeiboReplyData>(reply);
    // A reply of another feed's type is ignored.
    if (!record)
        return;
    // Set before the insert, so that the stored row carries the company.
    record->setCoId(coId());
    PelmoRecordStore::insert(record);
    auto replies = m_normalReplys;
    replies.append(record);
    m_normalReplys = replies;
}

void WeiboData::deleteReply(const PelmoShareReplyPtr &reply)
{
    const auto record = std::dynamic_pointer_cast<WeiboReplyData>(reply);
    if (!record)
        return;
    const auto found = std::find_if(m_normalReplys.cbegin(), m_normalReplys.cend(), [&](const auto &each) {
        // Type 0 keeps the match to ordinary replies.
        return each->replyId == record->replyId && each->type == 0;
    });
    if (found != m_normalReplys.cend()) {
        auto replies = m_normalReplys;
        replies.removeAt(found - m_normalReplys.cbegin());
        m_normalReplys = replies;
    }
    // Runs even when the list held no match, so a reply known only to the store is deleted too.
    record->deleteToStorage();
}

QList<std::shared_ptr<ContactData>> WeiboData::currentPraisers() const
{
    // The flag tells an empty resolved list from one never resolved: after the last praiser
    // cancels, the empty list counts.
    return m_favourResolved ? m_favourContacts : contactsOf(praiseList);
}

void WeiboData::setPraisers(const QList<std::shared_ptr<ContactData>> &praisers)
{
    m_favourContacts = praisers;
    m_favourResolved = true;
    // praiseList is the form that is stored, so it has to follow each change of the list.
    praiseList = praiseText(praisers);
}

bool WeiboData::store()
{
    // A post held by no shared pointer (a copy on the stack) is not stored.
    const auto self = std::dynamic_pointer_cast<BaseData>(weak_from_this().lock());
    return self && PelmoRecordStore::update(self);
}

void WeiboData::favour(const QString &member)
{
    auto praisers = currentPraisers();
    for (const auto &praiser : std::as_const(praisers)) {
        if (praiser && praiser->mid == member)
            return;
    }
    // A member the contact store cannot return is not added.
    if (const auto contact = knownContact(member, coId()))
        praisers.append(contact);
    setPraisers(praisers);
    store();
}

void WeiboData::cancelFavour(const QString &member)
{
    const auto contact = knownContact(member, coId());
    const auto praisers = currentPraisers();
    const auto found = std::find_if(praisers.cbegin(), praisers.cend(), [&](const auto &praiser) {
        // Without a known contact nobody matches and the praisers stay as they are; the post is
        // stored in either case.
        return contact && praiser && praiser->mid == contact->mid;
    });
    if (found != praisers.cend()) {
        auto left = praisers;
        // The index is taken from the untouched list, so it is valid for the copy.
        left.removeAt(found - praisers.cbegin());
        setPraisers(left);
    }
    store();
}

void WeiboData::favour()
{
    favour(PelmoMainModuleProtocol::currentMid());
}

void WeiboData::cancelFavour()
{
    cancelFavour(PelmoMainModuleProtocol::currentMid());
}

bool WeiboData::isFavourAlready() const
{
    const auto praisers = currentPraisers();
    if (praisers.isEmpty())
        return false;
    const auto me = knownContact(PelmoMainModuleProtocol::currentMid(), coId());
    // A member the contact store does not know counts as not having praised, in line with favour,
    // which would not add him.
    if (!me)
        return false;
    return std::any_of(praisers.cbegin(), praisers.cend(),
                       [&](const auto &praiser) { return praiser && praiser->mid == me->mid; });
}

void WeiboData::uploadFinish(const WeiboData &answered)
{
    // The answer carries the new id in its id field. The primary key contains msgId, so it changes
    // with this line, for example from "7+temp=0" to "7+42+temp=0"; a row stored under the former
    // key is not touched here.
    msgId = answered.id;
}

QString WeiboData::contentDescription() const
{
    if (NSStrUtil::notEmptyOrNull(content))
        return content;
    const auto attachments = RecordJson::fileModels(files);
    if (!attachments.isEmpty()) {
        // The type is text: "2" gives "[语音]", while text that is not a number reads as 0 and falls
        // to "[文件]".
        switch (attachments.first()->type.toLongLong()) {
        case 1: return QStringLiteral("[图片]");
        case 2: return QStringLiteral("[语音]");
        case 3: return QStringLiteral("[视频]");
        default: return QStringLiteral("[文件]");
        }
    }
    return addr.isEmpty() ? QString() : QStringLiteral("[位置]");
}

QVariantMap WeiboData::toDictionary() const
{
    QVariantMap out = BaseData::toDictionary();
    QVariantList replies;
    // Taken from replys(), so a praise line comes first when there are praisers, told apart by its
    // type.
    for (const auto &reply : replys()) {
        if (const auto record = std::dynamic_pointer_cast<WeiboReplyData>(reply))
            replies.append(record->toDictionary());
    }
    out.insert(QStringLiteral("replys"), replies);
    return out;
}

std::shared_ptr<ContactData> WeiboData::contact() const
{
    return ContactData::getContact(mid, coId());
}

QString WeiboData::timeString() const
{
    if (gmtCreate.isEmpty())
        return QString();
    // Text that is not a number is formatted as time 0.
    return QVRTimeUtil::getTimeStrStyle2(numberOf(gmtCreate));
}

bool WeiboData::isOpen() const
{
    // An empty or unreadable flag reads as 0, so the post counts as not public.
    return numberOf(isPublic) == 1;
}

bool WeiboData::couldDelete() const
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const QString company = coId();
    // Without a hub or a company the role falls back to 1, which leaves deletion to the author.
    // Roles above 1 may delete anybody's post.
    const int role = hub && !company.isEmpty() ? hub->userRoleId(company) : 1;
    // The empty test keeps a post without an author from matching an empty current member.
    return role > 1 || (!mid.isEmpty() && mid == PelmoMainModuleProtocol::currentMid());
}

std::shared_ptr<PelmoAddressModel> WeiboData::address() const
{
    return PelmoAddressModel::fromFields(addr, adName, px, py);
}

std::shared_ptr<PelmoURLModel> WeiboData::urlModel() const
{
    const QVariant parsed = QVRJsonReader::parse(QStringView(link));
    // Anything but a JSON object gives null, so callers have to check before reading the title.
    if (parsed.typeId() != QMetaType::QVariantMap)
        return nullptr;
    return QVRJsonModel::objectFromDictionary<PelmoURLModel>(parsed.toMap());
}

QString WeiboData::displayTitle() const
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    // Looked up on each call, so the title follows the contact store; an unknown author gives an
    // empty one.
    const auto person = hub && !mid.isEmpty() ? hub->contact(mid, coId()) : std::nullopt;
    return person ? person->displayName : QString();
}

PelmoImageStruct WeiboData::displayImage() const
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto person = hub && !mid.isEmpty() ? hub->contact(mid, coId()) : std::nullopt;
    return PelmoImageStruct::imageStruct(0, person ? person->mLogo : QString());
}

QString WeiboData::displayContent() const
{
    // A shared link shows this fixed label in the message centre, even when the post has text of
    // its own.
    return type == kLinkType ? QStringLiteral("URL分享") : content;
}

QVariantList WeiboData::displayFiles() const
{
    return RecordJson::list(files);
}
