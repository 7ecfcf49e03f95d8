// The contact module's list readers: a company's colleagues and the
// friends, filtered, grouped by initial and searched.

#include "ContactModule.h"

#include "Core/Hub/PelmoRecordChange.h"
#include "Cache/QVRMemoryCache.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Foundation/NSStrUtil.h"
#include "Profession/Contact/ContactSyncState.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "foundation/Dispatch.h"

#include <algorithm>

namespace {

// Copies the pointers, not the records: removing entries from the result leaves the source list
// alone, but a change to a record shows in both.
template <class T>
ContactModule::ContactList asContacts(const QList<std::shared_ptr<T>> &list)
{
    ContactModule::ContactList out;
    out.reserve(list.size());
    for (const auto &record : list)
        out.append(record);
    return out;
}

// The typed list as contacts without the records of these statuses (null
// entries kept), in one pass and with no cast per record.
template <class T>
ContactModule::ContactList listedWithout(const QList<std::shared_ptr<T>> &list, std::initializer_list<quint64> statuses)
{
    ContactModule::ContactList out;
    out.reserve(list.size());
    for (const auto &record : list)
        if (!record || std::find(statuses.begin(), statuses.end(), record->status) == statuses.end())
            out.append(record);
    return out;
}

// Null entries and records of another type fail the cast and stay in the list.
template <class T>
void removeStatus(ContactModule::ContactList &list, quint64 status)
{
    list.removeIf([status](const ContactModule::ContactPtr &record) {
        const auto *typed = dynamic_cast<const T *>(record.get());
        return typed && typed->status == status;
    });
}

void removeMine(ContactModule::ContactList &list, const QString &owner)
{
    list.removeIf([&owner](const ContactModule::ContactPtr &record) { return record && record->msgMid() == owner; });
}

// Takes out one entry at most: from A, me, B, me it leaves A, B, me, where removeMine would leave
// A, B.
void removeFirstMine(ContactModule::ContactList &list, const QString &owner)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i) && list.at(i)->msgMid() == owner) {
            list.removeAt(i);
            return;
        }
}

}  // namespace

// ---- colleagues ----

std::optional<ContactModule::ContactList> ContactModule::companyContacts(const QString &coId)
{
    // A blank company id means the friends, not an error.
    if (!NSStrUtil::notEmptyOrNull(coId))
        return asContacts(friendContacts());
    // A cached list counts here even when it is empty. An empty read, by contrast, gives nullopt
    // and is not cached, so the next call reads the store again.
    if (const auto cached = cachedCompanyContacts(coId))
        return asContacts(*cached);
    const ColleagueList read = readLightCompanyContacts(coId);
    if (read.isEmpty())
        return std::nullopt;
    setCachedCompanyContacts(coId, read);
    return asContacts(read);
}

void ContactModule::loadCompanyContactsFromCached(const GroupedCallback &callback, quint64 showType,
                                                  const ListCondition &condition, const QString &coId)
{
    // An empty cached list is treated like none and read again, unlike in companyContacts.
    if (const auto cached = cachedCompanyContacts(coId); cached && !cached->isEmpty()) {
        _loadCompanyContacts(callback, showType, condition, coId);
        return;
    }
    // A big company's first read takes long: it is done off the main
    // thread, as the grouping is, so that the screen asking keeps answering.
    const QString owner = me();
    DispatchQueue::globalQueue()->async([this, callback, showType, condition, coId, owner] {
        const ColleagueList read = readLightCompanyContacts(coId);
        // Another member logged in meanwhile: his list is not this one.
        if (me() != owner)
            return;
        // An empty read is not cached, but the load still goes on, so the callback is answered.
        if (!read.isEmpty())
            setCachedCompanyContacts(coId, read);
        _loadCompanyContacts(callback, showType, condition, coId);
    });
}

// Filtering and grouping run on the global queue and the callback is called from there, so a
// caller that touches widgets must switch to the main thread itself.
void ContactModule::_loadCompanyContacts(const GroupedCallback &callback, quint64 showType,
                                         const ListCondition &condition, const QString &coId)
{
    DispatchQueue::globalQueue()->async([this, callback, showType, condition, coId] {
        ColleagueList colleagues;
        // 0 lists the whole company and 1 the login member's department; any other value leaves
        // the list empty, and the callback still gets it.
        const quint64 display = companyContactDisplayType(coId);
        if (display == 0)
            colleagues = cachedCompanyContacts(coId).value_or(ColleagueList());
        else if (display == 1)
            colleagues = _contactsInMyDepart(coId).value_or(ColleagueList());
        // Leavers (2, 4) are never listed.
        ContactList list = listedWithout(colleagues, {2, 4});
        // The condition gets the list with leavers already gone but before the showType filters,
        // and it may meet null entries.
        if (condition)
            list = condition(list);
        // showType is a set of bits: 2 drops the login member, 1 drops status 3, and 3 does both.
        if (showType & 2)
            removeMine(list, me());
        if (showType & 1)
            removeStatus<CompanyContactData>(list, 3);
        // Grouped last, so the groups hold the same people as the filtered list.
        const QVariantMap groups = _group(list);
        if (callback)
            callback(list, groups, signs());
    });
}

// Nullopt when the login member's own record in the company is not found. With the record but no
// stored department row, the list is just himself.
std::optional<ContactModule::ColleagueList> ContactModule::_contactsInMyDepart(const QString &coId)
{
    const auto self = std::dynamic_pointer_cast<CompanyContactData>(contact(me(), coId, false));
    if (!self)
        return std::nullopt;
    // Only the login member's own rows describe his company.
    QVRDBMapper *db = PelmoMainModuleProtocol::mainModule() ? PelmoMainModuleProtocol::mainModule()->dbModule() : nullptr;
    const auto depart = db ? db->searchSingle<DepartmentData>(QVRDBWhere(
                                 QStringLiteral("userMid=? and coId=? and departmentId=?"), {me(), coId, self->departmentIdValue()}))
                           : nullptr;
    if (!depart)
        return ColleagueList{self};
    ColleagueList out;
    depart->enumerateWithContacts(cachedCompanyContacts(coId).value_or(ColleagueList()),
                                  [&out](const std::shared_ptr<CompanyContactData> &colleague) { out.append(colleague); });
    return out;
}

// Blank text returns without calling the callback, so a caller can't wait for an answer to it.
// Otherwise the callback runs on the calling thread before this returns.
void ContactModule::searchCompanyContacts(const GroupSearchCallback &callback, quint64 showType,
                                          const QString &searchText, const QString &coId)
{
    if (!NSStrUtil::notEmptyOrNull(searchText))
        return;
    // The limit counts matches kept, after the company check, so colleagues found in other
    // companies don't use it up.
    constexpr qsizetype kLimit = 5000;
    ContactList found;
    for (const auto &colleague : loadByKeys<CompanyContactData>(searchColleagueKeys(searchText, {2, 3}))) {
        if (colleague->coId() != coId)
            continue;
        found.append(colleague);
        if (found.size() >= kLimit)
            break;
    }
    // Compared as a whole value, not as a bit: 3 keeps the login member here, while
    // _loadCompanyContacts would drop him.
    if (showType == 2)
        removeFirstMine(found, me());
    if (callback)
        callback(found, _group(found));
}

void ContactModule::clearCacheForMid(const QString &mid, const QString &coId)
{
    m_cache->removeObjectForKey(_cacheKey(mid, coId));
}

void ContactModule::updataCurrentCache()
{
    m_cache->removeAllObjects();
}

// ---- friends ----

void ContactModule::loadFriendContactsFromCached(const GroupedCallback &callback, quint64 showType,
                                                 const ListCondition &condition)
{
    const QString owner = me();
    bool listed = false;
    {
        // The two locks are taken one after the other, never nested, so no lock order has to be
        // kept here.
        std::lock_guard guard(m_friendLock);
        listed = m_friendContactsSet;
    }
    {
        std::lock_guard guard(m_sync->lock);
        // The list in memory serves only if it has been set, belongs to the member logged in now
        // and no reload was asked for. Otherwise the flag is cleared before the read starts, so a
        // reload asked for during the read is not wiped out by it.
        if (!m_sync->shouldLoadFromDB.load() && listed && m_sync->currentMid == owner) {
            listed = true;
        } else {
            listed = false;
            m_sync->currentMid = owner;
            m_sync->shouldLoadFromDB.store(false);
        }
    }
    if (listed) {
        _loadFriendContacts(callback, showType, condition);
        return;
    }
    auto read = [this, owner, callback, showType, condition] {
        FriendList people = readLightFriendContacts();
        // The member changed during the read: his predecessor's friends are dropped and the
        // callback is not called.
        if (me() != owner)
            return;
        // Sorted before it is stored, so later calls get the list in pinyin order without sorting
        // again; friends with equal pinyin keep the order they were read in.
        std::stable_sort(people.begin(), people.end(),
                         [](const FriendPtr &a, const FriendPtr &b) { return a->pinyinValue() < b->pinyinValue(); });
        setFriendContacts(people);
        _loadFriendContacts(callback, showType, condition);
    };
    // Only a call from the main thread is moved to the queue. The callback therefore comes on the
    // queue after such a read, but on the caller's thread when the list was ready or the caller
    // was already in the background.
    if (isMainThread())
        DispatchQueue::globalQueue()->async(read);
    else
        read();
}

// Works on the calling thread, unlike _loadCompanyContacts. The login member is removed whatever
// showType says, so only its bit 1 matters here.
void ContactModule::_loadFriendContacts(const GroupedCallback &callback, quint64 showType,
                                        const ListCondition &condition)
{
    // Blacklisted and deleted friends are never listed.
    ContactList list = listedWithout(friendContacts(), {FriendContactData::Blacklisted, FriendContactData::Deleted});
    if (condition)
        list = condition(list);
    // The member's own friend record only names him; he is never his own friend.
    removeMine(list, me());
    if (showType & 1)
        removeStatus<FriendContactData>(list, FriendContactData::Service);
    const QVariantMap groups = _group(list);
    if (callback)
        callback(list, groups, signs());
}

void ContactModule::searchFriendContacts(const GroupSearchCallback &callback, quint64 showType,
                                         const std::optional<QString> &searchText)
{
    // No text at all is answered with an empty result, while an empty string still goes to the
    // search.
    if (!searchText) {
        if (callback)
            callback(ContactList(), QVariantMap());
        return;
    }
    ContactList found = asContacts(loadByKeys<FriendContactData>(searchFriendKeys(*searchText, {2, 3, 4})));
    if (showType == 2)
        removeFirstMine(found, me());
    if (callback)
        callback(found, _group(found));
}

void ContactModule::deleteFriendContact(const std::shared_ptr<FriendContactData> &person)
{
    if (!person)
        return;
    person->deleteToStorage();
    // His labels count one fewer now: screens showing them follow.
    PelmoRecordChange::announce(PelmoRecordChange::Kind::Friend, person->friendMid());
    // This is a copy, so the shortened list has to be put back with setFriendContacts. When the
    // friend isn't in it, the list in memory stays untouched.
    FriendList list = friendContacts();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i) && list.at(i)->friendMid() == person->friendMid()) {
            list.removeAt(i);
            setFriendContacts(list);
            return;
        }
}
