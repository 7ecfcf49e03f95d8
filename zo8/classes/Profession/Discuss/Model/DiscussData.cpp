/*
 * Turns the member lists a discussion keeps as JSON text into contacts, titles, avatar keys and
 * permission answers, and builds the storage keys of the discussion records. Icon and title reads
 * go through resolvedMembers, which shares one mutex-guarded cache across the process; participant
 * lists and checks decode tMans afresh. Every contact is looked up through the main module, so
 * members it can't find drop out of the results. A membership change rewrites both JSON texts
 * first, then refreshes the icon and stores the record, so both later steps see the new lists.
 */
#include "DiscussData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/QVRJsonReader.h"
#include "Foundation/QVRJsonWriter.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Core/Model/File/PelmoFileModel.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <mutex>

QVR_MODEL_DEFINE(DiscussData)
QVR_MODEL_DEFINE(DiscussShowData)
QVR_MODEL_DEFINE(DiscussRemindData)
QVR_MODEL_DEFINE(DiscussSearchResultData)
QVR_MODEL_DEFINE(DiscussApplyData)
QVR_MODEL_DEFINE(DiscussReadData)
QVR_MODEL_DEFINE(DiscussGroupLabelData)

PELMO_DATABASE_TABLE(DiscussData)
PELMO_DATABASE_TABLE(DiscussShowData)
PELMO_DATABASE_TABLE(DiscussRemindData)
PELMO_DATABASE_TABLE(DiscussReadData)

namespace {

QString loginMid()
{
    return PelmoMainModuleProtocol::currentMid();
}

// The member id of a list element: a text (or number) itself, an object its "mid".
QString memberIdOf(const QVariant &element)
{
    if (element.typeId() == QMetaType::QVariantMap)
        return element.toMap().value(QStringLiteral("mid")).toString();
    // Anything that is neither a map, a text nor convertible to a number gives an empty id, which
    // contactOf then turns into null.
    if (element.typeId() == QMetaType::QString || element.canConvert<qlonglong>())
        return element.toString();
    return {};
}

std::shared_ptr<ContactData> lookUp(const QString &memberId, const QString &coId)
{
    return DiscussData::contactOf(memberId, coId);
}

}  // namespace

std::shared_ptr<ContactData> DiscussData::contactOf(const QString &memberId, const QString &coId)
{
    if (memberId.isEmpty())
        return nullptr;
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto found = hub ? hub->contact(memberId, coId) : std::nullopt;
    if (!found)
        return nullptr;
    auto contact = std::make_shared<ContactData>();
    contact->mid = memberId;
    contact->mName = found->displayName;
    contact->setmLogoValue(found->mLogo);
    contact->setCoId(coId);
    return contact;
}

namespace {

// Resolved member lists by the JSON text of the member list; the oldest
// entry goes first once the limit is reached.
struct MemberCache {
    std::mutex lock;
    QHash<QString, QList<std::shared_ptr<ContactData>>> lists;
    QStringList order;
};

MemberCache &memberCache()
{
    // Built on the first call, and C++ guarantees that happens once even when several threads
    // arrive together. Callers must still take the cache's lock before touching its contents.
    static MemberCache cache;
    return cache;
}

}  // namespace

QStringList DiscussData::jsonKeys()
{
    return {QStringLiteral("tMans"), QStringLiteral("tManNames"), QStringLiteral("manIds"), QStringLiteral("files")};
}

QString DiscussData::createPrimaryKey() const
{
    // For user 7 and discussion 42 this gives "7+42+0", or "7+42+1" when temp is set, so the two
    // forms are stored as separate rows.
    return QStringLiteral("%1+%2+%3").arg(userMid(), dId).arg(temp ? 1 : 0);
}

QList<std::shared_ptr<PelmoFileModel>> DiscussData::displayFileModels() const
{
    return DiscussJson::fileModels(files);
}

QVariantList DiscussData::displayFiles() const
{
    return DiscussJson::list(files);
}

QStringList DiscussData::memberIds() const
{
    QVariantList members = DiscussJson::list(manIds);
    // The test is on the text, not on the decoded list: a manIds of "[]" counts as present and
    // yields no members, without falling back to tMans.
    if (manIds.isEmpty())
        members = DiscussJson::list(tMans);
    QStringList ids;
    for (const QVariant &element : std::as_const(members))
        ids.append(memberIdOf(element));
    return ids;
}

void DiscussData::clearShareCache()
{
    MemberCache &cache = memberCache();
    std::lock_guard guard(cache.lock);
    cache.lists.clear();
    cache.order.clear();
}

QList<std::shared_ptr<ContactData>> DiscussData::resolvedMembers() const
{
    // The list text itself is the key, so a change of members leads to a new entry and no old one
    // has to be invalidated. The choice between the two fields must match the one in memberIds.
    const QString key = !manIds.isEmpty() ? manIds : tMans;
    if (key.isEmpty())
        return {};
    MemberCache &cache = memberCache();
    {
        // The lock covers only the search and is released before the contacts are looked up, so
        // slow lookups don't hold up other threads. Two threads may therefore resolve the same
        // list at once.
        std::lock_guard guard(cache.lock);
        const auto it = cache.lists.constFind(key);
        if (it != cache.lists.cend())
            return *it;
    }
    QList<std::shared_ptr<ContactData>> resolved;
    for (const QString &id : memberIds()) {
        if (auto contact = lookUp(id, coId()))
            resolved.append(contact);
    }
    std::lock_guard guard(cache.lock);
    // Another thread may have stored this key in the meantime. Appending it again would put it in
    // the order twice, and the order must hold each cached key once for eviction to work.
    if (!cache.lists.contains(key)) {
        // Eviction follows insertion, not use: with 200 lists cached, the next new one pushes out
        // the earliest, however often that was read.
        if (cache.order.size() >= kMemberCacheLimit)
            cache.lists.remove(cache.order.takeFirst());
        cache.order.append(key);
    }
    cache.lists.insert(key, resolved);
    return resolved;
}

QStringList DiscussData::getJoinManUrls() const
{
    const auto members = resolvedMembers();
    QStringList keys;
    // The limit counts members looked at, not keys found. If two of the first nine have no logo,
    // seven keys come back and the tenth member is not tried.
    for (int i = 0; i < members.size() && i < kIconMembers; ++i) {
        const QString logo = members.at(i)->mLogoValue();
        if (!logo.isEmpty())
            keys.append(logo);
    }
    return keys;
}

QString DiscussData::getFullTitle() const
{
    // Only the exact placeholder title is replaced by member names; an empty title is returned as
    // it is.
    if (title != kUntitled)
        return title;
    const auto members = resolvedMembers();
    QStringList names;
    for (int i = 0; i < members.size() && i < kIconMembers; ++i) {
        const QString name = members.at(i)->displayName();
        if (!name.isEmpty())
            names.append(name);
    }
    return names.join(QStringLiteral("、"));
}

// Walks tMans in its stored order, without the cache and without manIds. Elements that are plain
// ids rather than objects are skipped, as they are in manIsParticipant.
QList<std::shared_ptr<ContactData>> DiscussData::walkMembers(bool excludeSelf) const
{
    const QString me = loginMid();
    QList<std::shared_ptr<ContactData>> out;
    for (const QVariant &element : DiscussJson::list(tMans)) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        const QString id = memberIdOf(element);
        if (excludeSelf && id == me)
            continue;
        if (auto contact = lookUp(id, coId()))
            out.append(contact);
    }
    return out;
}

QList<std::shared_ptr<ContactData>> DiscussData::getJoinMansExcludeSelf() const
{
    return walkMembers(true);
}

QList<std::shared_ptr<ContactData>> DiscussData::getJoinMans() const
{
    return walkMembers(false);
}

bool DiscussData::manIsParticipant(const QString &memberId) const
{
    if (memberId.trimmed().isEmpty())
        return false;
    // These two count as participants even when tMans doesn't list them.
    if (memberId == cId || memberId == prinId)
        return true;
    for (const QVariant &element : DiscussJson::list(tMans)) {
        if (element.typeId() == QMetaType::QVariantMap && memberIdOf(element) == memberId)
            return true;
    }
    return false;
}

bool DiscussData::couldEdit() const
{
    return prinId == loginMid();
}

bool DiscussData::couldEditMan() const
{
    // Only the value 2 restricts adding; the default 0 behaves like 1.
    return addMan != 2 || couldEdit();
}

bool DiscussData::couldDeleteMan() const
{
    return couldEdit();
}

bool DiscussData::couldDelete() const
{
    if (cId == loginMid())
        return true;
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub && hub->userRoleId(coId()) > 1;
}

QString DiscussData::managerMid() const
{
    return prinId.isEmpty() ? cId : prinId;
}

namespace {

void refreshIcon(const DiscussData &discussion)
{
    // When the discuss module is of another type the cast gives null and the icon is left alone.
    if (const auto module = std::dynamic_pointer_cast<DiscussModule>(PelmoMainModule::mainModule()->discussModule()))
        module->refreshIconByDiscuss(discussion);
}

}  // namespace

void DiscussData::addMans(const QList<std::shared_ptr<ContactData>> &contacts)
{
    if (contacts.isEmpty())
        return;
    QVariantList ids = DiscussJson::list(manIds);
    if (ids.size() >= kIconMembers)
        return;
    // Only the icon list is capped; it may grow to ten.
    for (const auto &contact : contacts) {
        // With eight ids listed and three new contacts, two are taken and the third is passed over
        // here, while the loop over tMans below can still add it.
        if (!contact || contact->mid.isEmpty() || ids.size() >= kIconMembers + 1)
            continue;
        bool listed = false;
        for (const QVariant &element : std::as_const(ids))
            listed = listed || memberIdOf(element) == contact->mid;
        if (!listed)
            ids.append(contact->mid);
    }
    manIds = DiscussJson::text(ids);
    QVariantList members = DiscussJson::list(tMans);
    if (members.isEmpty())
        return;
    for (const auto &contact : contacts) {
        if (!contact || contact->mid.isEmpty())
            continue;
        bool present = false;
        for (const QVariant &element : std::as_const(members))
            present = present || (element.typeId() == QMetaType::QVariantMap && memberIdOf(element) == contact->mid);
        // The whole contact is stored as an object because the readers of tMans ignore bare ids.
        if (!present)
            members.append(contact->toDictionary());
    }
    tMans = DiscussJson::text(members);
    refreshIcon(*this);
    updateToStorage();
}

void DiscussData::deleteMan(const std::shared_ptr<ContactData> &contact)
{
    if (!contact)
        return;
    QVariantList ids = DiscussJson::list(manIds);
    if (ids.isEmpty())
        return;
    for (int i = 0; i < ids.size(); ++i) {
        if (memberIdOf(ids.at(i)) == contact->mid) {
            ids.removeAt(i);
            // Only the first match is removed, and leaving the loop at once keeps the index from
            // running on over a shortened list.
            break;
        }
    }
    manIds = DiscussJson::text(ids);
    QVariantList members = DiscussJson::list(tMans);
    if (members.isEmpty())
        return;
    for (int i = 0; i < members.size(); ++i) {
        if (members.at(i).typeId() == QMetaType::QVariantMap && memberIdOf(members.at(i)) == contact->mid) {
            members.removeAt(i);
            break;
        }
    }
    tMans = DiscussJson::text(members);
    refreshIcon(*this);
    updateToStorage();
}

QString DiscussShowData::createPrimaryKey() const
{
    // Discussion 42 of user 7 gets "7_mutil:42".
    return userMid() + QLatin1Char('_') + imgKey();
}

QString DiscussRemindData::createPrimaryKey() const
{
    return userMid() + QLatin1Char('+') + coId() + QLatin1Char('+') + dId;
}

bool DiscussRemindData::inserToStorage()
{
    willStorage();
    auto *helper = dynamic_cast<QVRDBHelper *>(getUsingQVRDBMapper());
    std::shared_ptr<QVRDBRecord> self;
    try {
        // Throws when no shared_ptr owns this object, for example one on the stack; the plain
        // insert below then takes over.
        self = shared_from_this();
    } catch (const std::bad_weak_ptr &) {
    }
    if (!helper || !self)
        return BaseData::inserToStorage();
    return helper->insertToDBUserCache(self, true);
}

QString DiscussApplyData::displayTitle() const
{
    // The title of an application is the applicant's name, or empty when the contact isn't found.
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto person = hub ? hub->contact(mid, coId()) : std::nullopt;
    return person ? person->displayName : QString();
}

QString DiscussReadData::createPrimaryKey() const
{
    return QStringLiteral("%1+%2+%3+%4").arg(userMid(), dId).arg(temp ? 1 : 0).arg(readId);
}

QString DiscussProgressStorageKeyModel::formatKey() const
{
    // The test is for null, which the joined text can never be, so the key is built once. Changing
    // dId after the first call has no effect on it.
    if (key.isNull())
        key = PelmoBaseStorageKeyModel::formatKey() + QLatin1Char('+') + dId;
    return key;
}
