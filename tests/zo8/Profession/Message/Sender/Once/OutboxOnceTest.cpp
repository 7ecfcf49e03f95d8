// Every kind the outbox publishes, cut off on its way in each way a network
// or a crash cuts it, then followed by the next launch: the server holds
// the item once, and the member is offered only what the server lacks. A
// proxy between the client (a child process of this program) and the
// gateway forwards, cuts, holds or refuses on cue.

#include "Core/App/PelmoAppSettings.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ServiceParam.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Network/NetworkUtil.h"
#include "Profession/FeatureRegistration.h"
#include "Profession/FileTransfer/Model/FileUploadRequest.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"

#include "ui/AlertView.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include "FakeGateway.h"
#include "ForwardingProxy.h"
#include "GatewayApprovals.h"
#include "GatewayChat.h"
#include "GatewayAttendance.h"
#include "GatewayAttendanceAdmin.h"
#include "GatewayColleagueCircle.h"
#include "GatewayContacts.h"
#include "GatewayCostProject.h"
#include "GatewayCrm.h"
#include "GatewayCrmRecordEditor.h"
#include "GatewayCrmAdmin.h"
#include "GatewayCrmVisits.h"
#include "GatewayDiscussion.h"
#include "GatewayDiscussionNotices.h"
#include "GatewayFileSystem.h"
#include "GatewayMessages.h"
#include "GatewayNotice.h"
#include "GatewayOutbox.h"
#include "GatewayProjects.h"
#include "GatewayRequest.h"
#include "GatewayTasks.h"
#include "GatewayWorkBench.h"
#include "GatewayWorkCircle.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The member both processes act as. World::up() registers this key for this member at the gateway
// and launch() logs the child in with the same pair, so the values have to agree. Rows in kinds()
// repeat the member id as a literal ("oid", "fMid", "mids"), so changing it here means changing it
// there too.
const QString kMid = QStringLiteral("10001");
const QString kCoId = QStringLiteral("20001");
const QString kKey = QStringLiteral("5f1d0c0a3b6e4a2f9c1e7d8b2a4c6e10");

// Declared ahead because the table in kinds() takes the addresses of functions that read World,
// while World itself is defined after the child's test.
struct World;
struct Kind;

// A save that sets a state rather than making an item: the server holds
// it when its state reads as sent. `clear` puts the state back before a row.
struct Held {
    // Returns a count, read like a list count: 1 when the state is set, 0 when not. The functions
    // that leave the title unnamed check a state that carries no title.
    int (*made)(const World &world, const QString &title);
    // May be null. It is needed where the state carries no title: without it the state left by the
    // row before would already count as 1 before this row had sent anything.
    void (*clear)(World &world);
};
int permissionSet(const World &world, const QString &);
void clearPermission(World &world);
int managerSet(const World &world, const QString &);
void clearManager(World &world);
int draftsKept(const World &world, const QString &title);
int readMarked(const World &world, const QString &title);
int viewerSet(const World &world, const QString &);
void clearViewer(World &world);
int linkManAdded(const World &world, const QString &title);
int linkManChanged(const World &world, const QString &title);
int clientNoted(const World &world, const QString &title);

// One kind as its form hands it to the outbox, and how the server lists
// the member's items of it (or tells its state).
struct Kind {
    // Also the key that travels to the child in ZO_ONCE_KIND, where kindNamed() takes the first
    // match, so two rows must not share a name.
    const char *name;
    // The request code the proxy cuts on and the gateway's requests are counted by. It is not
    // unique: 706 serves both task progress and task reply, 1508 both a client record and its
    // draft.
    int code;
    qint64 msgType;
    // Copied to the entry's failedAutoRetry. When set, the next launch is expected to resend
    // without an alert; otherwise a send the server lacks must raise exactly one.
    bool autoRetry;
    // Called in the child. It is a plain function pointer, so a row's lambda can capture nothing;
    // facts that depend on the running gateway reach it through the ZO_ONCE_ environment
    // variables.
    QVariantMap (*fields)(const QString &title);
    // The request whose answer lists the items. It is 0 in rows that set `held`, since
    // World::made() asks that function first and does not get as far as the list.
    int listCode;
    QMap<QString, QString> listPairs;
    const char *titleField;
    Held held{};
    // No request lists what it made: a send that may have reached the
    // server is kept, neither offered nor sent again.
    bool keptWhenUnknown = false;
    // Where items hold items of their own that are counted too (replies
    // filed under the entry they answer).
    const char *childList = nullptr;
    // The server takes a repeat as the first (it marks the state again):
    // the kind is resent at the launch without asking, and reads as set once.
    bool repeatHarmless = false;
    // A file added to an item: the child uploads one (this request code
    // with the upload, from this feature) and the request attaches it. The
    // item's files list it by its name.
    int uploadCode = 0;
    quint64 uploadSource = 0;
};

// The file a row of a file kind uploads, named after the row.
QString uploadedName(const QString &title)
{
    // Used on both sides: the child copies its file to this name, and the parent looks for the
    // same name in the item's file list and in the upload parts.
    return title + QStringLiteral(".txt");
}

// A file filed by its address into the top folder.
QVariantMap fileIntoFolder(const QString &title)
{
    // The title is the last part of the address, and the folder's listing is later searched for a
    // docName equal to that title.
    return QVariantMap{{"classifyId", ""}, {"documentType", "1"}, {"fiUrls", "zo/upload/" + title}};
}

// A new client as the form and the phone-book import send it.
QVariantMap newClient(const QString &title)
{
    // The customer goes as JSON text inside one string field, not as a nested object. "client
    // edit" reuses this map and adds the customerId that tells an edit from a new client.
    const QJsonObject customer{{"customerName", title}, {"busiStatus", "1"}};
    return QVariantMap{{"customer", QString::fromUtf8(QJsonDocument(customer).toJson(QJsonDocument::Compact))},
                       {"mids", "10001"}};
}

// One list for both processes: the parent walks it to make the rows, the child looks its own row
// up by name. Rows run in this order against one gateway, so what an earlier row changed is still
// there for a later one.
const QList<Kind> &kinds()
{
    // Most rows are filled by position, so a field added in the middle of Kind would shift their
    // values. In the draft row, for example, the `true` after the held functions is
    // keptWhenUnknown; in the read report row `false, nullptr, true` sets repeatHarmless. Rows
    // that need the upload fields name their members instead.
    static const QList<Kind> all{
        {"task", 704, 4, false,
         [](const QString &title) {
             return QVariantMap{{"title", title}, {"prin", "10002"}, {"eDate", ""}, {"tType", "1"}, {"vb", "1"}};
         },
         701, {{"btype", "2"}, {"taskClass", "1"}}, "title"},
        {"approval", 1807, 21, false,
         [](const QString &title) {
             return QVariantMap{{"title", title}, {"content", "三月差旅"}, {"aType", "1"}, {"lMans", "10002"}, {"lNMans", ""}};
         },
         1830, {}, "title"},
        {"leave", 1833, 21, false,
         [](const QString &title) {
             return QVariantMap{{"title", title},      {"content", "看病"}, {"aType", "3"},  {"rDate", "1767225600000"},
                                {"aTypes", "2"},       {"reason", "3"},     {"duration", "2.500000"},
                                {"lMans", "10002"},    {"lNMans", ""}};
         },
         1830, {}, "title"},
        {"work circle post", 1407, 18, false,
         [](const QString &title) {
             return QVariantMap{{"content", title}, {"isPub", "1"}, {"gmtCreate", QString::number(QDateTime::currentMSecsSinceEpoch())}};
         },
         1408, {{"oid", "10001"}}, "content"},
        {"project", 806, 2, true,
         [](const QString &title) {
             return QVariantMap{{"title", title}, {"target", "上线"}, {"vb", "1"}, {"customerId", ""}};
         },
         805, {{"btype", "12"}, {"page", "1"}}, "title"},
        {"notice", 404, 1, false,
         [](const QString &title) { return QVariantMap{{"title", title}, {"content", "周五下午停电"}}; },
         401, {}, "title"},
        {"colleague circle post", 502, 0, false,
         [](const QString &title) {
             return QVariantMap{{"content", title}, {"isPub", "1"}, {"replyCnt", "0"}, {"gmtCreate", QString::number(QDateTime::currentMSecsSinceEpoch())}};
         },
         503, {{"oid", "10001"}}, "content"},
        {"cost project", 1014, 11, true,
         [](const QString &title) { return QVariantMap{{"title", title}, {"prin", "10001"}, {"vb", "2"}}; },
         1002, {{"btype", "1"}, {"page", "1"}}, "title"},
        {"client", 1500, 22, false,
         newClient, 1501, {{"fMid", "10001"}, {"orderType", "1"}, {"page", "1"}}, "customerName"},
        {"client record", 1508, 19, true,
         [](const QString &title) {
             // The client's id is looked up in the running gateway by the parent and passed on, so
             // the row holds no fixed id that would have to match the world file.
             return QVariantMap{{"customerId", qEnvironmentVariable("ZO_ONCE_CUSTOMER")}, {"content", title},
                                {"type", "1"}, {"busiStatus", "1"},
                                {"recordDate", QString::number(QDateTime::currentMSecsSinceEpoch())}};
         },
         1509, {{"oid", "10001"}}, "content"},
        {"discussion notice", 932, 7, false,
         [](const QString &title) { return QVariantMap{{"dId", "30001"}, {"title", title}, {"content", "周会改到周四"}}; },
         935, {{"dId", "30001"}}, "readTitle"},
        {"file into a folder", 1111, 17, false, fileIntoFolder,
         1115, {{"ownType", "1"}, {"docParentId", ""}, {"page", "1"}}, "docName"},
        // A chat or discussion file forwarded into a folder: the server has it already.
        {"file forwarded into a folder", 1111, 0, false, fileIntoFolder,
         1115, {{"ownType", "1"}, {"docParentId", ""}, {"page", "1"}}, "docName"},
        {"client options", 1529, 24, false,
         [](const QString &title) {
             const QJsonArray info{QJsonObject{{"dictValue", title}}};
             return QVariantMap{{"dictKey", "attendance_reason"},
                                {"info", QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact))}};
         },
         1528, {{"dictKey", "attendance_reason"}}, "dictValue"},
        {"client permission", 1520, 23, false,
         [](const QString &) { return QVariantMap{{"empId", "10002"}, {"mids", "10001"}, {"scDpIds", ""}}; }, 0, {},
         nullptr, {permissionSet, clearPermission}},
        {"attendance manager", 2136, 26, false,
         [](const QString &) { return QVariantMap{{"memberId", "10002"}, {"type", "3"}}; }, 0, {}, nullptr,
         {managerSet, clearManager}},
        {"client record draft", 1508, 19, true,
         [](const QString &title) {
             // The same request code as "client record", told apart by msgType "1". With no list
             // to ask, the row counts through draftsKept() and sets keptWhenUnknown, so an attempt
             // with an unknown outcome stays failed.
             return QVariantMap{{"customerId", qEnvironmentVariable("ZO_ONCE_CUSTOMER")}, {"content", title},
                                {"type", "1"}, {"msgType", "1"},
                                {"recordDate", QString::number(QDateTime::currentMSecsSinceEpoch())}};
         },
         0, {}, nullptr, {draftsKept, nullptr}, true},
        {"chat read report", 603, 9, true,
         [](const QString &title) { return QVariantMap{{"userId", "10001"}, {"toMan", "10002"}, {"content", title}}; }, 0, {},
         nullptr, {readMarked, nullptr}, false, nullptr, true},
        {"task progress", 706, 6, false,
         [](const QString &title) { return QVariantMap{{"tkId", "7000000001"}, {"content", title}, {"s", "2"}}; }, 703,
         {{"tkId", "7000000001"}, {"prViewType", "2"}}, "content"},
        {"task reply", 706, 6, false,
         [](const QString &title) {
             // upId files the text under an existing entry, so it is looked for in that entry's
             // childReplys as well as among the top-level entries.
             return QVariantMap{{"tkId", "7000000001"}, {"upId", "7100000001"}, {"content", title}, {"s", "2"}};
         },
         703, {{"tkId", "7000000001"}, {"prViewType", "2"}}, "content", {}, false, "childReplys"},
        {"project progress", 820, 10, false,
         [](const QString &title) { return QVariantMap{{"pjId", "8000000001"}, {"content", title}}; }, 808,
         {{"pjId", "8000000001"}, {"prViewType", "2"}}, "content"},
        {"task edit", 705, 5, false,
         [](const QString &title) {
             // The form sends the deadline the task has.
             return QVariantMap{{"tkId", "7000000002"}, {"title", title}, {"prin", "10003"},
                                {"eDate", qEnvironmentVariable("ZO_ONCE_DEADLINE")}, {"tType", "1"}, {"vb", "1"}};
         },
         701, {{"btype", "2"}, {"taskClass", "1"}}, "title"},
        {"project edit", 809, 3, false,
         [](const QString &title) { return QVariantMap{{"pjId", "8000000001"}, {"title", title}, {"target", "上线"}, {"vb", "1"}}; },
         805, {{"btype", "12"}, {"page", "1"}}, "title"},
        {"cost project edit", 1009, 12, false,
         [](const QString &title) { return QVariantMap{{"pjId", "9000000001"}, {"title", title}, {"prin", "10001"}, {"vb", "2"}}; },
         1002, {{"btype", "1"}, {"page", "1"}}, "title"},
        {"clients from the phone book", 1500, 25, false,
         newClient, 1501, {{"fMid", "10001"}, {"orderType", "1"}, {"page", "1"}}, "customerName"},
        {"client contact person", 1507, 20, false,
         [](const QString &title) {
             const QJsonObject person{{"linkName", title}, {"linkMobile", "13900000011"}};
             return QVariantMap{{"customerId", qEnvironmentVariable("ZO_ONCE_CUSTOMER")},
                                {"linkMans", QString::fromUtf8(QJsonDocument(person).toJson(QJsonDocument::Compact))}};
         },
         0, {}, nullptr, {linkManAdded, nullptr}},
        // A stored contact person changed in one field only: his name and
        // number stay as they were.
        {"client contact person edit", 1504, 20, false,
         [](const QString &title) {
             // The person comes as the server holds him. take() both reads the id and removes it
             // from the object, so the id goes as its own field and the remaining JSON differs
             // from the stored person in linkPosition alone.
             QJsonObject person = QJsonDocument::fromJson(qgetenv("ZO_ONCE_LINKMAN")).object();
             const QString id = person.take("linkManId").toString();
             person.insert("linkPosition", title);
             return QVariantMap{{"customerId", qEnvironmentVariable("ZO_ONCE_CUSTOMER")}, {"linkManId", id},
                                {"linkMans", QString::fromUtf8(QJsonDocument(person).toJson(QJsonDocument::Compact))}};
         },
         0, {}, nullptr, {linkManChanged, nullptr}},
        {"attendance report viewer", 2131, 26, false,
         [](const QString &) { return QVariantMap{{"mIds", "10002"}, {"type", "3"}}; }, 0, {}, nullptr,
         {viewerSet, clearViewer}},
        {"cost project progress", 1015, 13, false,
         [](const QString &title) { return QVariantMap{{"pjId", "9000000001"}, {"content", title}}; }, 1003,
         {{"pjId", "9000000001"}, {"prViewType", "2"}}, "content"},
        {.name = "file added to a task", .code = 728, .msgType = 14, .autoRetry = false,
         .fields = [](const QString &) { return QVariantMap{{"tkId", "7000000001"}}; }, .listCode = 720,
         .listPairs = {{"tkId", "7000000001"}}, .titleField = "name", .uploadCode = 711, .uploadSource = 4},
        {.name = "file added to a project", .code = 823, .msgType = 15, .autoRetry = false,
         .fields = [](const QString &) { return QVariantMap{{"pjId", "8000000001"}}; }, .listCode = 822,
         .listPairs = {{"pjId", "8000000001"}}, .titleField = "name", .uploadCode = 825, .uploadSource = 6},
        {.name = "file added to a cost project", .code = 1007, .msgType = 16, .autoRetry = false,
         .fields = [](const QString &) { return QVariantMap{{"pjId", "9000000001"}}; }, .listCode = 1005,
         .listPairs = {{"pjId", "9000000001"}}, .titleField = "name", .uploadCode = 1019, .uploadSource = 7},
        // Renames the client the contact person rows use: last, since the
        // save sets the client's contact persons too.
        {"client edit", 1503, 22, false,
         [](const QString &title) {
             // The row's title becomes the client's name, so the name differs after each send that
             // got through. That is why the parent reads ZO_ONCE_CUSTOMER_NAME anew for every
             // child it starts.
             QVariantMap fields = newClient(title);
             fields.insert("customerId", qEnvironmentVariable("ZO_ONCE_CUSTOMER"));
             return fields;
         },
         1501, {{"fMid", "10001"}, {"orderType", "1"}, {"page", "1"}}, "customerName"},
        // The same client's note changed, its name kept.
        {"client edit of its note", 1503, 22, false,
         [](const QString &title) {
             // The name is sent as the server has it now and the title goes into the summary, so a
             // check by name could not tell whether this edit arrived; clientNoted() compares the
             // summary instead.
             const QJsonObject customer{{"customerName", qEnvironmentVariable("ZO_ONCE_CUSTOMER_NAME")},
                                        {"busiStatus", "1"}, {"summary", title}};
             return QVariantMap{{"customerId", qEnvironmentVariable("ZO_ONCE_CUSTOMER")},
                                {"customer", QString::fromUtf8(QJsonDocument(customer).toJson(QJsonDocument::Compact))},
                                {"mids", "10001"}};
         },
         0, {}, nullptr, {clientNoted, nullptr}},
    };
    return all;
}

const Kind *kindNamed(const QString &name)
{
    // The pointer leads into the static table and stays valid for the life of the process, so the
    // child can capture it in a callback. An unknown name gives null, which the child asserts on.
    for (const Kind &kind : kinds())
        if (QLatin1String(kind.name) == name)
            return &kind;
    return nullptr;
}

std::shared_ptr<PelmoMsgSenderModule> launch()
{
    // The data root is set before the settings and the database are used, so that they work from
    // the row's own folder. Both children of a row get the same root: that is how the second finds
    // the entry the first one left.
    AppFolders::setDataRoot(qEnvironmentVariable("ZO_ONCE_ROOT"));
    UserDefaults::resetStandardUserDefaults();
    PelmoAppSettings::useServer(qEnvironmentVariable("ZO_ONCE_SERVER"));
    // Reports the network as up whatever the machine's state, so a failure in the child comes from
    // what the proxy does and not from a reachability check.
    NetworkUtil::setStatusOverride([] { return true; });
    FeatureRegistration::registerAll();
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    auto user = std::make_shared<LoginUserData>();
    user->mid = kMid;
    user->key = kKey;
    // The user is set before configuration(), so the modules are configured with a member already
    // logged in. The cast at the end gives null if the hub's sender is of another type, and the
    // child asserts on that.
    hub->setLoginUser(user);
    hub->nobusinessConfig();
    hub->configuration();
    return std::dynamic_pointer_cast<PelmoMsgSenderModule>(hub->msgSenderMoudle());
}

QList<PelmoMsgSenderModelPtr> entries()
{
    // Searches the database afresh at each call, so a caller that polls sees status changes and
    // new entries.
    return QVRDBHelper::shareDBHelper()->search<PelmoMsgSenderModel>();
}

void say(const QString &line)
{
    // The prefix sets these lines apart from the test framework's own output, which arrives in the
    // same stream. The flush matters because stdout to a pipe is buffered and a killed process
    // would take unflushed lines with it.
    std::printf("once-%s\n", qPrintable(line));
    std::fflush(stdout);
}

QString statuses()
{
    // Joined with commas so that the parent can check the number of entries along with their
    // state: one sent entry gives "3", while two would give "3,3" and fail the match on
    // "once-settled 3" followed by a line end.
    QStringList out;
    for (const auto &entry : entries())
        out << QString::number(entry->transportStatus());
    return out.join(QLatin1Char(','));
}

}  // namespace

// The client half of the test, run in a process of its own so that it can be killed midway. The
// "publish" step sends one item and waits for the attempt to fail; any other step acts as the next
// launch on the same data. It reports through say(), and the parent judges it by those lines.
TEST(OutboxOnceChild, Step)
{
    const QString step = qEnvironmentVariable("ZO_ONCE_STEP");
    if (step.isEmpty())
        GTEST_SKIP() << "runs as the child of OutboxOnce only";
    // Shown before launch() because the relaunch step searches this window for the alert and
    // presses its button.
    Window window;
    window.resize(Window::kPhoneWidth, Window::kPhoneHeight);
    window.makeKeyAndVisible();
    const auto module = launch();
    ASSERT_TRUE(module);
    if (step == QLatin1String("publish")) {
        const Kind *kind = kindNamed(qEnvironmentVariable("ZO_ONCE_KIND"));
        ASSERT_TRUE(kind);
        const QString title = qEnvironmentVariable("ZO_ONCE_TITLE");
        auto param = ServiceParam::param(kind->code, kCoId);
        const QVariantMap fields = kind->fields(title);
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            param->put(it.key(), it.value());
        // A file goes up as the files tab sends it: uploaded, then attached.
        std::shared_ptr<FileUploadRequest> upload;
        // The stored sample is copied under the row's name, since that name is how the parent
        // recognises the file later. QFile::copy does not overwrite, so it relies on a folder
        // where the name is still free.
        if (kind->uploadCode) {
            const QString picked = AppFolders::documentsSubfolder(QStringLiteral("picked")) + QLatin1Char('/') + uploadedName(title);
            ASSERT_TRUE(QFile::copy(testingFile(QStringLiteral("files/notes.txt")), picked));
            upload = std::make_shared<FileUploadRequest>();
            upload->setCoId(kCoId);
            upload->setFiles({picked});
            upload->source = kind->uploadSource;
            upload->setParam(ServiceParam::param(kind->uploadCode, kCoId));
            upload->fileParamName = QStringLiteral("fiIds");
        }
        // The callback puts the row's message type and retry rule on the entry, which is what the
        // next launch has to go by. The returned entry is kept to watch its status.
        const auto entry = module->sendMsg(
            param, nullptr,
            [kind](const PelmoMsgSenderModelPtr &e) {
                e->msgType = kind->msgType;
                e->failedAutoRetry = kind->autoRetry;
            },
            upload, {});
        say(QStringLiteral("published"));
        // Killed while held; else the attempt ends failed.
        ASSERT_TRUE(waitUntil([&] { return entry->transportStatus() == 2; }, 60000));
        // Printed in the rows that are not killed, where the parent requires it. The entry is left
        // in the database at status 2 for the next launch to deal with.
        say(QStringLiteral("failed"));
        return;
    }
    // The next launch: what is offered is sent again once.
    QStringList alerts;
    // The result is ignored on purpose: an entry that is rightly kept stays at 2, so the wait runs
    // its full 8 seconds and the status is reported as it stands. The condition also acts,
    // pressing the resend button whenever an alert is up.
    waitUntil(
        [&] {
            if (AlertView *alert = ScreenTestHelpers::visibleAlert(&window)) {
                alerts << alert->message();
                // Each alert seen adds one to the count, so it has to be answered within the same
                // poll; one still visible at the next poll would be counted twice.
                ScreenTestHelpers::chooseAlertButton(QStringLiteral("重新发送"), &window);
            }
            const auto all = entries();
            // all_of() is true for an empty list, so without the first test a launch that found no
            // entry at all would end the wait as if everything had been sent.
            return !all.isEmpty()
                   && std::all_of(all.cbegin(), all.cend(), [](const auto &e) { return e->transportStatus() == 3; });
        },
        8000);
    QTest::qWait(500);  // nothing more comes
    // A space follows the count even when there are no messages. The parent matches on that space,
    // so "1 " cannot be mistaken for the start of 10 or more.
    say(QStringLiteral("alerts ") + QString::number(alerts.size()) + QLatin1Char(' ') + alerts.join(QLatin1Char('|')));
    say(QStringLiteral("settled ") + statuses());
}

namespace {

// Two questions make the four cases: did the server get the request, and was the client killed or
// left to see its attempt fail. The test derives serverHad and crash from this.
enum class How { CrashAfterServer, CrashBeforeServer, LostAnswer, Refused };

// The gateway with its features, living in the parent for the whole run. Members are built in the
// order declared and hold on to earlier ones (crmRecords takes crm and crmVisits), so a new one
// has to come after whatever it is given.
struct World {
    FakeGateway gateway;
    GatewayMessages messages{gateway};
    GatewayContacts contacts{gateway};
    GatewayChat chat{gateway, messages};
    GatewayOutbox outbox{gateway};
    GatewayTasks tasks{gateway, messages};
    GatewayProjects projects{gateway, messages};
    GatewayApprovals approvals{gateway, messages};
    GatewayWorkCircle workCircle{gateway, contacts, messages};
    GatewayNotice notices{gateway, messages};
    GatewayColleagueCircle colleagueCircle{gateway, messages};
    GatewayCostProject costProjects{gateway, messages};
    GatewayCrm crm{gateway};
    GatewayCrmVisits crmVisits{gateway, crm, messages};
    GatewayCrmRecordEditor crmRecords{gateway, crm, crmVisits, messages};
    GatewayDiscussion discussions{gateway, messages};
    GatewayDiscussionNotices discussionNotices{gateway, discussions};
    GatewayFileSystem fileSystem{gateway};
    GatewayWorkBench workBench{gateway};
    GatewayCrmAdmin crmAdmin{gateway, crm};
    GatewayAttendance attendance{gateway};
    GatewayAttendanceAdmin attendanceAdmin{gateway, attendance};

    // Must succeed before a child is started, since it both opens the port and installs the
    // handlers that answer it. It returns false if the world file cannot be loaded or the gateway
    // cannot start.
    bool up()
    {
        QString error;
        if (!gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error) || !gateway.start())
            return false;
        gateway.setSessionKey(kMid, kKey);
        messages.install();
        contacts.install();
        chat.install();
        outbox.install();
        tasks.install();
        projects.install();
        approvals.install();
        workCircle.install();
        notices.install();
        colleagueCircle.install();
        costProjects.install();
        crm.install();
        crmVisits.install();
        crmRecords.install(outbox);
        discussions.install();
        discussionNotices.install();
        fileSystem.install();
        workBench.install();
        crmAdmin.install();
        attendance.install();
        attendanceAdmin.install();
        return true;
    }

    // The member's items of the kind with this title, as the server lists them.
    int made(const Kind &kind, const QString &title) const
    {
        // A row with its own check is answered here; for the others the count comes from the same
        // list request a client would make.
        if (kind.held.made)
            return kind.held.made(*this, title);
        GatewayRequest mine;
        mine.itype = kind.listCode;
        mine.pairs = kind.listPairs;
        mine.pairs.insert("mid", kMid);
        mine.pairs.insert("mCoId", kCoId);
        mine.pairs.insert("size", "50");
        // The handler is called directly in this process, so the question does not pass through
        // the proxy and can be asked while a cut is armed or a connection is held. An unreadable
        // answer yields an empty list and so a count of 0.
        const QJsonArray list = QJsonDocument::fromJson(gateway.rawHandler(kind.listCode)(mine).body)
                                    .object()
                                    .value("list")
                                    .toArray();
        const QString shown = kind.uploadCode ? uploadedName(title) : title;
        int n = 0;
        for (const QJsonValue &v : list) {
            // Adds a bool, so every match counts one. An item made twice gives 2, which a plain
            // yes or no would hide.
            n += v.toObject().value(QLatin1String(kind.titleField)).toString() == shown;
            if (kind.childList) {
                for (const QJsonValue &child : v.toObject().value(QLatin1String(kind.childList)).toArray())
                    n += child.toObject().value(QLatin1String(kind.titleField)).toString() == shown;
            }
        }
        return n;
    }

    // Uploads of the row's file that reached the server.
    int uploadsOf(const QString &title) const
    {
        int n = 0;
        for (const GatewayRequest &r : gateway.requests()) {
            if (r.endpoint != QLatin1String("fileUpload.do"))
                continue;
            // Counts requests, not parts: one upload adds at most 1 however many parts match. The
            // part's name is reduced to its last component first, so a name sent with a path
            // compares equal too.
            n += std::any_of(r.parts.cbegin(), r.parts.cend(), [&](const GatewayUploadPart &part) {
                return QFileInfo(part.fileName).fileName() == uploadedName(title);
            });
        }
        return n;
    }
};

int permissionSet(const World &world, const QString &)
{
    // Yields 0 or 1, so a repeated save cannot be seen here. In such rows it is the count of
    // requests at the end of the test that shows a second send.
    return world.crmAdmin.permission(QStringLiteral("10002")).value("mids").toString() == kMid;
}

void clearPermission(World &world)
{
    // Sent straight to the handler with the same employee the row sets, so permissionSet() starts
    // from 0 in each of the row's four cases.
    GatewayRequest drop;
    drop.itype = 1521;
    drop.pairs = {{"mid", kMid}, {"mCoId", kCoId}, {"empId", "10002"}};
    world.gateway.rawHandler(drop.itype)(drop);
}

int managerSet(const World &world, const QString &)
{
    const auto store = world.attendanceAdmin.store();
    // The lock is held while the entries are read, because the gateway's handlers work on the same
    // store. Matching entries are counted, so a manager added twice gives 2. The list must hold
    // exactly one type, the number 3, although the row sends it as the text "3".
    std::lock_guard lock(store->mutex);
    return int(std::count_if(store->managerEntries.cbegin(), store->managerEntries.cend(), [](const QJsonObject &e) {
        return e.value("mid").toString() == QLatin1String("10002")
               && e.value("manList").toArray() == QJsonArray{QJsonObject{{"type", 3}}};
    }));
}

void clearManager(World &world)
{
    const auto store = world.attendanceAdmin.store();
    std::lock_guard lock(store->mutex);
    store->managerEntries.removeIf([](const QJsonObject &e) { return e.value("mid").toString() == QLatin1String("10002"); });
}

int draftsKept(const World &world, const QString &title)
{
    int n = 0;
    for (const QString &id : world.crmRecords.draftIds(kMid))
        n += world.crmRecords.draft(id).value("content").toString() == title;
    return n;
}

int viewerSet(const World &world, const QString &)
{
    const auto store = world.attendanceAdmin.store();
    std::lock_guard lock(store->mutex);
    // Matched by member alone, without looking at the type as managerSet() does.
    return int(std::count_if(store->viewerEntries.cbegin(), store->viewerEntries.cend(), [](const QJsonObject &e) {
        return e.value("mid").toString() == QLatin1String("10002");
    }));
}

void clearViewer(World &world)
{
    const auto store = world.attendanceAdmin.store();
    std::lock_guard lock(store->mutex);
    store->viewerEntries.removeIf([](const QJsonObject &e) { return e.value("mid").toString() == QLatin1String("10002"); });
}

// The client the rows use, as its detail shows it.
QJsonObject rowsClient(const World &world)
{
    // Takes the first client, the same one whose id the children get in ZO_ONCE_CUSTOMER. The
    // check and the send agree as long as that client stays first in between. If there is none,
    // the id is empty.
    GatewayRequest detail;
    detail.itype = 1502;
    detail.pairs = {{"mid", kMid}, {"mCoId", kCoId},
                    {"customerId", world.crm.clients().value(0).value(QStringLiteral("customerId")).toString()}};
    return QJsonDocument::fromJson(world.gateway.rawHandler(detail.itype)(detail).body).object().value("object").toObject();
}

// Its contact people.
QJsonArray linkMen(const World &world)
{
    // The contact people are JSON text inside the client's JSON, so they are parsed a second time.
    // A missing or broken text gives an empty array.
    return QJsonDocument::fromJson(rowsClient(world).value("linkMans").toString().toUtf8()).array();
}

int clientNoted(const World &world, const QString &title)
{
    return rowsClient(world).value("summary").toString() == title;
}

int linkMenWith(const World &world, const char *field, const QString &title)
{
    const QJsonArray people = linkMen(world);
    return int(std::count_if(people.cbegin(), people.cend(),
                             [&](const QJsonValue &v) { return v.toObject().value(QLatin1String(field)).toString() == title; }));
}

int linkManAdded(const World &world, const QString &title)
{
    return linkMenWith(world, "linkName", title);
}

int linkManChanged(const World &world, const QString &title)
{
    return linkMenWith(world, "linkPosition", title);
}

// A read report sets a state on the other side (his message reads as read):
// one that reached the server marks it, a repeat marks it again.
int readMarked(const World &world, const QString &title)
{
    const auto reports = world.gateway.requests(603);
    // any_of() caps this at 1, so a report sent twice still reads as set once. How often it was
    // sent is checked separately, by the request count.
    return std::any_of(reports.cbegin(), reports.cend(), [&](const GatewayRequest &r) { return r.value("content") == title; });
}

}  // namespace

TEST(OutboxOnce, EveryKindCutOffAnyWayIsOnTheServerOnceAndOfferedOnlyWhenTheServerLacksIt)
{
    // Shared by all rows, so items pile up over the run; the checks therefore rely on titles,
    // cleared states and differences in counts.
    World world;
    ASSERT_TRUE(world.up());
    ForwardingProxy proxy(world.gateway.port());
    ASSERT_TRUE(proxy.start());
    const QList<QPair<How, const char *>> hows{{How::CrashAfterServer, "killed after the server took it"},
                                               {How::CrashBeforeServer, "killed before the server got it"},
                                               {How::LostAnswer, "the answer lost on the way back"},
                                               {How::Refused, "the connection refused"}};
    int row = 0;
    for (const Kind &kind : kinds()) {
        for (const auto &[how, howName] : hows) {
            // The running number makes the title unique across kinds and cases: the first kind
            // takes 1 to 4, the second starts at 5. Items left by earlier rows so never match.
            const QString title = QStringLiteral("只一次 %1 %2").arg(QLatin1String(kind.name)).arg(++row);
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(kind.name), QLatin1String(howName)).toStdString());
            // Lives through both children of the row and is removed at its end, so the second
            // finds the first one's outbox and the next row starts with none.
            QTemporaryDir root;
            ASSERT_TRUE(root.isValid());
            // Starts this same program on the child's test alone. The environment is built at each
            // call, so it carries the proxy's current address and the client, contact person and
            // deadline as the server holds them at that moment.
            const auto child = [&](const QString &step, QProcess &process) {
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert(QStringLiteral("ZO_ONCE_STEP"), step);
                env.insert(QStringLiteral("ZO_ONCE_ROOT"), root.path());
                env.insert(QStringLiteral("ZO_ONCE_SERVER"), proxy.baseUrl());
                env.insert(QStringLiteral("ZO_ONCE_KIND"), QLatin1String(kind.name));
                env.insert(QStringLiteral("ZO_ONCE_TITLE"), title);
                env.insert(QStringLiteral("ZO_ONCE_DEADLINE"),
                           world.tasks.task(QStringLiteral("7000000002")).value(QStringLiteral("eDate")).toVariant().toString());
                env.insert(QStringLiteral("ZO_ONCE_CUSTOMER"),
                           world.crm.clients().value(0).value(QStringLiteral("customerId")).toString());
                env.insert(QStringLiteral("ZO_ONCE_CUSTOMER_NAME"), rowsClient(world).value("customerName").toString());
                env.insert(QStringLiteral("ZO_ONCE_LINKMAN"),
                           QString::fromUtf8(QJsonDocument(linkMen(world).at(0).toObject()).toJson(QJsonDocument::Compact)));
                process.setProcessEnvironment(env);
                process.setProcessChannelMode(QProcess::MergedChannels);
                process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=OutboxOnceChild.Step")});
                return process.waitForStarted(30000);
            };
            const bool serverHad = how == How::CrashAfterServer || how == How::LostAnswer;
            const bool crash = how == How::CrashAfterServer || how == How::CrashBeforeServer;
            if (kind.held.clear)
                kind.held.clear(world);
            // The gateway's log covers the whole run and some kinds share a code, so only the
            // difference from here on belongs to this row.
            const qsizetype reachedBefore = world.gateway.requests(kind.code).size();
            // Set before the child starts, so that its first request with this code is the one
            // caught. The other requests, a file's upload among them, go through. The relaunch
            // uses the same proxy without arming it again and is expected to get its request
            // across.
            if (how == How::Refused)
                proxy.stop();
            else
                proxy.cut(kind.code, serverHad ? ForwardingProxy::Cut::AfterServer : ForwardingProxy::Cut::BeforeServer,
                          crash);
            const int cutBefore = proxy.cutCount(kind.code);
            QProcess publisher;
            ASSERT_TRUE(child(QStringLiteral("publish"), publisher));
            QByteArray out;
            if (crash) {
                // Waits for both the cut and the server's state. Killing on the cut alone could
                // come before the server had stored the item and turn one case into the other.
                // Where the server gets nothing the second part holds from the start, so the cut
                // decides. The output is drained here for the failure message.
                ASSERT_TRUE(waitUntil([&] {
                    out += publisher.readAll();
                    return proxy.cutCount(kind.code) > cutBefore && world.made(kind, title) == (serverHad ? 1 : 0);
                }, 30000)) << out.toStdString();
                // No cleanup code runs in the child, so the next launch finds just what the outbox
                // had stored while the request was under way.
                publisher.kill();  // SIGKILL
            }
            ASSERT_TRUE(publisher.waitForFinished(60000));
            out += publisher.readAll();
            if (!crash) {
                EXPECT_TRUE(out.contains("once-failed")) << out.toStdString();
            }
            // Has to be back before the next launch, or the resend would be refused as well and
            // the entry could not reach 3.
            if (how == How::Refused) {
                ASSERT_TRUE(proxy.start());
            }
            EXPECT_EQ(world.made(kind, title), serverHad ? 1 : 0);

            QProcess next;
            ASSERT_TRUE(child(QStringLiteral("relaunch"), next));
            ASSERT_TRUE(next.waitForFinished(60000));
            const QString seen = QString::fromUtf8(next.readAll());
            // Offered only when the server lacks it and the member decides.
            const bool offered = !serverHad && !kind.autoRetry;
            EXPECT_TRUE(seen.contains(offered ? QStringLiteral("once-alerts 1 ") : QStringLiteral("once-alerts 0 ")))
                << seen.toStdString();
            // A kind no request lists is sent again only when it is known
            // not to have reached the server.
            const bool kept = kind.keptWhenUnknown && how != How::Refused;
            EXPECT_TRUE(seen.contains(kept ? QStringLiteral("once-settled 2\n") : QStringLiteral("once-settled 3\n")))
                << seen.toStdString();
            // A draft killed before the server got it is not resent, so the server ends with 0.
            // One whose answer was lost is kept too, but the server already holds it, so the count
            // is 1.
            const int once = kept && !serverHad ? 0 : 1;
            EXPECT_EQ(world.made(kind, title), once);
            // A harmless repeat is sent again at the launch when the first
            // may have reached the server.
            const int reached = kind.repeatHarmless && serverHad ? 2 : once;
            EXPECT_EQ(world.gateway.requests(kind.code).size() - reachedBefore, reached) << "requests that reached the server";
            // The file went up once; a resend attaches that upload.
            if (kind.uploadCode) {
                // The cut is on the attaching request (728 for a task), not on the upload (711),
                // so in three cases the file goes up in the first launch and a resend must not
                // upload it again. With the connection refused nothing goes up until the relaunch,
                // which again makes 1.
                EXPECT_EQ(world.uploadsOf(title), 1) << "uploads that reached the server";
            }
        }
    }
    proxy.stop();
    world.gateway.stop();
}
