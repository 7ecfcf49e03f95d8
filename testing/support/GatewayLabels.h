#pragma once

// Labels of the fake gateway: each member's friend labels (named groups of
// his friends) and company labels (named groups of the active members of
// one of his companies), one store that every label answer reads:
//
//   1252  the members of one of the caller's labels ("labelId"), as full
//         friend or colleague records
//   1254  the caller's labels in pages of "size" after "nextId" (label id
//         order); with a company ("mCoId") only that company's labels
//   1255  a new label ("labelName", "lFriends" member ids, "mCoId" for a
//         company label); answers the label as "object"
//   1256  changes name and members of one of the caller's labels
//   1257  deletes one of the caller's labels
//   1260  the caller's labels of one person ("fmid", "labels" ids)
//
// A label that is not the caller's is refused, so is a member who is not
// the caller's friend (friend label) or an active member of the label's
// company (company label), and an empty or over-long name. The colleague
// and friend rows and 831 carry each person's labels ("labelList").
//
// The world's "labels" section seeds them:
//   "labels": { "items": [ { "owner": "10001", "title": "...", "friendIndexes": [0, 1] },
//                          { "owner": "10001", "title": "...", "coId": "20001",
//                            "members": ["10002"], "generatedColleagues": 25 } ] }
// "generatedColleagues" adds that many of the company's generated
// colleagues. Install after GatewayContacts and GatewayFriends.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>

class FakeGateway;
class GatewayContacts;

class GatewayLabels {
public:
    static constexpr int kLabelPeople = 1252;
    static constexpr int kLabels = 1254;
    static constexpr int kCreate = 1255;
    static constexpr int kChange = 1256;
    static constexpr int kDelete = 1257;
    static constexpr int kPersonLabels = 1260;
    static constexpr int kNameLimit = 20;
    static constexpr qint64 kFirstId = 50001;

    GatewayLabels(FakeGateway &gateway, GatewayContacts &contacts);
    ~GatewayLabels();

    void install();

    // The label objects of `owner` that hold `mid`.
    QJsonArray labelsOf(const QString &owner, const QString &mid) const;
    // The label as 1254 answers it; empty when `owner` has no such label.
    QJsonObject label(const QString &owner, qint64 lid) const;
    QStringList members(const QString &owner, qint64 lid) const;
    // What a restart keeps (GatewayStateFile): every label and the next id,
    // so that ids are never handed out twice.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &saved);
    // Adds a label; answers its id.
    qint64 addLabel(const QString &owner, const QString &title, const QString &coId, const QStringList &members);

private:
    struct State;
    // Null when every member may join a label of that kind; else the
    // refusal message.
    QString refusal(const QString &owner, const QString &coId, const QStringList &members) const;
    FakeGateway &m_gateway;
    GatewayContacts &m_contacts;
    std::shared_ptr<State> m_state;
};
