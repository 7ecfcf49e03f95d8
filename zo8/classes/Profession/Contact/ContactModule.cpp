/*
 * Finds people by member id or name, keeps the friend and colleague lists in memory, sorts and
 * groups them, and searches them through an index. A look-up by id goes from the memory cache to
 * the tables of colleagues, friends and strangers, and last to the server, whose answer is stored
 * and cached. The search index is built at the first search; later stores and deletions are queued
 * and applied before the next one. Work that can outlast the module holds weak state, by which it
 * learns that the module is gone.
 */
#include "ContactModule.h"

#include "Profession/Contact/ContactFormerNames.h"

#include "Cache/QVRMemoryCache.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRFoundationArray.h"
#include "Foundation/QVRFoundationString.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Profession/Contact/ContactPinyin.h"
#include "Profession/Contact/ContactSearchIndex.h"
#include "Profession/Contact/ContactSyncState.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Network/QVRNetErrorModel.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// Atomic because it is read without a lock by the ContactData shortcuts and by work on other
// queues. Null before the first module and after the last.
std::atomic<ContactModule *> g_shared{nullptr};

QVRDBMapper *contactDatabase()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

bool contactNotEmpty(const QString &text)
{
    return NSStrUtil::notEmptyOrNull(text);
}

// Loads one record of class T, or null. The conditions passed here name userMid, which keeps the
// rows of other login members out.
template <class T>
std::shared_ptr<T> single(const QString &condition, const QVariantList &values)
{
    return ContactData::loadSingleDataFromStorage<T>(condition, values);
}

// Must name the fields that colleagueRow reads. A column left out here would be blank in rows
// indexed from the table, yet filled in rows indexed after a store.
const QStringList kColleagueColumns = {QStringLiteral("mName"), QStringLiteral("pinyin"),
                                       QStringLiteral("name_acronym"), QStringLiteral("email"),
                                       QStringLiteral("mobile")};
const QStringList kFriendColumns = {QStringLiteral("mName"),  QStringLiteral("pinyin"), QStringLiteral("name_acronym"),
                                    QStringLiteral("email"),  QStringLiteral("mobile"), QStringLiteral("summary")};

// Used both when the index is built and when a stored row is queued, so the two agree on the
// searched texts. The primary key lets a later change replace the row.
ContactSearchIndex::Row colleagueRow(const CompanyContactData &r)
{
    return {r.primaryKeyValue(), r.status, {r.mName, r.pinyin, r.name_acronym, r.email, r.mobile}};
}

// Adds the summary, which contactWithName also accepts as a friend's name.
ContactSearchIndex::Row friendRow(const FriendContactData &r)
{
    return {r.primaryKeyValue(), r.status, {r.mName, r.pinyin, r.name_acronym, r.email, r.mobile, r.summary}};
}

// Limited to ASCII on purpose: QChar::isLetter would also accept hanzi, which matchText and _group
// must turn into initials.
inline bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Adds 32 to capitals, so 'L' (76) becomes 'l' (108). Other characters pass unchanged.
inline char16_t lower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

}  // namespace

// The index of one login member. Colleagues and friends are kept apart because their keys belong
// to two tables and a search asks for one of them.
struct ContactModule::Index {
    QString owner;
    ContactSearchIndex colleagues;
    ContactSearchIndex friends;
};

ContactModule::ContactModule(SyncSender sender)
    : m_sender(std::move(sender))
    , m_cachedContacts(std::make_unique<QVRMemoryCache>())
    , m_cache(std::make_unique<QVRMemoryCache>())
    , m_sync(std::make_shared<Sync>())
{
    m_cachedContacts->setTotalCostLimit(kContactCacheCostLimit);
    // Each list costs 1, so the limit is a count.
    m_cache->setTotalCostLimit(kListCacheLimit);
    if (!m_sender) {
        // Without a network module the answer is null, which loadCacheContacts treats like a
        // failed request.
        m_sender = [](const std::shared_ptr<ServiceParam> &param) -> QVRResponsePtr {
            const auto network = PelmoMainModule::mainModule()->networkModule();
            return network ? network->baseNetworkTaskSync(param, nullptr) : nullptr;
        };
    }
    // Published after the caches and the sender are in place, so a thread that finds the module
    // through shared() can use them.
    g_shared.store(this);
    ContactModuleProtocol::setShared(this);
}

ContactModule::~ContactModule()
{
    // Sync work queued from now on is dropped; work already storing on the
    // serial queue ends before the module goes.
    {
        std::lock_guard guard(m_sync->lock);
        m_sync->alive.reset();
    }
    // An empty block is enough: the serial queue reaches it after the work queued before, and with
    // alive reset first, that work stores nothing new.
    serialQueue()->sync([] {});
    waitForPhoneBook();
    // The exchange writes the found value back into its first argument, hence the local copy. It
    // clears the slot only if this module is still in it; a newer module stays registered.
    ContactModule *self = this;
    g_shared.compare_exchange_strong(self, nullptr);
    ContactModuleProtocol::unsetShared(this);
}

ContactModule *ContactModule::shared()
{
    return g_shared.load();
}

QString ContactModule::me()
{
    return PelmoMainModuleProtocol::currentMid();
}

// ---- class shortcuts of ContactData ----

std::shared_ptr<ContactData> ContactData::getContact(const QString &mid)
{
    // With an empty company the colleague tables are skipped, so the answer is what the cache
    // holds under the plain mid, a friend or a stranger.
    ContactModule *module = ContactModule::shared();
    return module ? module->contact(mid, QString()) : nullptr;
}

std::shared_ptr<ContactData> ContactData::getContact(const QString &mid, const QString &coId)
{
    ContactModule *module = ContactModule::shared();
    return module ? module->contact(mid, coId) : nullptr;
}

std::shared_ptr<ContactData> ContactData::getContactByName(const QString &name, const QString &coId)
{
    ContactModule *module = ContactModule::shared();
    return module ? module->contactWithName(name, coId) : nullptr;
}

std::shared_ptr<ContactData> ContactData::getCoinfo(const QString &mid, const QString &coId)
{
    // Asks the memory cache alone. A null answer means not cached, not that the member is unknown.
    ContactModule *module = ContactModule::shared();
    return module ? module->coinfo(mid, coId) : nullptr;
}

// ---- look-ups ----

QString ContactModule::_cacheKey(const QString &mid, const QString &coId)
{
    // Without a company the key is the plain mid, under which friends and strangers are cached.
    // With one, it is a digest of the pair.
    if (!contactNotEmpty(coId))
        return mid;
    // Rows look their people up one by one, and the digest was most of a
    // cached look-up: the few member and company pairs of a screen are
    // digested once per thread. Bounded: emptied when full.
    thread_local QHash<std::pair<QString, QString>, QString> digests;
    // Kept per thread, so no lock is needed. The digest depends on the two ids alone, so an entry
    // cannot go stale.
    const std::pair<QString, QString> pair{mid, coId};
    if (const auto it = digests.constFind(pair); it != digests.constEnd())
        return *it;
    if (digests.size() >= 1024)
        digests.clear();
    return *digests.insert(pair, QVRFoundationString::md5(QStringLiteral("mid=%1&coId=%2").arg(mid, coId)));
}

void ContactModule::cacheContact(const QString &key, const ContactPtr &contact)
{
    // A miss is not cached, so a person stored later is found by the next look-up.
    if (contact)
        m_cachedContacts->setObject(QVariant::fromValue(contact), key);
}

ContactModule::ContactPtr ContactModule::coinfo(const QString &mid, const QString &coId)
{
    if (!contactNotEmpty(mid))
        return nullptr;
    // A key that is not held gives an empty variant, whose value is a null pointer.
    return m_cachedContacts->objectForKey(_cacheKey(mid, coId)).value<ContactPtr>();
}

ContactModule::ContactPtr ContactModule::contact(const QString &mid, const QString &coId, bool autoLoad)
{
    if (!contactNotEmpty(mid))
        return nullptr;
    // Marks the pair of member and company, while friends and strangers below are cached under the
    // mid alone. If contact("7", "c1") finds a friend, he is kept under "7", and the next call
    // with c1 tries the colleagues again first, so a colleague synced meanwhile wins.
    const QString key = _cacheKey(mid, coId);
    if (const auto hit = m_cachedContacts->objectForKey(key).value<ContactPtr>())
        return hit;
    if (contactNotEmpty(coId)) {
        if (const auto colleague = companyContact(mid, coId)) {
            cacheContact(key, colleague);
            return colleague;
        }
    }
    if (const auto person = friendContact(mid)) {
        cacheContact(mid, person);
        return person;
    }
    if (const auto stranger = single<CachedContactData>(QStringLiteral("userMid=? and mid=?"), {me(), mid})) {
        cacheContact(mid, stranger);
        return stranger;
    }
    // Callers that must not wait for a request pass false and get null for an unknown member.
    if (!autoLoad)
        return nullptr;
    // Blocks until the server answers. The second pass has autoLoad off, so one call makes at most
    // one request and cannot recurse further; it finds the member in the cache if he was returned.
    loadCacheContacts({mid});
    return contact(mid, QString(), false);
}

ContactModule::ColleaguePtr ContactModule::companyContact(const QString &mid, const QString &coId)
{
    if (!contactNotEmpty(mid))
        return nullptr;
    // Read once, so that all queries of this call use the same owner even if the login changes
    // meanwhile.
    const QString owner = me();
    if (!contactNotEmpty(coId))
        return single<CompanyContactData>(QStringLiteral("userMid=? and mid=?"), {owner, mid});
    // A list in memory, even an empty one, counts as loaded: a member not in it is looked for in
    // this company alone. Without a list the last query accepts his row from any company, which
    // still gives a name to show.
    if (const auto list = cachedCompanyContacts(coId)) {
        for (const auto &colleague : *list)
            if (colleague && colleague->mid == mid)
                return colleague;
        // Rows of other login members on this device are never answered.
        return single<CompanyContactData>(QStringLiteral("userMid=? and mid=? and coId=?"), {owner, mid, coId});
    }
    if (auto colleague = single<CompanyContactData>(QStringLiteral("userMid=? and mid=? and coId=?"), {owner, mid, coId}))
        return colleague;
    return single<CompanyContactData>(QStringLiteral("userMid=? and mid=?"), {owner, mid});
}

ContactModule::FriendPtr ContactModule::friendContact(const QString &mid)
{
    if (!contactNotEmpty(mid))
        return nullptr;
    // The list is a copy but its records are shared, so the caller gets the very object the friend
    // list shows.
    for (const auto &person : friendContacts())
        if (person && person->friendMid() == mid)
            return person;
    return single<FriendContactData>(QStringLiteral("userMid=? and mid=?"), {me(), mid});
}

void ContactModule::removeContact(const QString &mid, const QString &coId)
{
    // Drops one key. After a call with a company, the entry under the plain mid stays, and the
    // other way round.
    m_cachedContacts->removeObjectForKey(_cacheKey(mid, coId));
}

void ContactModule::updateOwnFriendRecord(const QString &name, const QString &logo)
{
    const QString owner = me();
    QVRDBMapper *db = contactDatabase();
    if (!contactNotEmpty(owner) || !db)
        return;
    // The login member is kept as a friend of himself, with userMid and mid both his own. The
    // record may be the one in the memory list, in which case the new name shows there at once.
    FriendPtr record = friendContact(owner);
    if (!record) {
        record = std::make_shared<FriendContactData>();
        record->setFriendMid(owner);
        record->fmid = owner;
    }
    record->setUserMid(owner);
    record->mName = name;
    record->mLogo = logo;
    // The table is asked whether the row exists, since a record found in the memory list does not
    // prove that it was stored.
    const QVRDBWhere own(QStringLiteral("userMid=? and mid=?"), {owner, owner});
    if (db->isExistsClass(QVRRecordClass::of<FriendContactData>(), own))
        db->updateToDB(record, own);
    else
        db->insertToDB(record);
    // Comes after the store, so that the next look-up reads the new name and not the old cached
    // record.
    removeContact(owner, QString());
    // Screens showing his own record (the work circle's header) follow it.
    PelmoRecordChange::announce(PelmoRecordChange::Kind::Member);
}

ContactModule::ContactPtr ContactModule::contactWithName(const QString &name, const QString &coId)
{
    if (!contactNotEmpty(name))
        return nullptr;
    const QString owner = me();
    if (contactNotEmpty(coId)) {
        // The order is colleague of this company, friend, stranger, and the first match wins.
        // Without a company the colleagues are not tried, as the name could belong to anyone in
        // any of them.
        if (auto colleague =
                single<CompanyContactData>(QStringLiteral("userMid=? and mName=? and coId=?"), {owner, name, coId}))
            return colleague;
    }
    if (auto person = single<FriendContactData>(QStringLiteral("userMid=? and (summary=? or mName=?)"), {owner, name, name}))
        return person;
    return single<CachedContactData>(QStringLiteral("userMid=? and mName=?"), {owner, name});
}

void ContactModule::loadCacheContacts(const QStringList &mids)
{
    if (mids.isEmpty() || !m_sender)
        return;
    // A member the server did not return a moment ago is not asked for again.
    QStringList asked;
    for (const QString &mid : mids)
        if (!isKnownMissing(mid))
            asked.append(mid);
    if (asked.isEmpty())
        return;
    auto param = ServiceParam::param(kMemberLookupRequest);
    param->put(QStringLiteral("mids"), asked.join(QLatin1Char(',')));
    // Waits for the server on the calling thread.
    const QVRResponsePtr response = m_sender(param);
    // A failed request says nothing about the members, so none of them is noted as missing.
    if (!response || !response->isSuccess()) {
        askAgainAfterOwnLogin(param, response, asked);
        return;
    }
    const QString owner = me();
    QVRDBMapper::Records records;
    QSet<QString> answered;
    if (const auto list = response->getArrayObjects(&CachedContactData::staticMetaObject)) {
        for (const QVRJsonModelPtr &model : *list) {
            auto member = std::dynamic_pointer_cast<CachedContactData>(model);
            if (!member)
                continue;
            // The answer does not decide the owner: the rows belong to whoever is logged in here.
            member->setUserMid(owner);
            member->setPrimaryKey(QString());
            answered.insert(member->mid);
            records.append(member);
        }
    }
    {
        std::lock_guard<std::mutex> guard(m_missingLock);
        // What one login member could not find may be visible to another, so the notes start
        // afresh when the login changes.
        if (m_missingOwner != owner) {
            m_missingOwner = owner;
            m_missing.clear();
        }
        const qint64 now = QVRTimeUtil::nowSeconds();
        // Goes over the ids really asked for. With 7, 8 and 9 asked and 7 and 9 answered, 8 is
        // noted with the current time. An id skipped above keeps its older time, so it expires
        // counted from the real miss.
        for (const QString &mid : std::as_const(asked))
            if (answered.contains(mid))
                m_missing.remove(mid);
            else
                m_missing.insert(mid, now);
    }
    if (records.isEmpty())
        return;
    // Called ahead of the insert, while the table still holds these members as they were.
    ContactFormerNames::keep(contactDatabase(), owner, records);
    if (QVRDBHelper *db = dynamic_cast<QVRDBHelper *>(contactDatabase()))
        db->insertToDB(records);
    for (const auto &record : records) {
        const auto member = std::static_pointer_cast<CachedContactData>(record);
        // A record without a mid would be cached under an empty key, which contact() never asks
        // for.
        if (contactNotEmpty(member->mid))
            cacheContact(member->mid, member);
    }
}

void ContactModule::askAgainAfterOwnLogin(const std::shared_ptr<ServiceParam> &param, const QVRResponsePtr &refusal,
                                          const QStringList &mids)
{
    // A refused session comes in two shapes: an answer whose ret carries the code, or a network
    // error. A null refusal fails both casts, and other failures are not asked again.
    const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(refusal);
    const auto failure = std::dynamic_pointer_cast<QVRNetErrorModel>(refusal);
    const bool session = (answer && answer->ret.trimmed().toLongLong() == PelmoBaseRequestConfiguration::kSessionReplaced)
                         || (failure && failure->errorCode == QVRNetErrorModel::SessionRefused);
    if (!session)
        return;
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    const QVRRequestConfigurationPtr configure = network ? network->configure() : nullptr;
    if (!configure)
        return;
    {
        // A screen asks for each member it draws: the refusals of one login
        // are asked again together.
        std::lock_guard guard(m_askAgain->lock);
        // The ids are added before pending is tested, so a refusal that finds a round under way
        // still joins it. After refusals for 7 and then for 7 and 8, one round asks for 7 and 8.
        for (const QString &mid : mids)
            if (!m_askAgain->mids.contains(mid))
                m_askAgain->mids.append(mid);
        if (std::exchange(m_askAgain->pending, true))
            return;
    }
    // A synchronous request cannot wait for the login that replaced its key;
    // the main thread learns when it ends.
    const std::weak_ptr<AskAgain> weak = m_askAgain;
    dispatchMainAsync([configure, refusal, param, weak] {
        configure->decideResend(refusal, param, [weak](bool again) {
            // loadCacheContacts waits for its request, so it is moved off the thread that reports
            // the end of the login.
            DispatchQueue::globalQueue()->async([weak, again] {
                const auto state = weak.lock();
                ContactModule *self = shared();
                // The state dies with its module, and a module created since has its own. Only the
                // module that was refused may take up these ids.
                if (!state || !self || self->m_askAgain != state)
                    return;
                QStringList mids;
                {
                    std::lock_guard guard(state->lock);
                    // Taking the ids and lowering pending happen under one lock, so a refusal
                    // arriving now either is in this round or starts the next. This is done even
                    // when the login failed; otherwise no later refusal could start a round.
                    mids = std::exchange(state->mids, {});
                    state->pending = false;
                }
                if (!again || mids.isEmpty())
                    return;
                // pending is already lowered, so if this request is refused too it can start a
                // round of its own.
                self->loadCacheContacts(mids);
                // The screens that drew these members without a name.
                PelmoRecordChange::announce(PelmoRecordChange::Kind::Member);
            });
        });
    });
}

bool ContactModule::isKnownMissing(const QString &mid) const
{
    std::lock_guard<std::mutex> guard(m_missingLock);
    // Notes made under another login do not count. They are cleared by the next successful
    // request.
    if (m_missingOwner != me())
        return false;
    const auto it = m_missing.constFind(mid);
    // At exactly kMissingMemorySeconds the member is asked for again. Expired notes stay in the
    // map until he is answered or noted anew.
    return it != m_missing.constEnd() && QVRTimeUtil::nowSeconds() - *it < kMissingMemorySeconds;
}

// ---- selection and display type ----

void ContactModule::clear(const QString &coId)
{
    // A company without a list in memory is left alone. The flag sits on shared records, so
    // whoever holds the list sees it cleared.
    if (const auto list = cachedCompanyContacts(coId))
        for (const auto &colleague : *list)
            if (colleague)
                colleague->selected = false;
}

void ContactModule::clear()
{
    for (const auto &person : friendContacts())
        if (person)
            person->selected = false;
    QVRDBMapper *db = contactDatabase();
    if (!db)
        return;
    // The companies are taken from the table because the keys of the list cache are digests, from
    // which no company id can be read back.
    const auto companies =
        db->search(QVRRecordClass::of<CoInfoData>(), QVRDBWhere(QStringLiteral("userMid=?"), {me()}), QString(), 0, 1000);
    for (const auto &record : companies)
        if (const auto company = std::dynamic_pointer_cast<CoInfoData>(record))
            clear(company->coId());
}

QStringList ContactModule::signs()
{
    // Built once: A to Z at 0 to 25 and "#" at 26. _group relies on these positions.
    static const QStringList letters = [] {
        QStringList out;
        for (char c = 'A'; c <= 'Z'; ++c)
            out.append(QString(QLatin1Char(c)));
        out.append(QStringLiteral("#"));
        return out;
    }();
    return letters;
}

std::shared_ptr<DispatchQueue> ContactModule::serialQueue()
{
    // One queue for the whole process, which outlives any module. That is why the destructor has
    // to wait on it.
    static const std::shared_ptr<DispatchQueue> queue = DispatchQueue::createSerial(QStringLiteral("contactLoadserialQueue"));
    return queue;
}

quint64 ContactModule::companyContactDisplayType(const QString &coId) const
{
    // The key holds the member and the company, so each pair keeps its own choice; one never set
    // reads as 0.
    const QString key = UserDefaultsKeyManager::getContactDisplayTypeKey(me(), coId);
    const UserDefaults &defaults = UserDefaults::standardUserDefaults();
    return defaults.contains(key) ? quint64(defaults.integerForKey(key)) : 0;
}

void ContactModule::setCompanyContactDisplayType(qint64 type, const QString &coId)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setInteger(UserDefaultsKeyManager::getContactDisplayTypeKey(me(), coId), type);
    defaults.synchronize();
}

// ---- in-memory lists ----

ContactModule::FriendList ContactModule::friendContacts() const
{
    // Returns a copy of the list, so callers can walk it without the lock while setFriendContacts
    // puts another in place. The records themselves are shared.
    std::lock_guard<std::mutex> guard(m_friendLock);
    return m_friendContacts;
}

void ContactModule::setFriendContacts(const FriendList &friends)
{
    {
        std::lock_guard<std::mutex> guard(m_friendLock);
        m_friendContacts = friends;
        // Tells an empty list that was set from a list not yet set.
        m_friendContactsSet = true;
    }
    // Posted after the lock is released, because an observer that calls friendContacts() would
    // otherwise block on the mutex held here.
    NotificationCenter::defaultCenter().post(kFriendContactsChangedNotification);
}

std::optional<ContactModule::ColleagueList> ContactModule::cachedCompanyContacts(const QString &coId) const
{
    // Nothing held means not loaded, and is answered as nullopt; an empty list means loaded
    // without colleagues. companyContact depends on the difference.
    const QVariant held = m_cache->objectForKey(_cacheKey(me(), coId));
    if (!held.isValid())
        return std::nullopt;
    return held.value<ColleagueList>();
}

void ContactModule::setCachedCompanyContacts(const QString &coId, const ColleagueList &colleagues)
{
    // The login member is part of the key, so lists of two logins stay apart. The cost of 1 makes
    // kListCacheLimit a number of lists.
    m_cache->setObject(QVariant::fromValue(colleagues), _cacheKey(me(), coId), 1);
}

void ContactModule::removeCachedCompanyContacts(const QString &coId)
{
    m_cache->removeObjectForKey(_cacheKey(me(), coId));
}

ContactModule::ColleagueList ContactModule::readLightCompanyContacts(const QString &coId) const
{
    ColleagueList out;
    auto *db = dynamic_cast<QVRDBHelper *>(contactDatabase());
    if (!db)
        return out;
    // Reads just the columns a list row needs and leaves out statuses 2 and 4. The order of the
    // result is not set here.
    const auto rows = db->searchBasePropertys(
        QVRRecordClass::of<CompanyContactData>(),
        QVRDBWhere(QStringLiteral("userMid=? and coId=? and status not in (2,4)"), {me(), coId}), QString(), 0,
        1000000,
        {QStringLiteral("primaryKey"), QStringLiteral("mName"), QStringLiteral("status"), QStringLiteral("mid"),
         QStringLiteral("departmentId"), QStringLiteral("pinyin")},
        true);
    out.reserve(rows.size());
    for (const auto &row : rows)
        if (auto colleague = std::dynamic_pointer_cast<CompanyContactData>(row)) {
            // The other fields are still blank, so the record gets a loader that completes it when
            // they are needed.
            if (!colleague->isGetDetail())
                ContactData::installDetailLoader(colleague);
            out.append(colleague);
        }
    return out;
}

ContactModule::FriendList ContactModule::readLightFriendContacts() const
{
    FriendList out;
    auto *db = dynamic_cast<QVRDBHelper *>(contactDatabase());
    if (!db)
        return out;
    // Unlike for colleagues, no status is left out, so whoever shows this list must look at the
    // status.
    const auto rows = db->searchBasePropertys(
        QVRRecordClass::of<FriendContactData>(), QVRDBWhere(QStringLiteral("userMid=?"), {me()}), QString(), 0,
        1000000,
        {QStringLiteral("primaryKey"), QStringLiteral("mName"), QStringLiteral("status"), QStringLiteral("mid"),
         QStringLiteral("pinyin")},
        true);
    out.reserve(rows.size());
    for (const auto &row : rows)
        if (auto person = std::dynamic_pointer_cast<FriendContactData>(row)) {
            if (!person->isGetDetail())
                ContactData::installDetailLoader(person);
            out.append(person);
        }
    return out;
}

// ---- search and grouping ----

bool ContactModule::matchText(const QString &text, const QString &searchText)
{
    if (!contactNotEmpty(text) || !contactNotEmpty(searchText))
        return false;
    // A direct match may lie anywhere in the text and minds the case. The comparison of initials
    // below starts at the first character and does not.
    if (text.contains(searchText))
        return true;
    // A surname whose surname reading differs from the table's letter may be
    // typed with either initial.
    const ContactPinyin::Surname *surname = ContactPinyin::surnameOf(text);
    bool matched = false;
    // Compares character by character: "lp" matches 李鹏 through l and p, while "p" fails at 李.
    for (qsizetype i = 0;; ++i) {
        if (i >= searchText.size())
            return matched;
        // A search longer than the text cannot match, so "lpx" fails for 李鹏 at the third
        // character.
        if (i >= text.size())
            return false;
        char16_t c = text.at(i).unicode();
        // Zero stands for no second initial and equals no letter typed.
        char16_t other = 0;
        // Latin letters in a name stand for themselves, so mixed names work: "lip" matches Li鹏.
        if (!isAsciiLetter(c)) {
            if (surname && i < surname->initials.size())
                other = surname->initials.at(i).unicode();
            c = ContactPinyin::hanziPinyinInitial(c);
        }
        const char16_t e = searchText.at(i).unicode();
        // Digits, hanzi and signs in the search can match only as part of the text, which was
        // tried above.
        if (!isAsciiLetter(e))
            return false;
        // The second initial is compared as it stands, so the surname table must hold lower-case
        // letters.
        if (lower(e) != lower(c) && lower(e) != other)
            return false;
        matched = true;
    }
}

QVariantMap ContactModule::_group(const ContactList &records)
{
    // Grouping reads details of every record: complete them in bulk.
    ContactData::getDetails(records);
    const QStringList titles = signs();
    QList<ContactList> sections(titles.size());
    for (const auto &record : records) {
        if (!record)
            continue;
        const QString name = record->displayName();
        // The "#" section, which takes nameless records and those for which no letter is found.
        int section = 26;
        if (!name.isEmpty()) {
            const QString pinyin = record->pinyinValue();
            char16_t letter = u'#';
            // The stored pinyin goes first and the name is asked only without one. A pinyin
            // "lipeng" gives 'L' (108 - 32 = 76) and so section 11. A pinyin field that begins
            // with a hanzi goes by that character's initial.
            if (!pinyin.isEmpty()) {
                const char16_t c = pinyin.at(0).unicode();
                if (isAsciiLetter(c))
                    letter = c >= u'a' ? char16_t(c - 32) : c;
                else if (const char16_t initial = ContactPinyin::hanziPinyinInitial(c); initial != u'#')
                    letter = char16_t(initial - 32);
            } else {
                letter = ContactPinyin::nameInitial(name);
            }
            if (letter >= u'A' && letter <= u'Z')
                section = letter - u'A';
        }
        sections[section].append(record);
    }
    QVariantMap groups;
    // Empty sections are included too. The map sorts its keys itself and would put "#" before "A",
    // so the index carries the real place.
    for (int i = 0; i < titles.size(); ++i)
        groups.insert(titles.at(i), QVariantMap{{QStringLiteral("datas"), QVariant::fromValue(sortContacts(sections.at(i)))},
                                                {QStringLiteral("index"), i}});
    return groups;
}

ContactModule::ContactList ContactModule::sortContacts(const ContactList &records)
{
    if (records.isEmpty())
        return records;
    // The last record decides for the whole list whether the order number counts. A null last
    // record means it does not.
    const bool colleagues = dynamic_cast<const CompanyContactData *>(records.last().get()) != nullptr;
    // The keys are worked out once per record, since reading the pinyin and the surname in every
    // comparison would repeat them many times.
    struct Keyed {
        QVariant order;
        // A colleague's own order number, compared without the variant.
        bool plainOrder = false;
        int orderNum = 0;
        // The reading split after the surname: the run-together readings
        // put 林超欧 ("linchaoou") before 李鹏 ("lipeng"); by surname first,
        // "li" comes before "lin".
        QVariant surname;
        QVariant given;
        ContactPtr record;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(records.size()));
    for (const auto &record : records) {
        Keyed k;
        k.record = record;
        if (record) {
            const QString pinyin = record->pinyinValue();
            const ContactPinyin::Surname *surname = ContactPinyin::surnameOf(record->displayName());
            // For 林超欧 the surname reading is "lin", which splits "linchaoou" into "lin" and
            // "chaoou". A pinyin that does not start with the reading is kept whole as the surname
            // key, with an empty given part.
            if (surname && pinyin.startsWith(surname->reading, Qt::CaseInsensitive)) {
                k.surname = QVariant(pinyin.left(surname->reading.size()));
                k.given = QVariant(pinyin.mid(surname->reading.size()));
            } else {
                k.surname = QVariant(pinyin);
                k.given = QVariant(QString());
            }
            if (colleagues) {
                if (const auto *colleague = dynamic_cast<const CompanyContactData *>(record.get())) {
                    k.plainOrder = true;
                    k.orderNum = colleague->orderNum;
                    k.order = QVariant(colleague->orderNum);
                } else {
                    // A record of another class in a colleague list is asked by name for its
                    // number, and is then compared through the variants.
                    k.order = record->valueForKey(QStringLiteral("orderNum"));
                }
            }
        }
        keyed.push_back(std::move(k));
    }
    // Stable, so records equal in all keys keep the order they came in and a list does not shuffle
    // between two sorts.
    std::stable_sort(keyed.begin(), keyed.end(), [colleagues](const Keyed &a, const Keyed &b) {
        if (colleagues) {
            if (a.plainOrder && b.plainOrder) {
                // The higher number comes first: 5 before 3. The variant comparison gets the same
                // result by swapping its arguments.
                if (a.orderNum != b.orderNum)
                    return a.orderNum > b.orderNum;
            } else if (const int order = QVRFoundationArray::compareValues(b.order, a.order); order != 0) {
                return order < 0;
            }
        }
        if (const int surname = QVRFoundationArray::compareValues(a.surname, b.surname); surname != 0)
            return surname < 0;
        return QVRFoundationArray::compareValues(a.given, b.given) < 0;
    });
    ContactList out;
    out.reserve(records.size());
    // Null records are kept, so the result has as many entries as the input.
    for (const Keyed &k : keyed)
        out.append(k.record);
    return out;
}

template <class T>
QList<std::shared_ptr<T>> ContactModule::loadByKeys(const ContactSearchIndex::Keys &keys) const
{
    QList<std::shared_ptr<T>> out;
    QVRDBMapper *db = contactDatabase();
    if (!db || keys.isEmpty())
        return out;
    // Limits the placeholders of one statement: 1200 keys are read as 500, 500 and 200.
    constexpr qsizetype kChunk = 500;
    for (qsizetype from = 0; from < keys.size(); from += kChunk) {
        const qsizetype count = std::min(kChunk, keys.size() - from);
        QString marks = QStringLiteral("?");
        // The first mark stands alone and the others bring their comma, so three keys give
        // "?,?,?".
        marks += QStringLiteral(",?").repeated(count - 1);
        QVariantList values;
        values.reserve(count);
        for (qsizetype i = from; i < from + count; ++i)
            values.append(keys.at(i));
        // Rows come in the order the database gives them, not in that of the keys. A key whose row
        // has gone since the search simply adds nothing.
        const auto rows = db->search(QVRRecordClass::of<T>(),
                                     QVRDBWhere(QStringLiteral("primaryKey in (%1)").arg(marks), values), QString(), 0,
                                     0, true);
        for (const auto &row : rows)
            if (auto record = std::dynamic_pointer_cast<T>(row))
                out.append(record);
    }
    return out;
}

// ContactLists.cpp reads these too; an optimised build inlines the others away.
template QList<std::shared_ptr<CompanyContactData>> ContactModule::loadByKeys<CompanyContactData>(const ContactSearchIndex::Keys &) const;
template QList<std::shared_ptr<FriendContactData>> ContactModule::loadByKeys<FriendContactData>(const ContactSearchIndex::Keys &) const;

namespace {

// Stops at the first match, which also means the index is not used after the removal has moved the
// rest.
template <class List>
void dropFirstOwn(List &list, const QString &owner)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i) && list.at(i)->mid == owner) {
            list.removeAt(i);
            return;
        }
}

}  // namespace

void ContactModule::searchContacts(const SearchCallback &callback, quint64 showType, const QString &searchText)
{
    // An empty search ends without calling the callback, so a caller must not wait for an answer
    // then.
    if (!contactNotEmpty(searchText))
        return;
    auto friends = loadByKeys<FriendContactData>(searchFriendKeys(searchText, {2, 3, 4}));
    auto colleagues = loadByKeys<CompanyContactData>(searchColleagueKeys(searchText, {2, 3}, 5));
    // The login member is taken out after the limit was applied, so of five colleagues found four
    // may be left.
    if (showType == 2) {
        dropFirstOwn(friends, me());
        dropFirstOwn(colleagues, me());
    }
    if (!callback)
        return;
    if (colleagues.isEmpty()) {
        // No colleagues is answered with nullopt rather than an empty map.
        callback(friends, std::nullopt);
        return;
    }
    // A colleague without a company id appears in no group, and the order of the companies is not
    // defined.
    QHash<QString, ColleagueList> byCompany;
    for (const auto &colleague : colleagues)
        if (contactNotEmpty(colleague->coId()))
            byCompany[colleague->coId()].append(colleague);
    callback(friends, byCompany);
}

void ContactModule::searchPelmoContacts(const PelmoSearchCallback &callback, quint64 showType,
                                        const QString &searchText, int limit)
{
    if (!contactNotEmpty(searchText))
        return;
    auto friends = loadByKeys<FriendContactData>(searchFriendKeys(searchText, {2, 3, 4}, limit));
    // Differs from searchContacts in that status 4 is left out too, the caller's limit holds for
    // both tables, and the colleagues come as one flat list.
    auto colleagues = loadByKeys<CompanyContactData>(searchColleagueKeys(searchText, {2, 3, 4}, limit));
    if (showType == 2) {
        dropFirstOwn(friends, me());
        dropFirstOwn(colleagues, me());
    }
    if (!callback)
        return;
    if (colleagues.isEmpty())
        callback(friends, std::nullopt);
    else
        callback(friends, colleagues);
}

// ---- the search index ----

ContactModule::Index &ContactModule::currentIndex()
{
    // The caller must hold m_indexLock for as long as it uses the returned reference, since a
    // reset or a change of login replaces the index.
    const QString owner = me();
    if (m_index && m_index->owner == owner) {
        applyPending(*m_index);
        return *m_index;
    }
    // Changes stored while the tables are read are queued and applied after;
    // earlier ones are in the tables already.
    m_indexBuilt.store(true);
    {
        std::lock_guard<std::mutex> guard(m_pendingLock);
        // Under the lock, as stores on other threads may be queuing at this moment.
        m_pending.clear();
    }
    m_index = std::make_unique<Index>();
    m_index->owner = owner;
    auto *db = dynamic_cast<QVRDBHelper *>(contactDatabase());
    if (!db)
        return *m_index;
    const QVRDBWhere mine(QStringLiteral("userMid=?"), {owner});
    // The columns needed for the key, the owner ids and the status; the searched texts are added
    // per table.
    QStringList columns = {QStringLiteral("primaryKey"), QStringLiteral("mid"), QStringLiteral("coId"),
                           QStringLiteral("status")};
    for (const auto &row : db->searchBasePropertys(QVRRecordClass::of<CompanyContactData>(), mine, QString(), 0, 0,
                                                   columns + kColleagueColumns, false))
        if (const auto colleague = std::dynamic_pointer_cast<CompanyContactData>(row))
            m_index->colleagues.upsert(colleagueRow(*colleague));
    // The friend query goes without the company id and takes fmid instead.
    columns.removeAll(QStringLiteral("coId"));
    columns.append(QStringLiteral("fmid"));
    for (const auto &row : db->searchBasePropertys(QVRRecordClass::of<FriendContactData>(), mine, QString(), 0, 0,
                                                   columns + kFriendColumns, false))
        if (const auto person = std::dynamic_pointer_cast<FriendContactData>(row))
            m_index->friends.upsert(friendRow(*person));
    // Applied after the table was read, so a row changed during the reading ends in its newer
    // form. A change the reading already saw is put in again under the same key, which does no
    // harm.
    applyPending(*m_index);
    return *m_index;
}

void ContactModule::contactRowStored(const ContactData &record)
{
    // Until the first build nothing is queued: the build reads the table, where the row already
    // is.
    if (!m_indexBuilt.load())
        return;
    Change change;
    // Kept with the change, because another member may be logged in by the time it is applied.
    change.owner = record.userMid();
    // The exact class is compared, which makes the static_cast valid and leaves strangers out of
    // the index.
    if (record.metaObject() == &CompanyContactData::staticMetaObject) {
        change.colleague = true;
        change.row = colleagueRow(static_cast<const CompanyContactData &>(record));
    } else if (record.metaObject() == &FriendContactData::staticMetaObject) {
        change.row = friendRow(static_cast<const FriendContactData &>(record));
    } else {
        return;
    }
    std::lock_guard<std::mutex> guard(m_pendingLock);
    m_pending.push_back(std::move(change));
}

void ContactModule::contactRowDeleted(const ContactData &record)
{
    if (!m_indexBuilt.load())
        return;
    Change change;
    change.owner = record.userMid();
    change.deleted = true;
    // A deletion needs no more than the key. Changes keep their order in the queue, so a row
    // stored and then deleted ends deleted.
    change.row.primaryKey = record.primaryKeyValue();
    if (record.metaObject() == &CompanyContactData::staticMetaObject)
        change.colleague = true;
    else if (record.metaObject() != &FriendContactData::staticMetaObject)
        return;
    std::lock_guard<std::mutex> guard(m_pendingLock);
    m_pending.push_back(std::move(change));
}

void ContactModule::applyPending(Index &index)
{
    std::vector<Change> changes;
    {
        std::lock_guard<std::mutex> guard(m_pendingLock);
        // The queue is emptied by a swap, so a thread storing a row waits for that alone and not
        // for the index work.
        changes.swap(m_pending);
    }
    for (const Change &change : changes) {
        // Changes of another login are dropped: when he is current again, the index is built anew
        // from his rows.
        if (change.owner != index.owner)
            continue;
        ContactSearchIndex &rows = change.colleague ? index.colleagues : index.friends;
        if (change.deleted)
            rows.remove(change.row.primaryKey);
        else
            rows.upsert(change.row);
    }
}

void ContactModule::resetSearchIndex()
{
    std::lock_guard<std::mutex> guard(m_indexLock);
    // The next search builds the index again. m_indexBuilt stays true, so changes are still queued
    // until that build clears them.
    m_index.reset();
}

ContactSearchIndex::Keys ContactModule::searchKeys(bool colleagues, const QString &text,
                                                   const QList<quint64> &excludedStatus, int limit)
{
    // Held during the whole search, because the rows belong to m_index and must not be replaced or
    // changed meanwhile.
    std::lock_guard<std::mutex> guard(m_indexLock);
    const Index &index = currentIndex();
    const ContactSearchIndex &rows = colleagues ? index.colleagues : index.friends;
    // A negative limit becomes 0 before the cast, which would turn -1 into the largest size_t.
    return rows.searchKeys(text, ContactSearchIndex::maskOf(excludedStatus), size_t(std::max(limit, 0)));
}

ContactSearchIndex::Keys ContactModule::searchColleagueKeys(const QString &text, const QList<quint64> &excludedStatus, int limit)
{
    return searchKeys(true, text, excludedStatus, limit);
}

ContactSearchIndex::Keys ContactModule::searchFriendKeys(const QString &text, const QList<quint64> &excludedStatus, int limit)
{
    return searchKeys(false, text, excludedStatus, limit);
}

size_t ContactModule::searchIndexMemory()
{
    std::lock_guard<std::mutex> guard(m_indexLock);
    // Builds the index if there is none yet, so even asking for its size can read both tables.
    const Index &index = currentIndex();
    return index.colleagues.memoryBytes() + index.friends.memoryBytes();
}

// ---- ContactModuleProtocol ----

std::optional<PelmoContactSummary> ContactModule::getContact(const QString &mid, const QString &coId) const
{
    // The protocol's method is const, but a look-up fills the cache.
    const auto person = const_cast<ContactModule *>(this)->contact(mid, coId);
    if (!person)
        return std::nullopt;
    return PelmoContactSummary{person->displayName(), person->mLogoValue()};
}

// ---- ContactNameLookupProtocol ----

std::optional<ContactNameEntry> ContactModule::getContactByName(const QString &name, const QString &coId) const
{
    auto *self = const_cast<ContactModule *>(this);
    // Current names go first, so a name now borne by somebody is his, even if another member used
    // it before. The look-up through the former name has autoLoad off and so sends no request.
    auto person = self->contactWithName(name, coId);
    // A mention written before its member's rename names him by a former name.
    if (!person)
        if (const QString mid = ContactFormerNames::memberOf(contactDatabase(), me(), name); !mid.isEmpty())
            person = self->contact(mid, coId, false);
    if (!person)
        return std::nullopt;
    // The name returned is the present one, which can differ from the name asked for.
    return ContactNameEntry{person->msgMid(), person->displayName(), int(person->source())};
}

bool ContactModule::isKnownName(const QString &userMid, const QString &name) const
{
    QVRDBMapper *db = contactDatabase();
    if (!db || !contactNotEmpty(name))
        return false;
    // Asks the tables one after another and stops at the first that knows the name; former names
    // come last. The owner is the parameter, not the current login, so the caller decides whose
    // contacts count.
    return db->isExistsClass(QVRRecordClass::of<CompanyContactData>(),
                             QVRDBWhere(QStringLiteral("userMid=? and mName=?"), {userMid, name}))
        || db->isExistsClass(QVRRecordClass::of<FriendContactData>(),
                             QVRDBWhere(QStringLiteral("userMid=? and (mName=? or summary=?)"), {userMid, name, name}))
        || db->isExistsClass(QVRRecordClass::of<CachedContactData>(),
                             QVRDBWhere(QStringLiteral("userMid=? and mName=?"), {userMid, name}))
        || !ContactFormerNames::memberOf(db, userMid, name).isEmpty();
}
