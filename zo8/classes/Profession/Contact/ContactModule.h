#pragma once

// The one contact store of the process: resolves member ids and names to
// contacts from memory, the local tables or the server (request 320), keeps
// the contact cache and the colleague list cache, and answers the global
// contact searches from an in-memory index of the login member's colleague
// and friend rows.
//
// Look-ups are synchronous and safe from any thread; with auto-load a
// member not yet stored costs one blocking request of up to 5 seconds.

#include "Core/Hub/ContactModuleProtocol.h"
#include "Network/QVRNetworkResponseParserProtocol.h"
#include "Profession/Contact/ContactSearchIndex.h"
#include "component/text/ContactNameLookupProtocol.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class ContactData;
class CompanyContactData;
class FriendContactData;
class FriendLabelData;
class DepartmentData;
class LocalPhoneContactData;
struct AddressBookPerson;
class DispatchQueue;
class QVRNetworkProtocol;
class QWidget;
class QVRMemoryCache;
class ServiceParam;

class ContactModule : public ContactModuleProtocol, public ContactNameLookupProtocol {
public:
    using ContactPtr = std::shared_ptr<ContactData>;
    using ColleaguePtr = std::shared_ptr<CompanyContactData>;
    using FriendPtr = std::shared_ptr<FriendContactData>;
    using ContactList = QList<ContactPtr>;
    using ColleagueList = QList<ColleaguePtr>;
    using FriendList = QList<FriendPtr>;
    // Sends one request synchronously; null for no answer.
    using SyncSender = std::function<QVRResponsePtr(const std::shared_ptr<ServiceParam> &param)>;
    // (friends, company id to that company's colleagues or nothing)
    using SearchCallback = std::function<void(const FriendList &, const std::optional<QHash<QString, ColleagueList>> &)>;
    // (friends, colleagues or nothing)
    using PelmoSearchCallback = std::function<void(const FriendList &, const std::optional<ColleagueList> &)>;

    static constexpr int kMemberLookupRequest = 320;
    // Posted (on the setting thread) after the in-memory friend list was replaced.
    static inline const QString kFriendContactsChangedNotification = QStringLiteral("ContactModuleFriendContactsChanged");
    static constexpr qint64 kContactCacheCostLimit = 10485760;
    static constexpr int kListCacheLimit = 10;
    static constexpr int kMemberLookupTimeoutSeconds = 5;
    static constexpr qint64 kMissingMemorySeconds = 600;

    // `sender` null: the hub's network module, blocking, 5-second limit.
    explicit ContactModule(SyncSender sender = {});
    ~ContactModule() override;
    ContactModule(const ContactModule &) = delete;
    ContactModule &operator=(const ContactModule &) = delete;

    // The module the record classes report stored rows to and the class
    // shortcuts forward to; the last one constructed (null after it goes).
    static ContactModule *shared();

    // ---- look-ups ----
    ContactPtr contact(const QString &mid, const QString &coId, bool autoLoad = true);
    ColleaguePtr companyContact(const QString &mid, const QString &coId);
    FriendPtr friendContact(const QString &mid);
    ContactPtr coinfo(const QString &mid, const QString &coId);
    void removeContact(const QString &mid, const QString &coId);
    // After the member changed his profile: his own friend row (owner and
    // member both him) takes the new name and avatar, so that what reads
    // his contact record shows them; the cached copy is dropped.
    void updateOwnFriendRecord(const QString &name, const QString &logo);
    ContactPtr contactWithName(const QString &name, const QString &coId);
    // Fetches the members in one request 320 into CachedContactData and the
    // contact cache. Ids a successful answer leaves out are remembered for
    // the login member for kMissingMemorySeconds (isKnownMissing) and are
    // not asked for again meanwhile.
    void loadCacheContacts(const QStringList &mids);
    bool isKnownMissing(const QString &mid) const;
    // The contact key: MD5 of "mid=%@&coId=%@", or the bare member id.
    static QString _cacheKey(const QString &mid, const QString &coId);

    // ---- selection and display type ----
    void clear(const QString &coId);
    void clear();
    static QStringList signs();
    static std::shared_ptr<DispatchQueue> serialQueue();
    quint64 companyContactDisplayType(const QString &coId) const;
    void setCompanyContactDisplayType(qint64 type, const QString &coId);

    // ---- in-memory lists ----
    FriendList friendContacts() const;
    void setFriendContacts(const FriendList &friends);
    std::optional<ColleagueList> cachedCompanyContacts(const QString &coId) const;
    void setCachedCompanyContacts(const QString &coId, const ColleagueList &colleagues);
    void removeCachedCompanyContacts(const QString &coId);
    // Light rows of the login member: colleagues of a company (not left)
    // and friends, each completed from its row on its first detail read.
    ColleagueList readLightCompanyContacts(const QString &coId) const;
    FriendList readLightFriendContacts() const;

    // ---- search and grouping ----
    static bool matchText(const QString &text, const QString &searchText);
    // 27 sections "A".."Z", "#": {"datas": ContactList, "index": int}.
    static QVariantMap _group(const ContactList &records);
    static ContactList sortContacts(const ContactList &records);
    void searchContacts(const SearchCallback &callback, quint64 showType, const QString &searchText);
    // With a limit, at most that many friends and that many colleagues,
    // the first the index finds: only those are read from the store.
    void searchPelmoContacts(const PelmoSearchCallback &callback, quint64 showType, const QString &searchText,
                             int limit = 0);

    // ---- the search index ----
    // Row changes of the colleague and friend tables; the record classes
    // report their own stores and deletions (from any thread, never
    // blocking on a search). A change the records cannot report (a delete
    // by condition) calls resetSearchIndex.
    void contactRowStored(const ContactData &record) override;
    void contactRowDeleted(const ContactData &record) override;
    void resetSearchIndex();
    // Primary keys of the login member's colleague rows that the LIKE
    // search answers, status filtered as the global search does.
    ContactSearchIndex::Keys searchColleagueKeys(const QString &text, const QList<quint64> &excludedStatus, int limit = 0);
    ContactSearchIndex::Keys searchFriendKeys(const QString &text, const QList<quint64> &excludedStatus, int limit = 0);
    size_t searchIndexMemory();

    // ---- sync with the server ----
    struct Sync;  // the running syncs; private to the sync's sources
    // A full load replaces the company's (or the friends') rows in one
    // transaction once its last page has arrived; a failed page leaves the
    // stored rows as they were. One sync per company, and one friend sync,
    // runs at a time: a second request joins the running one.
    using SuccessCallback = std::function<void(bool success)>;
    using ProgressCallback = std::function<void(qint64 total, qint64 index)>;
    static constexpr int kPageSize = 1000;
    static constexpr int kCompanyLoadRequest = 801;
    static constexpr int kCompanyUpdateRequest = 357;
    static constexpr int kDepartmentLoadRequest = 830;
    static constexpr int kDepartmentUpdateRequest = 832;
    static constexpr int kFriendLoadRequest = 1250;
    static constexpr int kFriendUpdateRequest = 1251;
    static constexpr int kLabelPeopleRequest = 1252;
    static constexpr int kLabelsRequest = 1254;

    // The network of the sync requests; null: the hub's network module.
    void setSyncNetwork(std::shared_ptr<QVRNetworkProtocol> network);

    // Full load: progress and completion on the main thread.
    void loadCompanyContactsFromServer(SuccessCallback complete, ProgressCallback progress, const QString &coId);
    // Changes since the newest stored modification time; without one, a
    // full load of the company. Completion on the serial queue.
    void updateCompanyContactsFromServer(SuccessCallback complete, const QString &coId);
    void deleteCompanyContact(const std::shared_ptr<CompanyContactData> &colleague);
    bool _isLastCompanyContactLoadOperationSuccess(const QString &coId) const;
    void _companyContactLoadOperationSuccess(bool success, const QString &coId);

    void _loadOrUpdateDepart(const QString &coId);
    void _loadDepart(const QString &coId);
    void _updateDepart(const QString &coId);

    void loadFriendContactsFromServer(SuccessCallback complete, ProgressCallback progress);
    void updateFriendContactsFromServer(SuccessCallback complete);
    bool _isLastFriendLoadOperationSuccess() const;
    void _friendLoadOperationSuccess(bool success);
    bool friendLoading() const;
    bool shouldLoadFromDB() const;

    // The label's people: the stored ones first (when its text parses),
    // then the server's (request 1252).
    void loadLabelFriends(const std::shared_ptr<FriendLabelData> &label, const LabelPeopleCallback &callback) override;
    using LabelCreated = std::function<void(const QVariant &object)>;
    void createFriendLabel(QWidget *presenter, const LabelCreated &complete, const QString &coId);

    // ---- colleague and friend lists ----
    using GroupedCallback = std::function<void(const ContactList &records, const QVariantMap &groups, const QStringList &signs)>;
    using ListCondition = std::function<ContactList(const ContactList &)>;
    using GroupSearchCallback = std::function<void(const ContactList &records, const QVariantMap &groups)>;
    // Empty company id: the friend list.
    std::optional<ContactList> companyContacts(const QString &coId);
    void loadCompanyContactsFromCached(const GroupedCallback &callback, quint64 showType, const ListCondition &condition,
                                       const QString &coId);
    std::optional<ColleagueList> _contactsInMyDepart(const QString &coId);
    void searchCompanyContacts(const GroupSearchCallback &callback, quint64 showType, const QString &searchText,
                               const QString &coId);
    void clearCacheForMid(const QString &mid, const QString &coId);
    void updataCurrentCache();

    void loadFriendContactsFromCached(const GroupedCallback &callback, quint64 showType, const ListCondition &condition);
    void searchFriendContacts(const GroupSearchCallback &callback, quint64 showType, const std::optional<QString> &searchText);
    void deleteFriendContact(const std::shared_ptr<FriendContactData> &person);

    // ---- the phone's address book ----
    // Mirrors the address book into LocalPhoneContactData rows of the login
    // member and asks the server (request 1306) which new or changed numbers
    // belong to members. Both callbacks run on the main thread, `loaded`
    // first (entries, their sections, the index titles, always true), then
    // `changed` (the new entries and those whose number changed).
    using PhoneEntry = std::shared_ptr<LocalPhoneContactData>;
    using PhoneList = QList<PhoneEntry>;
    using PhoneLoadedCallback =
        std::function<void(const PhoneList &entries, const QVariantMap &groups, const QStringList &signs, bool finished)>;
    using PhoneChangedCallback = std::function<void(const PhoneList &changed)>;
    using PhoneSearchCallback = std::function<void(const PhoneList &found, const QVariantMap &groups)>;
    static constexpr int kPhoneLookupRequest = 1306;
    static constexpr int kPhoneRowLimit = 100000;
    void loadLocalPhoneRecords(PhoneLoadedCallback loaded, PhoneChangedCallback changed);
    // Entries whose name, else e-mail, else number matches; none for no text.
    void searchPhoneContacts(const PhoneSearchCallback &callback, const PhoneList &contacts, const QString &searchText);
    // The newest modification date the last read saw (invalid: none).
    QDateTime phoneContactLastChangeDate();
    // An invalid date changes nothing.
    void setPhoneContactLastChangeDate(const QDateTime &date);
    static PhoneEntry _contactForRecord(const AddressBookPerson &person);
    // Sections as _group makes them, by the entries' names.
    static QVariantMap _groupPhoneContacts(const PhoneList &entries);
    // The batch look-up of the changed entries, up to the first one without
    // a name or a number; the answer is applied on the network thread.
    void lookUpPhoneNumbers(const PhoneList &changed);

    // ---- ContactModuleProtocol ----
    std::optional<PelmoContactSummary> getContact(const QString &mid, const QString &coId) const override;
    void updateCompanyContactsFromServer(Completion complete, const QString &coId) override;
    void updateFriendContactsFromServer(Completion complete) override;
    void loadLabels() override;
    void loadFriendContact(Completion complete) override;
    void loadCompanyContact(const std::shared_ptr<CoInfoData> &company, Completion complete) override;

    // ---- ContactNameLookupProtocol ----
    std::optional<ContactNameEntry> getContactByName(const QString &name, const QString &coId) const override;
    bool isKnownName(const QString &userMid, const QString &name) const override;

private:
    struct Index;
    void _loadCompanyContacts(const GroupedCallback &callback, quint64 showType, const ListCondition &condition,
                              const QString &coId);
    void _loadFriendContacts(const GroupedCallback &callback, quint64 showType, const ListCondition &condition);
    void fullCompanyLoad(const QString &coId, bool fallbackOfUpdate);
    // After a whole list of people was stored anew: no person read before
    // it is answered from the cache any more, and then the screens that
    // show people are told.
    void peopleReplaced(bool anyStored);
    void fullFriendLoad();
    // The sync network when set, else the hub's network module.
    std::shared_ptr<QVRNetworkProtocol> requestNetwork() const;
    // Waits for a running address-book read.
    static void waitForPhoneBook();
    static QString me();
    void cacheContact(const QString &key, const ContactPtr &contact);
    // The index of the current login member, built from the tables when
    // the member changed; call with m_indexLock held.
    Index &currentIndex();
    void applyPending(Index &index);
    ContactSearchIndex::Keys searchKeys(bool colleagues, const QString &text, const QList<quint64> &excludedStatus,
                                        int limit);
    template <class T>
    QList<std::shared_ptr<T>> loadByKeys(const ContactSearchIndex::Keys &keys) const;

    SyncSender m_sender;
    std::unique_ptr<QVRMemoryCache> m_cachedContacts;
    std::unique_ptr<QVRMemoryCache> m_cache;
    mutable std::mutex m_friendLock;
    FriendList m_friendContacts;
    bool m_friendContactsSet = false;
    // Members whose look-up the server refused with the session key the
    // member's own later login replaced, asked for again once it ended.
    struct AskAgain {
        std::mutex lock;
        QStringList mids;
        bool pending = false;
    };
    void askAgainAfterOwnLogin(const std::shared_ptr<ServiceParam> &param, const QVRResponsePtr &refusal,
                               const QStringList &mids);
    std::shared_ptr<AskAgain> m_askAgain = std::make_shared<AskAgain>();
    mutable std::mutex m_missingLock;
    QString m_missingOwner;
    QHash<QString, qint64> m_missing;  // member id -> when the server left it out (seconds)
    // Database reads happen under m_indexLock, so row reports (which may come
    // from inside a database block) only queue under m_pendingLock.
    std::mutex m_indexLock;
    std::unique_ptr<Index> m_index;
    std::atomic<bool> m_indexBuilt{false};
    struct Change {
        bool colleague = false;
        bool deleted = false;
        QString owner;
        ContactSearchIndex::Row row;
    };
    std::mutex m_pendingLock;
    std::vector<Change> m_pending;
    std::shared_ptr<Sync> m_sync;
    std::mutex m_phoneLock;
    QString m_phoneDateOwner;
    QDateTime m_phoneContactLastChangeDate;
};
