#pragma once

// Read notices and discussion files of the fake gateway, over the
// discussions of GatewayDiscussion:
//   932  publish a notice ("dId", "title", optional "content", "fiIds"):
//        answers the notice (with the rpId of its message) and posts a 906
//        message of msgType "3" carrying the title and readId
//   933  one notice ("readId"); a member other than the sender who asks
//        counts as a reader from then on
//   934  readers ("type" 1, with gmtCreate) or non-readers ("type" 2) of a
//        notice, paged by "page" and "size"
//   935  the notices of a discussion, newest first, "size" and "nextId"
//        (readIds below it)
//   936  the files sent in a discussion, newest first, by "page" and "size"
// Members of a discussion who are not the sender count for a notice.
//
// World section "discussionNotices":
//   {"list": [{"readId", "dId", "from", "title", "content", "files": [...],
//              "readers": [mid, ...], "daysAgo"}]}
// Install after GatewayDiscussion; it must outlive this object (once this
// object is gone the handlers answer "服务不可用").
// What a restart keeps (GatewayStateFile): the notices, their readers and
// the next readId.

#include <QJsonObject>

#include <memory>

class FakeGateway;
class GatewayDiscussion;

class GatewayDiscussionNotices {
public:
    GatewayDiscussionNotices(FakeGateway &gateway, GatewayDiscussion &discussions);
    ~GatewayDiscussionNotices();

    void install();
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    struct State;
    FakeGateway &m_gateway;
    GatewayDiscussion &m_discussions;
    std::shared_ptr<State> m_state;
};
