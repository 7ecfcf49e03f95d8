/*
 * Serves work-bench entries from the local store and refills that store from the server. workPlugs
 * never waits for the network: when it finds no usable rows it starts loadWorkPulgFromNt and
 * returns the defaults at once, so fetched entries appear at a later call. isModuleActive looks at
 * stored rows only, not at the defaults.
 */
#include "PelmoWorkPlugs.h"

#include "PelmoModulePlugData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Model/Account/LoginUserData.h"

#include "foundation/Log.h"

namespace {
const QString kTable = QStringLiteral("PelmoModulePlugData");
}

PelmoWorkPlugs::PelmoWorkPlugs(PelmoMainModule *hub) : m_hub(hub) {}

void PelmoWorkPlugs::loadWorkPulgFromNt(const QString &coId)
{
    const auto network = m_hub ? m_hub->networkModule() : nullptr;
    if (!network)
        return;
    const bool oneCompany = !coId.trimmed().isEmpty();
    auto param = oneCompany ? ServiceParam::param(kCompanyPlugs, coId) : ServiceParam::param(kAllPlugs);
    param->setGlobalUnique(true);
    // Taken when the request is made, so the answer is stored under the member who asked even if
    // the login changes meanwhile.
    const QString mid = m_hub->mid();
    PelmoMainModule *hub = m_hub;
    std::weak_ptr<bool> alive = m_alive;
    network->baseNetworkTask(
        param,
        [hub, alive, mid, oneCompany, coId](const QVRResponsePtr &response) {
            // Must come before any use of hub, which is captured as a plain pointer.
            if (alive.expired())
                return;
            const auto list = response->getArrayObjects(&PelmoModulePlugData::staticMetaObject);
            // An absent or empty list leaves the stored rows in place, since the delete comes only
            // after this test.
            if (!list || list->isEmpty())
                return;
            QVRDBHelper *db = hub->dbModule();
            if (!db)
                return;
            // The delete covers just what was asked for: one company's rows, or all of the
            // member's rows. Entries the server no longer sends disappear this way.
            if (oneCompany)
                db->executeSQL(QStringLiteral("delete from %1 where userMid=? and coId=?").arg(kTable), {mid, coId},
                               kTable);
            else
                db->executeSQL(QStringLiteral("delete from %1 where userMid=?").arg(kTable), {mid}, kTable);
            for (const QVRJsonModelPtr &model : *list) {
                auto plug = std::dynamic_pointer_cast<PelmoModulePlugData>(model);
                if (!plug)
                    continue;
                // Member and company are part of the primary key, so both are set before the
                // insert. In an all-companies answer no company can be filled in, and each entry
                // keeps its own.
                plug->setUserMid(mid);
                if (oneCompany && plug->storedCoId().isEmpty())
                    plug->setCoId(coId);
                db->insertToDB(QVRDBMapper::Records{plug});
            }
        },
        [](const QVRResponsePtr &) {});
}

QList<std::shared_ptr<PelmoModulePlugData>> PelmoWorkPlugs::_defaultWorkPlugs()
{
    struct Entry {
        const char *name;
        qint64 type;
    };
    // The entries get no plugNo, so moduleType() finds no known identifier and returns the number
    // given here.
    static const Entry entries[] = {
        {"微会议", 2}, {"同事圈", 1}, {"考勤", 5},     {"文件", 6},     {"任务", 3},  {"项目", 4},
        {"咨询项目", 7}, {"公告", 9}, {"客户拜访", 19}, {"客户", 20},    {"审批", 21},
    };
    QList<std::shared_ptr<PelmoModulePlugData>> out;
    for (const Entry &e : entries) {
        auto plug = PelmoModulePlugData::plugData(e.type, PelmoModulePlugData::kSourceBuiltIn);
        plug->plugName = QString::fromUtf8(e.name);
        plug->plugType = PelmoModulePlugData::kTypeScreen;
        out.append(plug);
    }
    return out;
}

QList<std::shared_ptr<PelmoModulePlugData>> PelmoWorkPlugs::workPlugs(const QString &coId)
{
    if (!m_hub || coId.trimmed().isEmpty())
        return _defaultWorkPlugs();
    const auto user = m_hub->loginUser();
    // While joining the current company is still pending, neither the store nor the server is
    // asked.
    if (coId == m_hub->coId() && user && user->joinStatus == LoginUserData::kJoinPending)
        return _defaultWorkPlugs();
    QList<std::shared_ptr<PelmoModulePlugData>> stored;
    if (QVRDBHelper *db = m_hub->dbModule())
        stored = db->search<PelmoModulePlugData>(
            QVRDBWhere(QStringLiteral("userMid=? and coId=? and plugSource=?"), {m_hub->mid(), coId, 1}), QString(), 0,
            10000);
    // Only rows with plugSource 1 count here, so a company with nothing but other sources stored
    // gets the defaults and a new request at each call.
    if (!stored.isEmpty())
        return stored;
    loadWorkPulgFromNt(coId);
    return _defaultWorkPlugs();
}

bool PelmoWorkPlugs::isModuleActive(quint64 moduleType, const QString &coId) const
{
    // These three are on even without a hub or a company.
    if (moduleType == 8 || moduleType == 9 || moduleType == 15)
        return true;
    if (!m_hub || coId.isEmpty())
        return false;
    QVRDBHelper *db = m_hub->dbModule();
    if (!db)
        return false;
    // moduleType is derived from plugNo for known entries, so compare the
    // records rather than the column.
    const auto plugs = db->search<PelmoModulePlugData>(
        QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {m_hub->mid(), coId}), QString(), 0, 10000);
    // Rows of any source count, unlike in workPlugs. With nothing stored, 3 is inactive here
    // although the default list shows it.
    for (const auto &plug : plugs)
        if (plug->moduleType() == qint64(moduleType))
            return true;
    return false;
}
