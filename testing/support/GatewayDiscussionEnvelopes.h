#pragma once

// Request 941 for envelopes opened in a discussion (type "906"): accepted
// only when the named sender ("issuedMid") posted an envelope with that
// "envId" in that discussion and the opener is the signed-in member; each
// accepted report is recorded. Other types go to the handler installed
// before. Install after GatewayDiscussion (and after GatewayChat).

#include <QJsonObject>
#include <QList>
#include <memory>

class FakeGateway;
class GatewayDiscussion;

class GatewayDiscussionEnvelopes {
public:
    GatewayDiscussionEnvelopes(FakeGateway &gateway, GatewayDiscussion &discussions);
    ~GatewayDiscussionEnvelopes();

    void install();
    // The accepted discussion reports, in arrival order.
    QList<QJsonObject> opened() const;

private:
    struct State;
    FakeGateway &m_gateway;
    GatewayDiscussion &m_discussions;
    std::shared_ptr<State> m_state;
};
