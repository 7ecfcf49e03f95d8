#include "TaskLocalAlertHandle.h"

#include "Model/TaskAlertData.h"
#include "Model/TaskData.h"
#include "Model/TaskStore.h"
#include "Screens/TaskAlertView.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/Hub/AccountHooks.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Foundation/NSStrUtil.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "services/UserNotificationCenter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringBuilder>

#include <iterator>
#include <map>

namespace {

LocalNotification::Repeat repeatOf(int rmType)
{
    switch (rmType) {
    case TaskAlertData::Daily: return LocalNotification::Repeat::Day;
    case TaskAlertData::Workdays:
    case TaskAlertData::Weekly: return LocalNotification::Repeat::Week;
    case TaskAlertData::Monthly: return LocalNotification::Repeat::Month;
    case TaskAlertData::Yearly: return LocalNotification::Repeat::Year;
    default: return LocalNotification::Repeat::None;  // once: never comes again
    }
}

// The reminder object a task of the 712 answer carries under "remind", as
// its JSON object or as JSON text; empty when there is none.
QVariantMap remindObject(const QVariant &remind)
{
    if (remind.typeId() == QMetaType::QVariantMap)
        return remind.toMap();
    if (remind.typeId() != QMetaType::QString)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(remind.toString().toUtf8());
    return document.isObject() ? document.object().toVariantMap() : QVariantMap();
}

// The type as the user info carries it; the usual ones shared, not made
// for each of thousands of notifications.
QString typeText(int rmType)
{
    static const QString texts[] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                    QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                    QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
    return rmType >= 0 && rmType < int(std::size(texts)) ? texts[rmType] : QString::number(rmType);
}

// An id as text with every digit (a number the JSON reader made a double).
QString idText(const QVariant &id)
{
    if (id.typeId() == QMetaType::Double)
        return QString::number(qint64(id.toDouble()));
    return id.toString();
}

}  // namespace

TaskLocalAlertHandle *TaskLocalAlertHandle::shareIntances()
{
    static TaskLocalAlertHandle handle;
    return &handle;
}

void TaskLocalAlertHandle::install()
{
    PelmoAppDelegate::registerReminderHandler(kType, [](const LocalNotification &notification) {
        shareIntances()->didReceiveLocalNotification(notification);
    });
    AccountHooks &hooks = AccountHooks::shared();
    hooks.loadAllTaskAlertFromServer = [] { shareIntances()->loadAllTaskAlertFromServer(); };
    hooks.cancelTaskReminders = [](const QString &mid) { shareIntances()->cancelAlertsOfMember(mid); };
}

qint64 TaskLocalAlertHandle::nowSecs() const
{
    // The wall clock as an instant: no local-time conversion per call.
    return m_clock ? m_clock().toSecsSinceEpoch() : QDateTime::currentSecsSinceEpoch();
}

UserNotificationCenter *TaskLocalAlertHandle::center() const
{
    return m_center ? m_center : UserNotificationCenter::current();
}

void TaskLocalAlertHandle::loadEnded(bool ok) const
{
    if (m_loadFinished)
        m_loadFinished(ok);
}

void TaskLocalAlertHandle::loadAllTaskAlertFromServer()
{
    const QString mid = TaskStore::me();
    if (!NSStrUtil::notEmptyOrNull(mid))
        return;
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kLoadRequest);
    param->setSize(kLoadSize);
    network->baseNetworkTask(
        param,
        [this, mid](const QVRResponsePtr &response) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            if (!answer) {
                loadEnded(false);
                return;
            }
            const QVariant list = answer->list;
            DispatchQueue::globalQueue()->async([this, mid, list] {
                const Loaded loaded = storeAll(mid, list);
                dispatchMainAsync([this, mid, loaded] {
                    if (!loaded.stored) {
                        Log::warning(QStringLiteral("task reminders: %1 rows not stored").arg(loaded.alerts.size()));
                        loadEnded(false);
                        return;
                    }
                    applyLoad(mid, loaded);
                    loadEnded(true);
                });
            });
        },
        [this](const QVRResponsePtr &) { loadEnded(false); });
}

TaskLocalAlertHandle::Loaded TaskLocalAlertHandle::storeAll(const QString &mid, const QVariant &list)
{
    Loaded out;
    const QVariantList items = RecordJson::list(list);
    QVRDBMapper::Records rows;
    rows.reserve(items.size());
    out.alerts.reserve(items.size());
    out.titles.reserve(items.size());
    for (const QVariant &item : items) {
        // Only what a reminder needs of its task (its id and title): thousands
        // may come, and a whole task record each would cost more than the rest.
        const QVariantMap full = item.toMap();
        const QVariantMap object = remindObject(full.value(QStringLiteral("remind")));
        if (object.isEmpty())
            continue;
        auto alert = std::dynamic_pointer_cast<TaskAlertData>(
            QVRJsonModel::objectFromDictionary(&TaskAlertData::staticMetaObject, object));
        if (!alert)
            continue;
        // The task that carries the reminder decides whose it is.
        alert->tkId = idText(full.value(QStringLiteral("tkId")));
        alert->setUserMid(mid);
        alert->setPrimaryKey(QString());
        out.titles.append(full.value(QStringLiteral("title")).toString());
        out.alerts.append(alert);
        rows.append(alert);
    }
    QVRDBMapper *db = TaskStore::db();
    // The member's rows are replaced all at once or not at all.
    out.stored = db && db->inTransaction(
        [&](QVRDatabase *connection, bool *rollback) {
            const bool ok = connection
                && connection->executeUpdate(QStringLiteral("delete from TaskAlertData where userMid=?"), {mid})
                && !db->insertEachOn(connection, rows).contains(false);
            if (!ok)
                *rollback = true;
        },
        QString());
    return out;
}

void TaskLocalAlertHandle::applyLoad(const QString &mid, const Loaded &loaded)
{
    // Another member signed in meanwhile: his own load schedules his.
    if (TaskStore::me() != mid) {
        cancelAlerts();
        return;
    }
    // The loaded ones first, each replacing its own pending one (mostly the
    // same as the last load's, kept in place), then every other task
    // reminder cancelled: the same outcome as cancelling all first, without
    // taking thousands out and putting them back.
    QSet<QString> scheduled;
    scheduled.reserve(loaded.alerts.size() + loaded.alerts.size() / 2);
    for (qsizetype i = 0; i < loaded.alerts.size(); ++i) {
        const TaskAlertData &alert = *loaded.alerts.at(i);
        scheduleFor(mid, alert, alert.tkId, loaded.titles.at(i), &scheduled);
    }
    if (scheduled.isEmpty())
        cancelAlerts();
    else
        center()->cancelMatching(QVariantMap{{QStringLiteral("type"), kType}}, scheduled);
}

void TaskLocalAlertHandle::schedulesAlert(const std::shared_ptr<TaskAlertData> &alert, const std::shared_ptr<TaskData> &task)
{
    if (!alert || !task)
        return;
    const QString mid = TaskStore::me();
    cancelTaskNotifications(task->tkId, mid);
    scheduleFor(mid, *alert, task->tkId, task->title);
}

void TaskLocalAlertHandle::scheduleFor(const QString &mid, const TaskAlertData &alert, const QString &tkId,
                                       const QString &title, QSet<QString> *scheduled)
{
    if (alert.rmType == TaskAlertData::Never)
        return;
    const qint64 seconds = alert.rmDate.toLongLong() / 1000;
    // A once reminder at the current whole second still fires.
    if (alert.rmType == TaskAlertData::Once && seconds < nowSecs())
        return;
    const QDateTime at = QDateTime::fromSecsSinceEpoch(seconds);
    LocalNotification n = notificationFor(mid, tkId, title, alert.rmType);
    if (alert.rmType == TaskAlertData::Workdays) {
        // Five notifications with one text and one user info.
        const QList<QDateTime> dates = workdayDates(at);
        for (qsizetype i = 0; i < dates.size(); ++i) {
            n.identifier = identifier(mid, tkId, int(i) + 1);
            n.fireDate = dates.at(i);
            if (center()->schedule(n) && scheduled)
                scheduled->insert(n.identifier);
        }
        return;
    }
    // Repeating ones (and unknown types) go in even when the date passed.
    n.fireDate = at;
    if (center()->schedule(n) && scheduled)
        scheduled->insert(n.identifier);
}

QList<QDateTime> TaskLocalAlertHandle::workdayDates(const QDateTime &at)
{
    const QDate day = at.date();
    const QDate sunday = day.addDays(-(day.dayOfWeek() % 7));
    const QTime time(at.time().hour(), at.time().minute());
    QList<QDateTime> out;
    for (int weekday = 1; weekday <= 5; ++weekday)
        out.append(QDateTime(sunday.addDays(weekday), time));
    return out;
}

LocalNotification TaskLocalAlertHandle::notificationFor(const QString &mid, const QString &tkId, const QString &title,
                                                        int rmType) const
{
    LocalNotification n;
    n.identifier = identifier(mid, tkId, 0);
    n.title = QStringLiteral("查看");
    n.body = QStringLiteral("任务:") + title;
    n.soundName = QStringLiteral("default");
    n.repeat = repeatOf(rmType);
    // In the map's own key order, so that each goes in at the end without a
    // search, and into the underlying map directly: the map's own insert
    // walks from the front to the hint each time (thousands are made per
    // load).
    std::map<QString, QVariant> info;
    info.emplace_hint(info.cend(), QStringLiteral("mid"), mid);
    info.emplace_hint(info.cend(), QStringLiteral("registerTime"), nowSecs());
    info.emplace_hint(info.cend(), QStringLiteral("rmType"), typeText(rmType));
    info.emplace_hint(info.cend(), QStringLiteral("title"), title);
    info.emplace_hint(info.cend(), QStringLiteral("tkId"), tkId);
    info.emplace_hint(info.cend(), QStringLiteral("type"), kType);
    n.userInfo = QVariantMap(std::move(info));
    return n;
}

void TaskLocalAlertHandle::scheduleLocalNotification(const TaskData &task, int rmType, const QDateTime &date, int slot)
{
    const QString mid = TaskStore::me();
    LocalNotification n = notificationFor(mid, task.tkId, task.title, rmType);
    n.fireDate = date;
    if (slot != 0)
        n.identifier = identifier(mid, task.tkId, slot);
    center()->schedule(n);
}

void TaskLocalAlertHandle::cancelAlertForTask(const std::shared_ptr<TaskData> &task)
{
    if (!task || task->tkId.isEmpty())
        return;
    const QString mid = TaskStore::me();
    if (QVRDBMapper *db = TaskStore::db())
        db->deleteWithClass(QVRRecordClass::of<TaskAlertData>(), QVRDBWhere(QStringLiteral("tkId=? and userMid=?"), {task->tkId, mid}));
    cancelTaskNotifications(task->tkId, mid);
}

QString TaskLocalAlertHandle::identifier(const QString &mid, const QString &tkId, int slot)
{
    // Built in one piece: thousands are made per load.
    return kType % QLatin1Char(':') % mid % QLatin1Char(':') % tkId % QLatin1Char(':') % QString::number(slot);
}

void TaskLocalAlertHandle::cancelTaskNotifications(const QString &tkId, const QString &mid)
{
    // Every notification of a member's task is scheduled here under one of
    // these names, so no walk over the whole pending list is needed.
    UserNotificationCenter *c = center();
    for (int slot = 0; slot <= kWorkdaySlots; ++slot)
        c->cancel(identifier(mid, tkId, slot));
}

void TaskLocalAlertHandle::cancelAlerts()
{
    center()->cancelMatching(QVariantMap{{QStringLiteral("type"), kType}});
}

void TaskLocalAlertHandle::cancelAlertsOfMember(const QString &mid)
{
    if (mid.isEmpty())
        return;
    center()->cancelMatching(QVariantMap{{QStringLiteral("type"), kType}, {QStringLiteral("mid"), mid}});
    // Reminder panels still up or waiting would show his tasks to the next.
    if (!m_popUp)
        TaskAlertView::dismissAll();
}

void TaskLocalAlertHandle::didReceiveLocalNotification(const LocalNotification &notification)
{
    const QVariantMap &info = notification.userInfo;
    if (info.isEmpty())
        return;
    const QString tkId = info.value(QStringLiteral("tkId")).toString();
    const qint64 registered = info.value(QStringLiteral("registerTime")).toLongLong();
    QVRDBMapper *db = TaskStore::db();
    if (!db || tkId.isEmpty())
        return;
    const bool stored = db->rowCount<TaskAlertData>(QVRDBWhere(QStringLiteral("userMid=? and tkId=?"), {TaskStore::me(), tkId})) > 0;
    if (!stored || nowSecs() - registered <= kQuietSeconds)
        return;
    const QString title = info.value(QStringLiteral("title")).toString();
    const int rmType = info.value(QStringLiteral("rmType")).toInt();
    if (m_popUp) {
        m_popUp(title, tkId, rmType);
        return;
    }
    TaskAlertView *view = TaskAlertView::newAlertView();
    view->setTitleText(title);
    view->setTkId(tkId);
    view->setRmType(rmType);
    view->show();
}
