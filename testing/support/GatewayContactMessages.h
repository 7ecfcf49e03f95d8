#pragma once

// Contact messages of the fake gateway: what other members do to the user
// reaches him as messages built from the world, and changes the world.
//
//   1301 request  a friend request to "friendMemberId" ("joinReason"): the
//                 person gets message 1301 from the asker; refused for
//                 oneself and for a friend.
//   1303 request  "status" 2 accepts the request of "friendMemberId", only
//                 when he asked the caller: both become friends (their
//                 friend lists grow) and the asker gets message 1303.
//   1306 request  the numbers of "manMsg" matched against the world's
//                 people: 5 friend, 3 asked by the user, 4 asking the user,
//                 2 member, 1 nobody's number.
//
// Loopback control (form, query or JSON body):
//   POST /local/contact_message  {"btype", "from", "to", and by type:
//        "reason" (1301, 361), "mName" (302, 323, 802: renames "from"),
//        "status" and "refuseReason" (803), "departmentId" (320, 321),
//        "coId", "warn_content"}
// Types: 302, 320, 321, 323, 361, 802, 803, 1301, 1303, 1306, 1307. The
// world's "timeline" may hold the same entries (with "from" instead of a
// "content"); they are built when they become due.
// Install after GatewayContacts and GatewayMessages.

#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>

class FakeGateway;
class GatewayContacts;
class GatewayMessages;

class GatewayContactMessages {
public:
    GatewayContactMessages(FakeGateway &gateway, GatewayContacts &contacts, GatewayMessages &messages);
    ~GatewayContactMessages();

    void install();
    // Builds the message `entry` describes ("btype", "from", "to", extras),
    // applies its effect on the world and queues it; its send number, or -1
    // (and the reason in *error) for an unknown type or person.
    qint64 send(const QJsonObject &entry, QString *error = nullptr);
    // A member's shown profile changed (his own 302): each seeded member who
    // is his colleague gets 302, each who is his friend 1307, so that their
    // open screens ask for the new name.
    void profileChanged(const QString &mid, const QJsonObject &fields);
    // `mid` ended his friendship with `other`: 1307 to `other`, whose friend
    // list asks again and drops him.
    void friendshipEnded(const QString &mid, const QString &other);
    // The message without queueing it (effects applied); empty on error.
    QJsonObject compose(const QJsonObject &entry, QString *error = nullptr);
    // Told of every 803 composed: the applicant ("from"), the company and
    // the decision's status, so that the companies follow it.
    void setApplicationDecided(std::function<void(const QString &mid, const QString &coId, int status)> decided);
    // Where a join application (361, from the control route or the
    // timeline) is recorded: given the message's content, it answers the
    // content to send (the application's id and state). Unset, the content
    // goes out as built.
    using ApplicationRecorder = std::function<QJsonObject(const QJsonObject &content)>;
    void setApplicationRecorder(ApplicationRecorder recorder);

    // The friend requests that wait for an answer, for the state file.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &saved);

private:
    struct State;
    FakeGateway &m_gateway;
    GatewayContacts &m_contacts;
    GatewayMessages &m_messages;
    std::shared_ptr<State> m_state;
};
