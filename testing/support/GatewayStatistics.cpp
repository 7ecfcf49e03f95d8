/*
 * Answers four statistics requests with figures computed from the member id or the company's size
 * instead of stored records. install() reads the world once and copies what it needs into the
 * handlers, so later changes to the world do not reach them. Each handler first asks other()
 * whether the request names a different company; if so, it answers with zero activity, otherwise
 * with the generated figures. The companies are looked up at request time through this object,
 * which must therefore outlive the handlers.
 */
#include "GatewayStatistics.h"

#include "FakeGateway.h"
#include "GatewayCompanies.h"
#include "WorldGenerator.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <optional>

namespace {
// ret and msg are inserted last, so they replace fields of the same name.
QJsonObject statisticsOk(const QJsonObject &fields)
{
    QJsonObject out = fields;
    out.insert(QStringLiteral("ret"), 0);
    out.insert(QStringLiteral("msg"), QString());
    return out;
}

// A stable number per member and purpose, so every run shows the same figures.
qint64 spread(const QString &mid, int salt, qint64 bound)
{
    // The salt enters the start value, so one member gets different figures for different
    // purposes. The arithmetic is unsigned and wraps by design, and the result lies in 0 to bound
    // - 1, so bound must be above zero.
    quint64 h = 1469598103934665603ull ^ quint64(salt);
    for (const QChar c : mid) {
        h ^= c.unicode();
        h *= 1099511628211ull;
    }
    return qint64(h % quint64(bound));
}

// Has the same three keys as counts(), so both kinds of company are answered in one shape.
QJsonObject noCounts()
{
    return {{QStringLiteral("outCnt"), 0}, {QStringLiteral("norCnt"), 0}, {QStringLiteral("finCnt"), 0}};
}

// Uses salt, salt + 1 and salt + 2, so callers' salts must lie at least three apart to keep their
// figures independent: tasks pass 1 (1 to 3), projects 7 (7 to 9). outCnt is 0 to 5, norCnt 3 to
// 42, and finCnt runs from finishedBase to finishedBase + 899, which for tasks means 12,000 to
// 12,899.
QJsonObject counts(const QString &mid, int salt, qint64 finishedBase)
{
    return {{QStringLiteral("outCnt"), spread(mid, salt, 6)},
            {QStringLiteral("norCnt"), 3 + spread(mid, salt + 1, 40)},
            {QStringLiteral("finCnt"), finishedBase + spread(mid, salt + 2, 900)}};
}
}

GatewayStatistics::GatewayStatistics(FakeGateway &gateway) : m_gateway(gateway) {}

void GatewayStatistics::install()
{
    const QJsonObject world = m_gateway.world();
    const QString coId = world.value(QStringLiteral("company")).toObject().value(QStringLiteral("coId")).toString();
    const QJsonObject generate = world.value(QStringLiteral("generate")).toObject();
    const int members = generate.value(QStringLiteral("companyMembers")).toInt(0);
    QStringList colleagues;
    // The people are generated again from the world's seed and member count, and only those with
    // status 1 can appear as colleagues in the answers.
    for (const GeneratedPerson &p : WorldGenerator(quint64(generate.value(QStringLiteral("seed")).toInteger(28))).people(members)) {
        if (p.status == 1)
            colleagues.append(p.mid);
    }

    // Another company than the world's, as the companies hold it.
    const auto other = [this, coId](const GatewayRequest &r) -> std::optional<GatewayCompanies::Figures> {
        const QString asked = r.value(QStringLiteral("mCoId"));
        // No value means the generated figures apply: no companies were given, the request names
        // none, or it names the world's own.
        if (!m_companies || asked.isEmpty() || asked == coId)
            return std::nullopt;
        return m_companies->figures(asked);
    };

    // Tens of thousands of finished tasks show the shortened form.
    m_gateway.on(kTaskCounts, [other](const GatewayRequest &r) {
        if (other(r))
            return statisticsOk({{QStringLiteral("object"), noCounts()}});
        return statisticsOk({{QStringLiteral("object"), counts(r.value(QStringLiteral("mid")), 1, 12000)}});
    });
    m_gateway.on(kProjectCounts, [other](const GatewayRequest &r) {
        if (other(r))
            return statisticsOk({{QStringLiteral("object"), noCounts()}});
        return statisticsOk({{QStringLiteral("object"), counts(r.value(QStringLiteral("mid")), 7, 20)}});
    });
    m_gateway.on(kPostRanking, [colleagues, coId, other](const GatewayRequest &r) {
        const QString own = r.value(QStringLiteral("mid"));
        if (const auto company = other(r)) {
            const QString asked = r.value(QStringLiteral("mCoId"));
            QJsonArray list;
            // The asking member gets an entry of his own here, even if he is not among the
            // company's members.
            QJsonObject ownEntry{{QStringLiteral("mid"), own}, {QStringLiteral("coId"), asked}, {QStringLiteral("msgCnt"), 0}};
            for (const QString &mid : company->members)
                list.append(QJsonObject{{QStringLiteral("mid"), mid}, {QStringLiteral("coId"), asked}, {QStringLiteral("msgCnt"), 0}});
            return statisticsOk({{QStringLiteral("list"), list}, {QStringLiteral("object"), ownEntry}});
        }
        QJsonArray list;
        QJsonObject ownEntry{{QStringLiteral("mid"), own}, {QStringLiteral("coId"), coId},
                             {QStringLiteral("msgCnt"), 20 + spread(own, 3, 60)}};
        // Colleagues get 5 to 124 posts and the asking member 20 to 79. Both depend on the id
        // alone, so repeated requests agree.
        const auto entry = [&coId](const QString &mid) {
            return QJsonObject{{QStringLiteral("mid"), mid}, {QStringLiteral("coId"), coId},
                               {QStringLiteral("msgCnt"), 5 + spread(mid, 3, 120)}};
        };
        for (const QString &mid : colleagues.mid(0, 6))
            list.append(entry(mid));
        list.insert(2, ownEntry);
        return statisticsOk({{QStringLiteral("list"), list}, {QStringLiteral("object"), ownEntry}});
    });
    m_gateway.on(kCompanyFigures, [colleagues, coId, members, other](const GatewayRequest &r) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // A fixed day in local time, so the stamp depends on the machine's time zone. It also
        // stands in for another company whose creation time is not above zero.
        const qint64 registered = QDateTime(QDate(2023, 5, 8), QTime(9, 30)).toMSecsSinceEpoch();
        if (const auto company = other(r)) {
            // Its members, the day it was made (the world's own on the
            // world's day), and nothing shared, met, done or signed here.
            const qint64 made = company->created > 0 ? company->created : registered;
            const QString zero = QStringLiteral("0");
            // Carries the same keys as the answer for the world's company below, with counts and
            // stamps as strings; a key added to one belongs in the other.
            return statisticsOk({{QStringLiteral("object"),
                    QJsonObject{{QStringLiteral("company_id"), r.value(QStringLiteral("mCoId"))},
                                {QStringLiteral("employee_count"), QString::number(company->members.size())},
                                {QStringLiteral("reg_date"), QString::number(made)},
                                {QStringLiteral("report_date"), QString::number(now)},
                                {QStringLiteral("active_radio"), zero},
                                {QStringLiteral("active_rank"), zero},
                                {QStringLiteral("weibo_count"), zero},
                                {QStringLiteral("discuss_count"), zero},
                                {QStringLiteral("finish_task_count"), zero},
                                {QStringLiteral("finish_project_count"), zero},
                                {QStringLiteral("sign_count"), zero},
                                {QStringLiteral("active_employee_mid"), QString()},
                                {QStringLiteral("active_weibo_mid"), QString()},
                                {QStringLiteral("active_task_mid"), QString()},
                                {QStringLiteral("active_project_mid"), QString()},
                                {QStringLiteral("active_discuss_title"), QString()}}}});
        }
        // Wraps around when there are few colleagues: with three, pick(3) is the first again.
        // Without any it gives an empty id instead of dividing by zero.
        const auto pick = [&colleagues](int i) { return colleagues.isEmpty() ? QString() : colleagues.at(i % colleagues.size()); };
        // The totals grow with the configured member count, not with the status 1 colleagues. For
        // 500 members weibo_count is 500 * 780 + 1234 = 391,234 and sign_count 205,000. The
        // products are int, which holds up to about 2.7 million members.
        return statisticsOk({{QStringLiteral("object"),
                    QJsonObject{{QStringLiteral("company_id"), coId},
                                {QStringLiteral("employee_count"), QString::number(members)},
                                {QStringLiteral("reg_date"), QString::number(registered)},
                                {QStringLiteral("report_date"), QString::number(now)},                                {QStringLiteral("active_radio"), QStringLiteral("0.86")},
                                {QStringLiteral("active_rank"), QStringLiteral("12")},
                                {QStringLiteral("weibo_count"), QString::number(members * 780 + 1234)},
                                {QStringLiteral("discuss_count"), QString::number(members * 3 + 17)},
                                {QStringLiteral("finish_task_count"), QString::number(members * 117 + 56)},
                                {QStringLiteral("finish_project_count"), QString::number(members * 2 + 9)},
                                {QStringLiteral("sign_count"), QString::number(members * 410)},
                                {QStringLiteral("active_employee_mid"), pick(0)},
                                {QStringLiteral("active_weibo_mid"), pick(1)},
                                {QStringLiteral("active_task_mid"), pick(2)},
                                {QStringLiteral("active_project_mid"), pick(3)},
                                {QStringLiteral("active_discuss_title"), QStringLiteral("季度经营分析会")}}}});
    });
}
