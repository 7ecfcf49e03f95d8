/*
 * Turns the server's list of feature switches into preference strings. plugManage requests the
 * list and gives each element to plugShuntDecide, which picks a method by plugNo; those methods
 * end in storeShown or storeClosed, which write opposite values for the same item. storeShown also
 * works out the member-wide value from the companies' stored values, so a company's own value has
 * to be written first. The network answers arrive later and do nothing once the manager is gone.
 */
#include "PelmoPlugManager.h"

#include "WorkBenchAnswers.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Model/Company/CoInfoData.h"

#include "foundation/UserDefaults.h"

namespace {
const QString kShown = QStringLiteral("1");
const QString kHidden = QStringLiteral("2");

// The count may come as text or as a number, so it is read both ways. " 2 " passes as an integer
// after trimming, 0.5 passes only as a double, and a missing value, "abc", 0 or a negative count
// is not in force.
bool inForce(const QVariantMap &item)
{
    return item.value(QStringLiteral("func_count")).toString().trimmed().toLongLong() > 0
        || item.value(QStringLiteral("func_count")).toDouble() > 0;
}
}

PelmoPlugManager::PelmoPlugManager(PelmoMainModule *hub) : m_hub(hub) {}

void PelmoPlugManager::plugManage(const QString &coId)
{
    const auto network = m_hub ? m_hub->networkModule() : nullptr;
    if (!network)
        return;
    auto param = ServiceParam::param(kSwitches);
    // A blank id leaves coId out of the request, and the same flag later makes the answer reset
    // the stored values. Any other id is sent as given, untrimmed.
    const bool all = coId.trimmed().isEmpty();
    if (!all)
        param->put(QStringLiteral("coId"), coId);
    // The callback captures this as a raw pointer, which says nothing about whether the manager
    // still exists. The weak pointer does: it expires when the manager, and m_alive with it, is
    // destroyed.
    std::weak_ptr<bool> alive = m_alive;
    network->baseNetworkTask(
        param,
        [this, alive, all](const QVRResponsePtr &response) {
            if (alive.expired())
                return;
            // The reset waits for an answer, so a failed request leaves the earlier values
            // standing. It has to come before the loop, or it would overwrite the values just
            // received. An answer for a single company skips it, because the reset also touches
            // the member's other companies.
            if (all)
                closePlugUserDefaults();
            for (const QVariant &element : WorkBenchAnswers::list(response))
                plugShuntDecide(element.toMap());
        },
        [](const QVRResponsePtr &) {});
}

// The comparisons are exact, and since plugNo can equal only one of the names, at most one method
// runs. An unknown or missing plugNo changes nothing.
void PelmoPlugManager::plugShuntDecide(const QVariantMap &item)
{
    const QString no = item.value(QStringLiteral("plugNo")).toString();
    if (no == QLatin1String("my_wallet"))
        WalletPlug(item);
    if (no == QLatin1String("red_packet"))
        redevnPlug(item);
    if (no == QLatin1String("close_atte_rank"))
        closeAtteRank(item);
    if (no == QLatin1String("close_atte_praise"))
        closeAttePraise(item);
    if (no == QLatin1String("close_atte_time"))
        closeAtteTime(item);
}

// The key builder decides which preference is written, which lets red envelopes and the wallet
// share this code. The member-wide value follows at once when companies are stored, otherwise
// after the company list has been fetched.
void PelmoPlugManager::storeShown(const QVariantMap &item, KeyBuilder key)
{
    if (!m_hub)
        return;
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // Written before anything else because storeMemberWide reads it back from the preferences. A
    // func_count of 2 stores "1" for the company, a count of 0 stores "2".
    defaults.setString(key(m_hub->mid(), item.value(QStringLiteral("coId")).toString()), inForce(item) ? kShown : kHidden);
    QVRDBHelper *db = m_hub->dbModule();
    // Only rows with status 1 or 3 count here, while closePlugUserDefaults takes the member's rows
    // whatever their status. A missing database gives an empty list and so leads to the request
    // below.
    const auto companies = db ? db->search<CoInfoData>(QVRDBWhere(QStringLiteral("userMid=? and (status=1 or status=3)"),
                                                                  {m_hub->mid()}),
                                                       QString(), 0, 1000)
                              : QList<std::shared_ptr<CoInfoData>>();
    if (!companies.isEmpty()) {
        storeMemberWide(key, companies);
        return;
    }
    // No company stored yet: the member-wide value waits for the list.
    const auto network = m_hub->networkModule();
    if (!network)
        return;
    PelmoMainModule *hub = m_hub;
    std::weak_ptr<bool> alive = m_alive;
    network->baseNetworkTask(
        ServiceParam::param(kCompanies),
        [this, hub, alive, key](const QVRResponsePtr &response) {
            if (alive.expired())
                return;
            QList<std::shared_ptr<CoInfoData>> fresh;
            if (const auto list = response->getArrayObjects(&CoInfoData::staticMetaObject))
                for (const QVRJsonModelPtr &model : *list)
                    if (auto company = std::dynamic_pointer_cast<CoInfoData>(model)) {
                        // The rows are searched and deleted by userMid, so a fetched company must
                        // carry it before it is stored; without it later look-ups for this member
                        // would miss the row.
                        company->setUserMid(hub->mid());
                        fresh.append(company);
                    }
            hub->addCoses(fresh);
            if (QVRDBHelper *store = hub->dbModule()) {
                // The member's old rows go before the fresh ones are inserted. In the other order
                // this delete would remove the new rows too, as they carry the same userMid.
                store->deleteWithClass(QVRRecordClass::of<CoInfoData>(),
                                       QVRDBWhere(QStringLiteral("userMid=?"), {hub->mid()}));
                QVRDBMapper::Records records;
                for (const auto &company : fresh)
                    records.append(company);
                if (!records.isEmpty())
                    store->insertToDB(records);
            }
            storeMemberWide(key, fresh);
        },
        [](const QVRResponsePtr &) {});
}

// The member-wide value sits under the same key builder with an empty company id. It is "1" as
// soon as one company has "1": stored values "2", "1", "2" stop the loop at the second company and
// write "1". An empty list, or companies with no stored value, write "2". m_hub must not be null;
// storeShown checks it before calling.
void PelmoPlugManager::storeMemberWide(KeyBuilder key, const QList<std::shared_ptr<CoInfoData>> &companies)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString mid = m_hub->mid();
    bool any = false;
    for (const auto &company : companies)
        if (defaults.stringForKey(key(mid, company->coId())) == kShown) {
            any = true;
            break;
        }
    defaults.setString(key(mid, QString()), any ? kShown : kHidden);
    defaults.synchronize();
}

// The mirror image of storeShown: a func_count of 1 stores "2" and a count of 0 stores "1". These
// keys have no member-wide value, so no company look-up follows.
void PelmoPlugManager::storeClosed(const QVariantMap &item, KeyBuilder key)
{
    if (!m_hub)
        return;
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setString(key(m_hub->mid(), item.value(QStringLiteral("coId")).toString()), inForce(item) ? kHidden : kShown);
    defaults.synchronize();
}

void PelmoPlugManager::redevnPlug(const QVariantMap &item)
{
    storeShown(item, &UserDefaultsKeyManager::getShowRedevnKey);
}

void PelmoPlugManager::WalletPlug(const QVariantMap &item)
{
    storeShown(item, &UserDefaultsKeyManager::getShowWalletKey);
}

void PelmoPlugManager::closeAtteRank(const QVariantMap &item)
{
    storeClosed(item, &UserDefaultsKeyManager::getAtteRank);
}

void PelmoPlugManager::closeAttePraise(const QVariantMap &item)
{
    storeClosed(item, &UserDefaultsKeyManager::getAttePraise);
}

void PelmoPlugManager::closeAtteTime(const QVariantMap &item)
{
    storeClosed(item, &UserDefaultsKeyManager::getAtteTime);
}

void PelmoPlugManager::closePlugUserDefaults()
{
    if (!m_hub)
        return;
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString mid = m_hub->mid();
    // The member-wide pair is reset apart from the companies, so it returns to hidden even without
    // a database or any stored company.
    defaults.setString(UserDefaultsKeyManager::getShowRedevnKey(mid, QString()), kHidden);
    defaults.setString(UserDefaultsKeyManager::getShowWalletKey(mid, QString()), kHidden);
    if (QVRDBHelper *db = m_hub->dbModule())
        for (const auto &company :
             db->search<CoInfoData>(QVRDBWhere(QStringLiteral("userMid=?"), {mid}), QString(), 0, 1000)) {
            const QString coId = company->coId();
            defaults.setString(UserDefaultsKeyManager::getShowRedevnKey(mid, coId), kHidden);
            defaults.setString(UserDefaultsKeyManager::getShowWalletKey(mid, coId), kHidden);
            // The attendance parts go back to shown, since their switches close something: with no
            // item in force, nothing is closed.
            defaults.setString(UserDefaultsKeyManager::getAtteRank(mid, coId), kShown);
            defaults.setString(UserDefaultsKeyManager::getAttePraise(mid, coId), kShown);
            defaults.setString(UserDefaultsKeyManager::getAtteTime(mid, coId), kShown);
        }
    defaults.synchronize();
}
