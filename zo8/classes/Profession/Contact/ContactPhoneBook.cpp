// The contact store's mirror of the phone's address book and the server's
// look-up of its numbers (request 1306).

#include "ContactModule.h"

#include "Cache/QVRFileCache.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRFoundationString.h"
#include "Foundation/QVRJsonWriter.h"
#include "Network/QVRNetworkProtocol.h"
#include "Profession/Contact/ContactPinyin.h"
#include "Profession/Contact/Model/LocalPhoneContactData.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "services/AddressBook.h"

#include <future>

namespace {

// Gives null both when there is no hub and when the hub has no database module, so callers test
// this one pointer.
QVRDBMapper *phoneBookDatabase()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

// The comparison waits for the user's answer to the access question; it
// gets a queue of its own so that it never holds a shared worker.
std::shared_ptr<DispatchQueue> phoneBookQueue()
{
    // One serial queue for the whole process: comparisons run one after another and never overlap.
    static const auto queue = DispatchQueue::createSerial(QStringLiteral("ContactPhoneBookQueue"));
    return queue;
}

// Turns the callback-style access question into a blocking call. The calling thread sleeps in
// get() until the callback has run, so this must not run on a thread that the answer itself needs.
bool accessGranted(const QString &account)
{
    auto promise = std::make_shared<std::promise<bool>>();
    auto once = std::make_shared<std::once_flag>();
    std::future<bool> answer = promise->get_future();
    AddressBook::shared()->requestAccess(account, [promise, once](bool granted) {
        // A second set_value on a promise throws, so only the first answer counts. Promise and
        // flag are shared pointers because the callback may outlive this call.
        std::call_once(*once, [&] { promise->set_value(granted); });
    });
    return answer.get();
}

}  // namespace

// Queues an empty task and waits for it. As the queue is serial, every comparison queued earlier
// has ended by then. The main-thread callbacks and the server's reply of those comparisons may
// still be pending.
void ContactModule::waitForPhoneBook()
{
    phoneBookQueue()->sync([] {});
}

// Builds a fresh, unsaved entry from an address-book record; storing it is left to the caller. The
// only side effect is that a picture, if there is one, goes into the file cache.
ContactModule::PhoneEntry ContactModule::_contactForRecord(const AddressBookPerson &person)
{
    auto entry = std::make_shared<LocalPhoneContactData>();
    entry->recordId = person.recordId;
    entry->name = person.compositeName;
    entry->email = person.firstEmail.isNull() ? QString(QLatin1String("")) : person.firstEmail;
    entry->mid = PelmoMainModuleProtocol::currentMid();
    // Only dashes are dropped, so "555-01-23" becomes "5550123". Later steps compare numbers as
    // plain strings, so this form decides whether two numbers count as equal.
    if (!person.firstPhone.isNull())
        entry->mobile = QString(person.firstPhone).remove(QLatin1Char('-'));
    const QString key = QStringLiteral("PhoneprimaryKey:%1").arg(person.recordId);
    if (!person.imageData.isEmpty())
        QVRFileCache::shareCache().storeFile(person.imageData, key);
    // The key is set even when the record has no picture, so it may name a file the cache does not
    // hold. Record 12 gives "PhoneprimaryKey:12".
    entry->image = key;
    return entry;
}

// Returns the newest modification date seen by the last comparison for the current account. The
// cached value is tied to its owner, so switching accounts forces a fresh read from the user
// defaults.
QDateTime ContactModule::phoneContactLastChangeDate()
{
    const QString owner = me();
    std::lock_guard guard(m_phoneLock);
    if (m_phoneDateOwner != owner || !m_phoneContactLastChangeDate.isValid()) {
        m_phoneDateOwner = owner;
        const QString stored = UserDefaults::standardUserDefaults().stringForKey(
            UserDefaultsKeyManager::getPhoneContactLastChangeDataKey(owner));
        // A missing or unreadable string gives an invalid date, which loadLocalPhoneRecords takes
        // as "compare everyone". An invalid date is not treated as cached, so the next call reads
        // the defaults again.
        m_phoneContactLastChangeDate = QDateTime::fromString(stored, Qt::ISODateWithMs);
    }
    return m_phoneContactLastChangeDate;
}

void ContactModule::setPhoneContactLastChangeDate(const QDateTime &date)
{
    // An invalid date would erase the progress mark, so it is ignored. This is the case when
    // access was refused or the address book is empty.
    if (!date.isValid())
        return;
    const QString owner = me();
    std::lock_guard guard(m_phoneLock);
    m_phoneDateOwner = owner;
    m_phoneContactLastChangeDate = date;
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // Written in UTC with milliseconds, so the stored moment stays the same if the device changes
    // its time zone.
    defaults.setString(UserDefaultsKeyManager::getPhoneContactLastChangeDataKey(owner),
                       date.toUTC().toString(Qt::ISODateWithMs));
    defaults.synchronize();
}

// Compares the address book with the account's stored rows on the phone-book queue, stores what is
// new or modified, and moves the date mark forward. Grouping is done on the queue as well; both
// callbacks are handed to the main thread. Without a database the stored list is empty and each
// person counts as new.
void ContactModule::loadLocalPhoneRecords(PhoneLoadedCallback loaded, PhoneChangedCallback changed)
{
    phoneBookQueue()->async([this, loaded = std::move(loaded), changed = std::move(changed)] {
        const QString owner = me();
        QVRDBMapper *db = phoneBookDatabase();
        PhoneList stored;
        if (db)
            stored = db->search<LocalPhoneContactData>(QVRDBWhere(QStringLiteral("mid=?"), {owner}), QString(), 0,
                                                       kPhoneRowLimit);
        // Copies the list but not the entries: both lists point to the same objects, so an update
        // made to a stored row below also shows in the list passed to loaded.
        PhoneList entries = stored;
        PhoneList changes;
        QDateTime latest;
        const QDateTime lastChange = phoneContactLastChangeDate();

        QList<AddressBookPerson> people;
        if (accessGranted(owner))
            people = AddressBook::shared()->copyArrayOfAllPeople(owner);
        for (const AddressBookPerson &person : people) {
            // The newest date is taken before any person is skipped, so it covers the whole
            // address book and not just the changed part.
            const QDateTime modified = person.modificationDate;
            if (!latest.isValid() || (modified.isValid() && modified > latest))
                latest = modified;
            // Skipping needs both a date mark and stored rows; if either is missing, everyone is
            // compared. With a mark of 10:00:00, a record modified at 10:00:05 gives 5 and is
            // handled, one from 09:59:00 gives -60 and is skipped. A record without a date counts
            // as 0 and is skipped too.
            if (lastChange.isValid() && !stored.isEmpty()) {
                const qint64 seconds = modified.isValid() ? lastChange.secsTo(modified) : 0;
                if (seconds <= 0)
                    continue;
            }
            const PhoneEntry entry = _contactForRecord(person);
            PhoneEntry row;
            for (const PhoneEntry &candidate : stored)
                if (candidate->recordId == entry->recordId) {
                    row = candidate;
                    break;
                }
            // Not stored yet: the same object goes into both lists, so whatever the server's
            // answer later sets on it is visible through either one.
            if (!row) {
                changes.append(entry);
                entries.append(entry);
                entry->inserToStorage();
                continue;
            }
            // A record whose number is present and unchanged, for instance after a mere renaming,
            // is stored again but neither reported as a change nor looked up.
            if (entry->mobile.isEmpty() || entry->mobile != row->mobile)
                changes.append(entry);
            row->copyData(*entry);
            entry->inserToStorage();
        }
        setPhoneContactLastChangeDate(latest);

        if (loaded) {
            const QVariantMap groups = _groupPhoneContacts(entries);
            dispatchMainAsync([loaded, entries, groups] { loaded(entries, groups, signs(), true); });
        }
        if (!changes.isEmpty())
            lookUpPhoneNumbers(changes);
        // Runs even with an empty list, so the caller also learns that nothing changed.
        if (changed)
            dispatchMainAsync([changed, changes] { changed(changes); });
    });
}

// Sends names and numbers to the server as a JSON array and writes the returned status and member
// id back into the same entries and their rows. It returns before the answer arrives.
void ContactModule::lookUpPhoneNumbers(const PhoneList &changed)
{
    QVariantList people;
    for (const PhoneEntry &entry : changed) {
        if (!NSStrUtil::notEmptyOrNull(entry->name) || !NSStrUtil::notEmptyOrNull(entry->mobile))
            break;
        QVariantMap person{{QStringLiteral("name"), entry->name}, {QStringLiteral("mobile"), entry->mobile}};
        // The member id is sent only when an earlier answer has already set it.
        if (!entry->mobileMid.isEmpty())
            person.insert(QStringLiteral("fmid"), entry->mobileMid);
        people.append(person);
    }
    const auto network = requestNetwork();
    if (!network) {
        Log::info(QStringLiteral("contacts: no network for the phone-book look-up"));
        return;
    }
    auto param = ServiceParam::param(kPhoneLookupRequest);
    param->put(QStringLiteral("manMsg"), QString::fromUtf8(QVRJsonWriter::write(people, false)));
    // This copy is captured by the response handler and keeps the entries alive until the answer
    // has been handled.
    const PhoneList entries = changed;
    network->baseNetworkTaskPreComplete(
        param,
        [entries](const QVRResponsePtr &response) -> std::any {
            const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
            if (!answer)
                return {};
            const auto found = QVRFoundationString::arrayObjects<LocalPhoneContactData>(answer->list);
            if (found.isEmpty())
                return {};
            const QString now = QString::number(QDateTime::currentMSecsSinceEpoch());
            for (const auto &item : found)
                for (const PhoneEntry &entry : entries) {
                    // The number is the only link between answer and entry, so two entries with
                    // the same number both receive the result.
                    if (entry->mobile != item->mobile)
                        continue;
                    entry->fStatus = item->fStatus;
                    entry->mobileMid = item->mobileMid;
                    entry->updateTime = now;
                    entry->updateToStorage();
                }
            return {};
        },
        [](const QVRResponsePtr &, const std::any &) {}, [](const QVRResponsePtr &) {});
}

// Keeps the order of the given list and calls back on the calling thread before returning. An
// empty search text finds nothing rather than everything, and the callback still runs.
void ContactModule::searchPhoneContacts(const PhoneSearchCallback &callback, const PhoneList &contacts,
                                        const QString &searchText)
{
    PhoneList found;
    if (NSStrUtil::notEmptyOrNull(searchText)) {
        for (const PhoneEntry &entry : contacts) {
            if (entry && (matchText(entry->name, searchText) || matchText(entry->email, searchText)
                          || matchText(entry->mobile, searchText)))
                found.append(entry);
        }
    }
    if (callback)
        callback(found, _groupPhoneContacts(found));
}

// Sorts entries into one section per title, keeping their order within it. Empty sections stay in
// the map, so each title has its "datas" and "index".
QVariantMap ContactModule::_groupPhoneContacts(const PhoneList &entries)
{
    const QStringList titles = signs();
    QList<PhoneList> sections(titles.size());
    for (const PhoneEntry &entry : entries) {
        if (!entry)
            continue;
        // Section 26 collects whatever has no letter from A to Z; 'C' gives 'C' - 'A' = 2. signs()
        // must therefore return at least 27 titles, or the access below runs out of range.
        int section = 26;
        const char16_t letter = entry->name.isEmpty() ? u'#' : ContactPinyin::nameInitial(entry->name);
        if (letter >= u'A' && letter <= u'Z')
            section = letter - u'A';
        sections[section].append(entry);
    }
    QVariantMap groups;
    for (int i = 0; i < titles.size(); ++i)
        groups.insert(titles.at(i), QVariantMap{{QStringLiteral("datas"), QVariant::fromValue(sections.at(i))},
                                                {QStringLiteral("index"), i}});
    return groups;
}
