// zo8-gateway: the fake gateway as a program, for trying the client by hand.
//   zo8-gateway [--port N] [--world testing/world.json] [--data DIR]
// Prints its address, serves until SIGINT, SIGTERM or SIGHUP, then stops
// cleanly. With --data it keeps, as a real server would, its sessions and
// what changed in its world (DIR/state.json, uploads under DIR/uploads)
// across restarts, and writes its request lines to DIR/gateway.log instead
// of the terminal.

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayAttendance.h"
#include "GatewayAttendanceAdmin.h"
#include "GatewayAttendRules.h"
#include "GatewayValues.h"
#include "GatewayAttendanceCompanyReport.h"
#include "GatewayAttendanceReports.h"
#include "GatewayAttendRank.h"
#include "GatewaySignIn.h"
#include "GatewayCompanies.h"
#include "GatewayChat.h"
#include "GatewayContactMessages.h"
#include "GatewayCrm.h"
#include "GatewayCrmAdmin.h"
#include "GatewayCrmVisits.h"
#include "GatewayCrmPeriphery.h"
#include "GatewayCrmRecordEditor.h"
#include "GatewayMessages.h"
#include "GatewayContacts.h"
#include "GatewayDepartments.h"
#include "GatewayJoinApplications.h"
#include "GatewayFriends.h"
#include "GatewayLabels.h"
#include "GatewayFiles.h"
#include "GatewayFileSystem.h"
#include "GatewayDiscussion.h"
#include "GatewayDiscussionInfo.h"
#include "GatewayDiscussionNotices.h"
#include "GatewayDiscussionList.h"
#include "GatewayDiscussionDelivery.h"
#include "GatewayDiscussionEnvelopes.h"
#include "GatewayMadeTwice.h"
#include "GatewayOutbox.h"
#include "GatewayVersion.h"
#include "GatewayWeb.h"
#include "GatewayWallet.h"
#include "GatewayStatistics.h"
#include "GatewayWorkBench.h"
#include "GatewayStateFile.h"
#include "GatewayNotice.h"
#include "GatewayWorkCircle.h"
#include "GatewayColleagueCircle.h"
#include "GatewayProjects.h"
#include "GatewayCostProject.h"
#include "GatewayApprovals.h"
#include "GatewayTaskFileNotices.h"
#include "GatewayTasks.h"
#include "SourceTree.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <pthread.h>

namespace {

// Goes to stderr for --help as well; the caller picks the exit code.
void usage()
{
    std::fprintf(stderr, "usage: zo8-gateway [--port N] [--world FILE] [--data DIR]\n");
}

} // namespace

// Reads the options, blocks the stop signals, loads the world, builds and links the modules,
// restores the kept state, opens the port, then waits for a signal. The modules are locals tied to
// each other by reference or pointer: one must be declared before those that take it in their
// constructor, and C++ destroys them in reverse, gateway last. Exit codes are 2 for a bad command
// line, 1 for a start that failed, and 0 for help or a stop by signal.
int main(int argc, char **argv)
{
    // Kept when --port is absent. By socket convention 0 leaves the choice of a free port to the
    // system, so the address printed later comes from baseUrl(), not from this number.
    int port = 0;
    QString worldPath = testingFile(QStringLiteral("world.json"));
    QString dataPath;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        // An option counts only with a value after it: for "--port" as the last word, i + 1 equals
        // argc, so the final branch answers with usage and 2. "--port=80" is one word and ends
        // there too. An option given twice keeps its last value.
        if ((!std::strcmp(arg, "--port") || !std::strcmp(arg, "--world") || !std::strcmp(arg, "--data")) && i + 1 < argc) {
            const char *value = argv[++i];
            if (!std::strcmp(arg, "--port")) {
                char *end = nullptr;
                const long n = std::strtol(value, &end, 10);
                // The whole word must be a number in range: "80x" leaves *end at the x, -1 and
                // 70000 fail the range test, and a number too big for a long comes back as
                // LONG_MAX and fails it too. After this the casts to int and quint16 lose nothing.
                if (!end || *end || n < 0 || n > 65535) {
                    usage();
                    return 2;
                }
                port = int(n);
            } else if (!std::strcmp(arg, "--data")) {
                // Made absolute against the directory the program starts in, so the paths built
                // from it and printed later are full ones. The world path stays as typed.
                dataPath = QDir(QString::fromLocal8Bit(value)).absolutePath();
            } else {
                worldPath = QString::fromLocal8Bit(value);
            }
        } else if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h")) {
            usage();
            return 0;
        } else {
            usage();
            return 2;
        }
    }

    // The server's threads inherit this mask, so the two signals reach only
    // the sigwait below.
    sigset_t stopSignals;
    // Blocked before gateway exists, so before it can start a thread: a thread made earlier would
    // still take these signals, and their default action ends the whole process without the last
    // save. With SIGHUP in the set, closing the terminal stops the program the same way as Ctrl-C.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    FakeGateway gateway;
    QString error;
    // The world must be loaded before the modules are set up: worldCoId below, for one, is read
    // straight from gateway.world().
    if (!gateway.loadWorld(worldPath, &error)) {
        std::fprintf(stderr, "zo8-gateway: %s\n", qPrintable(error));
        return 1;
    }
    GatewayAccount account(gateway);
    account.install();
    GatewayMessages messages(gateway);
    messages.install();
    GatewayContacts contacts(gateway);
    contacts.install();
    GatewayOutbox outbox(gateway);
    outbox.install();
    GatewayMadeTwice madeTwice(gateway);
    madeTwice.install();
    // Some modules take the outbox in their constructor, as here, others through install(outbox)
    // or useOutbox(). All of them are declared below it, so it outlives them.
    GatewayFiles files(gateway, outbox);
    files.install();
    GatewayWeb web(gateway);
    web.install();
    GatewayChat chat(gateway, messages);
    chat.install();
    GatewayDiscussion discussion(gateway, messages);
    discussion.install();
    GatewayDiscussionInfo discussionInfo(gateway, discussion);
    discussionInfo.install();
    GatewayDiscussionNotices discussionNotices(gateway, discussion);
    discussionNotices.install();
    GatewayWallet wallet(gateway, messages);
    wallet.install();
    GatewayDiscussionList discussionList(gateway, discussion);
    discussionList.install();
    // Made and gone within this statement, unlike the named modules around it, which live until
    // main returns.
    GatewayDiscussionDelivery(gateway, discussion, messages).install();
    GatewayDiscussionEnvelopes discussionEnvelopes(gateway, discussion);
    discussionEnvelopes.install();
    GatewayVersion version(gateway);
    version.install();
    GatewayWorkBench workBench(gateway);
    workBench.install();
    GatewayCrm crm(gateway);
    crm.install();
    // crm is given this one question about a member's role rather than contacts itself. The lambda
    // holds a reference, which stays good because contacts is declared earlier and outlives crm.
    crm.setCompanyRole([&contacts](const QString &mid, const QString &coId) { return contacts.roleIn(mid, coId); });
    crm.setDelivery([&messages](const QString &to, const QJsonObject &message) { messages.queue(to, message); });
    GatewayCrmVisits crmVisits(gateway, crm, messages);
    crmVisits.install();
    GatewayCrmPeriphery crmPeriphery(gateway, crm, outbox);
    crmPeriphery.install();
    GatewayCrmRecordEditor crmRecordEditor(gateway, crm, crmVisits, messages);
    crmRecordEditor.install(outbox);
    GatewayStatistics statistics(gateway);
    statistics.install();
    GatewayContactMessages contactMessages(gateway, contacts, messages);
    contactMessages.install();
    GatewayDepartments departments(gateway, contacts, &contactMessages);
    departments.install();
    GatewayCompanies companies(gateway, &contacts, &contactMessages);
    companies.install();
    // statistics is built before companies exists, so it gets the pointer afterwards. At the end
    // of main companies is destroyed first, so the destructor of statistics must not use it.
    statistics.useCompanies(&companies);
    GatewayJoinApplications joinApplications(gateway, contacts, messages, contactMessages);
    joinApplications.install();
    companies.useApplications(joinApplications, contacts);
    GatewayTasks tasks(gateway, messages);
    tasks.install(GatewayTasks::Reminders::Seeded);
    GatewayTaskFileNotices taskFileNotices(gateway, tasks, messages);
    taskFileNotices.install();
    GatewayProjects projects(gateway, messages);
    projects.install();
    GatewayCostProject costProjects(gateway, messages);
    costProjects.install();
    GatewayApprovals approvals(gateway, messages);
    approvals.install();
    GatewayCrmAdmin crmAdmin(gateway, crm, &contacts);
    crmAdmin.setRecords(GatewayCrmAdmin::recordsOf(crmVisits));
    crmAdmin.install();
    crmAdmin.useOutbox(outbox);
    GatewayNotice notices(gateway, messages);
    // Gives a company's department ids as text. Going through toVariant() takes an id held as a
    // number or a string: 12 and "12" both give "12", while toString() straight on the JSON number
    // would give an empty text. A row without an id adds an empty string.
    notices.setDepartmentLookup([&contacts](const QString &coId) {
        QStringList ids;
        for (const QJsonObject &row : contacts.departments(coId))
            ids.append(row.value(QStringLiteral("departmentId")).toVariant().toString());
        return ids;
    });
    notices.useContacts(contacts);
    notices.install();
    notices.useOutbox(outbox);
    GatewayColleagueCircle colleagueCircle(gateway, messages);
    colleagueCircle.install();
    colleagueCircle.useOutbox(outbox);
    GatewayFileSystem fileSystem(gateway);
    fileSystem.useMessages(messages);
    // A project's and a cost project's files tab take the company files the
    // member may see.
    const auto mayHandOn = [&fileSystem](const QString &mid, const QString &key) { return fileSystem.mayHandOn(mid, key); };
    // projects and costProjects are built before fileSystem, so the question reaches them only
    // now. The lambda refers to fileSystem, which is destroyed before both of them: their
    // destructors must not ask it.
    projects.setSharedFiles(mayHandOn);
    costProjects.setSharedFiles(mayHandOn);
    fileSystem.setDepartmentLookup([&contacts](const QString &coId) {
        QHash<QString, QString> names;
        // When two rows share an id the later name wins, since insert() replaces the value.
        for (const QJsonObject &row : contacts.departments(coId))
            names.insert(row.value(QStringLiteral("departmentId")).toVariant().toString(), row.value(QStringLiteral("departmentName")).toString());
        return names;
    });
    fileSystem.setCompanyRoles([&contacts](const QString &coId) { return contacts.rolesIn(coId); });
    fileSystem.install();
    GatewayFriends friends(gateway, contacts);
    friends.install();
    friends.setEndedListener([&contactMessages](const QString &owner, const QString &fmid) {
        contactMessages.friendshipEnded(owner, fmid);
    });
    // A member's own profile shows in the lists others read.
    account.setProfileListener([&contacts, &contactMessages, &gateway](const QString &mid, const QJsonObject &fields, bool now) {
        // Runs for a profile changed now and for a restored one, so the listener must be set
        // before state->restore() further down. contacts changes first and the news goes out last,
        // so whoever looks there on that news finds the new profile.
        contacts.changeProfile(mid, fields, now);
        // The gateway's own texts name him anew too (and again after a restart).
        gateway.renameMember(mid, fields.value(QStringLiteral("mName")).toString());
        // A restored state is no news; a change made now reaches those who show him.
        if (now)
            contactMessages.profileChanged(mid, fields);
    });
    GatewayAttendance attendance(gateway);
    attendance.install();
    {
        // Attendance rights follow the company's one rule of roles.
        std::lock_guard lock(attendance.store()->mutex);
        // Both functions are set while the store's mutex is held; the braces release it before the
        // next modules are built on attendance.
        attendance.store()->roleIn = [&contacts](const QString &mid, const QString &coId) { return contacts.roleIn(mid, coId); };
        attendance.store()->companyRoles = [&contacts](const QString &coId) { return contacts.rolesIn(coId); };
    }
    GatewaySignIn signIn(gateway, attendance, messages);
    signIn.install();
    GatewayAttendanceAdmin attendanceAdmin(gateway, attendance);
    attendanceAdmin.install();
    GatewayAttendRules attendRules(gateway, attendance, attendanceAdmin);
    // The lookup below gets only a member id, so it always asks about this one company, the
    // world's own. The id is read once and copied into the lambda.
    const QString worldCoId = GatewayValues::text(gateway.world().value("company").toObject().value("coId"));
    attendanceAdmin.setDepartmentLookup([&contacts, worldCoId](const QString &mid) {
        return contacts.activeColleague(worldCoId, mid).value("departmentName").toString();
    });
    // Here the caller names the company. The first function gives its department rows, the second
    // the department id of one member. Mind the order of arguments: the callback takes member then
    // company, activeColleague() company then member.
    attendRules.setDirectory([&contacts](const QString &coId) { return contacts.departments(coId); },
                             [&contacts](const QString &mid, const QString &coId) {
                                 return GatewayValues::idOf(GatewayValues::text(
                                     contacts.activeColleague(coId, mid).value("departmentId")));
                             });
    attendRules.install();
    // signIn is built before attendanceAdmin, so the two can be joined only here.
    signIn.use(contacts, attendanceAdmin);
    GatewayAttendanceReports attendanceReports(gateway, attendance, attendanceAdmin);
    attendanceReports.install();
    GatewayAttendanceCompanyReport companyReport(gateway, attendance, attendanceAdmin, &signIn);
    companyReport.install();
    GatewayAttendRank attendRank(gateway, attendance, messages);
    attendRank.install();
    // A day's handlings are the attendance exceptions the approvals hold,
    // those seeded above included.
    attendance.useApprovals(approvals);
    GatewayLabels labels(gateway, contacts);
    labels.install();
    GatewayWorkCircle workCircle(gateway, contacts, messages);
    workCircle.install();
    workCircle.useOutbox(outbox);
    // Stays null without --data. Declared after the modules its lambdas refer to, so on an early
    // return it is destroyed while they still exist.
    std::unique_ptr<GatewayStateFile> state;
    FILE *log = stdout;
    if (!dataPath.isEmpty()) {
        // Succeeds as well when the folder is already there, so a restart passes.
        if (!QDir().mkpath(dataPath)) {
            std::fprintf(stderr, "zo8-gateway: cannot create %s\n", qPrintable(dataPath));
            return 1;
        }
        gateway.setUploadFolder(dataPath + QStringLiteral("/uploads"));
        state = std::make_unique<GatewayStateFile>(dataPath + QStringLiteral("/state.json"));
        // Each add() ties a section name to one module's saveState() and restoreState(). The name
        // must stay the same from run to run for a module to get its data back, and it need not
        // match the variable: friendRequests belongs to contactMessages.
        state->add(QStringLiteral("gateway"), [&] { return gateway.saveState(); },
                   [&](const QJsonObject &o) { gateway.restoreState(o); });
        state->add(QStringLiteral("messages"), [&] { return messages.saveState(); },
                   [&](const QJsonObject &o) { messages.restoreState(o); });
        state->add(QStringLiteral("chat"), [&] { return chat.saveState(); },
                   [&](const QJsonObject &o) { chat.restoreState(o); });
        state->add(QStringLiteral("discussions"), [&] { return discussion.saveState(); },
                   [&](const QJsonObject &o) { discussion.restoreState(o); });
        state->add(QStringLiteral("discussionNotices"), [&] { return discussionNotices.saveState(); },
                   [&](const QJsonObject &o) { discussionNotices.restoreState(o); });
        state->add(QStringLiteral("contacts"), [&] { return contacts.saveState(); },
                   [&](const QJsonObject &o) { contacts.restoreState(o); });
        state->add(QStringLiteral("accounts"), [&] { return account.saveState(); },
                   [&](const QJsonObject &o) { account.restoreState(o); });
        state->add(QStringLiteral("friends"), [&] { return friends.saveState(); },
                   [&](const QJsonObject &o) { friends.restoreState(o); });
        state->add(QStringLiteral("friendRequests"), [&] { return contactMessages.saveState(); },
                   [&](const QJsonObject &o) { contactMessages.restoreState(o); });
        state->add(QStringLiteral("labels"), [&] { return labels.saveState(); },
                   [&](const QJsonObject &o) { labels.restoreState(o); });
        state->add(QStringLiteral("joinApplications"), [&] { return joinApplications.saveState(); },
                   [&](const QJsonObject &o) { joinApplications.restoreState(o); });
        state->add(QStringLiteral("tasks"), [&] { return tasks.saveState(); },
                   [&](const QJsonObject &o) { tasks.restoreState(o); });
        state->add(QStringLiteral("projects"), [&] { return projects.saveState(); },
                   [&](const QJsonObject &o) { projects.restoreState(o); });
        state->add(QStringLiteral("costProjects"), [&] { return costProjects.saveState(); },
                   [&](const QJsonObject &o) { costProjects.restoreState(o); });
        state->add(QStringLiteral("attendance"), [&] { return attendance.saveState(); },
                   [&](const QJsonObject &o) { attendance.restoreState(o); });
        state->add(QStringLiteral("attendanceAdmin"), [&] { return attendanceAdmin.saveState(); },
                   [&](const QJsonObject &o) { attendanceAdmin.restoreState(o); });
        state->add(QStringLiteral("attendRules"), [&] { return attendRules.saveState(); },
                   [&](const QJsonObject &o) { attendRules.restoreState(o); });
        state->add(QStringLiteral("attendanceCompanyReport"), [&] { return companyReport.saveState(); },
                   [&](const QJsonObject &o) { companyReport.restoreState(o); });
        state->add(QStringLiteral("attendRank"), [&] { return attendRank.saveState(); },
                   [&](const QJsonObject &o) { attendRank.restoreState(o); });
        state->add(QStringLiteral("signIn"), [&] { return signIn.saveState(); },
                   [&](const QJsonObject &o) { signIn.restoreState(o); });
        state->add(QStringLiteral("approvals"), [&] { return approvals.saveState(); },
                   [&](const QJsonObject &o) { approvals.restoreState(o); });
        state->add(QStringLiteral("companies"), [&] { return companies.saveState(); },
                   [&](const QJsonObject &o) { companies.restoreState(o); });
        state->add(QStringLiteral("notices"), [&] { return notices.saveState(); },
                   [&](const QJsonObject &o) { notices.restoreState(o); });
        state->add(QStringLiteral("workCircle"), [&] { return workCircle.saveState(); },
                   [&](const QJsonObject &o) { workCircle.restoreState(o); });
        state->add(QStringLiteral("colleagueCircle"), [&] { return colleagueCircle.saveState(); },
                   [&](const QJsonObject &o) { colleagueCircle.restoreState(o); });
        state->add(QStringLiteral("fileSystem"), [&] { return fileSystem.saveState(); },
                   [&](const QJsonObject &o) { fileSystem.restoreState(o); });
        state->add(QStringLiteral("crm"), [&] { return crm.saveState(); },
                   [&](const QJsonObject &o) { crm.restoreState(o); });
        state->add(QStringLiteral("crmAdmin"), [&] { return crmAdmin.saveState(); },
                   [&](const QJsonObject &o) { crmAdmin.restoreState(o); });
        state->add(QStringLiteral("crmVisits"), [&] { return crmVisits.saveState(); },
                   [&](const QJsonObject &o) { crmVisits.restoreState(o); });
        QString error;
        // Comes after the last add() and the links above, so the modules are joined up when their
        // data arrives, and before start(), so no request meets a half-restored gateway.
        if (!state->restore(&error)) {
            std::fprintf(stderr, "zo8-gateway: %s\n", qPrintable(error));
            return 1;
        }
        const QString logPath = dataPath + QStringLiteral("/gateway.log");
        // Appends, so the lines of earlier runs stay. encodeName() turns the path into the bytes
        // the file system expects, which matters for names beyond ASCII.
        log = std::fopen(QFile::encodeName(logPath).constData(), "a");
        if (!log) {
            std::fprintf(stderr, "zo8-gateway: cannot write %s\n", qPrintable(logPath));
            return 1;
        }
        std::fprintf(stdout, "zo8-gateway keeps its state in %s and logs to %s\n", qPrintable(dataPath),
                     qPrintable(logPath));
    }
    // Null without --data. state keeps the ownership, so this pointer is good only until
    // state.reset() at the end.
    GatewayStateFile *keep = state.get();
    // Set before start(), so the first request is logged too. With an empty error a line reads
    // "GET /a itype=7 status=200"; with the error "no session" it goes on with " refused: no
    // session".
    gateway.setObserver([log, keep, &madeTwice](const GatewayRequest &r) {
        madeTwice.note(r);
        // Request codes and outcomes only: the pairs may hold credentials.
        std::fprintf(log, "%s %s itype=%d status=%d%s%s\n", qPrintable(r.method), qPrintable(r.path), r.itype,
                     r.status, r.error.isEmpty() ? "" : " refused: ", qPrintable(r.error));
        // The C library buffers a file in blocks; without a flush for each line the last ones
        // would be lost if the process were killed.
        std::fflush(log);
        // A refused request asks for no save; an accepted one does, whether or not it changed
        // something.
        if (keep && r.accepted())
            keep->saveSoon();
    });
    if (keep)
        keep->setOnSaveFailed([log](const QString &error) {
            std::fprintf(log, "state not kept: %s\n", qPrintable(error));
            std::fflush(log);
        });
    // Requests can come in from here on, so whatever the observer and the modules need has to be
    // set above.
    if (!gateway.start(quint16(port))) {
        std::fprintf(stderr, "zo8-gateway: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::fprintf(stdout, "zo8-gateway listening on %s\n", qPrintable(gateway.baseUrl()));
    // stdout is buffered in blocks when it is a pipe, and sigwait() below blocks: without the
    // flush a script waiting for the address would see nothing.
    std::fflush(stdout);

    int received = 0;
    // A blocked signal stays pending, so a Ctrl-C during the start is not lost: sigwait() then
    // returns at once. Which of the three came makes no difference.
    sigwait(&stopSignals, &received);
    // Stopped before the last save, so that no request changes the modules while their state is
    // collected.
    gateway.stop();
    if (keep) {
        QString error;
        // Saves at once, as saveSoon() would leave the work for a later moment. A failure is told
        // on stderr and the stop goes on.
        if (!keep->save(&error))
            std::fprintf(stderr, "zo8-gateway: %s\n", qPrintable(error));
        // Its writer ends before the log it reports to closes.
        keep->setOnSaveFailed(nullptr);
        // Ended here rather than at the end of main, while the modules its lambdas read still
        // exist. keep must not be used after this.
        state.reset();
    }
    // Without --data the log is stdout itself, which the last line still needs.
    if (log != stdout)
        std::fclose(log);
    std::fprintf(stdout, "zo8-gateway stopped\n");
    return 0;
}
