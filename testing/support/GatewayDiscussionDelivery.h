#pragma once

// Delivers the newest seeded message of chosen discussions to their
// members, as if it had just been posted, so that a fresh login finds those
// discussions in its conversation list. World section:
//   "discussionDelivery": {"latestOf": ["30001", ...]}
// Install after GatewayDiscussion.

class FakeGateway;
class GatewayDiscussion;
class GatewayMessages;

class GatewayDiscussionDelivery {
public:
    GatewayDiscussionDelivery(FakeGateway &gateway, GatewayDiscussion &discussions, GatewayMessages &messages);
    // Queues the messages; answers how many were queued.
    int install();

private:
    FakeGateway &m_gateway;
    GatewayDiscussion &m_discussions;
    GatewayMessages &m_messages;
};
