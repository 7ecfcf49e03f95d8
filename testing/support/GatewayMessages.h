#pragma once

// The message answers of the fake gateway: a per-member inbox with
// increasing send numbers. 371 answers the member's unacknowledged
// messages, oldest first, at most 200; 372 removes the send numbers it
// names, so the rest comes again with the next pull; 373 is recorded.
//
// Loopback controls (FakeGateway::onLocal):
//   POST /local/queue   queues a message; JSON body (or form values)
//                       {"to": member id, "btype": type, "content": text or
//                        object, "warn_type", "warn_content", "voiceType",
//                        "coId", "belongId", "msgType", "gmtCreate"
//                        (else now)};
//                       answers {"ret":0,"send_no":...}.
//   GET  /local/wake?after=N&mid=M&sign=S
//                       the push wake-up long poll of member M, S the MD5
//                       hex of "after=N&mid=M" followed by his session key
//                       (as his service requests are signed; 401 without):
//                       answers his count {"generation": G} at once when
//                       G > N (something was queued for him since) or G < N
//                       (N is from before a restart), else when something
//                       is queued for him (150 ms later when nothing
//                       waited for him before: a burst wakes him once),
//                       else after 25 s.
//
// The world's "timeline" section lists messages delivered some seconds
// after a member's first pull of this run (the client pulls as soon as its
// main screen opens after a login):
//   "timeline": [ { "afterSeconds": 5, "to": "10001", "btype": 3001, ... } ]
// Install after loadWorld().

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>

class FakeGateway;

class GatewayMessages {
public:
    static constexpr int kPageSize = 200;
    static constexpr int kWakeHoldMs = 25000;
    static constexpr int kWakeSettleMs = 150;

    explicit GatewayMessages(FakeGateway &gateway);
    ~GatewayMessages();

    void install();

    // Queues a message for `to` (fields as the control endpoint takes them)
    // and wakes the long polls; answers its send number.
    qint64 queue(const QString &to, const QJsonObject &message);
    // Runs `change(out)` with `mutex` held (a feature's state lock), then
    // queues the messages it put in `out`, in order; answers its answer.
    template <class Change>
    QJsonObject changeAndQueue(std::mutex &mutex, Change &&change)
    {
        QList<QPair<QString, QJsonObject>> out;
        QJsonObject answer;
        {
            std::lock_guard lock(mutex);
            answer = change(out);
        }
        for (const auto &[to, message] : std::as_const(out))
            queue(to, message);
        return answer;
    }
    // Send numbers still waiting for acknowledgement, oldest first.
    QStringList inbox(const QString &mid) const;
    // Send numbers reported read (373), in arrival order.
    QStringList readReports(const QString &mid) const;
    // The member's wake count, as his long poll answers it.
    qint64 wakeGeneration(const QString &mid) const;
    // Completes a timeline entry as it becomes due (e.g. builds its content
    // from the world); runs under the inbox lock, so it must not call back.
    // An empty answer drops the entry.
    using EntryFilter = std::function<QJsonObject(const QJsonObject &entry)>;
    void setTimelineFilter(EntryFilter filter);
    // The filter set now (null for none), so that a later one can hand on
    // the entries it does not take.
    EntryFilter timelineFilter() const;
    // Takes the timeline entries that hold a feature's event under
    // `eventKey` ({"to", eventKey: event}): when one falls due, `apply` runs
    // the event for its member and he gets the first message it sends him
    // (a silent one when none). Other entries go on to the filter set before.
    using EventApply = std::function<QList<QPair<QString, QJsonObject>>(const QJsonObject &event, const QString &to)>;
    void followTimelineEvents(const QString &eventKey, EventApply apply);
    // More timeline entries from another world section (call after install).
    void addTimeline(const QList<QJsonObject> &entries);
    // What a restart keeps (GatewayStateFile): the inboxes, the read reports,
    // the next send number and the timeline entries not yet delivered.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    struct State;
    FakeGateway &m_gateway;
    std::shared_ptr<State> m_state;
};
