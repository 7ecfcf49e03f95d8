#include "GatewayOutbox.h"

#include "FakeGateway.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <atomic>

struct GatewayOutbox::State {
    mutable QMutex lock;
    QHash<int, int> held;        // waiting requests per code
    QHash<int, bool> holding;    // codes whose answers wait
    QHash<int, std::function<QJsonObject(const GatewayRequest &)>> answers;
    // The handlers the features had for the codes before the outbox took
    // them: they answer again once a hold or refusal is over.
    QHash<int, FakeGateway::RawHandler> own;
    QSet<int> taken;
    // Codes whose publishing handler is in place, perhaps wrapped by a
    // feature's own (the file system files what 1111 publishes), and the
    // handler a refusal took the place of: a hold or a release keeps the
    // wrapper, and the end of a refusal puts it back.
    QSet<int> inPlace;
    QHash<int, FakeGateway::RawHandler> displaced;
    qint64 nextId = 900001;
    QString lastServerId;
};

GatewayOutbox::GatewayOutbox(FakeGateway &gateway) : m_gateway(gateway), m_state(std::make_shared<State>()) {}

GatewayOutbox::~GatewayOutbox() = default;

void GatewayOutbox::install()
{
    FakeGateway *gateway = &m_gateway;
    GatewayOutbox *self = this;
    gateway->onLocal(QStringLiteral("outbox"), [self](const GatewayRequest &r) {
        const int itype = r.value(QStringLiteral("itype")).toInt();
        const QString mode = r.value(QStringLiteral("mode"));
        if (itype <= 0)
            return GatewayResponse::json({{"ret", -1}, {"msg", "itype missing"}});
        if (mode == QLatin1String("refuse"))
            self->refuse(itype, r.value(QStringLiteral("ret")).toInt(), r.value(QStringLiteral("msg")),
                         r.value(QStringLiteral("times")).toInt());
        else if (mode == QLatin1String("hold"))
            self->hold(itype);
        else if (mode == QLatin1String("release"))
            self->release(itype);
        else
            self->publish(itype);
        return GatewayResponse::json({{"ret", 0}});
    });
}

void GatewayOutbox::take(int itype)
{
    QMutexLocker locker(&m_state->lock);
    if (m_state->taken.contains(itype))
        return;
    m_state->taken.insert(itype);
    if (FakeGateway::RawHandler handler = m_gateway.rawHandler(itype))
        m_state->own.insert(itype, std::move(handler));
}

bool GatewayOutbox::putBack(int itype)
{
    FakeGateway::RawHandler displaced;
    {
        QMutexLocker locker(&m_state->lock);
        displaced = m_state->displaced.take(itype);
        if (!displaced)
            return false;
        m_state->inPlace.insert(itype);
    }
    m_gateway.onRaw(itype, std::move(displaced));
    return true;
}

bool GatewayOutbox::restore(int itype)
{
    if (putBack(itype))
        return true;
    QMutexLocker locker(&m_state->lock);
    return m_state->inPlace.contains(itype);
}

void GatewayOutbox::publish(int itype)
{
    take(itype);
    if (putBack(itype))
        return;
    {
        QMutexLocker locker(&m_state->lock);
        m_state->inPlace.insert(itype);
    }
    // Held weakly: a refusal keeps this handler in the state (to put it
    // back), and a strong hold made a cycle that outlived the outbox (the
    // sanitizer reported the state and every handler it held at exit).
    std::weak_ptr<State> weak = m_state;
    FakeGateway *gateway = &m_gateway;
    m_gateway.onRaw(itype, [weak, gateway, itype](const GatewayRequest &r) {
        const std::shared_ptr<State> state = weak.lock();
        if (!state) {
            GatewayResponse gone;
            gone.status = 503;
            return gone;
        }
        bool wait = false;
        {
            QMutexLocker locker(&state->lock);
            wait = state->holding.value(itype);
            if (wait)
                ++state->held[itype];
        }
        if (wait) {
            const bool released = gateway->waitFor(24 * 3600 * 1000, [state, itype] {
                QMutexLocker inner(&state->lock);
                return !state->holding.value(itype);
            });
            QMutexLocker locker(&state->lock);
            --state->held[itype];
            if (!released) {
                GatewayResponse cut;
                cut.status = 503;
                return cut;
            }
        }
        std::function<QJsonObject(const GatewayRequest &)> answer;
        FakeGateway::RawHandler own;
        {
            QMutexLocker locker(&state->lock);
            answer = state->answers.value(itype);
            own = state->own.value(itype);
        }
        if (answer)
            return GatewayResponse::json(answer(r));
        if (own)
            return own(r);
        QJsonObject object;
        for (auto it = r.pairs.cbegin(); it != r.pairs.cend(); ++it)
            object.insert(it.key(), it.value());
        QString id;
        {
            QMutexLocker locker(&state->lock);
            id = QString::number(state->nextId++);
            state->lastServerId = id;
        }
        object.insert(QStringLiteral("id"), id);
        object.insert(QStringLiteral("createTime"), QString::number(QDateTime::currentMSecsSinceEpoch()));
        return GatewayResponse::json({{"ret", 0}, {"object", object}});
    });
}

void GatewayOutbox::setAnswer(int itype, std::function<QJsonObject(const GatewayRequest &)> answer)
{
    {
        QMutexLocker locker(&m_state->lock);
        m_state->answers.insert(itype, std::move(answer));
    }
    publish(itype);
}

void GatewayOutbox::refuse(int itype, int ret, const QString &msg, int times)
{
    take(itype);
    FakeGateway::RawHandler publishing;
    {
        QMutexLocker locker(&m_state->lock);
        if (m_state->inPlace.remove(itype))
            m_state->displaced.insert(itype, m_gateway.rawHandler(itype));
        publishing = m_state->displaced.value(itype);
    }
    const QJsonObject refusal{{"ret", ret}, {"msg", msg}};
    if (times <= 0 || !publishing) {
        m_gateway.on(itype, [refusal](const GatewayRequest &) { return refusal; });
        return;
    }
    // Counted: the requests after those refused are published, with the
    // handler kept as displaced, so a later mode still finds it.
    auto left = std::make_shared<std::atomic_int>(times);
    m_gateway.onRaw(itype, [refusal, left, publishing](const GatewayRequest &r) {
        if (left->fetch_sub(1) > 0)
            return GatewayResponse::json(refusal);
        return publishing(r);
    });
}

void GatewayOutbox::hold(int itype)
{
    {
        QMutexLocker locker(&m_state->lock);
        m_state->holding[itype] = true;
    }
    if (!restore(itype))
        publish(itype);
}

void GatewayOutbox::release(int itype)
{
    {
        QMutexLocker locker(&m_state->lock);
        m_state->holding[itype] = false;
    }
    m_gateway.notifyWaiters();
    if (!restore(itype))
        publish(itype);
}

int GatewayOutbox::heldCount(int itype) const
{
    QMutexLocker locker(&m_state->lock);
    return m_state->held.value(itype);
}

QString GatewayOutbox::lastServerId() const
{
    QMutexLocker locker(&m_state->lock);
    return m_state->lastServerId;
}
