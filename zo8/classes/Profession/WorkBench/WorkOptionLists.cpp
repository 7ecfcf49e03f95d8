/*
 * Refreshes the client option lists in two delayed network steps and replaces the stored rows in
 * one go. informationData() starts this when the stored rows are too old; the first step keeps the
 * enabled items in m_enableData, and the second sends one request for each of them. The answers
 * gather in a shared Run, and the last one to come triggers the storing. Timers and callbacks may
 * run after the object is gone, so they hold a weak pointer to m_alive and test it before they
 * touch a member.
 */
#include "WorkOptionLists.h"

#include "WorkBenchAnswers.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/CRM/Model/CRMClientInformationData.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "ui/ProgressHUD.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

#include <algorithm>

namespace {
// Used for both the age check and the deletion, so rows of another account or company neither
// count nor get removed.
QVRDBWhere ownRows(const QString &mid, const QString &coId)
{
    return QVRDBWhere(QStringLiteral("userMid=? and temp=0 and coId=?"), {mid, coId});
}

// The answers of one run, stored together once all have come.
struct Run {
    int waiting = 0;
    bool failed = false;
    QList<std::shared_ptr<CRMClientInformationData>> records;
    // The enabled items' keys in their given order: the answers come in any
    // order, the rows are stored in this one, and the filter panels show
    // their groups in the rows' stored order.
    QStringList order;
};
}

WorkOptionLists::WorkOptionLists(QWidget *view) : m_view(view) {}
WorkOptionLists::~WorkOptionLists() = default;

void WorkOptionLists::informationData()
{
    PelmoMainModule *hub = WorkBenchAnswers::hub();
    QVRDBHelper *db = hub ? hub->dbModule() : nullptr;
    qint64 stored = 0;
    if (db) {
        // One row stands for the age of the whole set, since a run replaces the rows together.
        const auto rows = db->search<CRMClientInformationData>(ownRows(hub->mid(), hub->coId()), QString(), 0, 1);
        if (!rows.isEmpty())
            stored = rows.first()->updateTime.toLongLong();
    }
    // Without a store, a row or a readable time, stored stays 0 and the age is the current time
    // itself, so a load starts. A row 25 hours old (90000000 ms) starts one too, while one of 23
    // hours doesn't.
    if (QVRTimeUtil::nowMilliseconds() - stored >= kMaxAgeMs)
        loadEnableDataFromService();
}

void WorkOptionLists::loadEnableDataFromService()
{
    PelmoMainModule *hub = WorkBenchAnswers::hub();
    // An empty or non-numeric company id also converts to 0 and stops here.
    if (!hub || hub->coId().toLongLong() == 0)
        return;
    const auto user = hub->loginUser();
    if (user && user->joinStatus == LoginUserData::kJoinPending)
        return;
    std::weak_ptr<bool> alive = m_alive;
    QTimer::singleShot(m_delayMs, [this, alive, hub] {
        const auto network = alive.expired() ? nullptr : hub->networkModule();
        if (!network)
            return;
        auto param = ServiceParam::param(kEnabledItems, hub->coId());
        param->put(QStringLiteral("mid"), hub->mid());
        network->baseNetworkTask(
            param,
            [this, alive](const QVRResponsePtr &response) {
                if (alive.expired())
                    return;
                const QVariantList list = WorkBenchAnswers::list(response);
                // An empty or unreadable list leaves the items of the previous load in place, and
                // the next step runs with those.
                if (!list.isEmpty()) {
                    m_enableData.clear();
                    for (const QVariant &item : list)
                        if (item.toMap().value(QStringLiteral("status")).toString().toLongLong() == 1)
                            m_enableData.append(item.toMap());
                }
                loadCustomClassifyDataFromService();
            },
            [this, alive](const QVRResponsePtr &error) {
                if (!alive.expired() && m_view)
                    ProgressHUD::showToast(m_view, WorkBenchAnswers::errorText(error));
            });
    });
}

void WorkOptionLists::loadCustomClassifyDataFromService()
{
    std::weak_ptr<bool> alive = m_alive;
    QTimer::singleShot(m_delayMs, [this, alive] {
        PelmoMainModule *hub = WorkBenchAnswers::hub();
        const auto network = alive.expired() || !hub ? nullptr : hub->networkModule();
        // Without items no request would go out and finish() would never run, so the stored rows
        // stay as they are.
        if (!network || m_enableData.isEmpty())
            return;
        // Taken once for the whole run, so the rows are stored under the account and company they
        // were asked for, even if the session changes while answers are on their way.
        const QString mid = hub->mid();
        const QString coId = hub->coId();
        auto run = std::make_shared<Run>();
        // Set to the full count before the first request, so an early answer can't bring it to
        // zero while others have still to be sent.
        run->waiting = m_enableData.size();
        for (const QVariantMap &item : std::as_const(m_enableData))
            run->order.append(item.value(QStringLiteral("dictKey")).toString());
        const auto finish = [hub, mid, coId, run] {
            // Each request ends here once, whether it succeeded or not. With three items the count
            // goes 2, 1, 0 and only the last call goes on; a run with a failure stops before the
            // deletion.
            if (--run->waiting > 0 || run->failed)
                return;
            QVRDBHelper *db = hub->dbModule();
            if (!db)
                return;
            db->deleteWithClass(QVRRecordClass::of<CRMClientInformationData>(), ownRows(mid, coId));
            // For the order A, B, C and answers arriving as C, A, B, the records become A, B, C
            // again. Records with the same key keep their order of arrival.
            std::stable_sort(run->records.begin(), run->records.end(), [&run](const auto &a, const auto &b) {
                return run->order.indexOf(a->dictKey) < run->order.indexOf(b->dictKey);
            });
            QVRDBMapper::Records records;
            for (const auto &record : run->records)
                records.append(record);
            if (!records.isEmpty())
                db->insertToDB(records);
            PelmoRecordChange::announce(PelmoRecordChange::Kind::CRMOptions);
        };
        for (const QVariantMap &item : std::as_const(m_enableData)) {
            auto param = ServiceParam::param(kItemOptions, coId);
            param->put(QStringLiteral("mid"), mid);
            param->put(QStringLiteral("dictKey"), item.value(QStringLiteral("dictKey")).toString());
            param->put(QStringLiteral("isDefault"), item.value(QStringLiteral("isDefault")).toString());
            network->baseNetworkTask(
                param,
                [this, alive, item, mid, coId, run, finish](const QVRResponsePtr &response) {
                    const QVariantList options = WorkBenchAnswers::list(response);
                    // An item without options adds no record but still counts as answered, so a
                    // successful run drops its old row.
                    if (!options.isEmpty()) {
                        auto record = std::make_shared<CRMClientInformationData>();
                        const QString name = item.value(QStringLiteral("dictName")).toString();
                        const QString text = QString::fromUtf8(
                            QJsonDocument(QJsonArray::fromVariantList(options)).toJson(QJsonDocument::Compact));
                        // Only the members need the object. The record is built from captured
                        // values, so a run under way still gets stored after the object is gone.
                        if (!alive.expired()) {
                            if (name == QStringLiteral("客户分类"))
                                m_classifyDatas = options;
                            else if (name == QStringLiteral("客户分级"))
                                m_levelDatas = options;
                            else if (name == QStringLiteral("所属行业"))
                                m_industryDatas = options;
                        }
                        if (name == QStringLiteral("客户分类") || name == QStringLiteral("客户分级")
                            || name == QStringLiteral("所属行业"))
                            record->info = text;
                        record->dictKey = item.value(QStringLiteral("dictKey")).toString();
                        record->dictName = name;
                        record->updateTime = QString::number(QVRTimeUtil::nowMilliseconds());
                        record->setCoId(coId);
                        record->setUserMid(mid);
                        run->records.append(record);
                    }
                    finish();
                },
                [this, alive, run, finish](const QVRResponsePtr &error) {
                    // Set before finish(): if the failure is the last answer, an incomplete set
                    // would otherwise replace the stored rows.
                    run->failed = true;
                    finish();
                    if (!alive.expired() && m_view)
                        ProgressHUD::showToast(m_view, WorkBenchAnswers::errorText(error));
                });
        }
    });
}
