#pragma once

// Discussion settings, members, QR text, public search and join
// applications of the fake gateway, on top of GatewayDiscussion's store:
//   915  change "edName" (title, content, addMan): the manager only;
//        queued as 905
//   916  add "tmans": members, and only the manager when addMan is 2;
//        queued as 916 (new members included)
//   917  remove "tmans" (one member): the manager only, never himself;
//        queued as 917 to the members and the removed one
//   918  the member's own mute value "remind" (1 or 2)
//   926  search: "dId" exactly, else "keyword" as a LIKE pattern on the
//        title (the text as a bound pattern, never as code); joinStatus
//        1 member, 2 application pending, 3 may apply
//   927  apply to join with "joinReason": queued as 919 to the manager
//   928  the pending applications of discussions the member manages,
//        newest first, "nextId" (older than) and "size"
//   929  decide "joinId" with "dstatus" 2 or 3: the manager only; queued
//        as 920 to the applicant, an agreement also as 916
//   931  hand the manager role ("prin", a member) over: the manager only;
//        queued as 905
//   937  the QR text of a discussion: members only
// World section "discussionJoin": {"discussions": [discussion entries as in
// "discussions", plus "content"], "applications": [{"jId", "dId", "mid",
// "jReason"}]}; each seeded application is queued as 919 to its manager.
// Install after GatewayDiscussion.

#include <memory>

class FakeGateway;
class GatewayDiscussion;

class GatewayDiscussionInfo {
public:
    static constexpr const char *kQrBase = "https://qr.zo8.example/d/";

    GatewayDiscussionInfo(FakeGateway &gateway, GatewayDiscussion &discussions);
    ~GatewayDiscussionInfo();

    void install();

private:
    struct State;
    FakeGateway &m_gateway;
    std::shared_ptr<State> m_state;
};
