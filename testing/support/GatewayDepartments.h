#pragma once

// Departments of the fake gateway, over the departments and colleagues that
// GatewayContacts serves (830/832, 801/357).
//
// The world's "departments" section gives the company a tree below the
// generator's eight top-level departments (their ids stay):
//
//   "departments": { "seed": 67, "large": 30002, "unassigned": 4 }
//
// Each top-level department gets "…一组" and "…二组"; "…一组" gets "…一组A"
// and "…一组B"; "…一组A" gets "…一组A小队" (four levels). Generated
// colleagues of a top-level department spread over it, 一组, 一组A and
// 一组A小队 in turn; those of the "large" one all go to its 一组. The
// seeded members keep their departments and roles. "unassigned" further
// generated colleagues have no department (none hidden).
//
// Rights are GatewayContacts::roleIn for every company, a new one too.
// 380 deletes a department ("departmentId") of the caller's company: only
// an active member of that company of role 2 or more may, and only a
// department of that company in use. The department and the ones below
// leave use (status 0), their members lose their department, all with new
// modification times (832 and 357 carry them), and message 321 goes to the
// company's other seeded members.
//
// 366 creates a department ("departmentName", optional "parentId" and
// "mids"), 367 renames one ("departmentId", "departmentName"; its members'
// rows take the name), 368 puts members into one ("departmentId", "mids"),
// 369 takes members out of theirs ("mids"). Each needs an active member of
// the company of role 2 or more (3 or more for a top-level 366) and names
// only that company's departments in use and its active colleagues;
// anything missing or unknown is refused. Department changes queue 321 and
// member moves 802 to the company's other seeded members.
//
// The changes live in GatewayContacts, whose saved state a restart keeps.
//
// Install after GatewayContacts (and GatewayContactMessages, when given).

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <mutex>

class FakeGateway;
class GatewayContactMessages;
class GatewayContacts;

class GatewayDepartments {
public:
    static constexpr int kDelete = 380;
    static constexpr int kCreate = 366;
    static constexpr int kRename = 367;
    static constexpr int kPutMembers = 368;
    static constexpr int kTakeOut = 369;

    GatewayDepartments(FakeGateway &gateway, GatewayContacts &contacts, GatewayContactMessages *messages = nullptr);

    void install();
    // What 380 answers for a caller of a company, applied when accepted.
    QJsonObject deleteDepartment(const QString &caller, const QString &coId, const QString &departmentId);

    QJsonObject createDepartment(const QString &caller, const QString &coId, const QString &name,
                                 const QString &parentId, const QString &mids);
    QJsonObject renameDepartment(const QString &caller, const QString &coId, const QString &departmentId,
                                 const QString &name);
    QJsonObject putMembers(const QString &caller, const QString &coId, const QString &departmentId,
                           const QString &mids);
    QJsonObject takeOut(const QString &caller, const QString &coId, const QString &mids);

private:
    void generate(const QJsonObject &section);
    // An active colleague of the world's company of at least that role.
    bool mayAdminister(const QString &caller, const QString &coId, int minRole) const;
    // The company's department in use of that id; empty when none.
    QJsonObject activeDepartment(const QString &coId, const QString &departmentId) const;
    // The active colleagues named by "mids"; false when one is not.
    bool colleaguesOf(const QString &coId, const QString &mids, QStringList &out) const;
    // Moves the named colleagues into the department, or out of theirs.
    QJsonObject moveMembers(const QString &caller, const QString &coId, const QString &mids, bool into,
                            const QString &departmentId);
    // Queues a message of that type to the company's other seeded members.
    void tell(int type, const QString &caller, const QString &coId, const QJsonObject &extra);

    FakeGateway &m_gateway;
    GatewayContacts &m_contacts;
    GatewayContactMessages *m_messages;
    // One write of the department tree at a time (a new id, then its row).
    std::mutex m_write;
};
