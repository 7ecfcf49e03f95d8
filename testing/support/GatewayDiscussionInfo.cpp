#include "GatewayDiscussionInfo.h"

#include "GatewayNames.h"

#include "FakeGateway.h"
#include "GatewayDiscussion.h"
#include "GatewayWorld.h"
#include "GatewayRequest.h"
#include "GatewayResponse.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>
#include <mutex>

namespace {

QJsonObject discussionInfoFailure(const QString &msg)
{
    return QJsonObject{{"ret", -1}, {"msg", msg}};
}

QJsonObject discussionInfoOk()
{
    return QJsonObject{{"ret", 0}};
}

QString discussionInfoText(const QJsonValue &value)
{
    return value.toVariant().toString();
}

// SQL LIKE semantics over a text: "%" any run, "_" one character, the
// rest literal (case-insensitive, as the server's collation).
bool likeMatch(const QString &pattern, const QString &subject)
{
    QString expression = QStringLiteral("^");
    for (const QChar c : pattern) {
        if (c == QLatin1Char('%'))
            expression += QStringLiteral(".*");
        else if (c == QLatin1Char('_'))
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    expression += QLatin1Char('$');
    const QRegularExpression re(expression,
                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re.match(subject).hasMatch();
}

}  // namespace

struct GatewayDiscussionInfo::State {
    struct Application {
        qint64 jId = 0;
        QString dId, mid, jReason;
        int status = 1;  // 1 pending, 2 agreed, 3 refused
    };
    std::mutex mutex;
    GatewayDiscussion *discussions = nullptr;
    QList<Application> applications;
    qint64 nextJId = 70101;
    GatewayNames names;

    QJsonObject applicationObject(const Application &a, const GatewayDiscussion::Fields &d) const
    {
        QJsonArray mans, ids;
        for (const QString &m : d.members) {
            mans.append(QJsonObject{{"mid", m}, {"mName", names.value(m)}});
            // The first nine, as a discussion carries them for its picture.
            if (ids.size() < 9)
                ids.append(m);
        }
        return QJsonObject{{"jId", QString::number(a.jId)}, {"jReason", a.jReason}, {"mid", a.mid},
                           {"dId", d.dId},  {"coId", d.coId},  {"title", d.title},
                           {"cMid", d.prinId}, {"prinId", d.prinId}, {"cId", d.cId},
                           {"status", a.status}, {"tMans", mans}, {"manIds", ids}};
    }
};

GatewayDiscussionInfo::GatewayDiscussionInfo(FakeGateway &gateway, GatewayDiscussion &discussions)
    : m_gateway(gateway), m_state(std::make_shared<State>())
{
    m_state->names.bind(&gateway);
    m_state->discussions = &discussions;
}

GatewayDiscussionInfo::~GatewayDiscussionInfo() = default;

void GatewayDiscussionInfo::install()
{
    const auto state = m_state;
    GatewayDiscussion *store = state->discussions;
    const QJsonObject world = m_gateway.world();
    for (const QJsonValue &v : world.value("members").toArray())
        state->names.insert(discussionInfoText(v.toObject().value("mid")), v.toObject().value("mName").toString());
    // Whoever the contacts list as a colleague can be added.
    const QHash<QString, QString> people = GatewayWorld::companyPeople(world);
    for (auto it = people.cbegin(); it != people.cend(); ++it)
        if (!state->names.contains(it.key()))
            state->names.insert(it.key(), it.value());
    const QJsonObject section = world.value("discussionJoin").toObject();
    for (const QJsonValue &v : section.value("discussions").toArray()) {
        const QJsonObject o = v.toObject();
        GatewayDiscussion::Fields d;
        d.dId = discussionInfoText(o.value("dId"));
        d.title = o.value("title").toString();
        d.content = o.value("content").toString();
        d.prinId = discussionInfoText(o.value("prinId"));
        d.cId = discussionInfoText(o.value("cId"));
        d.addMan = o.value("addMan").toInt(1);
        for (const QJsonValue &m : o.value("members").toArray())
            d.members.append(discussionInfoText(m));
        store->add(d);
    }
    for (const QJsonValue &v : section.value("applications").toArray()) {
        const QJsonObject o = v.toObject();
        State::Application a;
        a.jId = discussionInfoText(o.value("jId")).toLongLong();
        a.dId = discussionInfoText(o.value("dId"));
        a.mid = discussionInfoText(o.value("mid"));
        a.jReason = o.value("jReason").toString();
        state->applications.append(a);
        state->nextJId = std::max(state->nextJId, a.jId + 1);
        // The manager's message centre learns of it as of a new one.
        if (const auto d = store->fields(a.dId))
            store->queueTo(d->prinId, 919, a.mid, state->applicationObject(a, *d));
    }

    const auto managerCheck = [store](const GatewayRequest &r, GatewayDiscussion::Fields *out) -> QString {
        const auto d = store->fields(r.value("dId"));
        if (!d || !d->members.contains(r.value("mid")))
            return QStringLiteral("你不是会议参与人");
        if (d->prinId != r.value("mid"))
            return QStringLiteral("只有管理员可以操作");
        *out = *d;
        return {};
    };

    m_gateway.on(915, [store, managerCheck](const GatewayRequest &r) {
        GatewayDiscussion::Fields d;
        const QString refused = managerCheck(r, &d);
        if (!refused.isEmpty())
            return discussionInfoFailure(refused);
        const QString field = r.value("edName");
        const bool changed = store->change(d.dId, [&](GatewayDiscussion::Fields &f) {
            if (field == QLatin1String("title"))
                f.title = r.value("title");
            else if (field == QLatin1String("content"))
                f.content = r.value("content");
            else if (field == QLatin1String("addMan") && (r.value("addMan") == "1" || r.value("addMan") == "2"))
                f.addMan = r.value("addMan").toInt();
            else
                return false;
            return true;
        });
        if (!changed)
            return discussionInfoFailure(QStringLiteral("修改的内容无效"));
        store->queue(d.dId, 905, r.value("mid"));
        return discussionInfoOk();
    });

    m_gateway.on(916, [store, state](const GatewayRequest &r) {
        const QString from = r.value("mid");
        const QStringList added = r.value("tmans").split(QLatin1Char(','), Qt::SkipEmptyParts);
        const auto d = store->fields(r.value("dId"));
        if (!d || !d->members.contains(from))
            return discussionInfoFailure(QStringLiteral("你不是会议参与人"));
        if (d->addMan == 2 && d->prinId != from)
            return discussionInfoFailure(QStringLiteral("只有管理员可以添加成员"));
        if (added.isEmpty())
            return discussionInfoFailure(QStringLiteral("没有选中参与人"));
        {
            std::lock_guard lock(state->mutex);
            for (const QString &m : added) {
                if (!state->names.contains(m))
                    return discussionInfoFailure(QStringLiteral("参与人不存在"));
            }
        }
        store->change(d->dId, [&](GatewayDiscussion::Fields &f) {
            for (const QString &m : added) {
                if (!f.members.contains(m))
                    f.members.append(m);
            }
            f.mdId = from;
            return true;
        });
        store->queue(d->dId, 916, from);
        return discussionInfoOk();
    });

    m_gateway.on(917, [store, state, managerCheck](const GatewayRequest &r) {
        GatewayDiscussion::Fields d;
        const QString refused = managerCheck(r, &d);
        if (!refused.isEmpty())
            return discussionInfoFailure(refused);
        const QString gone = r.value("tmans");
        if (gone == d.prinId)
            return discussionInfoFailure(QStringLiteral("管理员不能被移除"));
        if (!d.members.contains(gone))
            return discussionInfoFailure(QStringLiteral("该成员不在会议中"));
        QString name;
        {
            std::lock_guard lock(state->mutex);
            name = state->names.value(gone);
        }
        store->change(d.dId, [&](GatewayDiscussion::Fields &f) {
            f.members.removeAll(gone);
            f.mdId = r.value("mid");
            f.delName = name;
            return true;
        });
        store->queue(d.dId, 917, r.value("mid"), {gone});
        return discussionInfoOk();
    });

    m_gateway.on(918, [store](const GatewayRequest &r) {
        const auto d = store->fields(r.value("dId"));
        if (!d || !d->members.contains(r.value("mid")))
            return discussionInfoFailure(QStringLiteral("你不是会议参与人"));
        const QString remind = r.value("remind");
        if (remind != QLatin1String("1") && remind != QLatin1String("2"))
            return discussionInfoFailure(QStringLiteral("设置无效"));
        store->setRemind(r.value("mid"), d->dId, remind);
        return discussionInfoOk();
    });

    m_gateway.on(926, [store, state](const GatewayRequest &r) {
        const QString from = r.value("mid");
        const QString dId = r.value("dId");
        const QString keyword = r.value("keyword");
        const int size = qBound(1, r.value("size").isEmpty() ? 20 : r.value("size").toInt(), 200);
        QJsonArray list;
        for (const GatewayDiscussion::Fields &d : store->all()) {
            if (!dId.isEmpty() ? d.dId != dId : (keyword.isEmpty() || !likeMatch(keyword, d.title)))
                continue;
            if (list.size() >= size)
                break;
            QJsonObject o = store->discussion(d.dId);
            int joinStatus = 3;
            if (d.members.contains(from)) {
                joinStatus = 1;
            } else {
                std::lock_guard lock(state->mutex);
                for (const State::Application &a : std::as_const(state->applications))
                    joinStatus = a.dId == d.dId && a.mid == from && a.status == 1 ? 2 : joinStatus;
            }
            o.insert("joinStatus", joinStatus);
            list.append(o);
        }
        return QJsonObject{{"ret", 0}, {"list", list}};
    });

    // An application to join, from the app (927) or from a colleague of the
    // world's (the control route): the manager hears of it at once.
    const auto applyToJoin = [store, state](const QString &from, const QString &dId, const QString &reason) {
        const auto d = store->fields(dId);
        if (!d)
            return discussionInfoFailure(QStringLiteral("会议已不存在"));
        if (d->members.contains(from))
            return discussionInfoFailure(QStringLiteral("你已是会议成员"));
        State::Application a;
        QJsonObject object;
        {
            std::lock_guard lock(state->mutex);
            for (const State::Application &other : std::as_const(state->applications)) {
                if (other.dId == d->dId && other.mid == from && other.status == 1)
                    return discussionInfoFailure(QStringLiteral("已申请，请等待审核"));
            }
            a.jId = state->nextJId++;
            a.dId = d->dId;
            a.mid = from;
            a.jReason = reason;
            state->applications.append(a);
            object = state->applicationObject(a, *d);
        }
        store->queueTo(d->prinId, 919, from, object);
        return discussionInfoOk();
    };
    m_gateway.on(927, [applyToJoin](const GatewayRequest &r) {
        return applyToJoin(r.value("mid"), r.value("dId"), r.value("joinReason"));
    });
    m_gateway.onLocal(QStringLiteral("discuss_apply"), [applyToJoin](const GatewayRequest &r) {
        QJsonObject body = QJsonDocument::fromJson(r.body).object();
        for (auto it = r.pairs.begin(); it != r.pairs.end(); ++it)
            body.insert(it.key(), it.value());
        const QJsonObject answer = applyToJoin(discussionInfoText(body.value("from")), discussionInfoText(body.value("dId")),
                                               body.value("joinReason").toString());
        return GatewayResponse::json(answer, answer.value("ret").toInt() < 0 ? 400 : 200);
    });

    m_gateway.on(928, [store, state](const GatewayRequest &r) {
        const QString from = r.value("mid");
        const qint64 nextId = r.value("nextId").toLongLong();
        const int size = qBound(1, r.value("size").isEmpty() ? 10 : r.value("size").toInt(), 200);
        QList<State::Application> pending;
        {
            std::lock_guard lock(state->mutex);
            pending = state->applications;
        }
        std::sort(pending.begin(), pending.end(), [](const auto &a, const auto &b) { return a.jId > b.jId; });
        QJsonArray list;
        for (const State::Application &a : std::as_const(pending)) {
            if (a.status != 1 || (nextId > 0 && a.jId >= nextId) || list.size() >= size)
                continue;
            const auto d = store->fields(a.dId);
            if (!d || d->prinId != from)
                continue;
            std::lock_guard lock(state->mutex);
            list.append(state->applicationObject(a, *d));
        }
        return QJsonObject{{"ret", 0}, {"list", list}};
    });

    m_gateway.on(929, [store, state](const GatewayRequest &r) {
        const QString from = r.value("mid");
        const qint64 jId = r.value("joinId").toLongLong();
        const QString decision = r.value("dstatus");
        if (decision != QLatin1String("2") && decision != QLatin1String("3"))
            return discussionInfoFailure(QStringLiteral("审核结果无效"));
        State::Application a;
        {
            std::lock_guard lock(state->mutex);
            const auto it = std::find_if(state->applications.begin(), state->applications.end(),
                                         [jId](const State::Application &x) { return x.jId == jId; });
            if (it == state->applications.end() || it->status != 1)
                return discussionInfoFailure(QStringLiteral("申请不存在或已处理"));
            a = *it;
        }
        const auto d = store->fields(a.dId);
        if (!d || d->prinId != from)
            return discussionInfoFailure(QStringLiteral("只有管理员可以审核"));
        QJsonObject object;
        {
            std::lock_guard lock(state->mutex);
            for (State::Application &x : state->applications) {
                if (x.jId == jId)
                    x.status = decision.toInt();
            }
            a.status = decision.toInt();
            object = state->applicationObject(a, *d);
        }
        if (a.status == 2) {
            store->change(d->dId, [&](GatewayDiscussion::Fields &f) {
                if (!f.members.contains(a.mid))
                    f.members.append(a.mid);
                f.mdId = from;
                return true;
            });
            store->queue(d->dId, 916, from);
        }
        store->queueTo(a.mid, 920, from, object);
        return discussionInfoOk();
    });

    m_gateway.on(931, [store, managerCheck](const GatewayRequest &r) {
        GatewayDiscussion::Fields d;
        const QString refused = managerCheck(r, &d);
        if (!refused.isEmpty())
            return discussionInfoFailure(refused);
        const QString prin = r.value("prin");
        if (prin == d.prinId || !d.members.contains(prin))
            return discussionInfoFailure(QStringLiteral("只能转交给会议成员"));
        store->change(d.dId, [&](GatewayDiscussion::Fields &f) {
            f.prinId = prin;
            return true;
        });
        store->queue(d.dId, 905, r.value("mid"));
        return discussionInfoOk();
    });

    m_gateway.on(937, [store](const GatewayRequest &r) {
        const auto d = store->fields(r.value("dId"));
        if (!d || !d->members.contains(r.value("mid")))
            return discussionInfoFailure(QStringLiteral("你不是会议参与人"));
        return QJsonObject{{"ret", 0}, {"object", QString::fromLatin1(kQrBase) + d->dId}};
    });
}
