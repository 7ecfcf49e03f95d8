#pragma once

// The items each member made through the service requests, kept as they
// were answered (uploads are no items), and those made twice by one action:
// the same member, code and content a few seconds apart, each answered with
// an item of its own (a send repeated by a double tap or by a retry after a
// lost answer).
// Loopback control (FakeGateway::onLocal):
//   GET /local/made_twice  {"ret":0, "list":[{"member", "itype", "ids":[first, second],
//                           "apartMs", "keys"}]}  (the pairs' names, not their values)

#include "RunJudgements.h"

#include <QList>
#include <QMutex>

#include <functional>

class FakeGateway;
struct GatewayRequest;

class GatewayMadeTwice {
public:
    static constexpr qint64 kWindowMs = 10000;

    explicit GatewayMadeTwice(FakeGateway &gateway);

    void install();
    // Each recorded request (FakeGateway's observer).
    void note(const GatewayRequest &request);
    QList<RunJudgements::MadeTwice> found() const;
    // The milliseconds each made item is stamped with (the wall clock).
    void setClock(std::function<qint64()> now);

private:
    FakeGateway &m_gateway;
    mutable QMutex m_lock;
    QList<RunJudgements::Made> m_made;
    std::function<qint64()> m_now;
};
