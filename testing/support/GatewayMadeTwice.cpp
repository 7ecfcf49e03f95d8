/*
 * note() keeps each accepted request that made an item, with its content and time; found() hands
 * that list to RunJudgements to pick the pairs, and the local route turns the pairs into JSON. One
 * mutex guards both the list and the clock.
 */
#include "GatewayMadeTwice.h"

#include "FakeGateway.h"
#include "GatewayRequest.h"
#include "GatewayResponse.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

GatewayMadeTwice::GatewayMadeTwice(FakeGateway &gateway)
    : m_gateway(gateway), m_now([] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

void GatewayMadeTwice::setClock(std::function<qint64()> now)
{
    QMutexLocker locker(&m_lock);
    m_now = std::move(now);
}

void GatewayMadeTwice::install()
{
    // The handler keeps a bare this, so this object must live as long as the gateway can answer
    // the route.
    m_gateway.onLocal(QStringLiteral("made_twice"), [this](const GatewayRequest &) {
        QJsonArray list;
        for (const RunJudgements::MadeTwice &twice : found()) {
            QStringList keys;
            // Content "a=1&b=2" is listed as "a,b".
            for (const QString &pair : twice.first.content.split(QLatin1Char('&')))
                keys << pair.section(QLatin1Char('='), 0, 0);
            list.append(QJsonObject{{"member", twice.first.member},
                                    {"itype", twice.first.itype},
                                    {"ids", QJsonArray{twice.first.ids.join(QLatin1Char(',')),
                                                       twice.second.ids.join(QLatin1Char(','))}},
                                    {"apartMs", twice.second.atMs - twice.first.atMs},
                                    {"keys", keys.join(QLatin1Char(','))}});
        }
        return GatewayResponse::json({{"ret", 0}, {"list", list}});
    });
}

void GatewayMadeTwice::note(const GatewayRequest &request)
{
    // Service requests only: an upload's pairs say nothing of its file, and
    // a file is no item until a request names it.
    if (request.endpoint != QLatin1String("gateWay.do") || !request.accepted() || request.status != 200
        || request.answer.isEmpty() || request.itype < 0)
        return;
    const QJsonObject answer = QJsonDocument::fromJson(request.answer).object();
    const QStringList ids = RunJudgements::madeIds(answer, request.pairs);
    if (ids.isEmpty())
        return;
    RunJudgements::Made made;
    made.member = request.value(QStringLiteral("mid"));
    made.itype = request.itype;
    made.content = RunJudgements::contentOf(request.pairs);
    made.ids = ids;
    QMutexLocker locker(&m_lock);
    // Stamped under the lock, so the list is in time order as long as the clock does not go back.
    // The clock must not call back into this object, as the mutex is not recursive.
    made.atMs = m_now();
    m_made.append(made);
}

QList<RunJudgements::MadeTwice> GatewayMadeTwice::found() const
{
    QMutexLocker locker(&m_lock);
    return RunJudgements::madeTwice(m_made, kWindowMs);
}
