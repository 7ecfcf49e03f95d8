#pragma once

// Publishing answers of the fake gateway for the codes the client's outbox
// sends. Per request code one of:
//   publish  the answer of the feature that took the code over
//            (setAnswer), else of the handler the code had before the
//            outbox took it (a feature's own request), else {"ret":0,
//            "object":{every pair of the request, "id": a new server id,
//            "createTime": now in ms}}
//   refuse   {"ret": the chosen negative code, "msg": the chosen text}, for
//            every request, or for the next `times` ones and then publishes
//   hold     the answer waits until release() (or stop(): a 503), then
//            publishes
// A feature may wrap the publishing handler (onRaw over rawHandler): a hold
// or release leaves the wrapper in place, and publishing after a refusal
// puts it back.
// Loopback control (FakeGateway::onLocal):
//   POST /local/outbox  itype=N mode=publish|refuse|hold|release [ret=R msg=T times=K]
// Install after loadWorld().

#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>

struct GatewayRequest;

class FakeGateway;

class GatewayOutbox {
public:
    explicit GatewayOutbox(FakeGateway &gateway);
    ~GatewayOutbox();

    // The loopback control.
    void install();

    void publish(int itype);
    // A feature's own answer for publishing the code (it stores what was
    // published); the modes above still apply to it.
    void setAnswer(int itype, std::function<QJsonObject(const GatewayRequest &)> answer);
    // times > 0: only the next `times` requests of the code are refused.
    void refuse(int itype, int ret, const QString &msg = QStringLiteral("refused"), int times = 0);
    void hold(int itype);
    // Lets the held answers of the code go and publishes from then on.
    void release(int itype);
    // Requests of the code waiting in hold.
    int heldCount(int itype) const;
    // The server id of the latest publish answer; null before one.
    QString lastServerId() const;

private:
    // Keeps the handler the code had, the first time the outbox takes it.
    void take(int itype);
    // Puts back what a refusal took the place of, if anything.
    bool putBack(int itype);
    // putBack; false when the code's publishing handler is not in place.
    bool restore(int itype);

    struct State;
    FakeGateway &m_gateway;
    std::shared_ptr<State> m_state;
};
