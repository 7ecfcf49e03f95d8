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
// generated colleagues have no department, the first of them status 3.
//
// 380 deletes a department ("departmentId") of the caller's company: only
// an active member of that company of role 2 or more may, and only a
// department of that company in use. The department and the ones below
// leave use (status 0), their members lose their department, all with new
// modification times (832 and 357 carry them), and message 321 goes to the
// company's other seeded members.
//
// Install after GatewayContacts (and GatewayContactMessages, when given).

#include <QJsonObject>
#include <QString>

class FakeGateway;
class GatewayContactMessages;
class GatewayContacts;

class GatewayDepartments {
public:
    static constexpr int kDelete = 380;

    GatewayDepartments(FakeGateway &gateway, GatewayContacts &contacts, GatewayContactMessages *messages = nullptr);

    void install();
    // What 380 answers for a caller of a company, applied when accepted.
    QJsonObject deleteDepartment(const QString &caller, const QString &coId, const QString &departmentId);

private:
    void generate(const QJsonObject &section);

    FakeGateway &m_gateway;
    GatewayContacts &m_contacts;
    GatewayContactMessages *m_messages;
};
