#include "SignInListSupport.h"

#include "AttendSignInRecordCell.h"

#include "Profession/SignIn/Model/SignInData.h"
#include "Profession/SignIn/Model/SignInDraftData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Network/QVRNetworkResponseParserProtocol.h"
#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"

#include <QPointer>

namespace SignInListSupport {

QString company(const ViewController *screen)
{
    const QString own = UIViewControllerPelmo::coId(screen);
    return own.isEmpty() ? PelmoMainModule::mainModule()->coId() : own;
}

QList<std::shared_ptr<SignInData>> recordsOf(const QVRResponsePtr &response)
{
    QList<std::shared_ptr<SignInData>> page;
    if (const auto list = response ? response->getArrayObjects(&SignInData::staticMetaObject) : std::nullopt)
        for (const auto &item : *list)
            if (auto record = std::dynamic_pointer_cast<SignInData>(item))
                page.append(record);
    return page;
}

void showPlace(ViewController *host, const std::shared_ptr<SignInData> &record)
{
    const QString identifier = QStringLiteral("ShowPlaceMapViewController");
    NavigationController *navigation = host ? host->navigationController() : nullptr;
    const auto place = record ? record->address() : nullptr;
    if (!navigation || !place || !ControllerManager::contains(identifier))
        return;
    ViewController *map = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    map->setProperty("address", QVariant::fromValue(place));
    navigation->pushViewController(map, true);
}

int keptHeight(QHash<QString, int> &kept, const std::shared_ptr<SignInData> &record)
{
    if (!record)
        return 0;
    const auto it = kept.constFind(record->siId);
    if (it != kept.constEnd())
        return *it;
    const int height = int(AttendSignInRecordCell::calculate(*record) + 0.5);
    kept.insert(record->siId, height);
    return height;
}

void postDeleted(const QString &siId)
{
    NotificationCenter::defaultCenter().post(QStringLiteral("signInListUpdateNoti"), QVariant(),
                                             {{QStringLiteral("siId"), siId}});
}

quint64 observeDeleted(QObject *owner, std::function<void(const QString &siId)> deleted)
{
    QPointer<QObject> alive(owner);
    return NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("signInListUpdateNoti"), [alive, deleted](const Notification &notification) {
            const QString siId = notification.userInfo.value(QStringLiteral("siId")).toString();
            if (alive && !siId.isEmpty())
                deleted(siId);
        });
}

void loadDrafts(QObject *owner, const QString &coId,
                std::function<void(const QList<std::shared_ptr<SignInDraftData>> &)> done)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    QVRDBHelper *db = hub ? hub->dbModule() : nullptr;
    if (!db)
        return;
    const QString mid = hub->mid();
    QPointer<QObject> alive(owner);
    DispatchQueue::globalQueue()->async([alive, db, mid, coId, done] {
        const auto drafts = db->search<SignInDraftData>(
            QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {mid, coId}), QStringLiteral("draftId desc"), 0, 10000,
            false);
        dispatchMainAsync([alive, drafts, done] {
            if (alive)
                done(drafts);
        });
    });
}

}  // namespace SignInListSupport
