/*
 * Opens a work-bench entry from a given screen. open() first runs the company checks, then goes by
 * the entry's type: a web application asks the server for a ticket and is shown in the browser
 * once the answer arrives, while a built-in feature is looked up by number in targetFor(), created
 * and shown at once. Some features then mark their stored messages read. One flag for the whole
 * program keeps a second web request from starting while the first is under way.
 */
#include "WorkPlugOpener.h"

#include "WorkBenchAnswers.h"

#include "Core/Company/PelmoModulePlugData.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Profession/Public/BrowseViewController.h"

#include "foundation/Log.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/ViewController.h"

#include <QPointer>
#include <QUrl>

namespace WorkPlugOpener {

namespace {
// Set just before the ticket request is sent and cleared first thing in both of its callbacks, so
// no early return there can leave web applications blocked.
bool g_webRunning = false;

void alert(const QString &message)
{
    auto *view = new AlertView(QStringLiteral("提示"), message, QStringLiteral("确定"));
    view->show();
}

void markRead(int which)
{
    PelmoMainModule *hub = WorkBenchAnswers::hub();
    // A missing hub or a module of another type gives null, and then nothing is marked.
    auto *receive = hub ? dynamic_cast<PelmoMsgReceiveModule *>(hub->msgReceiveModule().get()) : nullptr;
    const auto where = readMarking(which);
    if (receive && where)
        receive->readMessagesForWhere(*where);
}

void openWeb(ViewController *screen, const std::shared_ptr<PelmoModulePlugData> &plug)
{
    PelmoMainModule *hub = WorkBenchAnswers::hub();
    const auto network = hub ? hub->networkModule() : nullptr;
    // A tap during a running request is dropped silently, not queued.
    if (!network || g_webRunning)
        return;
    auto param = ServiceParam::param(kWebTicket, hub->coId());
    param->put(QStringLiteral("plugNo"), plug->plugNo());
    g_webRunning = true;
    // The answer may come after the screen has closed, so the callbacks hold it weakly. The
    // address is copied for the same reason: the entry itself is not needed later.
    QPointer<ViewController> from = screen;
    const QString plugUrl = plug->plugUrl;
    network->baseNetworkTask(
        param,
        [from, plugUrl](const QVRResponsePtr &response) {
            g_webRunning = false;
            const QString address = webAddress(plugUrl, WorkBenchAnswers::objectText(response));
            if (address.isEmpty()) {
                Log::info(QStringLiteral("work bench: a web application without an http address is not opened"));
                return;
            }
            BrowseViewController::pushWithoutMenu(from, address);
        },
        [from](const QVRResponsePtr &error) {
            g_webRunning = false;
            if (from)
                ProgressHUD::showToast(from, WorkBenchAnswers::errorText(error));
        });
}
}

std::optional<QVRDBWhere> readMarking(int which)
{
    PelmoMainModule *hub = WorkBenchAnswers::hub();
    if (!hub)
        return std::nullopt;
    // Colleague-circle marking stays within the current company too: other
    // companies' messages were not shown here.
    const int kind = which == 1 ? 1 : which == 19 ? 23 : 0;
    // 1 stays 1 and 19 becomes message type 23; any other value gives 0 and so no condition.
    if (!kind)
        return std::nullopt;
    // The values are listed in the order of the question marks: user, message type, company.
    return QVRDBWhere(QStringLiteral("userMid=? and readed=0 and warn_type=0 and msgType=? and coId=?"),
                      {hub->mid(), kind, hub->coId()});
}

Target targetFor(qint64 moduleType)
{
    // An unknown number leaves the identifier empty, which open() takes as nothing to open. An
    // empty title leaves the screen's own title alone.
    Target t;
    switch (moduleType) {
    case 3: t = {QStringLiteral("TaskListViewController"), QStringLiteral("任务")}; break;
    case 2: t = {QStringLiteral("DiscussViewController"), QString()}; break;
    case 4: t = {QStringLiteral("ProjectListViewController"), QStringLiteral("项目")}; break;
    // The braces assign a whole Target and so reset the remaining fields; readMarking and modal
    // have to be set after them.
    case 1: t = {QStringLiteral("WeiboMainViewController"), QString()}; t.readMarking = 1; break;
    case 5:
    case 22: t = {QStringLiteral("AttendanceIndexViewController"), QStringLiteral("考勤")}; break;
    case 7: t = {QStringLiteral("CostConsultProjectsViewController"), QStringLiteral("咨询造价项目")}; break;
    case 6: t = {QStringLiteral("FileSystemViewController"), QString()}; break;
    case 9: t = {QStringLiteral("NoticeViewController"), QString()}; break;
    case 14: t = {QStringLiteral("StatisticsViewController"), QString()}; t.modal = true; break;
    case 20: t = {QStringLiteral("CRMMyLientListcViewController"), QString()}; break;
    case 19: t = {QStringLiteral("CRMVisitRegisterViewController"), QString()}; t.readMarking = 19; break;
    case 16:
    case 21: t = {QStringLiteral("ApprovalListViewController"), QString()}; break;
    case 23: t = {QStringLiteral("TrailMapViewController"), QString()}; break;
    default: break;
    }
    return t;
}

bool passesCompanyChecks()
{
    PelmoMainModule *hub = WorkBenchAnswers::hub();
    // An empty or non-numeric company number also converts to 0 and is refused.
    if (!hub || hub->coId().toLongLong() == 0) {
        alert(QStringLiteral("请先加入或创建你的企业"));
        return false;
    }
    const auto user = hub->loginUser();
    // Without a user record the pending check is passed over.
    if (user && user->joinStatus == LoginUserData::kJoinPending) {
        alert(QStringLiteral("你申请正在审核中，请耐心等候"));
        return false;
    }
    return true;
}

QString webAddress(const QString &plugUrl, const QString &ticket)
{
    const QUrl url(plugUrl.trimmed());
    const QString scheme = url.scheme().toLower();
    // An address without a scheme is refused as well, since its scheme is empty.
    if (plugUrl.trimmed().isEmpty() || !url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    // With the ticket t=9, "a?x=1" becomes "a?x=1&t=9" and "a" becomes "a?t=9". The two-argument
    // arg() fills both places in one pass, so a percent escape inside the address is not taken for
    // a placeholder.
    const QString joined = plugUrl.contains(QLatin1Char('?')) ? QStringLiteral("%1&%2").arg(plugUrl, ticket)
                                                              : QStringLiteral("%1?%2").arg(plugUrl, ticket);
    return joined.trimmed();
}

void open(ViewController *screen, const std::shared_ptr<PelmoModulePlugData> &plug)
{
    // The pointers are tested first, so a call with nothing to open shows no company alert.
    if (!screen || !plug || !passesCompanyChecks())
        return;
    if (plug->plugType == PelmoModulePlugData::kTypeWebApplication) {
        openWeb(screen, plug);
        return;
    }
    if (plug->plugType != PelmoModulePlugData::kTypeScreen)
        return;
    const Target target = targetFor(plug->moduleType());
    if (target.identifier.isEmpty())
        return;
    ViewController *next = ControllerManager::instantiateViewControllerWithIdentifier(target.identifier);
    if (!next) {
        Log::info(QStringLiteral("work bench: feature %1 is not available").arg(plug->moduleType()));
        return;
    }
    if (!target.title.isEmpty())
        next->setTitle(target.title);
    // The hub needs no test here: passesCompanyChecks() has already returned false if it was
    // missing.
    if (plug->moduleType() == 14)
        next->setProperty("coId", WorkBenchAnswers::hub()->coId());
    if (plug->moduleType() == 20)
        next->setProperty("type", true);
    // A screen that can be neither presented nor pushed has no one to take it, so it is deleted
    // here.
    if (target.modal)
        screen->presentViewController(next, true);
    else if (screen->navigationController())
        screen->navigationController()->pushViewController(next, true);
    else
        delete next;
    if (target.readMarking)
        markRead(target.readMarking);
}

bool webRequestRunning()
{
    return g_webRunning;
}

}
