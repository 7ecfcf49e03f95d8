// The contact module's sync with the server: colleagues of a company (801
// full, 357 changes), departments (830, 832), friends (1250, 1251) and
// labels (1252, 1254).

#include "ContactModule.h"

#include "Profession/Contact/ContactFormerNames.h"

#include "Cache/QVRMemoryCache.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRJsonReader.h"
#include "Foundation/QVRJsonWriter.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Contact/ContactSyncState.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Core/Model/Contact/FriendLabelData.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"

#include <QSet>
#include <optional>

namespace {

using Rows = QList<QVRJsonModelPtr>;
using Run = ContactModule::Sync::Run;
// (records or nothing, success, total, page, finished)
using PageFn = std::function<void(const std::optional<Rows> &, bool, qint64, int, bool)>;

struct PageRequest {
    int code = 0;
    QString coId;  // empty: no company
    QString modifyTime;
    const QMetaObject *cls = nullptr;
    std::shared_ptr<QVRNetworkProtocol> network;
    // Asked after a full page: whether to ask the next one.
    std::function<bool(const Rows &)> goOn;
    bool globalUnique = false;
};

QVRDBHelper *syncDatabase()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? dynamic_cast<QVRDBHelper *>(hub->dbModule()) : nullptr;
}

bool syncNotEmpty(const QString &text)
{
    return NSStrUtil::notEmptyOrNull(text);
}

// Pages one after another; a page shorter than a full one ends the series.
void requestPage(const PageRequest &request, int page, const PageFn &fn)
{
    if (!request.network) {
        fn(std::nullopt, false, 0, page, true);
        return;
    }
    auto param = syncNotEmpty(request.coId) ? ServiceParam::param(request.code, request.coId)
                                        : ServiceParam::param(request.code);
    param->setSize(ContactModule::kPageSize);
    param->setGlobalUnique(request.globalUnique);
    param->put(QStringLiteral("page"), QString::number(page));
    if (!request.modifyTime.isEmpty())
        param->put(QStringLiteral("modifyTime"), request.modifyTime);
    request.network->downloadDataFromServer(
        param, nullptr,
        [request, page, fn](const QVRResponsePtr &response, const QByteArray &) {
            if (!response || !response->isSuccess()) {
                fn(std::nullopt, false, 0, page, true);
                return;
            }
            const auto rows = response->getArrayObjects(request.cls);
            const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
            const qint64 total = answer ? answer->total : 0;
            const qsizetype count = rows ? rows->size() : 0;
            if (count < ContactModule::kPageSize || (request.goOn && !request.goOn(*rows))) {
                fn(rows, true, total, page, true);
                return;
            }
            fn(rows, true, total, page, false);
            requestPage(request, page + 1, fn);
        },
        [page, fn](const QVRResponsePtr &) { fn(std::nullopt, false, 0, page, true); });
}

// The run to start, or null when the caller joined a running one.
std::shared_ptr<Run> join(ContactModule::Sync &sync, const QString &key, bool full,
                          std::function<void(bool, bool)> completion, ContactModule::ProgressCallback progress)
{
    std::lock_guard guard(sync.lock);
    auto &slot = sync.running[key];
    const bool joined = bool(slot);
    if (!slot) {
        slot = std::make_shared<Run>();
        slot->full = full;
    }
    if (completion)
        slot->completions.append(std::move(completion));
    if (progress)
        slot->progress.append(std::move(progress));
    return joined ? nullptr : slot;
}

void finish(ContactModule::Sync &sync, const QString &key, const std::shared_ptr<Run> &run, bool success)
{
    QList<std::function<void(bool, bool)>> completions;
    bool full = false;
    {
        std::lock_guard guard(sync.lock);
        if (sync.running.value(key) == run)
            sync.running.remove(key);
        completions.swap(run->completions);
        full = run->full;
    }
    for (const auto &completion : completions)
        completion(success, full);
}

void reportProgress(ContactModule::Sync &sync, const std::shared_ptr<Run> &run, qint64 total, qint64 index)
{
    QList<ContactModule::ProgressCallback> progress;
    {
        std::lock_guard guard(sync.lock);
        progress = run->progress;
    }
    for (const auto &callback : progress)
        callback(total, index);
}

// Thinned to about fifty calls: every index for fewer than fifty records.
QList<qint64> progressIndexes(qint64 from, qint64 count, qint64 total)
{
    QList<qint64> out;
    const qint64 step = total / 50;
    for (qint64 index = from; index < from + count; ++index)
        if (step == 0 || index % step == 0)
            out.append(index);
    return out;
}

QString maxModifyTime(const QString &table, const QString &owner, const std::optional<QString> &coId)
{
    QVRDBHelper *db = syncDatabase();
    if (!db)
        return QString();
    if (coId)
        return db->executeScalarWithSQL(
            QStringLiteral("select max(modifyTime) from %1 where userMid=? and coId=?").arg(table), {owner, *coId},
            table);
    return db->executeScalarWithSQL(QStringLiteral("select max(modifyTime) from %1 where userMid=?").arg(table),
                                    {owner}, table);
}

// Replaces the rows the condition selects by `rows`, all or nothing.
bool replaceRows(const QString &table, const QString &condition, const QVariantList &values,
                 const QVRDBMapper::Records &rows)
{
    QVRDBHelper *db = syncDatabase();
    if (!db)
        return false;
    bool ok = true;
    const bool committed = db->inTransaction(
        [&](QVRDatabase *connection, bool *rollback) {
            if (!connection) {
                ok = false;
                return;
            }
            if (!connection->executeUpdate(QStringLiteral("delete from %1 where %2").arg(table, condition), values)) {
                ok = false;
                *rollback = true;
                return;
            }
            for (bool stored : db->insertEachOn(connection, rows))
                if (!stored) {
                    ok = false;
                    *rollback = true;
                    return;
                }
        },
        table);
    return committed && ok;
}

void postProgress(const QString &name, float progress)
{
    const QVariantMap object{{QStringLiteral("name"), name}, {QStringLiteral("progress"), progress}};
    auto post = [object] {
        NotificationCenter::defaultCenter().post(PelmoMainModule::kContactLoadProgressNotification, object);
    };
    if (isMainThread())
        post();
    else
        dispatchMainAsync(post);
}

QString companyKey(const QString &coId)
{
    return QStringLiteral("co:") + coId;
}

const QString kFriendsKey = QStringLiteral("friends");

// Group pictures showing a changed member are drawn again (when the
// discussion module is part of the build).
void refreshGroupIcons(const QString &mid)
{
    const auto *hub = dynamic_cast<const PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
    if (const auto discuss = hub ? hub->discussModule() : nullptr)
        discuss->refreshIconByMid(mid);
}

// A server that ignores "page" sends the same departments again.
std::function<bool(const Rows &)> bringsNewDepartments(const std::shared_ptr<QSet<qint64>> &seen)
{
    return [seen](const Rows &rows) {
        bool fresh = false;
        for (const auto &row : rows)
            if (const auto depart = std::dynamic_pointer_cast<DepartmentData>(row))
                if (!seen->contains(depart->departmentId)) {
                    seen->insert(depart->departmentId);
                    fresh = true;
                }
        return fresh;
    };
}

template <class T>
QVRDBMapper::Records stamped(const std::optional<Rows> &rows, const QString &owner, const QString &coId,
                             bool keepAnswerCompany)
{
    QVRDBMapper::Records out;
    if (!rows)
        return out;
    for (const auto &row : *rows) {
        auto record = std::dynamic_pointer_cast<T>(row);
        if (!record)
            continue;
        record->setUserMid(owner);
        if (!keepAnswerCompany || !syncNotEmpty(record->coId()))
            if (syncNotEmpty(coId))
                record->setCoId(coId);
        record->setPrimaryKey(QString());
        out.append(record);
    }
    return out;
}

// A changed friend's row may carry only some fields (an ended friendship
// sends its ids, status and time): what it leaves out keeps the stored value,
// so the person's name and picture stay known.
void keepUnsent(FriendContactData &changed, const FriendContactData &stored)
{
    const FriendContactData untouched;
    const QMetaObject *meta = changed.metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isWritable())
            continue;
        const QString key = QString::fromLatin1(property.name());
        const QVariant value = changed.valueForKey(key);
        const bool unsent = value.metaType().id() == QMetaType::QString ? value.toString().isNull()
                                                                          : value == untouched.valueForKey(key);
        if (unsent)
            changed.safeSetValue(stored.valueForKey(key), key);
    }
}

}  // namespace

void ContactModule::setSyncNetwork(std::shared_ptr<QVRNetworkProtocol> network)
{
    std::lock_guard guard(m_sync->lock);
    m_sync->network = std::move(network);
}

namespace {

// A full load: pages collected on the serial queue with thinned progress,
// then `commit` there with every row; `done` on the main thread.
void collectAll(const std::shared_ptr<ContactModule::Sync> &sync, const std::shared_ptr<Run> &run, const PageRequest &request,
                std::function<QVRDBMapper::Records(const std::optional<Rows> &)> stamp,
                std::function<bool(const QVRDBMapper::Records &)> commit, std::function<void(bool)> done)
{
    struct Collected {
        QVRDBMapper::Records rows;
        qint64 loaded = 0;
    };
    auto collected = std::make_shared<Collected>();
    const std::weak_ptr<bool> alive = sync->alive;
    requestPage(request, 1, [=](const std::optional<Rows> &rows, bool success, qint64 total, int, bool finished) {
        if (alive.expired())
            return;
        if (!success) {
            done(false);
            return;
        }
        ContactModule::serialQueue()->async([=] {
            if (alive.expired())
                return;
            const auto page = stamp(rows);
            const qint64 from = collected->loaded;
            collected->loaded += page.size();
            collected->rows += page;
            const QList<qint64> indexes = progressIndexes(from, page.size(), total);
            if (!indexes.isEmpty())
                dispatchMainAsync([sync, alive, run, indexes, total] {
                    if (alive.expired())
                        return;
                    for (qint64 index : indexes)
                        reportProgress(*sync, run, total, index);
                });
            if (!finished)
                return;
            const bool ok = commit(collected->rows);
            dispatchMainAsync([alive, done, ok] {
                if (!alive.expired())
                    done(ok);
            });
        });
    });
}

std::shared_ptr<QVRNetworkProtocol> networkOf(ContactModule::Sync &sync)
{
    {
        std::lock_guard guard(sync.lock);
        if (sync.network)
            return sync.network;
    }
    const auto *hub = dynamic_cast<const PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
    return hub ? hub->networkModule() : nullptr;
}

}  // namespace

std::shared_ptr<QVRNetworkProtocol> ContactModule::requestNetwork() const
{
    return networkOf(*m_sync);
}

// ---- colleagues ----

bool ContactModule::_isLastCompanyContactLoadOperationSuccess(const QString &coId) const
{
    return UserDefaults::standardUserDefaults().boolForKey(
        QStringLiteral("companyContactLoadOperationSuccess-%1-%2").arg(me(), coId));
}

void ContactModule::_companyContactLoadOperationSuccess(bool success, const QString &coId)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(QStringLiteral("companyContactLoadOperationSuccess-%1-%2").arg(me(), coId), success);
    defaults.synchronize();
}

void ContactModule::loadCompanyContactsFromServer(SuccessCallback complete, ProgressCallback progress,
                                                  const QString &coId)
{
    auto run = join(*m_sync, companyKey(coId), true,
                    complete ? std::function<void(bool, bool)>([complete](bool ok, bool) { complete(ok); }) : nullptr,
                    std::move(progress));
    if (run)
        fullCompanyLoad(coId, false);
}

void ContactModule::peopleReplaced(bool anyStored)
{
    m_cachedContacts->removeAllObjects();
    if (anyStored)
        PelmoRecordChange::announce(PelmoRecordChange::Kind::Member);
}

void ContactModule::fullCompanyLoad(const QString &coId, bool fallbackOfUpdate)
{
    const QString key = companyKey(coId);
    std::shared_ptr<Run> run;
    {
        std::lock_guard guard(m_sync->lock);
        run = m_sync->running.value(key);
    }
    if (!run)
        return;
    const QString owner = me();
    const std::shared_ptr<Sync> sync = m_sync;
    PageRequest request{kCompanyLoadRequest, coId, QString(), &CompanyContactData::staticMetaObject, networkOf(*sync), {}};
    collectAll(
        sync, run, request,
        [owner, coId](const std::optional<Rows> &rows) { return stamped<CompanyContactData>(rows, owner, coId, false); },
        [this, owner, coId](const QVRDBMapper::Records &rows) {
            ContactFormerNames::keep(syncDatabase(), owner, rows);
            const bool ok = replaceRows(QStringLiteral("CompanyContactData"), QStringLiteral("userMid=? and coId=?"),
                                        {owner, coId}, rows);
            if (ok) {
                resetSearchIndex();
                m_cache->removeObjectForKey(_cacheKey(owner, coId));
                peopleReplaced(!rows.isEmpty());
            }
            return ok;
        },
        [sync, key, run, fallbackOfUpdate](bool ok) {
            finish(*sync, key, run, ok);
            if (fallbackOfUpdate)
                NotificationCenter::defaultCenter().post(PelmoMainModule::kCurrentCompanyChangeNotification);
        });
    _loadOrUpdateDepart(coId);
}

void ContactModule::updateCompanyContactsFromServer(SuccessCallback complete, const QString &coId)
{
    // No company given: the current one.
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const QString company = syncNotEmpty(coId) || !hub ? coId : hub->coId();
    const QString key = companyKey(company);
    auto run = join(*m_sync, key, false,
                    complete ? std::function<void(bool, bool)>([complete](bool ok, bool) { complete(ok); }) : nullptr,
                    nullptr);
    if (!run)
        return;
    const QString owner = me();
    const QString time = maxModifyTime(QStringLiteral("CompanyContactData"), owner,
                                       syncNotEmpty(company) ? std::optional<QString>(company) : std::nullopt);
    if (time.isEmpty()) {
        // Nothing to compare with: the company is loaded in full instead.
        {
            std::lock_guard guard(m_sync->lock);
            run->full = true;
        }
        fullCompanyLoad(company, true);
        return;
    }
    const std::shared_ptr<Sync> sync = m_sync;
    const std::weak_ptr<bool> alive = sync->alive;
    PageRequest request{kCompanyUpdateRequest, company, time, &CompanyContactData::staticMetaObject, networkOf(*sync), {}};
    requestPage(request, 1, [this, sync, alive, key, run, owner, company](const std::optional<Rows> &rows, bool success, qint64,
                                                                int, bool finished) {
        if (alive.expired())
            return;
        for (const auto &row : rows.value_or(Rows()))
            if (const auto colleague = std::dynamic_pointer_cast<CompanyContactData>(row))
                refreshGroupIcons(colleague->mid);
        serialQueue()->async([this, sync, alive, key, run, owner, company, rows, success, finished] {
            if (alive.expired())
                return;
            if (!success) {
                finish(*sync, key, run, false);
                return;
            }
            QVRDBHelper *db = syncDatabase();
            const QVRDBMapper::Records changed = stamped<CompanyContactData>(rows, owner, company, true);
            ContactFormerNames::keep(db, owner, changed);
            for (const auto &record : changed) {
                if (!db)
                    break;
                const auto colleague = std::static_pointer_cast<CompanyContactData>(record);
                const QVRDBWhere byKey(QStringLiteral("primaryKey=?"), {colleague->primaryKeyValue()});
                const auto existed = db->searchSingle<CompanyContactData>(byKey);
                // A member who left (2, 4) is stored as such; when he comes
                // again his old rows go, in every company.
                db->deleteWithClass(QVRRecordClass::of<CompanyContactData>(),
                                    QVRDBWhere(QStringLiteral("userMid=? and mid=? and status in (2,4)"),
                                               {owner, colleague->mid}));
                db->deleteWithClass(QVRRecordClass::of<CachedContactData>(),
                                    QVRDBWhere(QStringLiteral("userMid=? and mid=?"), {owner, colleague->mid}));
                if (db->isExistsClass(QVRRecordClass::of<CompanyContactData>(), byKey))
                    db->updateToDB(colleague, byKey);
                else
                    db->insertToDB(QVRRecordPtr(colleague));
                // Dropped once the row is written: a look-up in between
                // would keep the old row.
                if (existed)
                    removeContact(existed->mid, existed->coId());
                removeContact(colleague->mid, colleague->coId());
                m_cache->removeObjectForKey(_cacheKey(owner, colleague->coId()));
            }
            resetSearchIndex();
            // What shows a member's name follows (stored now).
            if (rows && !rows->isEmpty())
                PelmoRecordChange::announce(PelmoRecordChange::Kind::Member);
            if (finished)
                finish(*sync, key, run, true);
        });
    });
    _loadOrUpdateDepart(company);
}

void ContactModule::loadCompanyContact(const std::shared_ptr<CoInfoData> &company, Completion complete)
{
    const auto callComplete = [complete] {
        if (complete)
            complete();
    };
    if (!syncNotEmpty(me()) || !company || !syncNotEmpty(company->coId())) {
        // The start-up chain goes on with the next company.
        callComplete();
        return;
    }
    const QString coId = company->coId();
    QVRDBHelper *db = syncDatabase();
    const bool stored = db && db->isExistsClass(QVRRecordClass::of<CompanyContactData>(),
                                                QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {me(), coId}));
    if (_isLastCompanyContactLoadOperationSuccess(coId) && stored) {
        updateCompanyContactsFromServer([callComplete](bool) { callComplete(); }, coId);
        return;
    }
    const QString name = QStringLiteral("加载“%1”企业通讯录").arg(company->coName);
    postProgress(name, 0);
    auto run = join(*m_sync, companyKey(coId), true,
                    [this, coId, callComplete](bool ok, bool full) {
                        // Only the outcome of a full load marks the company.
                        if (full)
                            _companyContactLoadOperationSuccess(ok, coId);
                        callComplete();
                    },
                    [name](qint64 total, qint64 index) {
                        postProgress(name + QStringLiteral("..."), total ? float(index) / float(total) : 0.f);
                    });
    if (run)
        fullCompanyLoad(coId, false);
}

void ContactModule::updateCompanyContactsFromServer(Completion complete, const QString &coId)
{
    updateCompanyContactsFromServer(complete ? SuccessCallback([complete](bool) { complete(); }) : SuccessCallback(),
                                    coId);
}

void ContactModule::deleteCompanyContact(const std::shared_ptr<CompanyContactData> &colleague)
{
    if (!colleague)
        return;
    colleague->deleteToStorage();
    const QString key = _cacheKey(colleague->userMid(), colleague->coId());
    const QVariant held = m_cache->objectForKey(key);
    if (!held.isValid())
        return;
    ColleagueList list = held.value<ColleagueList>();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i) && list.at(i)->mid == colleague->mid) {
            list.removeAt(i);
            m_cache->setObject(QVariant::fromValue(list), key, 1);
            return;
        }
}

// ---- departments ----

void ContactModule::_loadOrUpdateDepart(const QString &coId)
{
    QVRDBHelper *db = syncDatabase();
    if (db && db->isExistsClass(QVRRecordClass::of<DepartmentData>(),
                                QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {me(), coId})))
        _updateDepart(coId);
    else
        _loadDepart(coId);
}

void ContactModule::_loadDepart(const QString &coId)
{
    const QString key = QStringLiteral("dep:") + coId;
    auto run = join(*m_sync, key, true, nullptr, nullptr);
    if (!run)
        return;
    const QString owner = me();
    const std::shared_ptr<Sync> sync = m_sync;
    const std::weak_ptr<bool> alive = sync->alive;
    auto collected = std::make_shared<QVRDBMapper::Records>();
    auto seen = std::make_shared<QSet<qint64>>();
    PageRequest request{kDepartmentLoadRequest, coId, QString(), &DepartmentData::staticMetaObject, networkOf(*sync), {}};
    request.goOn = bringsNewDepartments(seen);
    request.globalUnique = true;
    requestPage(request, 1, [sync, alive, key, run, owner, coId, collected](const std::optional<Rows> &rows, bool success,
                                                                      qint64, int, bool finished) {
        if (alive.expired())
            return;
        if (!success) {
            finish(*sync, key, run, false);
            return;
        }
        // Pages merge in arrival order into one list: a serial queue, never the concurrent one.
        serialQueue()->async([sync, alive, key, run, owner, coId, collected, rows, finished] {
            if (alive.expired())
                return;
            QSet<qint64> known;
            for (const auto &row : *collected)
                known.insert(std::static_pointer_cast<DepartmentData>(row)->departmentId);
            for (const auto &row : stamped<DepartmentData>(rows, owner, coId, false))
                if (!known.contains(std::static_pointer_cast<DepartmentData>(row)->departmentId)) {
                    known.insert(std::static_pointer_cast<DepartmentData>(row)->departmentId);
                    collected->append(row);
                }
            if (!finished)
                return;
            const bool ok = replaceRows(QStringLiteral("DepartmentData"), QStringLiteral("userMid=? and coId=?"),
                                        {owner, coId}, *collected);
            finish(*sync, key, run, ok);
        });
    });
}

void ContactModule::_updateDepart(const QString &coId)
{
    const QString owner = me();
    const QString time = maxModifyTime(QStringLiteral("DepartmentData"), owner, coId);
    if (time.isEmpty())
        return;
    const QString key = QStringLiteral("dep:") + coId;
    auto run = join(*m_sync, key, false, nullptr, nullptr);
    if (!run)
        return;
    const std::shared_ptr<Sync> sync = m_sync;
    const std::weak_ptr<bool> alive = sync->alive;
    PageRequest request{kDepartmentUpdateRequest, coId, time, &DepartmentData::staticMetaObject, networkOf(*sync), {}};
    auto seen = std::make_shared<QSet<qint64>>();
    request.goOn = bringsNewDepartments(seen);
    request.globalUnique = true;
    requestPage(request, 1, [sync, alive, key, run, owner, coId](const std::optional<Rows> &rows, bool success, qint64, int,
                                                           bool finished) {
        if (alive.expired())
            return;
        if (!success) {
            finish(*sync, key, run, false);
            return;
        }
        serialQueue()->async([sync, alive, key, run, owner, coId, rows, finished] {
            if (alive.expired())
                return;
            QVRDBHelper *db = syncDatabase();
            for (const auto &row : stamped<DepartmentData>(rows, owner, coId, true)) {
                if (!db)
                    break;
                const auto depart = std::static_pointer_cast<DepartmentData>(row);
                const QVRDBWhere same(QStringLiteral("userMid=? and coId=? and departmentId=?"),
                                      {owner, depart->coId(), depart->departmentId});
                if (db->isExistsClass(QVRRecordClass::of<DepartmentData>(), same))
                    db->updateToDB(depart, QVRDBWhere(QStringLiteral("primaryKey=?"), {depart->primaryKeyValue()}));
                else
                    db->insertToDB(row);
            }
            if (finished)
                finish(*sync, key, run, true);
        });
    });
}

// ---- friends ----

bool ContactModule::_isLastFriendLoadOperationSuccess() const
{
    return UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("lastFriendLoadOperationSuccess-%1").arg(me()));
}

void ContactModule::_friendLoadOperationSuccess(bool success)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(QStringLiteral("lastFriendLoadOperationSuccess-%1").arg(me()), success);
    defaults.synchronize();
}

bool ContactModule::friendLoading() const
{
    return m_sync->friendLoading.load();
}

bool ContactModule::shouldLoadFromDB() const
{
    return m_sync->shouldLoadFromDB.load();
}

void ContactModule::loadFriendContactsFromServer(SuccessCallback complete, ProgressCallback progress)
{
    auto run = join(*m_sync, kFriendsKey, true,
                    complete ? std::function<void(bool, bool)>([complete](bool ok, bool) { complete(ok); }) : nullptr,
                    std::move(progress));
    if (run)
        fullFriendLoad();
}

void ContactModule::fullFriendLoad()
{
    std::shared_ptr<Run> run;
    {
        std::lock_guard guard(m_sync->lock);
        run = m_sync->running.value(kFriendsKey);
    }
    if (!run)
        return;
    const QString owner = me();
    const std::shared_ptr<Sync> sync = m_sync;
    PageRequest request{kFriendLoadRequest, QString(), QString(), &FriendContactData::staticMetaObject, networkOf(*sync), {}};
    collectAll(
        sync, run, request,
        [owner](const std::optional<Rows> &rows) { return stamped<FriendContactData>(rows, owner, QString(), false); },
        [this, owner](const QVRDBMapper::Records &rows) {
            ContactFormerNames::keep(syncDatabase(), owner, rows);
            const bool ok = replaceRows(QStringLiteral("FriendContactData"), QStringLiteral("userMid=?"), {owner}, rows);
            if (!ok)
                return false;
            resetSearchIndex();
            if (me() == owner && !rows.isEmpty()) {
                FriendList listed;
                for (const auto &row : rows) {
                    auto person = std::static_pointer_cast<FriendContactData>(row);
                    if (person->status != FriendContactData::Blacklisted && person->status != FriendContactData::Deleted)
                        listed.append(person);
                }
                setFriendContacts(listed);
            }
            peopleReplaced(!rows.isEmpty());
            return true;
        },
        [sync, run](bool ok) { finish(*sync, kFriendsKey, run, ok); });
}

void ContactModule::updateFriendContactsFromServer(SuccessCallback complete)
{
    // A caller arriving while an update runs is completed when it ends.
    auto run = join(*m_sync, kFriendsKey, false,
                    complete ? std::function<void(bool, bool)>([complete](bool ok, bool) { complete(ok); }) : nullptr,
                    nullptr);
    if (!run)
        return;
    const QString owner = me();
    const QString time = maxModifyTime(QStringLiteral("FriendContactData"), owner, std::nullopt);
    if (time.isEmpty()) {
        {
            std::lock_guard guard(m_sync->lock);
            run->full = true;
        }
        fullFriendLoad();
        return;
    }
    m_sync->friendLoading.store(true);
    const std::shared_ptr<Sync> sync = m_sync;
    const std::weak_ptr<bool> alive = sync->alive;
    PageRequest request{kFriendUpdateRequest, QString(), time, &FriendContactData::staticMetaObject, networkOf(*sync), {}};
    requestPage(request, 1, [this, sync, alive, run, owner](const std::optional<Rows> &rows, bool success, qint64, int,
                                                     bool finished) {
        if (alive.expired())
            return;
        if (finished)
            sync->friendLoading.store(false);
        serialQueue()->async([this, sync, alive, run, owner, rows, success, finished] {
            if (alive.expired())
                return;
            if (!success) {
                finish(*sync, kFriendsKey, run, false);
                return;
            }
            QVRDBHelper *db = syncDatabase();
            const QVRDBMapper::Records changed = stamped<FriendContactData>(rows, owner, QString(), false);
            ContactFormerNames::keep(db, owner, changed);
            for (const auto &row : changed) {
                if (!db)
                    break;
                const auto person = std::static_pointer_cast<FriendContactData>(row);
                const QString mid = person->friendMid();
                removeContact(mid, QString());
                const QVRDBWhere byKey(QStringLiteral("primaryKey=?"), {person->primaryKeyValue()});
                if (const auto stored = db->searchSingle<FriendContactData>(byKey)) {
                    keepUnsent(*person, *stored);
                    db->updateToDB(row, byKey);
                    m_cachedContacts->setObject(QVariant::fromValue(ContactPtr(person)), _cacheKey(mid, QString()));
                } else {
                    db->insertToDB(row);
                    m_cachedContacts->removeObjectForKey(_cacheKey(mid, QString()));
                    sync->shouldLoadFromDB.store(true);
                }
                refreshGroupIcons(mid);
            }
            resetSearchIndex();
            if (rows && !rows->isEmpty())
                PelmoRecordChange::announce(PelmoRecordChange::Kind::Member);
            if (finished) {
                finish(*sync, kFriendsKey, run, true);
                setFriendContacts(friendContacts());
            }
        });
    });
}

void ContactModule::updateFriendContactsFromServer(Completion complete)
{
    updateFriendContactsFromServer(complete ? SuccessCallback([complete](bool) { complete(); }) : SuccessCallback());
}

void ContactModule::loadFriendContact(Completion complete)
{
    const auto callComplete = [complete] {
        if (complete)
            complete();
    };
    if (!syncNotEmpty(me())) {
        callComplete();
        return;
    }
    QVRDBHelper *db = syncDatabase();
    const bool stored = db && db->isExistsClass(QVRRecordClass::of<FriendContactData>(),
                                                QVRDBWhere(QStringLiteral("userMid=?"), {me()}));
    if (_isLastFriendLoadOperationSuccess() && stored) {
        updateFriendContactsFromServer(SuccessCallback([callComplete](bool) { callComplete(); }));
        return;
    }
    postProgress(QStringLiteral("准备加载好友通讯录"), 0);
    auto run = join(*m_sync, kFriendsKey, true,
                    [this, callComplete](bool ok, bool full) {
                        if (full)
                            _friendLoadOperationSuccess(ok);
                        callComplete();
                    },
                    [](qint64 total, qint64 index) {
                        postProgress(QStringLiteral("加载好友通讯录..."), total ? float(index) / float(total) : 0.f);
                    });
    if (run)
        fullFriendLoad();
}

// ---- labels ----

void ContactModule::loadLabels()
{
    const QString owner = me();
    QVRDBHelper *db = syncDatabase();
    if (!db || !syncNotEmpty(owner)
        || db->isExistsClass(QVRRecordClass::of<FriendLabelData>(), QVRDBWhere(QStringLiteral("userMid=?"), {owner})))
        return;
    const auto network = networkOf(*m_sync);
    if (!network)
        return;
    auto param = ServiceParam::param(kLabelsRequest);
    param->setSize(kPageSize);
    network->baseNetworkTask(
        param,
        [owner](const QVRResponsePtr &response) {
            if (!response || !response->isSuccess())
                return;
            const auto rows = response->getArrayObjects(&FriendLabelData::staticMetaObject);
            QVRDBMapper::Records labels;
            for (const auto &row : rows.value_or(Rows()))
                if (auto label = std::dynamic_pointer_cast<FriendLabelData>(row)) {
                    label->setUserMid(owner);
                    label->setPrimaryKey(QString());
                    labels.append(label);
                }
            if (QVRDBHelper *store = syncDatabase(); store && !labels.isEmpty())
                store->insertArrayToDB(labels);
        },
        nullptr);
}

namespace {

ContactModule::ContactList peopleOf(const FriendLabelData &label, const QVariantList &objects)
{
    const bool company = !label.storedCoId().isNull();
    ContactModule::ContactList out;
    for (const QVariant &object : objects) {
        if (object.typeId() != QMetaType::QVariantMap)
            continue;
        if (company)
            out.append(QVRJsonModel::objectFromDictionary<CompanyContactData>(object.toMap()));
        else
            out.append(QVRJsonModel::objectFromDictionary<FriendContactData>(object.toMap()));
    }
    return out;
}

}  // namespace

void ContactModule::loadLabelFriends(const std::shared_ptr<FriendLabelData> &label, const LabelPeopleCallback &callback)
{
    if (!label)
        return;
    if (const auto held = label->friendDatas()) {
        if (callback)
            callback(*held, label);
        return;
    }
    const QVariant stored = QVRJsonReader::parse(QStringView(label->friends));
    if (stored.typeId() == QMetaType::QVariantList) {
        const ContactList people = peopleOf(*label, stored.toList());
        label->setFriendDatas(people);
        if (callback)
            callback(people, label);
    }
    const auto network = networkOf(*m_sync);
    if (!network)
        return;
    auto param = ServiceParam::param(kLabelPeopleRequest);
    param->put(QStringLiteral("labelId"), QString::number(quint64(label->lid)));
    network->baseNetworkTask(
        param,
        [label, callback](const QVRResponsePtr &response) {
            const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
            if (!answer || !answer->isSuccess())
                return;
            QVariant list = answer->list;
            if (list.typeId() == QMetaType::QString)
                list = QVRJsonReader::parse(QStringView(list.toString()));
            if (list.typeId() != QMetaType::QVariantList)
                return;
            const ContactList people = peopleOf(*label, list.toList());
            label->setFriendDatas(people);
            label->friends = QString::fromUtf8(QVRJsonWriter::write(list, false));
            label->updateToStorage();
            if (callback)
                callback(people, label);
        },
        nullptr);
}
