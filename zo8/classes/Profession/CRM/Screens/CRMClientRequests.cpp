/*
 * Gathers free functions that hold no state of their own and bring client data from the network,
 * the local store and the position service to a screen. Answers from the store and the position
 * service pass through the main queue and are dropped if the guarding object has died by then.
 * makePanel builds on the item read, and filterFrom later turns what that panel reports into
 * request fields. For the list itself, registerClientCells must run on a table before clientCell,
 * whose rows clientRowHeight measures.
 */
#include "CRMClientRequests.h"

#include "Profession/CRM/Model/CRMClientData.h"
#include "Profession/CRM/Model/CRMClientInformationData.h"
#include "Profession/CRM/Cells/CRMDistanceMyClientListTableViewCell.h"
#include "Profession/CRM/Cells/CRMMyClientListTableViewCell.h"
#include "Profession/CRM/Screens/CRMClientScreeningView.h"
#include "Profession/Public/Place/NSMapUtil.h"

#include "Profession/Message/Sender/PelmoMsgSenderModule.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/File/TransferStorage.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Foundation/QVRJSONSerializingDictionary.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"

#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

#include <QPointer>
#include <QPropertyAnimation>

namespace CRMClientRequests {

// A null screen is allowed and gives the current company, as does a screen whose own id is empty.
QString companyOf(const ViewController *screen)
{
    const QString own = screen ? UIViewControllerPelmo::coId(screen) : QString();
    return own.isEmpty() ? PelmoMainModuleProtocol::currentCoId() : own;
}

int pageSize()
{
    return QVRScreen::width() == 414 ? 20 : 14;
}

// Without a network module the failure callback runs before this returns, and the handle is null.
// A caller must therefore be ready for failure before it has stored the handle.
QVRHttpRequestPtr send(const std::shared_ptr<ServiceParam> &param, std::function<void(const Clients &)> success,
                       std::function<void(const QString &message)> failure)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network) {
        Log::warning(QStringLiteral("clients: no network module for request %1").arg(param->itype()));
        if (failure)
            failure(QString());
        return nullptr;
    }
    return network->baseNetworkTask(
        param,
        [success](const QVRResponsePtr &response) {
            // An answer of another response type still counts as success and gives an empty list.
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            if (success)
                success(answer ? CRMClientData::fromList(answer->list) : Clients());
        },
        [failure](const QVRResponsePtr &result) {
            // A failure without an error object passes a null text, for which toast shows nothing.
            const QVariant error = result ? result->getErrorObject() : QVariant();
            if (failure)
                failure(error.isValid() ? error.toString() : QString());
        });
}

// Finds the outbox entry by its transport id, replaces its request text and asks the outbox to
// retry it. param must not be null. The result is also false when there is no store or when the
// retry yields no task; in that last case the entry has already been rewritten.
bool resend(PelmoMsgSenderModule &outbox, qint64 transportId, const std::shared_ptr<ServiceParam> &param,
            std::function<void(bool success, const QVRResponsePtr &result)> done)
{
    QVRDBMapper *db = TransferStorage::db();
    const auto stored = db ? db->searchSingle<PelmoMsgSenderModel>(
                                 QVRDBWhere(QStringLiteral("transportId=?"), {QString::number(transportId)}))
                           : nullptr;
    if (!stored)
        return false;
    // sendMsgRetry gets just the id and the callback, not the new request, so the changed text has
    // to be written to the store first.
    stored->param = QVRJSONSerializingDictionary::QVRJSONString(param->getParams());
    stored->inserToStorage();
    return outbox.sendMsgRetry(transportId, std::move(done)) != nullptr;
}

void toast(QWidget *view, const QString &text)
{
    if (view && !text.isNull())
        DialogUtil::sharedInstance()->showDlgTextOnly(view, text);
}

void readInformationItems(QObject *guard, const QString &coId, std::function<void(const Items &)> answer)
{
    QPointer<QObject> alive(guard);
    // The guard is tested inside the main-queue block, not when the read ends, because it may be
    // destroyed while the block is waiting.
    const auto deliver = [alive, answer](const Items &items) {
        DispatchQueue::mainQueue()->async([alive, answer, items] {
            if (alive && answer)
                answer(items);
        });
    };
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    // Having no store is answered with an empty list by the same queued route, so the callback
    // never runs inside this call.
    if (!db) {
        deliver({});
        return;
    }
    db->searchCallback(QVRRecordClass::of<CRMClientInformationData>(),
                       // In the items' stored order, which is their given order.
                       QVRDBWhere(QStringLiteral("userMid=? and temp=0 and coId=?"), {hub->mid(), coId}),
                       QStringLiteral("rowid"), 0,
                       10, [deliver](const QVRDBMapper::Records &records) {
                           Items items;
                           // Records of another class are left out rather than passed on as null.
                           for (const auto &record : records)
                               if (auto item = std::dynamic_pointer_cast<CRMClientInformationData>(record))
                                   items.append(item);
                           deliver(items);
                       });
}

void locate(QObject *guard, std::function<void(const QString &pointx, const QString &pointy)> answer)
{
    QPointer<QObject> alive(guard);
    // Only the position counts: a fix without its address (offline) serves too.
    NSMapUtil::getUserLocation([alive, answer](ReverseGeoCodeResultPtr, bool, MapLocationFixPtr fix) {
        if (!fix || !fix->coordinate.isValid())
            return;
        // x is the latitude and y the longitude. "%f" writes six decimals, so a latitude of 39.9
        // becomes "39.900000".
        const QString x = QString::asprintf("%f", fix->coordinate.latitude());
        const QString y = QString::asprintf("%f", fix->coordinate.longitude());
        DispatchQueue::mainQueue()->async([alive, answer, x, y] {
            if (alive && answer)
                answer(x, y);
        });
    });
}

// The panel appears some time after the call, once the items are read, and then takes the owner's
// size at that moment. The delegate is kept as a plain pointer during the wait, so it must still
// exist when the read ends.
void makePanel(ViewController *owner, QWidget *host, CRMClientScreeningDelete *delegate,
               std::function<void(CRMClientScreeningView *panel)> made)
{
    QPointer<ViewController> alive(owner);
    QPointer<QWidget> place(host);
    readInformationItems(owner, companyOf(owner), [alive, place, delegate, made](const Items &items) {
        // The item read guards the owner alone; the host can go separately, so it is tested here
        // as well.
        if (!alive || !place)
            return;
        // The panel becomes a Qt child of the host, which deletes it along with itself.
        auto *panel = new CRMClientScreeningView(QRect(0, 0, alive->width(), alive->height()), alive, place, items);
        panel->setAddClientScreeningDelegate(delegate);
        if (made)
            made(panel);
    });
}

// Codes "1" and "3" give busiStatus "1,3". A reset report, with both lists absent and a null fMid,
// leaves chosen false and the other fields untouched.
Filter filterFrom(const std::optional<QList<QVariantMap>> &choices, const std::optional<QStringList> &codes,
                  const QString &fMid)
{
    Filter filter;
    // The follower id is tested with isNull, not isEmpty: a null id means no choice was reported.
    // Using isEmpty would drop the case of an empty id.
    filter.chosen = (choices && !choices->isEmpty()) || (codes && !codes->isEmpty()) || !fMid.isNull();
    if (!filter.chosen)
        return filter;
    filter.busiStatus = codes ? codes->join(QLatin1Char(',')) : QString();
    QVariantList list;
    for (const QVariantMap &choice : choices.value_or(QList<QVariantMap>()))
        list.append(choice);
    // If just codes or a follower were given, the absent choices are written as an empty list.
    filter.info = RecordJson::text(list);
    filter.fMid = fMid;
    return filter;
}

namespace {
// Row height and cell kind both depend on this one test, so they cannot disagree about a client. A
// null client counts as one without a distance.
bool showsDistance(const std::shared_ptr<CRMClientData> &client)
{
    return client && !client->distance.isEmpty();
}
}  // namespace

int clientRowHeight(const std::shared_ptr<CRMClientData> &client)
{
    return showsDistance(client) ? CRMDistanceMyClientListTableViewCell::rowHeight()
                                 : CRMMyClientListTableViewCell::kHeight;
}

TableViewCell *clientCell(TableView *tableView, const std::shared_ptr<CRMClientData> &client, ViewController *screen)
{
    const bool far = showsDistance(client);
    // The cast needs both registered cell classes to be CRMMyClientListTableViewCell or derived
    // from it, because one pointer type serves both.
    auto *cell = static_cast<CRMMyClientListTableViewCell *>(tableView->dequeueReusableCell(
        far ? CRMDistanceMyClientListTableViewCell::kIdentifier : CRMMyClientListTableViewCell::kIdentifier));
    cell->setContainerViewController(screen);
    cell->configuration(client);
    return cell;
}

void registerClientCells(TableView *tableView)
{
    tableView->registerCell(CRMMyClientListTableViewCell::kIdentifier, [] { return new CRMMyClientListTableViewCell(); });
    tableView->registerCell(CRMDistanceMyClientListTableViewCell::kIdentifier,
                            [] { return new CRMDistanceMyClientListTableViewCell(); });
}

// No start value is set, so the slide begins wherever the host is. The animation is a child of the
// host: if the host is deleted midway, the animation goes too and done does not run.
void slide(QWidget *host, const QPoint &to, int ms, std::function<void()> done)
{
    auto *animation = new QPropertyAnimation(host, "pos", host);
    animation->setDuration(ms);
    animation->setEndValue(to);
    if (done)
        QObject::connect(animation, &QAbstractAnimation::finished, host, done);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// The result can be null, and the caller has to check it before showing the screen.
ViewController *make(const QString &identifier)
{
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (!screen)
        Log::info(QStringLiteral("clients: %1 is not available").arg(identifier));
    return screen;
}

}  // namespace CRMClientRequests
