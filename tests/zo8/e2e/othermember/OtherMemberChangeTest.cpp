// The whole program against the seeded world: another member acts (through
// the gateway's control endpoint, or the gateway queues the message his
// action makes), and the member's open screen shows it with no input from
// him, then the screen below it after going back.

#include "../ApprovalE2eWorld.h"
#include "../FriendsE2eWorld.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/App/PelmoAppSettings.h"
#include "Profession/Account/Screens/LoginViewController.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/ConnectionWatch.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Profession/Approval/Detail/ApprovalDetialViewController.h"
#include "Profession/Attendance/Model/AttendHandleData.h"
#include "Profession/Attendance/Report/AttendReportDetailsViewController.h"
#include "Profession/Attendance/Screens/AttendanceIndexViewController.h"
#include "Profession/Approval/Model/ApprovalArray.h"
#include "Profession/Approval/Model/ApprovalData.h"
#include "Profession/Approval/Screens/ApprovalListViewController.h"
#include "Profession/Account/UserModule.h"
#include "Profession/Discuss/Screens/DiscussEditViewController.h"
#include "Profession/Discuss/Screens/DiscussMembersViewController.h"
#include "Profession/Discuss/Screens/DiscussProgressViewController.h"
#include "Profession/Discuss/Screens/DiscussReadListViewController.h"
#include "Profession/Discuss/Screens/DiscussTextEditors.h"
#include "Profession/Chat/Screens/TalkViewController.h"
#include "Profession/CRM/Model/CRMClientData.h"
#include "Profession/CRM/Model/CRMClientInformationData.h"
#include "Profession/CRM/Form/CRMClientFormCells.h"
#include "Profession/CRM/Form/CRMClientNewOrEditTabelViewController.h"
#include "Profession/CRM/Screens/CRMClientRequests.h"
#include "Profession/CRM/Screens/CRMClientScreeningView.h"
#include "Profession/CRM/Screens/CRMMyLientListcViewController.h"
#include "Profession/CRM/Screens/CRMNavSearchBar.h"
#include "Profession/CRM/Screens/CRMSearchViewController.h"
#include "Profession/CRM/Visit/Cells/CRMFeedHeadCells.h"
#include "Profession/CRM/Visit/Screens/CRMFollowRecordViewController.h"
#include "Profession/CRM/Statistics/CRMStatisticalDetailsListViewController.h"
#include "Profession/Contact/Screens/ContactInfoViewController.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Profession/Friend/FriendDetailInfoViewController.h"
#include "Profession/Home/PelmoViewController.h"
#include "Profession/Message/MessageCentre/PelmoMessageViewController.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Home/PelmoViewLocalSearchDataSource.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"
#include "Profession/WorkBench/WorkCurrentCompanyTableViewCell.h"
#include "Profession/WorkBench/WorkViewController.h"
#include "Profession/Task/Detail/TaskDetailFileViewController.h"
#include "Profession/Task/Lists/SonTaskViewController.h"
#include "Profession/Task/Lists/TaskListViewController.h"
#include "Profession/Task/Model/TaskData.h"
#include "Profession/Task/Screens/TaskDetailViewController.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Notice/Screens/NoticeViewController.h"
#include "Profession/Notice/Screens/NoticeTypeViewController.h"
#include "component/control/CustomAlertViewController.h"
#include "component/control/QVRNavBarTitleRemindViewController.h"

#include "GatewayAttendance.h"
#include "GatewayChat.h"
#include "GatewayCompanies.h"
#include "GatewayContactMessages.h"
#include "GatewayCrm.h"
#include "GatewayCrmAdmin.h"
#include "GatewayCrmVisits.h"
#include "GatewayDiscussion.h"
#include "GatewayDiscussionDelivery.h"
#include "GatewayDiscussionInfo.h"
#include "GatewayDiscussionNotices.h"
#include "GatewayNotice.h"
#include "GatewayTaskFileNotices.h"
#include "GatewayTasks.h"
#include "TestSupport.h"

#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include "Core/Model/Contact/ContactData.h"
#include "GatewayRequest.h"

#include "UIKit/RichText/QVRCoreLabel.h"
#include "component/text/ContactNameLookupProtocol.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

#include "ui/Button.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QCoreApplication>
#include <QProcess>
#include <QJsonArray>
#include <QTemporaryDir>
#include <cstdio>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Approvals, discussions and notices on one gateway.
struct World : ApprovalE2eWorld {
    GatewayDiscussion discussions{gateway, messages};
    GatewayDiscussionInfo discussionInfo{gateway, discussions};
    GatewayDiscussionNotices discussionNotices{gateway, discussions};
    GatewayNotice notices{gateway, messages};
    GatewayChat chat{gateway, messages};
    GatewayContactMessages contactMessages{gateway, contacts, messages};
    GatewayTasks tasks{gateway, messages};
    GatewayCrm crm{gateway};
    GatewayCrmAdmin crmAdmin{gateway, crm, &contacts};
    // The follow timelines' requests, for the cases that open one.
    std::unique_ptr<GatewayCrmVisits> crmVisits;
    void installCrmVisits()
    {
        crmVisits = std::make_unique<GatewayCrmVisits>(gateway, crm, messages);
        crmVisits->install();
    }
    GatewayAttendance attendance{gateway};
    GatewayCompanies companies{gateway, &contacts, &contactMessages};
    GatewayFriends friends{gateway, contacts};

    ::testing::AssertionResult startAll()
    {
        const ::testing::AssertionResult started = start();
        if (!started)
            return started;
        chat.install();
        contactMessages.install();
        companies.install();
        friends.install();
        friends.setEndedListener([this](const QString &owner, const QString &fmid) {
            contactMessages.friendshipEnded(owner, fmid);
        });
        tasks.install();
        GatewayTaskFileNotices(gateway, tasks, messages).install();
        crm.install();
        crmAdmin.install();
        attendance.install();
        attendance.useApprovals(approvals);
        crm.setDelivery([this](const QString &to, const QJsonObject &message) { messages.queue(to, message); });
        // A member's own profile reaches the lists others read, as the
        // demo gateway wires it.
        account.setProfileListener([this](const QString &mid, const QJsonObject &fields, bool now) {
            contacts.changeProfile(mid, fields, now);
            gateway.renameMember(mid, fields.value(QStringLiteral("mName")).toString());
            if (now)
                contactMessages.profileChanged(mid, fields);
        });
        discussions.install();
        discussionInfo.install();
        discussionNotices.install();
        GatewayDiscussionDelivery(gateway, discussions, messages).install();
        notices.install();
        return ::testing::AssertionSuccess();
    }
};

// What one case keeps between its steps.
QString g_aId;
quint16 g_port = 0;  // the gateway's, while it is stopped
QString g_clientId;  // a client, or a colleague, a case names
int g_rowsBefore = 0;

// What the user reads in the rows of a table.
bool rowsRead(TableView *table, const QString &text)
{
    for (const QString &row : ScreenTestHelpers::tableRowTexts(table))
        if (row.contains(text))
            return true;
    return false;
}

// Whether a label in sight under `root` reads `text`.
bool labelReads(QWidget *root, const QString &text)
{
    for (QLabel *label : root->findChildren<QLabel *>()) {
        const QString shown = qobject_cast<Label *>(label) ? static_cast<Label *>(label)->text() : label->text();
        if (label->isVisible() && shown.contains(text))
            return true;
    }
    return false;
}

NavigationController *tabNav(MainViewController *main, int tab)
{
    main->setSelectedIndex(tab);
    return qobject_cast<NavigationController *>(main->selectedViewController());
}

template <class T>
T *push(NavigationController *nav, const QString &identifier)
{
    auto *screen = qobject_cast<T *>(ControllerManager::instantiateViewControllerWithIdentifier(identifier));
    if (screen)
        nav->pushViewController(screen, false);
    return screen;
}

QString approvalFiledBy(World &world, const QString &from, const QString &approvers, const QString &title)
{
    const QJsonObject filed = E2eLaunch::postControl(
        world.gateway, QStringLiteral("approval"),
        {{"action", "file"}, {"from", from}, {"title", title}, {"content", title}, {"approvers", approvers}});
    return filed.value("ret").toInt() == 0 ? filed.value("aId").toString() : QString();
}

QString chatTitle(QWidget *chat)
{
    for (auto *title : chat->window()->findChildren<QVRNavBarTitleRemindViewController *>())
        if (title->isVisible() && title->titleLabel())
            return title->titleLabel()->text();
    return {};
}

// A tap on the back button of the bar in sight.
bool tapBack(QWidget *window)
{
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>(QStringLiteral("backBtn"))) {
        if (button->isVisible()) {
            ScreenTestHelpers::click(button);
            return true;
        }
    }
    return false;
}

// Opens the discussion's chat from the conversation list; null when its row
// or its title did not show.
DiscussProgressViewController *openDiscussion(MainViewController *main, PelmoWindow *window, const QString &dId,
                                              const QString &title)
{
    main->setSelectedIndex(0);
    PelmoViewController *list = nullptr;
    int row = -1;
    const auto find = [&] {
        list = qobject_cast<PelmoViewController *>(ScreenTestHelpers::topScreen(window));
        if (!list)
            return false;
        const auto rows = list->datas();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i)->dataType == PelmoMsgGroupData::kTypeDiscuss && rows.at(i)->entityId == dId)
                row = i;
        return row >= 0;
    };
    if (!waitUntil(find, 60000))
        return nullptr;
    ScreenTestHelpers::tapRow(list->tableView(), {0, row});
    DiscussProgressViewController *chat = nullptr;
    waitUntil(
        [&] {
            chat = qobject_cast<DiscussProgressViewController *>(ScreenTestHelpers::topScreen(window));
            return chat && chatTitle(chat) == title;
        },
        20000);
    return chat;
}

// 会议信息 of the discussion pushed over its chat, once it shows its members.
DiscussEditViewController *openDiscussionInfo(MainViewController *main, PelmoWindow *window, const QString &dId,
                                              const QString &title)
{
    DiscussProgressViewController *chat = openDiscussion(main, window, dId, title);
    if (!chat || !chat->navigationController())
        return nullptr;
    auto *info = qobject_cast<DiscussEditViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("DiscussEditViewController")));
    if (!info)
        return nullptr;
    info->setProperty("dId", dId);
    chat->navigationController()->pushViewController(info, false);
    return waitUntil([&] { return info->contacts() && info->contacts()->size() >= 2; }, 20000) ? info : nullptr;
}

bool discussionMemberGone(const DiscussEditViewController::MemberList &members, const QString &mid)
{
    if (!members)
        return false;
    for (const auto &person : *members)
        if (person && person->mid == mid)
            return false;
    return true;
}

// The one-to-one chat with that member pushed on the conversation tab,
// once its title reads his name.
TalkViewController *openChat(MainViewController *main, const QString &mid, const QString &name)
{
    NavigationController *nav = tabNav(main, 0);
    auto *talk = nav ? qobject_cast<TalkViewController *>(
                           ControllerManager::instantiateViewControllerWithIdentifier(TalkViewController::kIdentifier))
                     : nullptr;
    if (!talk)
        return nullptr;
    talk->setProperty("mid", mid);
    nav->pushViewController(talk, false);
    return waitUntil([&] { return chatTitle(talk) == name; }, 20000) ? talk : nullptr;
}

// A request as the other member's client sends it; its "ret".
int asMember(World &world, int itype, const QHash<QString, QString> &pairs)
{
    GatewayRequest r;
    r.itype = itype;
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
        r.pairs.insert(it.key(), it.value());
    return QJsonDocument::fromJson(world.gateway.rawHandler(itype)(r).body).object().value("ret").toInt(-1);
}

// lina, creator of 整理季度销售报表, adds a sub-task to it from her client.
bool addSubTask(World &world, const QString &title, const QString &principal)
{
    return asMember(world, 704,
                    {{"mid", "10002"}, {"mCoId", "20001"}, {"prId", "7000000001"}, {"title", title}, {"prin", principal},
                     {"tType", "1"}, {"vb", "1"}})
           == 0;
}

// The task's detail pushed on the work tab, on the tab of that button once
// it loaded; null when it did not.
TaskDetailViewController *openTaskTab(World &world, MainViewController *main, const QString &tkId, const char *tab)
{
    NavigationController *nav = tabNav(main, 2);
    if (!nav)
        return nullptr;
    auto task = std::make_shared<TaskData>();
    task->tkId = tkId;
    auto *detail = qobject_cast<TaskDetailViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(TaskDetailViewController::kIdentifier));
    if (!detail)
        return nullptr;
    detail->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
    nav->pushViewController(detail, false);
    if (!waitUntil([&] { return detail->loaded(); }, 20000)
        || !ScreenTestHelpers::pressButton(detail, QString::fromLatin1(tab)))
        return nullptr;
    E2eLaunch::waitForQuiet(world.gateway);
    return detail;
}

int taskFilesShown(QWidget *screen)
{
    auto *detail = qobject_cast<TaskDetailViewController *>(screen);
    auto *files = qobject_cast<TaskDetailFileViewController *>(detail->tabScreen(TaskDetailViewController::File));
    return files ? int(files->fileDatas().size()) : -1;
}

// The 文件 tab of 整理季度销售报表 once it lists its files, their number
// kept in g_rowsBefore.
TaskDetailViewController *openFilesTab(World &world, MainViewController *main)
{
    TaskDetailViewController *detail = openTaskTab(world, main, QStringLiteral("7000000001"), "btnFile");
    if (!detail || !waitUntil([&] { return taskFilesShown(detail) > 0; }, 20000))
        return nullptr;
    g_rowsBefore = taskFilesShown(detail);
    return detail;
}

bool subTaskShown(QWidget *screen, const QString &title)
{
    auto *detail = qobject_cast<TaskDetailViewController *>(screen);
    auto *sons = qobject_cast<SonTaskViewController *>(detail->tabScreen(TaskDetailViewController::SonTask));
    if (!sons)
        return false;
    for (const TaskDataPtr &task : sons->datas())
        if (task->title == title)
            return true;
    return false;
}

bool subTaskRowReads(QWidget *screen, const QString &text)
{
    auto *detail = qobject_cast<TaskDetailViewController *>(screen);
    auto *sons = qobject_cast<SonTaskViewController *>(detail->tabScreen(TaskDetailViewController::SonTask));
    return sons && rowsRead(sons->tableView(), text);
}

// The client's business status as the open client list holds it; empty
// when the list does not show the client.
QString clientStatusShown(QWidget *screen, const QString &customerId)
{
    auto *list = qobject_cast<CRMMyLientListcViewController *>(screen);
    for (const auto &client : list->datas())
        if (client->customerId == customerId)
            return client->busiStatus;
    return {};
}

// An administrator adds 医疗😀 to the 所属行业 options from his client; no
// message tells of it.
bool addTradeOption(World &world)
{
    return asMember(world, 1529,
                    {{"mid", "10001"}, {"mCoId", "20001"}, {"dictKey", "customer_trade"},
                     {"info", R"([{"dictValue":"建筑"},{"dictValue":"软件"},{"dictValue":"零售"},{"dictValue":"医疗😀"}])"}})
           == 0;
}

// The 客户 list pushed on the work tab once it shows g_clientId, a client
// zhangwei follows with wangqiang that is not 成交 yet.
CRMMyLientListcViewController *openSharedClientList(World &world, MainViewController *main)
{
    g_clientId.clear();
    for (const QJsonObject &client : world.crm.clients()) {
        const QStringList followers = client.value("mids").toString().split(',');
        if (g_clientId.isEmpty() && followers.contains(QStringLiteral("10001")) && followers.contains(QStringLiteral("10003"))
            && client.value("busiStatus").toString() != QLatin1String("4"))
            g_clientId = client.value("customerId").toString();
    }
    NavigationController *nav = tabNav(main, 2);
    auto *list = nav && !g_clientId.isEmpty() ? push<CRMMyLientListcViewController>(nav, CRMMyLientListcViewController::kIdentifier) : nullptr;
    if (!list || !waitUntil([&] { return !clientStatusShown(list, g_clientId).isEmpty(); }, 20000))
        return nullptr;
    E2eLaunch::waitForQuiet(world.gateway);
    return list;
}

QString g_otherFollower;
QString g_clientName;  // the name g_clientId had when the case opened its screen
int g_listOffset = 0;  // where the scrolled client list was left
qsizetype g_listRows = 0;

// The 客户 list turned down by the wheel until its second page is shown, with
// g_clientId a client past the first page that zhangwei follows with
// g_otherFollower and that is not 成交 yet.
CRMMyLientListcViewController *openScrolledClientList(World &world, MainViewController *main)
{
    NavigationController *nav = tabNav(main, 2);
    auto *list = nav ? push<CRMMyLientListcViewController>(nav, CRMMyLientListcViewController::kIdentifier) : nullptr;
    if (!list || !waitUntil([&] { return !list->datas().isEmpty(); }, 20000))
        return nullptr;
    TableView *table = list->tableView();
    const int page = CRMClientRequests::pageSize();
    for (int turn = 0; turn < 80 && list->datas().size() <= page; ++turn) {
        QWheelEvent wheel(QPointF(187, 300), table->viewport()->mapToGlobal(QPointF(187, 300)), QPoint(), QPoint(0, -240),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(table->viewport(), &wheel);
        QTest::qWait(50);
    }
    E2eLaunch::waitForQuiet(world.gateway);
    g_clientId.clear();
    for (qsizetype i = page; i < list->datas().size() && g_clientId.isEmpty(); ++i) {
        const auto &shown = list->datas().at(i);
        for (const QJsonObject &client : world.crm.clients()) {
            QStringList others = client.value("mids").toString().split(',');
            others.removeAll(QStringLiteral("10001"));
            if (client.value("customerId").toString() == shown->customerId && !others.isEmpty()
                && shown->busiStatus != QLatin1String("4")) {
                g_clientId = shown->customerId;
                g_otherFollower = others.first();
            }
        }
    }
    if (g_clientId.isEmpty())
        return nullptr;
    g_listOffset = table->contentOffsetY();
    g_listRows = list->datas().size();
    return g_listOffset > 0 ? list : nullptr;
}

// The name the open statistics list shows for the client; empty when it
// does not show him.
QString statisticsNameShown(QWidget *screen, const QString &customerId)
{
    auto *list = qobject_cast<CRMStatisticalDetailsListViewController *>(screen);
    for (const auto &client : list->datas())
        if (client->customerId == customerId)
            return client->customerName;
    return {};
}

// zhangwei's clients of one business status (a count of 更多统计) pushed on
// the work tab, with g_clientId a client shown there that g_otherFollower
// follows with him.
CRMStatisticalDetailsListViewController *openStatisticsClients(World &world, MainViewController *main)
{
    NavigationController *nav = tabNav(main, 2);
    for (const quint64 type : {10, 11, 12, 13, 15}) {
        auto *list = nav ? qobject_cast<CRMStatisticalDetailsListViewController *>(
                               ControllerManager::instantiateViewControllerWithIdentifier(
                                   CRMStatisticalDetailsListViewController::kIdentifier))
                         : nullptr;
        if (!list)
            return nullptr;
        list->setProperty("oId", QStringLiteral("10001"));
        list->setProperty("type", QVariant::fromValue(type));
        list->setProperty("countId", QStringLiteral("10001-1"));
        nav->pushViewController(list, false);
        waitUntil([&] { return !list->datas().isEmpty(); }, 3000);
        g_clientId.clear();
        for (const auto &shown : list->datas()) {
            for (const QJsonObject &client : world.crm.clients()) {
                QStringList others = client.value("mids").toString().split(',');
                others.removeAll(QStringLiteral("10001"));
                if (g_clientId.isEmpty() && client.value("customerId").toString() == shown->customerId && !others.isEmpty()) {
                    g_clientId = shown->customerId;
                    g_otherFollower = others.first();
                }
            }
        }
        if (!g_clientId.isEmpty() && rowsRead(list->tableView(), statisticsNameShown(list, g_clientId))) {
            E2eLaunch::waitForQuiet(world.gateway);
            return list;
        }
        nav->popViewController(false);
        ScreenTestHelpers::settle();
    }
    return nullptr;
}

// g_otherFollower renames g_clientId through the gateway; his followers get
// the message.
bool renamedByOtherFollower(World &world, const QString &name)
{
    return E2eLaunch::postControl(world.gateway, QStringLiteral("crm"),
                                  {{"from", g_otherFollower}, {"customerId", g_clientId}, {"customerName", name}})
               .value("ret")
               .toInt(-1)
           == 0;
}

// The client of that id among `clients`; null when none.
CRMClientDataPtr clientIn(const QList<CRMClientDataPtr> &clients, const QString &customerId)
{
    const auto found = std::find_if(clients.cbegin(), clients.cend(),
                                    [&](const CRMClientDataPtr &client) { return client->customerId == customerId; });
    return found == clients.cend() ? nullptr : *found;
}

// The name the open client list holds for the client; empty when it does
// not show him.
QString clientNameShown(QWidget *screen, const QString &customerId)
{
    const CRMClientDataPtr client = clientIn(qobject_cast<CRMMyLientListcViewController *>(screen)->datas(), customerId);
    return client ? client->customerName : QString();
}

// Taps the row of g_clientId in `table` (rows in the order of `ids`); the
// follow timeline it pushes once its header shows the client.
CRMFollowRecordViewController *tapClientRow(World &world, PelmoWindow *window, TableView *table, const QStringList &ids)
{
    world.installCrmVisits();
    const qsizetype row = ids.indexOf(g_clientId);
    if (row < 0 || !ScreenTestHelpers::tapRow(table, IndexPath(0, int(row))))
        return nullptr;
    CRMFollowRecordViewController *follow = nullptr;
    if (!waitUntil(
            [&] {
                follow = qobject_cast<CRMFollowRecordViewController *>(ScreenTestHelpers::topScreen(window));
                return follow && follow->busiStatus() && rowsRead(follow->tableView(), g_clientName);
            },
            20000))
        return nullptr;
    E2eLaunch::waitForQuiet(world.gateway);
    return follow;
}

QStringList idsOf(const QList<CRMClientDataPtr> &clients)
{
    QStringList ids;
    for (const auto &client : clients)
        ids.append(client->customerId);
    return ids;
}

// openSharedClientList, with wangqiang as g_otherFollower and the client's
// name as shown in g_clientName.
CRMMyLientListcViewController *openListSharedWithWang(World &world, MainViewController *main)
{
    CRMMyLientListcViewController *list = openSharedClientList(world, main);
    if (list) {
        g_otherFollower = QStringLiteral("10003");
        g_clientName = clientNameShown(list, g_clientId);
    }
    return list;
}

// The 客户 list's search opened by its search entry, with two characters of
// the name of g_clientId (a client zhangwei follows with wangqiang) searched.
CRMSearchViewController *openSharedClientSearch(World &world, MainViewController *main, PelmoWindow *window)
{
    CRMMyLientListcViewController *list = openListSharedWithWang(world, main);
    if (!list)
        return nullptr;
    ScreenTestHelpers::click(list->headSearchBarView()->btnTapSearch());
    CRMSearchViewController *search = nullptr;
    if (g_clientName.size() < 2
        || !waitUntil([&] { return (search = window->findChild<CRMSearchViewController *>()) && search->isVisible(); }, 5000))
        return nullptr;
    ScreenTestHelpers::settle();
    ScreenTestHelpers::typeText(search->navSearchBar()->textField(), g_clientName.left(2));
    ScreenTestHelpers::pressReturn(search->navSearchBar()->textField());
    if (!waitUntil([&] { return rowsRead(search->tableView(), g_clientName); }, 20000))
        return nullptr;
    E2eLaunch::waitForQuiet(world.gateway);
    return search;
}

// The new name keeps the searched characters: the client stays a result.
QString renamedClientName()
{
    return g_clientName.left(2) + QStringLiteral("北辰重工😀");
}

// The name the open search shows for the client; empty when it does not
// show him.
QString searchNameShown(QWidget *screen, const QString &customerId)
{
    auto *search = qobject_cast<CRMSearchViewController *>(screen);
    const CRMClientDataPtr client = clientIn(search->searchClientDatas(), customerId);
    return client && search->isVisible() && rowsRead(search->tableView(), client->customerName) ? client->customerName
                                                                                                : QString();
}

// Whether the open follow timeline's header reads the client's new name.
bool followHeaderReads(QWidget *screen, const QString &name)
{
    auto *follow = qobject_cast<CRMFollowRecordViewController *>(screen);
    return follow->customerName() == name && rowsRead(follow->tableView(), name);
}

QStringList g_clientContacts;  // the contact persons the open timeline named

// The client's follow timeline opened from the 客户 list, once its header
// names the client's contact persons (kept in g_clientContacts).
CRMFollowRecordViewController *openSharedFollowRecord(World &world, MainViewController *main, PelmoWindow *window)
{
    CRMMyLientListcViewController *list = openListSharedWithWang(world, main);
    CRMFollowRecordViewController *follow =
        list ? tapClientRow(world, window, list->tableView(), idsOf(list->datas())) : nullptr;
    if (!follow || follow->linkman().isEmpty())
        return nullptr;
    g_clientContacts = follow->linkman().split(QLatin1Char(','));
    return follow;
}

// Whether the open follow timeline's header names exactly these contact
// persons (none: no contact line).
bool followContactsRead(QWidget *screen, const QStringList &names)
{
    auto *follow = qobject_cast<CRMFollowRecordViewController *>(screen);
    auto *head = qobject_cast<CRMFollowHeadTableViewCell *>(follow->tableView()->cellForRow(IndexPath(0, 0)));
    if (!head || !head->isVisible())
        return false;
    if (names.isEmpty())
        return follow->linkman().isEmpty() && !head->linkManLab()->isVisible();
    return head->linkManLab()->isVisible()
           && head->linkManLab()->text() == QStringLiteral("联系人：") + names.join(QLatin1Char(','));
}

// The other follower's contact person of g_clientId: added (1507) from his
// client, or the first one deleted (1506).
bool contactAddedByOtherFollower(World &world, const QString &name)
{
    return asMember(world, 1507,
                    {{"mid", g_otherFollower}, {"mCoId", "20001"}, {"customerId", g_clientId},
                     {"linkMans", QStringLiteral(R"({"linkName":"%1"})").arg(name)}})
           == 0;
}

bool firstContactDeletedByOtherFollower(World &world)
{
    QString linkManId;
    for (const QJsonObject &client : world.crm.clients())
        if (client.value("customerId").toString() == g_clientId)
            linkManId = client.value("linkMans").toArray().first().toObject().value("linkManId").toString();
    return !linkManId.isEmpty()
           && asMember(world, 1506,
                       {{"mid", g_otherFollower}, {"mCoId", "20001"}, {"customerId", g_clientId}, {"linkManId", linkManId}})
                  == 0;
}

// Whether the client form's field of that caption reads `text`.
bool formFieldReads(QWidget *form, const QString &caption, const QString &text)
{
    for (auto *cell : ScreenTestHelpers::findTable(form)->findChildren<CRMCreateTableViewCell *>())
        if (cell->isVisible() && cell->caption()->text().contains(caption))
            return cell->textField()->text() == text;
    return false;
}

// wangqiang saves g_clientId as 成交 from his client.
bool savedByOtherFollower(World &world, const QString &follower = QStringLiteral("10003"))
{
    return E2eLaunch::postControl(world.gateway, QStringLiteral("crm"),
                                  {{"from", follower}, {"customerId", g_clientId}, {"busiStatus", "4"}})
               .value("ret")
               .toInt(-1)
           == 0;
}

// Whether the open client list's filter panel offers that option of the
// item of that name.
bool filterOffers(QWidget *screen, const QString &item, const QString &option)
{
    auto *list = qobject_cast<CRMMyLientListcViewController *>(screen);
    CRMClientScreeningView *panel = list ? list->clientScreening() : nullptr;
    for (const auto &info : panel ? panel->titlDatas() : QList<CRMClientScreeningView::Item>()) {
        if (!info || info->dictName != item)
            continue;
        for (const QVariant &value : info->getInfoArr().value_or(QVariantList()))
            if (value.toMap().value(QStringLiteral("dictValue")).toString() == option)
                return true;
    }
    return false;
}

// Whether a bubble in sight reads `text` with "@name" in it as a link.
bool mentionLinked(QWidget *screen, const QString &text, const QString &name)
{
    for (QVRCoreLabel *label : screen->findChildren<QVRCoreLabel *>()) {
        if (!label->isVisible() || label->text() != text || !label->match())
            continue;
        for (const MatchParserLink &link : label->match()->links())
            if (link.lineType == MatchParser::LinkTypeName && link.originalString == name)
                return true;
    }
    return false;
}

// The conversation results of the open 消息 search, as their rows read,
// top to bottom.
QStringList conversationResults(QWidget *screen)
{
    auto *list = qobject_cast<PelmoViewController *>(screen);
    TableView *results = list->displayViewController()->searchResultsTableView();
    QStringList out;
    const int rows = results->numberOfRowsInSection(2);
    for (int row = 1; row < rows; ++row) {
        TableViewCell *cell = results->cellForRow(IndexPath{2, row});
        if (cell && list->localSearchDataSource()->isMoreRow(IndexPath{2, row}))
            break;
        out.append(cell ? ScreenTestHelpers::cellText(cell).simplified() : QString());
    }
    return out;
}

QStringList g_resultsBefore;
QString g_partner;

// Whether those results read these names, in this order.
bool resultsInOrder(QWidget *screen, const QStringList &names)
{
    const QStringList shown = conversationResults(screen);
    if (shown.size() != names.size())
        return false;
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).isEmpty() || !shown.at(i).contains(names.at(i)))
            return false;
    return true;
}

// Whether the open 我的朋友 lists that member.
bool friendListed(MyFriendContactsViewController *list, const QString &mid)
{
    for (const auto &person : list->friends())
        if (person && person->msgMid() == mid)
            return true;
    return false;
}

// The state of the filed handling as the open 打卡详情 lists it; empty when
// it does not.
QString handlingState(QWidget *screen)
{
    for (const auto &handling : qobject_cast<AttendReportDetailsViewController *>(screen)->approvals())
        if (handling->aId == g_aId)
            return handling->aStatus;
    return {};
}

// The 工作 tab's company header once it reads `name`; null when it does not.
WorkViewController *workHeaderReading(MainViewController *main, const QString &name)
{
    NavigationController *nav = tabNav(main, 2);
    auto *work = nav ? qobject_cast<WorkViewController *>(nav->viewControllers().value(0)) : nullptr;
    const auto reads = [&] {
        for (auto *header : work->findChildren<WorkCurrentCompanyTableViewCell *>())
            if (header->isVisible() && header->name()->text() == name)
                return true;
        return false;
    };
    return work && waitUntil(reads, 20000) ? work : nullptr;
}

// The 考勤 screen pushed on the work tab once its first slot shows a time.
AttendanceIndexViewController *openClock(World &world, MainViewController *main)
{
    NavigationController *nav = tabNav(main, 2);
    auto *clock = nav ? push<AttendanceIndexViewController>(nav, AttendanceIndexViewController::kIdentifier) : nullptr;
    if (!clock || !waitUntil([&] { return clock->slotTimeLabel(1) && clock->slotTimeLabel(1)->text().contains(':'); }, 20000))
        return nullptr;
    E2eLaunch::waitForQuiet(world.gateway);
    return clock;
}

// 打卡详情 of the member's today pushed over the open screen.
ViewController *pushTodaysDetails(World &world, NavigationController *nav, const QString &mid)
{
    auto *detail = qobject_cast<AttendReportDetailsViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(AttendReportDetailsViewController::kIdentifier));
    if (!detail)
        return nullptr;
    detail->setProperty("memberId", mid);
    detail->setProperty("rDate", QString::number(QDateTime(QDate::currentDate(), QTime(0, 0)).toMSecsSinceEpoch()));
    nav->pushViewController(detail, false);
    E2eLaunch::waitForQuiet(world.gateway);
    return detail;
}

// wangqiang's 详细资料 of zhangwei pushed on the contacts tab while it offers
// 加为好友; then his request to zhangwei goes out (加为好友 → 发送).
template <class Profile>
Profile *profileAfterFriendRequest(World &world, MainViewController *main,
                                   const std::function<QWidget *(Profile *)> &addButton)
{
    NavigationController *nav = tabNav(main, 1);
    auto *profile = nav ? qobject_cast<Profile *>(ControllerManager::instantiateViewControllerWithIdentifier(Profile::kIdentifier))
                        : nullptr;
    if (!profile)
        return nullptr;
    profile->setProperty("friendMid", QStringLiteral("10001"));
    nav->pushViewController(profile, false);
    if (!waitUntil([&] { return addButton(profile) && addButton(profile)->isVisible(); }, 20000))
        return nullptr;
    if (asMember(world, 1301, {{"mid", "10003"}, {"friendMemberId", "10001"}, {"joinReason", "我是王强"}}) != 0)
        return nullptr;
    E2eLaunch::waitForQuiet(world.gateway);
    return profile;
}

// zhangwei accepts wangqiang's request.
bool acceptFriendRequest(World &world)
{
    return asMember(world, 1303, {{"mid", "10001"}, {"friendMemberId", "10003"}, {"status", "2"}}) == 0;
}

// wangqiang's 示例物流有限公司 admits lina and zhangwei (who had applied):
// both are then colleagues in two companies.
bool linaAndZhangweiInTwoCompanies(World &world)
{
    if (asMember(world, GatewayCompanies::kCreateOrApply, {{"mid", "10002"}, {"coId", "20003"}, {"joinReason", "李娜"}}) != 0)
        return false;
    world.companies.decideApplication(QStringLiteral("10001"), QStringLiteral("20003"), 1);
    world.companies.decideApplication(QStringLiteral("10002"), QStringLiteral("20003"), 1);
    return world.companies.figures(QStringLiteral("20003")).value_or(GatewayCompanies::Figures()).members.size() == 3;
}

// The 通讯录 search's results as the user reads them: each section's
// header with the rows under it.
QList<std::pair<QString, QStringList>> contactSearchResults(QWidget *screen)
{
    QList<std::pair<QString, QStringList>> out;
    auto *tab = qobject_cast<FriendContactsViewController *>(screen);
    TableView *table = tab ? tab->searchResultsTableView() : nullptr;
    if (!table || !table->isVisible() || !table->dataSource())
        return out;
    for (int s = 0; s < table->numberOfSections(); ++s) {
        QStringList rows;
        for (int r = 0; r < table->numberOfRowsInSection(s); ++r)
            if (TableViewCell *cell = table->cellForRow(IndexPath{s, r}))
                rows.append(ScreenTestHelpers::cellText(cell));
        out.append({table->dataSource()->titleForHeaderInSection(table, s), rows});
    }
    return out;
}

// Whether the results list lina as `name` once under each of the two
// companies and nowhere else, and no row of hers reads another name.
bool linaOncePerCompanyAs(QWidget *screen, const QString &name)
{
    QStringList companies;
    for (const auto &[title, rows] : contactSearchResults(screen)) {
        for (const QString &row : rows) {
            if (!row.contains(QStringLiteral("李娜")))
                continue;
            if (row.section(QLatin1Char(' '), 0, 0) != name)
                return false;
            companies.append(title);
        }
    }
    return companies == QStringList{QStringLiteral("示例科技有限公司"), QStringLiteral("示例物流有限公司")};
}

// Types `text` into the 通讯录 search as a hand does: a tap into the field,
// what was there selected and typed over.
void typeContactSearch(FriendContactsViewController *tab, const QString &text)
{
    TextField *field = tab->searchBar()->textField();
    tab->window()->activateWindow();
    ScreenTestHelpers::settle();
    QTest::mouseClick(field, Qt::LeftButton);
    ScreenTestHelpers::settle();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    ScreenTestHelpers::typeText(field, text);
    ScreenTestHelpers::settle();
}

// One kind: the member logs in, opens the screen; the other member acts;
// the open screen and, after going back, the one below show it.
struct Case {
    const char *name;
    const char *member;
    const char *password;
    // Opens the screen from the tab and answers it (null when it cannot).
    std::function<QWidget *(World &, MainViewController *, PelmoWindow *)> open;
    // The other member's action.
    std::function<bool(World &)> act;
    // What the open screen shows once the change came (none: nothing tells
    // of the change, and the screen below asks again when it shows).
    std::function<bool(QWidget *)> shows;
    // What the screen below shows after going back (none: nothing below).
    std::function<bool(QWidget *)> belowShows;
    // What the server holds before the member logs in (none: the world).
    std::function<bool(World &)> before = nullptr;
    // What the open screen shows when the member asks again, after `shows`
    // (none: nothing to ask).
    std::function<bool(QWidget *)> askedAgain = nullptr;
};


void PrintTo(const Case &c, std::ostream *out)
{
    *out << c.name;
}

class OtherMemberChange : public ::testing::TestWithParam<Case> {};

TEST_P(OtherMemberChange, TheOpenScreenAndTheOneBelowFollowWithoutInput)
{
    const Case &c = GetParam();
    // Each case in a process of its own: one launch and login per process,
    // as the program runs.
    if (qEnvironmentVariable("ZO_OTHER_MEMBER_CASE") != QString::fromUtf8(c.name)) {
        const E2eLaunch::ChildRun child =
            E2eLaunch::runChild(QStringLiteral("*OtherMemberChange.*/%1").arg(QString::fromUtf8(c.name)),
                                {{QStringLiteral("ZO_OTHER_MEMBER_CASE"), QString::fromUtf8(c.name)}}, QByteArray(), 170000);
        ASSERT_FALSE(child.output.isEmpty()) << "the case's process did not start";
        const QByteArray &out = child.output;
        EXPECT_TRUE(child.endedWell && out.contains("[  PASSED  ] 1 test")) << out.toStdString();
        return;
    }
    // A data root of its own: each case logs in afresh.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    AppFolders::setDataRoot(root.path());
    UserDefaults::resetStandardUserDefaults();
    World world;
    ASSERT_TRUE(world.startAll());
    ASSERT_TRUE(!c.before || c.before(world));
    E2eLaunch::Run client;
    // The next case's launch opens on the login screen again.
    const E2eLaunch::LogOutAtEnd logOut;
    ASSERT_TRUE(client.logInTo(world.gateway.baseUrl(), QString::fromUtf8(c.member), QString::fromUtf8(c.password)));
    PelmoWindow *window = client.window();
    window->resize(375, 667);
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_NE(main, nullptr);

    QWidget *screen = c.open(world, main, window);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(!c.shows || !c.shows(screen)) << "the change shows before it was made";
    QWidget *below = nullptr;
    if (NavigationController *nav = qobject_cast<ViewController *>(screen)->navigationController()) {
        const auto stack = nav->viewControllers();
        below = stack.size() >= 2 ? stack.at(stack.size() - 2) : nullptr;
    }
    ASSERT_TRUE(c.shows || c.belowShows);
    ASSERT_TRUE(c.act(world));
    // No input: the screen follows the pulled message on its own.
    if (c.shows)
        EXPECT_TRUE(waitUntil([&] { return c.shows(screen); }, 20000));
    else
        E2eLaunch::waitForQuiet(world.gateway);
    E2eLaunch::saveScreenshot(window, QStringLiteral("other-member-%1").arg(QString::fromUtf8(c.name)));
    if (c.askedAgain) {
        EXPECT_TRUE(c.askedAgain(screen));
    }
    if (c.belowShows) {
        ASSERT_NE(below, nullptr);
        ASSERT_TRUE(tapBack(window));
        EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == below && c.belowShows(below); }, 20000));
    }
    E2eLaunch::waitForQuiet(world.gateway);
}

ApprovalListViewController *openLists(MainViewController *main, PelmoWindow *)
{
    NavigationController *nav = tabNav(main, 2);
    return nav ? push<ApprovalListViewController>(nav, ApprovalListViewController::kIdentifier) : nullptr;
}

// The detail of g_aId pushed on the work tab, once it loaded and `ready`
// holds.
// lina files an approval naming the member; once the gateway is quiet,
// `meanwhile` runs and the approval's detail is pushed on the work tab.
ApprovalDetialViewController *detailOpenedAfter(World &world, MainViewController *main, const QString &title,
                                                const std::function<void()> &meanwhile)
{
    g_aId = approvalFiledBy(world, QStringLiteral("10002"), QStringLiteral("10001"), title);
    NavigationController *nav = tabNav(main, 2);
    auto *detail = qobject_cast<ApprovalDetialViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(ApprovalDetialViewController::kIdentifier));
    if (g_aId.isEmpty() || !nav || !detail)
        return nullptr;
    E2eLaunch::waitForQuiet(world.gateway);
    meanwhile();
    detail->setProperty("aId", g_aId);
    nav->pushViewController(detail, false);
    return detail;
}

ApprovalDetialViewController *openApproval(World &world, MainViewController *main,
                                           const std::function<bool(ApprovalDetialViewController *)> &ready)
{
    NavigationController *nav = tabNav(main, 2);
    auto *detail = qobject_cast<ApprovalDetialViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(ApprovalDetialViewController::kIdentifier));
    if (g_aId.isEmpty() || !nav || !detail)
        return nullptr;
    detail->setProperty("aId", g_aId);
    nav->pushViewController(detail, false);
    if (!waitUntil([&] { return detail->loadComplete() && ready(detail); }, 20000))
        return nullptr;
    E2eLaunch::waitForQuiet(world.gateway);
    return detail;
}

const Case kCases[] = {
    // 我发起的 is open while the approver rejects.
    {"approval_mine_list", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *window) -> QWidget * {
         g_aId = approvalFiledBy(world, QStringLiteral("10001"), QStringLiteral("10002"), QStringLiteral("出差申请甲"));
         auto *lists = openLists(main, window);
         if (!lists || !waitUntil([&] { return ApprovalE2e::rowOf(lists, g_aId) >= 0 && rowsRead(lists->tableView(), QStringLiteral("审批中")); }, 20000))
             return nullptr;
         return lists;
     },
     [](World &world) {
         return E2eLaunch::postControl(world.gateway, QStringLiteral("approval"),
                                       {{"action", "decide"}, {"from", "10002"}, {"aId", g_aId}, {"decision", 14}})
                    .value("ret")
                    .toInt()
                == 0;
     },
     [](QWidget *screen) {
         auto *lists = qobject_cast<ApprovalListViewController *>(screen);
         const int row = ApprovalE2e::rowOf(lists, g_aId);
         return row >= 0 && lists->approvals()->objectAtIndex(row)->aStatus == ApprovalData::kRejected
                && rowsRead(lists->tableView(), QStringLiteral("已驳回"));
     },
     nullptr},
    // The detail is open while the approver rejects; the list below follows.
    {"approval_detail", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *window) -> QWidget * {
         g_aId = approvalFiledBy(world, QStringLiteral("10001"), QStringLiteral("10002"), QStringLiteral("出差申请乙"));
         auto *lists = openLists(main, window);
         int row = -1;
         if (!lists || !waitUntil([&] { return (row = ApprovalE2e::rowOf(lists, g_aId)) >= 0; }, 20000))
             return nullptr;
         ApprovalDetialViewController *detail = ApprovalE2e::openDetail(lists, row, window);
         return detail;
     },
     [](World &world) {
         return E2eLaunch::postControl(world.gateway, QStringLiteral("approval"),
                                       {{"action", "decide"}, {"from", "10002"}, {"aId", g_aId}, {"decision", 14}})
                    .value("ret")
                    .toInt()
                == 0;
     },
     [](QWidget *screen) {
         auto *detail = qobject_cast<ApprovalDetialViewController *>(screen);
         return detail->data() && detail->data()->aStatus == ApprovalData::kRejected
                && PelmoImage::imageName(detail->statusImage()) == QStringLiteral("icon_bohui")
                && detail->statusImage()->isVisible() && detail->viewChehui()->isHidden();
     },
     [](QWidget *below) {
         auto *lists = qobject_cast<ApprovalListViewController *>(below);
         return lists && rowsRead(lists->tableView(), QStringLiteral("已驳回"));
     }},
    // The detail, opened from 待我审批, is open while its applicant withdraws
    // it; the list below follows.
    {"approval_withdrawn", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *window) -> QWidget * {
         g_aId = approvalFiledBy(world, QStringLiteral("10002"), QStringLiteral("10001"), QStringLiteral("请假申请丁"));
         auto *lists = openLists(main, window);
         if (!lists)
             return nullptr;
         lists->btnShenpiAction();
         int row = -1;
         if (!waitUntil([&] { return lists->approvals() == lists->holderOf(1) && (row = ApprovalE2e::rowOf(lists, g_aId)) >= 0; }, 20000))
             return nullptr;
         ApprovalDetialViewController *detail = ApprovalE2e::openDetail(lists, row, window);
         // The filing's own message is in before the applicant withdraws.
         E2eLaunch::waitForQuiet(world.gateway);
         return detail;
     },
     [](World &world) {
         return E2eLaunch::postControl(world.gateway, QStringLiteral("approval"),
                                       {{"action", "withdraw"}, {"from", "10002"}, {"aId", g_aId}})
                    .value("ret")
                    .toInt()
                == 0;
     },
     [](QWidget *screen) {
         auto *detail = qobject_cast<ApprovalDetialViewController *>(screen);
         return detail->data() && detail->data()->aStatus == ApprovalData::kWithdrawn
                && PelmoImage::imageName(detail->statusImage()) == QStringLiteral("icon_chehui")
                && detail->statusImage()->isVisible();
     },
     [](QWidget *below) {
         auto *lists = qobject_cast<ApprovalListViewController *>(below);
         return lists && rowsRead(lists->tableView(), QStringLiteral("已撤回"));
     }},
    // The member, second approver, has the detail open while the applicant
    // puts a colleague before him.
    {"approval_approvers_changed", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * {
         g_aId = approvalFiledBy(world, QStringLiteral("10002"), QStringLiteral("10003,10001"), QStringLiteral("用车申请戊"));
         g_clientId = world.contacts.colleagues().at(0).mid;  // the colleague put in
         return openApproval(world, main, [](ApprovalDetialViewController *detail) { return detail->data() != nullptr; });
     },
     [](World &world) {
         return E2eLaunch::postControl(world.gateway, QStringLiteral("approval"),
                                       {{"action", "modify"}, {"from", "10002"}, {"aId", g_aId},
                                        {"approvers", QStringLiteral("10003,%1,10001").arg(g_clientId)}})
                    .value("ret")
                    .toInt()
                == 0;
     },
     [](QWidget *screen) {
         auto *detail = qobject_cast<ApprovalDetialViewController *>(screen);
         return detail->data() && !g_clientId.isEmpty() && detail->data()->lMans.contains(g_clientId);
     },
     nullptr},
    // 通讯录's search for 李娜 is open, her rows under both companies she
    // shares with the member, while she renames herself: every row reads
    // her new name, once per company, and so does a new search.
    {"contacts_search_after_rename", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *window) -> QWidget * {
         tabNav(main, 1);
         FriendContactsViewController *tab = nullptr;
         if (!waitUntil([&] {
                 tab = qobject_cast<FriendContactsViewController *>(ScreenTestHelpers::topScreen(window));
                 return tab && tab->coInfos().size() == 3 && !tab->contacts().isEmpty();
             }, 30000))
             return nullptr;
         E2eLaunch::waitForQuiet(world.gateway);
         typeContactSearch(tab, QStringLiteral("李娜"));
         return waitUntil([&] { return linaOncePerCompanyAs(tab, QStringLiteral("李娜")); }, 20000) ? tab : nullptr;
     },
     [](World &world) { return asMember(world, 302, {{"mid", "10002"}, {"mName", "李娜新"}}) == 0; },
     [](QWidget *screen) { return linaOncePerCompanyAs(screen, QStringLiteral("李娜新")); },
     nullptr, linaAndZhangweiInTwoCompanies,
     [](QWidget *screen) {
         typeContactSearch(qobject_cast<FriendContactsViewController *>(screen), QStringLiteral("娜新"));
         return waitUntil([&] { return linaOncePerCompanyAs(screen, QStringLiteral("李娜新")); }, 5000);
     }},
    // 聊天详情 of the chat with zhangwei is open while he renames himself.
    {"chat_detail_after_rename", "lina", "lina123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * {
         TalkViewController *talk = openChat(main, QStringLiteral("10001"), QStringLiteral("张伟"));
         auto *detail = talk ? qobject_cast<ViewController *>(ControllerManager::instantiateViewControllerWithIdentifier(
                                   QStringLiteral("TalkDetailViewController")))
                             : nullptr;
         if (!detail)
             return nullptr;
         detail->setProperty("friendMid", QStringLiteral("10001"));
         talk->navigationController()->pushViewController(detail, false);
         if (!waitUntil([&] { return labelReads(detail, QStringLiteral("张伟")); }, 20000))
             return nullptr;
         E2eLaunch::waitForQuiet(world.gateway);
         return detail;
     },
     [](World &world) { return asMember(world, 302, {{"mid", "10001"}, {"mName", "张伟新"}}) == 0; },
     // The super administrator's tile keeps its badge.
     [](QWidget *screen) {
         const auto badges = screen->findChildren<ImageView *>(QStringLiteral("roleImage"));
         return labelReads(screen, QStringLiteral("张伟新"))
                && std::any_of(badges.cbegin(), badges.cend(), [](ImageView *badge) { return badge->isVisible(); });
     },
     [](QWidget *below) { return chatTitle(below) == QStringLiteral("张伟新"); }},
    // The task's 子任务 tab is open; its principal, who is also the
    // principal of the sub-task, renames himself: the header's 负责人 and
    // the sub-task's row read the new name.
    {"task_names_after_rename", "lina", "lina123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * {
         if (!addSubTask(world, QStringLiteral("华北区数据核对"), QStringLiteral("10001")))
             return nullptr;
         TaskDetailViewController *detail = openTaskTab(world, main, QStringLiteral("7000000001"), "btnSonTask");
         if (!detail || !waitUntil([&] { return subTaskRowReads(detail, QStringLiteral("张伟")); }, 20000)
             || detail->principalLabel()->text() != QStringLiteral("张伟"))
             return nullptr;
         return detail;
     },
     [](World &world) { return asMember(world, 302, {{"mid", "10001"}, {"mName", "张伟新"}}) == 0; },
     [](QWidget *screen) {
         return qobject_cast<TaskDetailViewController *>(screen)->principalLabel()->text() == QStringLiteral("张伟新")
                && subTaskRowReads(screen, QStringLiteral("张伟新"));
     },
     nullptr},
    // 任务 → 我的, showing the task with one sub-task, lies below the task's
    // 子任务 tab while its creator adds another for a third member: the open
    // tab shows it, and the list after going back.
    {"task_list_subtask_after_back", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * {
         if (!addSubTask(world, QStringLiteral("华北区数据核对"), QStringLiteral("10001")))
             return nullptr;
         NavigationController *nav = tabNav(main, 2);
         auto *list = nav ? push<TaskListViewController>(nav, TaskListViewController::kIdentifier) : nullptr;
         if (!list || !waitUntil([&] { return rowsRead(list->tableView(), QStringLiteral("华北区数据核对")); }, 20000))
             return nullptr;
         E2eLaunch::waitForQuiet(world.gateway);
         return openTaskTab(world, main, QStringLiteral("7000000001"), "btnSonTask");
     },
     [](World &world) {
         return addSubTask(world, QStringLiteral("华东区数据核对"), QStringLiteral("10003"));
     },
     [](QWidget *screen) { return subTaskShown(screen, QStringLiteral("华东区数据核对")); },
     [](QWidget *below) {
         auto *list = qobject_cast<TaskListViewController *>(below);
         return list && rowsRead(list->tableView(), QStringLiteral("华东区数据核对"));
     }},
    // The approval's detail is open while its approver renames himself: his
    // step reads the new name.
    {"approval_step_after_rename", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * {
         g_aId = approvalFiledBy(world, QStringLiteral("10002"), QStringLiteral("10003,10001"), QStringLiteral("报销申请己"));
         return openApproval(world, main, [](ApprovalDetialViewController *detail) {
             return rowsRead(detail->tableView(), QStringLiteral("王强"));
         });
     },
     [](World &world) { return asMember(world, 302, {{"mid", "10003"}, {"mName", "王强新"}}) == 0; },
     [](QWidget *screen) {
         return rowsRead(qobject_cast<ApprovalDetialViewController *>(screen)->tableView(), QStringLiteral("王强新"));
     },
     nullptr},
    // The detail opened while the server cannot be reached stays empty; the
    // server comes back, and nobody touches the approval: the open detail
    // reads it again by itself.
    {"approval_detail_after_lost_connection", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * {
         ApprovalDetialViewController *detail =
             detailOpenedAfter(world, main, QStringLiteral("采购申请辛"), [&world] {
                 g_port = world.gateway.port();
                 world.gateway.stop();
             });
         return detail && waitUntil([] { return ConnectionWatch::isLost(); }, 20000) && !detail->data() ? detail : nullptr;
     },
     [](World &world) { return world.gateway.start(g_port); },
     [](QWidget *screen) {
         auto *detail = qobject_cast<ApprovalDetialViewController *>(screen);
         return detail->data() && detail->data()->aId == g_aId && detail->loadComplete()
                && rowsRead(detail->tableView(), QStringLiteral("采购申请辛"));
     },
     nullptr},
    // The detail opened while the server refused to read it (1815) shows
    // the refusal's page; the server answers again, and the applicant
    // replies: the open detail shows the approval with her reply.
    {"approval_detail_after_refused_read", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * {
         const FakeGateway::RawHandler read = world.gateway.rawHandler(1815);
         ApprovalDetialViewController *detail = detailOpenedAfter(world, main, QStringLiteral("采购申请庚"), [&world] {
             world.gateway.on(1815, [](const GatewayRequest &) {
                 return QJsonObject{{"ret", -1}, {"msg", "系统繁忙，请稍后再试"}};
             });
         });
         if (!detail)
             return nullptr;
         const bool refused = waitUntil([&] { return world.gateway.lastRequest(1815).has_value(); }, 20000);
         E2eLaunch::waitForQuiet(world.gateway);
         world.gateway.onRaw(1815, read);
         return refused && !detail->data() && labelReads(detail, QStringLiteral("系统繁忙，请稍后再试")) ? detail : nullptr;
     },
     [](World &world) {
         return E2eLaunch::postControl(world.gateway, QStringLiteral("approval"),
                                       {{"action", "reply"}, {"from", "10002"}, {"aId", g_aId}, {"text", "发票已补上"}})
                    .value("ret")
                    .toInt(-1)
                == 0;
     },
     [](QWidget *screen) {
         auto *detail = qobject_cast<ApprovalDetialViewController *>(screen);
         return detail->data() && detail->data()->aId == g_aId && detail->loadComplete()
                && rowsRead(detail->tableView(), QStringLiteral("发票已补上"))
                && !labelReads(detail, QStringLiteral("系统繁忙，请稍后再试"));
     },
     nullptr},
    // 待我审批 is open while a colleague files one naming the member.
    {"approval_to_approve_list", "lina", "lina123",
     [](World &, MainViewController *main, PelmoWindow *window) -> QWidget * {
         auto *lists = openLists(main, window);
         if (!lists)
             return nullptr;
         lists->btnShenpiAction();
         if (!waitUntil([&] { return lists->approvals() && lists->approvals() == lists->holderOf(1); }, 20000))
             return nullptr;
         g_rowsBefore = lists->approvals()->count();
         return lists;
     },
     [](World &world) {
         g_aId = approvalFiledBy(world, QStringLiteral("10001"), QStringLiteral("10002"), QStringLiteral("采购申请丙"));
         return !g_aId.isEmpty();
     },
     [](QWidget *screen) {
         auto *lists = qobject_cast<ApprovalListViewController *>(screen);
         // The new one on top of the rows shown before.
         return lists->approvals() == lists->holderOf(1) && ApprovalE2e::rowOf(lists, g_aId) >= 0
                && lists->approvals()->count() >= g_rowsBefore + 1
                && rowsRead(lists->tableView(), QStringLiteral("采购申请丙"));
     },
     nullptr},
    // The manager renames the discussion another member has open.
    {"discussion_title", "lina", "lina123",
     [](World &, MainViewController *main, PelmoWindow *window) -> QWidget * {
         return openDiscussion(main, window, QStringLiteral("30001"), QStringLiteral("周例会"));
     },
     [](World &world) {
         // As request 915 of the manager does.
         if (!world.discussions.change(QStringLiteral("30001"), [](GatewayDiscussion::Fields &f) {
                 f.title = QStringLiteral("周例会（改期）");
                 return true;
             }))
             return false;
         world.discussions.queue(QStringLiteral("30001"), 905, QStringLiteral("10001"));
         return true;
     },
     [](QWidget *screen) { return chatTitle(screen) == QStringLiteral("周例会（改期）"); },
     nullptr},
    // 会议信息 is open over the chat while the manager renames the discussion.
    {"discussion_info_topic", "lina", "lina123",
     [](World &world, MainViewController *main, PelmoWindow *window) -> QWidget * {
         DiscussEditViewController *info = openDiscussionInfo(main, window, QStringLiteral("30001"), QStringLiteral("周例会"));
         E2eLaunch::waitForQuiet(world.gateway);
         return info;
     },
     [](World &world) {
         if (!world.discussions.change(QStringLiteral("30001"), [](GatewayDiscussion::Fields &f) {
                 f.title = QStringLiteral("周例会（新）");
                 return true;
             }))
             return false;
         world.discussions.queue(QStringLiteral("30001"), 905, QStringLiteral("10001"));
         return true;
     },
     [](QWidget *screen) {
         return labelReads(qobject_cast<DiscussEditViewController *>(screen)->tableView(), QStringLiteral("周例会（新）"));
     },
     [](QWidget *below) { return chatTitle(below) == QStringLiteral("周例会（新）"); }},
    // 通告, opened from 会议信息, is open while another member sends one.
    {"discussion_notice_list", "lina", "lina123",
     [](World &world, MainViewController *main, PelmoWindow *window) -> QWidget * {
         DiscussEditViewController *info = openDiscussionInfo(main, window, QStringLiteral("30001"), QStringLiteral("周例会"));
         auto *notices = info ? qobject_cast<DiscussReadListViewController *>(
                                    ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("DiscussReadListViewController")))
                              : nullptr;
         if (!notices)
             return nullptr;
         notices->dId = QStringLiteral("30001");
         info->navigationController()->pushViewController(notices, false);
         if (!waitUntil([&] { return notices->dataSourceMark() == 2; }, 20000))
             return nullptr;
         E2eLaunch::waitForQuiet(world.gateway);
         return notices;
     },
     [](World &world) {
         return asMember(world, 932, {{"mid", "10001"}, {"dId", "30001"}, {"title", "周五下午停电"}, {"content", "请提前保存"}}) == 0;
     },
     [](QWidget *screen) {
         return rowsRead(qobject_cast<DiscussReadListViewController *>(screen)->tableView(), QStringLiteral("周五下午停电"));
     },
     nullptr},
    // lina, not the manager, reads 备忘录 from 会议信息 while the manager
    // writes it.
    {"discussion_remark", "lina", "lina123",
     [](World &world, MainViewController *main, PelmoWindow *window) -> QWidget * {
         DiscussEditViewController *info = openDiscussionInfo(main, window, QStringLiteral("30001"), QStringLiteral("周例会"));
         if (!info)
             return nullptr;
         E2eLaunch::waitForQuiet(world.gateway);
         QString tapped;
         for (TableViewCell *cell : info->tableView()->visibleCells())
             if (ScreenTestHelpers::cellText(cell).contains(QStringLiteral("备忘录")) && tapped.isEmpty()) {
                 tapped = ScreenTestHelpers::cellText(cell);
                 ScreenTestHelpers::tapRow(info->tableView(), info->tableView()->indexPathForCell(cell));
             }
         auto *memo = E2eLaunch::waitForTop<DiscussRemarkEditViewController>(window);
         return memo && memo->textView() ? memo : nullptr;
     },
     [](World &world) {
         if (!world.discussions.change(QStringLiteral("30001"), [](GatewayDiscussion::Fields &f) {
                 f.content = QStringLiteral("下周一交季度总结");
                 return true;
             }))
             return false;
         world.discussions.queue(QStringLiteral("30001"), 905, QStringLiteral("10001"));
         return true;
     },
     [](QWidget *screen) {
         return qobject_cast<DiscussRemarkEditViewController *>(screen)->textView()->text() == QStringLiteral("下周一交季度总结");
     },
     [](QWidget *below) {
         auto *info = qobject_cast<DiscussEditViewController *>(below);
         return info && labelReads(info->tableView(), QStringLiteral("下周一交季度总结"));
     }},
    // 会议成员, opened from 会议信息, is open while a member leaves.
    {"discussion_member_left", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *window) -> QWidget * {
         DiscussEditViewController *info = openDiscussionInfo(main, window, QStringLiteral("30001"), QStringLiteral("周例会"));
         if (!info || !waitUntil([&] { return info->contacts()->size() == 3; }, 20000))
             return nullptr;
         ScreenTestHelpers::tapRow(info->tableView(), {0, 0});
         auto *members = E2eLaunch::waitForTop<DiscussMembersViewController>(window);
         if (!members || !waitUntil([&] { return rowsRead(members->tableView(), QStringLiteral("李娜")); }, 20000))
             return nullptr;
         E2eLaunch::waitForQuiet(world.gateway);
         return members;
     },
     [](World &world) {
         // 退出会议, as lina's client asks it.
         return asMember(world, 925, {{"mid", "10002"}, {"dId", "30001"}}) == 0;
     },
     [](QWidget *screen) {
         auto *members = qobject_cast<DiscussMembersViewController *>(screen);
         return !rowsRead(members->tableView(), QStringLiteral("李娜")) && rowsRead(members->tableView(), QStringLiteral("王强"));
     },
     [](QWidget *below) {
         auto *info = qobject_cast<DiscussEditViewController *>(below);
         return info && discussionMemberGone(info->contacts(), QStringLiteral("10002")) && info->contacts()->size() == 2
                && labelReads(info->tableView(), QStringLiteral("2人"));
     }},
    // The chat with zhangwei is open while he renames himself (个人信息 →
    // 名字): the title and his withdrawn line read the new name.
    {"chat_title_after_rename", "lina", "lina123",
     [](World &world, MainViewController *main, PelmoWindow *window) -> QWidget * {
         TalkViewController *talk = openChat(main, QStringLiteral("10001"), QStringLiteral("张伟"));
         if (!talk)
             return nullptr;
         // He writes and takes it back.
         GatewayRequest sent;
         sent.itype = 601;
         sent.pairs = {{"mid", "10001"}, {"toMan", "10002"}, {"content", R"({"type":"0","content":"在吗"})"}};
         const QString sendNo = QJsonDocument::fromJson(world.gateway.rawHandler(601)(sent).body)
                                    .object().value("object").toObject().value("sendNo").toVariant().toString();
         if (sendNo.isEmpty() || asMember(world, 612, {{"mid", "10001"}, {"sendNos", sendNo}}) != 0
             || !waitUntil([&] { return labelReads(talk, QStringLiteral("张伟撤回了一条消息")); }, 20000))
             return nullptr;
         E2eLaunch::waitForQuiet(world.gateway);
         return talk;
     },
     [](World &world) { return asMember(world, 302, {{"mid", "10001"}, {"mName", "张伟新"}}) == 0; },
     [](QWidget *screen) {
         return chatTitle(screen) == QStringLiteral("张伟新") && labelReads(screen, QStringLiteral("张伟新撤回了一条消息"));
     },
     nullptr},
    // The discussion is open while zhangwei renames himself; then wangqiang
    // sends "@张伟 看一下这个", written before his client learnt the new name:
    // the mention is a link, which a tap follows to zhangwei's page.
    {"discussion_mention_after_rename", "lina", "lina123",
     [](World &world, MainViewController *main, PelmoWindow *window) -> QWidget * {
         DiscussProgressViewController *chat = openDiscussion(main, window, QStringLiteral("30001"), QStringLiteral("周例会"));
         if (!chat || world.discussions.post(QStringLiteral("10001"), QStringLiteral("30001"), QStringLiteral("我来安排")).isEmpty()
             || !waitUntil([&] { return labelReads(chat, QStringLiteral("我来安排")); }, 20000))
             return nullptr;
         E2eLaunch::waitForQuiet(world.gateway);
         return chat;
     },
     [](World &world) {
         if (asMember(world, 302, {{"mid", "10001"}, {"mName", "张伟新"}}) != 0)
             return false;
         // The new name is stored on this side before the mention comes.
         const ContactNameLookupProtocol *names = ContactNameLookupProtocol::shared();
         return names && waitUntil([&] { return names->getContactByName(QStringLiteral("张伟新"), QStringLiteral("20001")).has_value(); }, 20000)
                && !world.discussions.post(QStringLiteral("10003"), QStringLiteral("30001"), QStringLiteral("@张伟 看一下这个")).isEmpty();
     },
     [](QWidget *screen) {
         const ContactNameLookupProtocol *names = ContactNameLookupProtocol::shared();
         const auto person = names ? names->getContactByName(QStringLiteral("张伟"), QStringLiteral("20001")) : std::nullopt;
         return labelReads(screen, QStringLiteral("张伟新"))
                && mentionLinked(screen, QStringLiteral("@张伟 看一下这个"), QStringLiteral("张伟")) && person
                && person->mid == QLatin1String("10001") && person->source == 1;
     },
     nullptr},
    // wangqiang's 详细资料 of zhangwei is open after his friend request;
    // zhangwei accepts it.
    {"profile_friend_accepted", "wangqiang", "wang123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * {
         return profileAfterFriendRequest<ContactInfoViewController>(
             world, main, [](ContactInfoViewController *profile) { return profile->addFriendButton(); });
     },
     acceptFriendRequest,
     [](QWidget *screen) {
         auto *profile = qobject_cast<ContactInfoViewController *>(screen);
         return profile->showsFriendRow() && !profile->addFriendButton()->isVisible();
     },
     nullptr},
    // The same from 添加朋友's search result: the stranger's 详细资料 there
    // turns into a friend's (发消息 and the menu, no 加为好友).
    {"stranger_profile_friend_accepted", "wangqiang", "wang123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * {
         return profileAfterFriendRequest<FriendDetailInfoViewController>(
             world, main, [](FriendDetailInfoViewController *profile) { return profile->btnAddFriend(); });
     },
     acceptFriendRequest,
     [](QWidget *screen) {
         auto *profile = qobject_cast<FriendDetailInfoViewController *>(screen);
         return profile->status() == 1 && profile->btnSendMsg()->isVisible() && !profile->btnAddFriend()->isVisible()
                && profile->hasMenuButton();
     },
     nullptr},
    // wangqiang's 我的朋友 is open, listing zhangwei, while zhangwei deletes
    // him as a friend.
    {"my_friends_friend_deleted_you", "wangqiang", "wang123",
     [](World &world, MainViewController *main, PelmoWindow *window) -> QWidget * {
         if (asMember(world, 1301, {{"mid", "10003"}, {"friendMemberId", "10001"}, {"joinReason", "我是王强"}}) != 0
             || asMember(world, 1303, {{"mid", "10001"}, {"friendMemberId", "10003"}, {"status", "2"}}) != 0)
             return nullptr;
         E2eLaunch::waitForQuiet(world.gateway);
         (void)main;
         MyFriendContactsViewController *list = E2eLaunch::openMyFriends(window);
         if (!list || !waitUntil([&] { return friendListed(list, QStringLiteral("10001")); }, 20000))
             return nullptr;
         E2eLaunch::waitForQuiet(world.gateway);
         return list;
     },
     [](World &world) { return asMember(world, 1261, {{"mid", "10001"}, {"fmid", "10003"}, {"status", "2"}}) == 0; },
     [](QWidget *screen) {
         auto *list = qobject_cast<MyFriendContactsViewController *>(screen);
         return !friendListed(list, QStringLiteral("10001")) && !rowsRead(list->tableView(), QStringLiteral("张伟"));
     },
     nullptr},
    // The 消息 search shows the three discussions "会议" finds while a
    // member writes in the lowest: the rows stay where the finger saw them,
    // the lowest with its new message.
    {"conversation_search_results_keep_their_order", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *window) -> QWidget * {
         main->setSelectedIndex(0);
         PelmoViewController *list = nullptr;
         if (!waitUntil([&] { return (list = qobject_cast<PelmoViewController *>(ScreenTestHelpers::topScreen(window))) && list->datas().size() >= 3; }, 30000))
             return nullptr;
         E2eLaunch::waitForQuiet(world.gateway);
         PelmoViewLocalSearchDataSource *search = list->localSearchDataSource();
         list->displayViewController()->setActive(true, false);
         list->searchBar()->setText(QStringLiteral("会议"));
         ScreenTestHelpers::settle();
         g_resultsBefore.clear();
         for (const auto &row : search->datas.mid(0, PelmoViewLocalSearchDataSource::kGroupRows))
             g_resultsBefore.append(row->title.section(QLatin1Char(']'), 1));
         g_partner = search->datas.size() >= 3 ? search->datas.at(2)->entityId : QString();
         return resultsInOrder(list, g_resultsBefore) && g_resultsBefore.size() == 3 && !g_partner.isEmpty() ? list : nullptr;
     },
     [](World &world) {
         return !world.discussions.post(QStringLiteral("10002"), g_partner, QStringLiteral("合同发你了")).isEmpty();
     },
     [](QWidget *screen) {
         const QStringList shown = conversationResults(screen);
         return resultsInOrder(screen, g_resultsBefore) && shown.value(2).contains(QStringLiteral("合同发你了"));
     },
     nullptr},
    // 消息 is open while lina renames 产品讨论: the row reads the new title
    // and a search for a word only the new title has finds it.
    {"conversation_search_after_discussion_rename", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *window) -> QWidget * {
         main->setSelectedIndex(0);
         PelmoViewController *list = nullptr;
         if (!waitUntil([&] { return (list = qobject_cast<PelmoViewController *>(ScreenTestHelpers::topScreen(window))) && rowsRead(list->tableView(), QStringLiteral("产品讨论")); }, 30000))
             return nullptr;
         E2eLaunch::waitForQuiet(world.gateway);
         return list;
     },
     [](World &world) {
         if (!world.discussions.change(QStringLiteral("30002"), [](GatewayDiscussion::Fields &f) {
                 f.title = QStringLiteral("产品讨论第三季度新版本发布计划与市场推广方案评审");
                 return true;
             }))
             return false;
         world.discussions.queue(QStringLiteral("30002"), 905, QStringLiteral("10002"));
         return true;
     },
     [](QWidget *screen) {
         return rowsRead(qobject_cast<PelmoViewController *>(screen)->tableView(), QStringLiteral("产品讨论第三季度"));
     },
     nullptr, nullptr,
     [](QWidget *screen) {
         auto *list = qobject_cast<PelmoViewController *>(screen);
         list->displayViewController()->setActive(true, false);
         list->searchBar()->setText(QStringLiteral("发布"));
         ScreenTestHelpers::settle();
         const bool found = waitUntil([&] {
             for (const QString &row : conversationResults(list))
                 if (row.contains(QStringLiteral("产品讨论第三季度")))
                     return true;
             return false;
         }, 5000);
         // The list entry (what the next launch reads) holds it too.
         const auto stored = DiscussModule::talkListEntry(QStringLiteral("30002"));
         return found && stored && stored->title.contains(QStringLiteral("发布计划"));
     }},
    // The message centre (消息 → 消息) is open while lina applies to join
    // wangqiang's 示例餐饮管理公司: her application is listed on top.
    {"message_centre_join_application", "wangqiang", "wang123",
     [](World &world, MainViewController *main, PelmoWindow *window) -> QWidget * {
         main->setSelectedIndex(0);
         PelmoViewController *list = nullptr;
         int row = -1;
         const auto find = [&] {
             row = -1;
             list = qobject_cast<PelmoViewController *>(ScreenTestHelpers::topScreen(window));
             const auto rows = list ? list->datas() : QList<PelmoViewController::Row>();
             for (int i = 0; i < rows.size(); ++i)
                 if (rows.at(i)->dataType == PelmoMsgGroupData::kTypeMessageCentre)
                     row = i;
             return row >= 0;
         };
         if (!waitUntil(find, 60000))
             return nullptr;
         // The rows the first pull brought are in; the row is found again
         // where they put it.
         E2eLaunch::waitForQuiet(world.gateway);
         ScreenTestHelpers::settle();
         if (!find())
             return nullptr;
         ScreenTestHelpers::tapRow(list->tableView(), {0, row});
         PelmoMessageViewController *centre = nullptr;
         if (!waitUntil([&] { return (centre = qobject_cast<PelmoMessageViewController *>(ScreenTestHelpers::topScreen(window))); }, 20000))
             return nullptr;
         ScreenTestHelpers::settle();
         g_rowsBefore = centre->tableView()->numberOfRowsInSection(0);
         return centre;
     },
     [](World &world) {
         return asMember(world, GatewayCompanies::kCreateOrApply,
                         {{"mid", "10002"}, {"coId", "20004"}, {"joinReason", "想加入餐饮项目"}})
                == 0;
     },
     [](QWidget *screen) {
         auto *centre = qobject_cast<PelmoMessageViewController *>(screen);
         return centre->tableView()->numberOfRowsInSection(0) == g_rowsBefore + 1
                && rowsRead(centre->tableView(), QStringLiteral("李娜"));
     },
     nullptr},
    // The task's 文件 tab is open while its creator attaches two company
    // files.
    {"task_files_tab", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * { return openFilesTab(world, main); },
     [](World &world) {
         return asMember(world, 728,
                         {{"mid", "10002"}, {"tkId", "7000000001"}, {"fiIds", "zo/pictures/office.jpg,zo/pictures/whiteboard.jpg"}})
                == 0;
     },
     [](QWidget *screen) { return taskFilesShown(screen) == g_rowsBefore + 2; },
     nullptr},
    // The task's 文件 tab is open while its creator deletes one of its files.
    {"task_file_deleted", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * { return openFilesTab(world, main); },
     [](World &world) {
         GatewayRequest list;
         list.itype = 720;
         list.pairs = {{"mid", "10002"}, {"tkId", "7000000001"}};
         const QJsonArray files =
             QJsonDocument::fromJson(world.gateway.rawHandler(720)(list).body).object().value("list").toArray();
         return !files.isEmpty()
                && asMember(world, 721, {{"mid", "10002"}, {"tfId", files.first().toObject().value("tfId").toVariant().toString()}}) == 0;
     },
     [](QWidget *screen) { return taskFilesShown(screen) == g_rowsBefore - 1; },
     nullptr},
    // The task's 子任务 tab is open while its creator adds one for a third
    // member.
    {"task_subtask_tab", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * {
         return openTaskTab(world, main, QStringLiteral("7000000001"), "btnSonTask");
     },
     [](World &world) {
         return addSubTask(world, QStringLiteral("华东区数据核对"), QStringLiteral("10003"));
     },
     [](QWidget *screen) { return subTaskShown(screen, QStringLiteral("华东区数据核对")); },
     nullptr},
    // The detail stays open while its creator deletes the task and then
    // restores it from 已删除任务.
    {"task_restored", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * {
         TaskDetailViewController *detail = openTaskTab(world, main, QStringLiteral("7000000001"), "btnProgress");
         if (!detail || asMember(world, 707, {{"mid", "10002"}, {"tkId", "7000000001"}}) != 0)
             return nullptr;
         // The deletion reached the open detail.
         if (!waitUntil([&] { return labelReads(detail, QStringLiteral("任务不存在或已被删除")); }, 20000))
             return nullptr;
         E2eLaunch::waitForQuiet(world.gateway);
         return detail;
     },
     [](World &world) { return asMember(world, 737, {{"mid", "10002"}, {"tkId", "7000000001"}}) == 0; },
     [](QWidget *screen) {
         auto *detail = qobject_cast<TaskDetailViewController *>(screen);
         return !labelReads(detail, QStringLiteral("任务不存在或已被删除"))
                && detail->titleLabel()->isVisible() && detail->titleLabel()->text() == QStringLiteral("整理季度销售报表");
     },
     nullptr},
    // The 客户 list is open while another follower of one of its clients
    // saves it as 成交.
    {"crm_client_saved_by_follower", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * {
         return openSharedClientList(world, main);
     },
     [](World &world) { return savedByOtherFollower(world); },
     [](QWidget *screen) { return clientStatusShown(screen, g_clientId) == QLatin1String("4"); },
     nullptr},
    // The same while the list is turned down to its second page: the rows
    // shown and the place in the list stay.
    {"crm_client_saved_by_follower_while_scrolled", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * {
         return openScrolledClientList(world, main);
     },
     [](World &world) { return savedByOtherFollower(world, g_otherFollower); },
     [](QWidget *screen) {
         auto *list = qobject_cast<CRMMyLientListcViewController *>(screen);
         return clientStatusShown(screen, g_clientId) == QLatin1String("4") && list->datas().size() == g_listRows
                && list->tableView()->contentOffsetY() == g_listOffset;
     },
     nullptr},
    // The client's 客户详细资料, opened from the 客户 list, is open while
    // another follower saves it as 成交.
    {"crm_client_detail_saved_by_follower", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * {
         CRMMyLientListcViewController *list = openSharedClientList(world, main);
         auto *form = list ? qobject_cast<ViewController *>(ControllerManager::instantiateViewControllerWithIdentifier(
                                 CRMClientNewOrEditTabelViewController::kIdentifier))
                           : nullptr;
         if (!form)
             return nullptr;
         form->setProperty("customerId", g_clientId);
         list->navigationController()->pushViewController(form, false);
         if (!waitUntil([&] { return !formFieldReads(form, QStringLiteral("跟进进度"), QString()) && ProgressHUD::allHUDsForView(form).isEmpty(); }, 20000))
             return nullptr;
         E2eLaunch::waitForQuiet(world.gateway);
         return form;
     },
     [](World &world) { return savedByOtherFollower(world); },
     [](QWidget *screen) { return formFieldReads(screen, QStringLiteral("跟进进度"), QStringLiteral("成交")); },
     [](QWidget *below) { return clientStatusShown(below, g_clientId) == QLatin1String("4"); }},
    // zhangwei's clients behind a count of 更多统计 are open while another
    // follower of one of them renames it.
    {"crm_statistics_client_renamed_by_follower", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * { return openStatisticsClients(world, main); },
     [](World &world) { return renamedByOtherFollower(world, QStringLiteral("北辰重工😀")); },
     [](QWidget *screen) {
         auto *list = qobject_cast<CRMStatisticalDetailsListViewController *>(screen);
         return statisticsNameShown(screen, g_clientId) == QStringLiteral("北辰重工😀")
                && rowsRead(list->tableView(), QStringLiteral("北辰重工😀"));
     },
     nullptr},
    // A client's follow timeline, opened from the 客户 list, is open while
    // another follower renames the client: its header and the list below
    // show the new name.
    {"crm_follow_record_client_renamed_by_follower", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *window) -> QWidget * {
         CRMMyLientListcViewController *list = openListSharedWithWang(world, main);
         return list ? tapClientRow(world, window, list->tableView(), idsOf(list->datas())) : nullptr;
     },
     [](World &world) { return renamedByOtherFollower(world, renamedClientName()); },
     [](QWidget *screen) { return followHeaderReads(screen, renamedClientName()); },
     [](QWidget *below) { return clientNameShown(below, g_clientId) == renamedClientName(); }},
    // The same timeline while another follower adds a contact person to the
    // client, or deletes one: the header names them as they now are.
    {"crm_follow_record_contact_added_by_follower", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *window) -> QWidget * {
         return openSharedFollowRecord(world, main, window);
     },
     [](World &world) { return contactAddedByOtherFollower(world, QStringLiteral("钱同步")); },
     [](QWidget *screen) { return followContactsRead(screen, g_clientContacts + QStringList{QStringLiteral("钱同步")}); },
     nullptr},
    {"crm_follow_record_contact_deleted_by_follower", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *window) -> QWidget * {
         return openSharedFollowRecord(world, main, window);
     },
     [](World &world) { return firstContactDeletedByOtherFollower(world); },
     [](QWidget *screen) { return followContactsRead(screen, g_clientContacts.mid(1)); },
     nullptr},
    // The 客户 search shows its results while another follower renames one
    // of them.
    {"crm_search_client_renamed_by_follower", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *window) -> QWidget * {
         return openSharedClientSearch(world, main, window);
     },
     [](World &world) { return renamedByOtherFollower(world, renamedClientName()); },
     [](QWidget *screen) { return searchNameShown(screen, g_clientId) == renamedClientName(); },
     nullptr},
    // The same with the result's follow timeline open over the search: the
    // timeline shows the new name, and the search after going back to it.
    {"crm_search_result_renamed_under_its_timeline", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *window) -> QWidget * {
         CRMSearchViewController *search = openSharedClientSearch(world, main, window);
         return search ? tapClientRow(world, window, search->tableView(), idsOf(search->searchClientDatas())) : nullptr;
     },
     [](World &world) { return renamedByOtherFollower(world, renamedClientName()); },
     [](QWidget *screen) { return followHeaderReads(screen, renamedClientName()); },
     [](QWidget *below) { return searchNameShown(below, g_clientId) == renamedClientName(); }},
    // An administrator adds a 所属行业 option; the 客户 list opened after it
    // offers it in its filter (no message tells of it: the list asks).
    {"crm_filter_option_added", "lina", "lina123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * {
         E2eLaunch::waitForQuiet(world.gateway);
         if (!addTradeOption(world))
             return nullptr;
         NavigationController *nav = tabNav(main, 2);
         return nav ? push<CRMMyLientListcViewController>(nav, CRMMyLientListcViewController::kIdentifier) : nullptr;
     },
     [](World &) { return true; },
     [](QWidget *screen) { return filterOffers(screen, QStringLiteral("所属行业"), QStringLiteral("医疗😀")); },
     nullptr},
    // The 客户 list's 筛选 panel is opened after an administrator added a
    // 所属行业 option while the list was open: the panel offers it.
    {"crm_filter_panel_opened_after_option_added", "lina", "lina123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * {
         NavigationController *nav = tabNav(main, 2);
         auto *list = nav ? push<CRMMyLientListcViewController>(nav, CRMMyLientListcViewController::kIdentifier) : nullptr;
         if (!list || !waitUntil([&] { return list->clientScreening() != nullptr; }, 20000))
             return nullptr;
         E2eLaunch::waitForQuiet(world.gateway);
         if (!addTradeOption(world) || !ScreenTestHelpers::pressButton(list->headSearchBarView(), QStringLiteral("btnFiltration")))
             return nullptr;
         return list;
     },
     [](World &) { return true; },
     [](QWidget *screen) {
         auto *list = qobject_cast<CRMMyLientListcViewController *>(screen);
         return filterOffers(screen, QStringLiteral("所属行业"), QStringLiteral("医疗😀")) && list->clientScreening()->isVisible();
     },
     nullptr},
    // lina punched out of range; her 打卡详情 of today is open over 考勤
    // with her exception (请假) 处理中 while her approver agrees.
    {"attendance_detail_handling_decided", "lina", "lina123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * {
         const qint64 today = QDateTime(QDate::currentDate(), QTime(0, 0)).toMSecsSinceEpoch();
         if (E2eLaunch::postControl(world.gateway, QStringLiteral("attendance"),
                                    {{"action", "punch"}, {"mid", "10002"}, {"aType", "1"}, {"pointx", "39.9"}, {"pointy", "116.4"}})
                 .value("ret")
                 .toInt(-1)
             < 0)
             return nullptr;
         NavigationController *nav = tabNav(main, 2);
         auto *clock = nav ? push<AttendanceIndexViewController>(nav, AttendanceIndexViewController::kIdentifier) : nullptr;
         if (!clock || !waitUntil([&] { return clock->slotResultLabel(1) && clock->slotResultLabel(1)->text().contains(QStringLiteral("范围外")); }, 20000))
             return nullptr;
         const QJsonObject filed = E2eLaunch::postControl(
             world.gateway, QStringLiteral("approval"),
             {{"action", "file"}, {"from", "10002"}, {"aType", 3}, {"title", "考勤异常说明"}, {"content", "上午请假"},
              {"approvers", "10001"},
              {"attendance", QJsonObject{{"rDate", QString::number(today)}, {"aTypes", "1"}, {"reason", 3}, {"duration", 0}}}});
         g_aId = filed.value("aId").toString();
         auto *detail = qobject_cast<AttendReportDetailsViewController *>(
             ControllerManager::instantiateViewControllerWithIdentifier(AttendReportDetailsViewController::kIdentifier));
         if (g_aId.isEmpty() || !detail)
             return nullptr;
         detail->setProperty("memberId", QStringLiteral("10002"));
         detail->setProperty("rDate", QString::number(today));
         nav->pushViewController(detail, false);
         if (!waitUntil([&] { return handlingState(detail) == QLatin1String("1"); }, 20000))
             return nullptr;
         E2eLaunch::waitForQuiet(world.gateway);
         return detail;
     },
     [](World &world) {
         return E2eLaunch::postControl(world.gateway, QStringLiteral("approval"),
                                       {{"action", "decide"}, {"from", "10001"}, {"aId", g_aId}, {"decision", 13}})
                    .value("ret")
                    .toInt()
                == 0;
     },
     [](QWidget *screen) { return handlingState(screen) == QLatin1String("3"); },
     [](QWidget *below) {
         auto *clock = qobject_cast<AttendanceIndexViewController *>(below);
         return clock && clock->slotResultLabel(1)->text().contains(QStringLiteral("请假"));
     }},
    // 考勤 lies below 打卡详情 while an administrator moves the start of
    // the member's rule: no message tells of it; back on 考勤 the slot
    // reads the new time.
    {"attendance_rule_changed", "zhangwei", "zhang123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * {
         AttendanceIndexViewController *clock = openClock(world, main);
         return clock ? pushTodaysDetails(world, clock->navigationController(), QStringLiteral("10001")) : nullptr;
     },
     [](World &world) {
         return world.attendance.apply(QJsonObject{{"action", "rule"}, {"rId", "5001"}, {"onTime", "07:35"}})
                    .value("ret")
                    .toInt(-1)
                == 0;
     },
     nullptr,
     [](QWidget *below) {
         auto *clock = qobject_cast<AttendanceIndexViewController *>(below);
         return clock && clock->slotTimeLabel(1)->text() == QStringLiteral("07:35");
     }},
    // The 工作 tab lies below the notice list while the super administrator
    // renames the company: back on 工作 the header reads the new name.
    {"work_header_company_renamed", "lina", "lina123",
     [](World &world, MainViewController *main, PelmoWindow *) -> QWidget * {
         WorkViewController *work = workHeaderReading(main, QStringLiteral("示例科技有限公司"));
         if (!work)
             return nullptr;
         E2eLaunch::waitForQuiet(world.gateway);
         return push<NoticeViewController>(work->navigationController(), NoticeViewController::kIdentifier);
     },
     [](World &world) {
         return asMember(world, 355, {{"mid", "10001"}, {"mCoId", "20001"}, {"coName", "示例科技集团"}}) == 0;
     },
     nullptr,
     [](QWidget *below) {
         for (auto *header : below->findChildren<WorkCurrentCompanyTableViewCell *>())
             if (header->isVisible() && header->name()->text() == QStringLiteral("示例科技集团"))
                 return true;
         return false;
     }},
    // The notice list is open while a colleague publishes one.
    {"notice_list", "zhangwei", "zhang123",
     [](World &, MainViewController *main, PelmoWindow *) -> QWidget * {
         NavigationController *nav = tabNav(main, 2);
         auto *list = nav ? push<NoticeViewController>(nav, NoticeViewController::kIdentifier) : nullptr;
         if (!list)
             return nullptr;
         ScreenTestHelpers::settle();
         QTest::qWait(1500);
         return list;
     },
     [](World &world) {
         return E2eLaunch::postControl(world.gateway, QStringLiteral("notice"),
                                       {{"from", "10003"}, {"title", "停水通知"}, {"content", "周日停水。"}})
                    .value("ret")
                    .toInt()
                == 0;
     },
     [](QWidget *screen) { return rowsRead(qobject_cast<NoticeViewController *>(screen)->tableView(), QStringLiteral("停水通知")); },
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Kinds, OtherMemberChange, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

}  // namespace

namespace {

const QString kUntitledDiscussion = QStringLiteral("30099");

// The untitled discussion's conversation row, as the user reads it.
QString untitledRowText(PelmoViewController *list)
{
    const auto rows = list->datas();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i)->dataType != PelmoMsgGroupData::kTypeDiscuss || rows.at(i)->entityId != kUntitledDiscussion)
            continue;
        for (TableViewCell *cell : list->tableView()->visibleCells())
            if (list->tableView()->indexPathForCell(cell).row == i)
                return ScreenTestHelpers::cellText(cell);
    }
    return {};
}

}  // namespace

// One launch of the name case on the parent's data root and gateway: the
// first logs in and waits for the row, the next (stored login) prints what
// the row reads once the named text shows, or after the time of a pull.
TEST(OtherMemberNameChild, Launch)
{
    const QString root = qEnvironmentVariable("ZO_NAME_CHILD_ROOT");
    if (root.isEmpty())
        GTEST_SKIP() << "runs as the child of OtherMemberName only";
    AppFolders::setDataRoot(root);
    UserDefaults::resetStandardUserDefaults();
    const QString server = qEnvironmentVariable("ZO_NAME_CHILD_SERVER");
    E2eLaunch::usePushWakeUp(server);
    const QString expect = qEnvironmentVariable("ZO_NAME_CHILD_EXPECT");

    E2eLaunch::Run run;
    ASSERT_TRUE(run.resume(server, QStringLiteral("lina"), QStringLiteral("lina123")));
    PelmoWindow *window = run.window();
    window->resize(375, 667);
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    main->setSelectedIndex(0);
    PelmoViewController *list = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            list = qobject_cast<PelmoViewController *>(ScreenTestHelpers::topScreen(window));
            return list && !untitledRowText(list).isEmpty();
        },
        60000));
    waitUntil([&] { return untitledRowText(list).contains(expect); }, 20000);
    // The contacts' update has come meanwhile either way.
    QTest::qWait(1500);
    std::printf("name-row %s\n", qPrintable(untitledRowText(list).simplified()));
    std::fflush(stdout);
}

// A colleague renames himself between two launches of the member's
// client: after the restart the row of a discussion named by its members
// reads his new name, with no input.
TEST(OtherMemberName, AnUntitledDiscussionRowReadsTheNewNameAfterARestart)
{
    World world;
    ASSERT_TRUE(world.startAll());
    world.discussions.addDiscussion(QJsonObject{{"dId", kUntitledDiscussion},
                                                {"title", "未命名"},
                                                {"prinId", "10001"},
                                                {"cId", "10001"},
                                                {"members", QJsonArray{"10002", "10001", "10003"}}});
    ASSERT_FALSE(world.discussions.post(QStringLiteral("10001"), kUntitledDiscussion, QStringLiteral("明天见")).isEmpty());
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());

    const auto launch = [&](const QString &expect) {
        const QByteArray out = E2eLaunch::runChild(QStringLiteral("OtherMemberNameChild.Launch"),
                                                   {{QStringLiteral("ZO_NAME_CHILD_ROOT"), root.path()},
                                                    {QStringLiteral("ZO_NAME_CHILD_SERVER"), world.gateway.baseUrl()},
                                                    {QStringLiteral("ZO_NAME_CHILD_EXPECT"), expect}},
                                                   QByteArray(), 150000)
                                   .output;
        for (const QByteArray &line : out.split('\n'))
            if (line.startsWith("name-row "))
                return QString::fromUtf8(line.mid(9)).trimmed();
        ADD_FAILURE() << out.toStdString();
        return QString();
    };

    EXPECT_TRUE(launch(QStringLiteral("张伟")).contains(QStringLiteral("张伟")));
    world.contacts.changeProfile(QStringLiteral("10001"), QJsonObject{{"mName", "张伟新"}});
    world.gateway.renameMember(QStringLiteral("10001"), QStringLiteral("张伟新"));
    const QString after = launch(QStringLiteral("张伟新"));
    EXPECT_TRUE(after.contains(QStringLiteral("张伟新"))) << after.toStdString();
}
