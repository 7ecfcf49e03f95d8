#include "MonkeyColleagues.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

MonkeyColleagues::MonkeyColleagues(const QString &gatewayBaseUrl, const QString &memberId, std::uint64_t seed,
                                   QObject *parent)
    : QObject(parent), m_base(gatewayBaseUrl), m_member(memberId), m_random(seed),
      m_network(new QNetworkAccessManager(this)), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &MonkeyColleagues::act);
}

void MonkeyColleagues::start()
{
    seedWorld();
    m_timer->start(1000);
}

// What some screens need waiting at once, before the map has walked past
// the lists that lead to them: an approval of his own in progress (its
// 修改审批/知会人), the discussion he manages on top of the list (its name),
// an application to join it (the message centre's join applications), a
// client record and progress on a cost project and on a project (their
// message rows; a project's opens its one entry), and his first notice
// refused, as a busy server refuses one (the notices' failed sends: a
// refusal left to the random faults met a notice of his in one run of
// twelve).
void MonkeyColleagues::seedWorld()
{
    const QString lina = QStringLiteral("10002");
    post(QStringLiteral("local/approval"),
         {{"action", "file"}, {"from", m_member}, {"title", QStringLiteral("外出培训申请")}, {"aType", 1},
          {"content", QStringLiteral("下周参加两天的产品培训")}, {"approvers", QJsonArray{lina}}});
    post(QStringLiteral("local/discuss"), {{"from", lina}, {"dId", "30001"}, {"text", QStringLiteral("周五的例会照常")}});
    // 王强's application waits there already, with no message: a colleague
    // of the generated ones asks.
    post(QStringLiteral("local/discuss_apply"),
         {{"from", QStringLiteral("10004")}, {"dId", "30005"}, {"joinReason", QStringLiteral("想参加技术分享")}});
    post(QStringLiteral("local/crm"), {{"action", "record"}, {"from", lina}, {"customerId", "9100000001"},
                                       {"content", QStringLiteral("上门拜访，约定下周报价")}, {"type", 1}});
    post(QStringLiteral("local/cost_project"), {{"action", "progress"}, {"from", lina}, {"pjId", "9000000004"},
                                                {"text", QStringLiteral("初审意见已提交")}});
    post(QStringLiteral("local/project"), {{"action", "progress"}, {"from", lina}, {"pjId", "8000000004"},
                                           {"text", QStringLiteral("规范第一章已定稿")}});
    control(QStringLiteral("local/outbox"), QJsonObject{{"itype", QString::number(kNoticeCode)}, {"mode", "refuse"},
                                                        {"ret", "-1"}, {"msg", QStringLiteral("服务器繁忙")},
                                                        {"times", "1"}});
}

void MonkeyColleagues::stop()
{
    m_timer->stop();
    // Nothing stays held or refused for the run's final steps.
    for (int code : std::as_const(m_faulted))
        control(QStringLiteral("local/outbox"), QJsonObject{{"itype", QString::number(code)}, {"mode", "release"}});
    // The seeded refusal too, if no notice of his met it.
    if (!m_faulted.contains(kNoticeCode))
        control(QStringLiteral("local/outbox"), QJsonObject{{"itype", QString::number(kNoticeCode)}, {"mode", "publish"}});
    m_faulted.clear();
}

void MonkeyColleagues::post(const QString &route, const QJsonObject &body)
{
    QNetworkRequest request(QUrl(m_base + route));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(5000);
    QNetworkReply *reply = m_network->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // A feature act the gateway refused sends the member nothing.
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        if (reply->error() != QNetworkReply::NoError || answer.value(QStringLiteral("ret")).toInt() != 0)
            ++m_refused;
        reply->deleteLater();
    });
}

void MonkeyColleagues::control(const QString &route, const QJsonObject &form)
{
    // The control routes read form values.
    QUrlQuery query;
    for (auto it = form.begin(); it != form.end(); ++it)
        query.addQueryItem(it.key(), it.value().toString());
    QNetworkRequest request(QUrl(m_base + route));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(5000);
    QNetworkReply *reply = m_network->post(request, query.toString(QUrl::FullyEncoded).toUtf8());
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

void MonkeyColleagues::chat(quint64 roll)
{
    static const QStringList texts = {QStringLiteral("下午的会议改到三点"), QStringLiteral("报表我看过了，没问题"),
                                      QStringLiteral("周报的图表我补好了[微笑][强]"), QStringLiteral("收到"),
                                      QStringLiteral("明天见 http://127.0.0.1/web/notice.html"),
                                      QStringLiteral("@张伟 看一下 13800000003")};
    const QString text = texts.at(int(roll % quint64(texts.size())));
    QJsonObject message;
    message.insert(QStringLiteral("to"), m_member);
    message.insert(QStringLiteral("warn_type"), 1);
    message.insert(QStringLiteral("voiceType"), 0);
    if ((roll >> 8) % 5 == 0) {
        message.insert(QStringLiteral("btype"), 3001);
        message.insert(QStringLiteral("warn_content"), text);
        message.insert(QStringLiteral("content"),
                       QJsonObject{{QStringLiteral("title"), QStringLiteral("系统通知")},
                                   {QStringLiteral("content"), text},
                                   {QStringLiteral("cono"), QString()},
                                   {QStringLiteral("clickUrl"), QString()}});
    } else {
        const bool lina = (roll >> 16) % 2 == 0;
        const QString from = lina ? QStringLiteral("10002") : QStringLiteral("10003");
        message.insert(QStringLiteral("btype"), 601);
        message.insert(QStringLiteral("belongId"), from);
        message.insert(QStringLiteral("warn_content"), (lina ? QStringLiteral("李娜：") : QStringLiteral("王强：")) + text);
        message.insert(QStringLiteral("content"), QJsonObject{{QStringLiteral("friend_id"), from},
                                                              {QStringLiteral("me_id"), m_member},
                                                              {QStringLiteral("type"), QStringLiteral("0")},
                                                              {QStringLiteral("content"), text},
                                                              {QStringLiteral("sendTime"), QString()},
                                                              {QStringLiteral("time"), QString()},
                                                              {QStringLiteral("vs"), 0}});
    }
    post(QStringLiteral("local/queue"), message);
    ++m_sent;
}

// A colleague acts in a feature; the gateway queues the message the member
// would get (a task given to him, a project he joins, an approval to
// decide, a notice, posts of both circles, a CRM record, a cost project, a
// praise of his clock-in, an approval he is copied on, progress on his
// task, on a project and on a cost project of his, a discussion message, an
// application to join the discussion he manages, a red envelope come back), or someone outside asks
// him: a friend request from a stranger, an application to join his
// company; or the server forgets his phone, so that his next clock-in asks
// for a photo and shows as from a new device. These are the items whose
// screens open only when something waits there.
void MonkeyColleagues::feature(quint64 roll)
{
    const QString n = QString::number(++m_actions);
    const QString lina = QStringLiteral("10002");
    QString route;
    QJsonObject body;
    switch (roll % 19) {
    case 0:
        route = QStringLiteral("local/task");
        body = {{"action", "create"}, {"from", lina}, {"title", QStringLiteral("整理客户资料 ") + n},
                {"prinId", m_member}, {"tMans", m_member}};
        break;
    case 1:
        route = QStringLiteral("local/project");
        body = {{"action", "create"}, {"from", lina}, {"title", QStringLiteral("新品发布 ") + n},
                {"members", QJsonArray{lina, m_member}}};
        break;
    case 2:
        route = QStringLiteral("local/approval");
        body = {{"action", "file"}, {"from", lina}, {"title", QStringLiteral("差旅报销 ") + n}, {"aType", 1},
                {"content", QStringLiteral("上周去上海的车票")}, {"approvers", QJsonArray{m_member}}};
        break;
    case 3:
        route = QStringLiteral("local/notice");
        body = {{"from", QStringLiteral("10003")}, {"title", QStringLiteral("放假通知 ") + n},
                {"content", QStringLiteral("元旦放假三天")}};
        break;
    case 4:
        route = QStringLiteral("local/colleague_circle");
        body = {{"action", "post"}, {"from", lina}, {"content", QStringLiteral("今天的团建真开心 ") + n}};
        break;
    case 5:
        route = QStringLiteral("local/work_circle");
        body = {{"action", "post"}, {"from", lina}, {"content", QStringLiteral("本周工作小结 ") + n}};
        break;
    case 6:
        route = QStringLiteral("local/crm");
        // The world's clients are numbered from 9100000001.
        body = {{"action", "record"}, {"from", lina}, {"customerId", QString::number(9100000001LL + qint64((roll >> 8) % 5))},
                {"content", QStringLiteral("电话回访，客户有意向 ") + n}, {"type", 1}};
        break;
    case 7:
        route = QStringLiteral("local/cost_project");
        body = {{"action", "create"}, {"from", lina}, {"title", QStringLiteral("咨询项目 ") + n},
                {"prinId", lina}, {"members", QJsonArray{lina, m_member}}};
        break;
    case 8:
        route = QStringLiteral("local/signin");
        body = {{"action", "praise"}, {"from", lina}, {"to", m_member}};
        break;
    case 9:
        // An approval 王强 decides and he is copied on.
        route = QStringLiteral("local/approval");
        body = {{"action", "file"}, {"from", lina}, {"title", QStringLiteral("采购申请 ") + n}, {"aType", 2},
                {"content", QStringLiteral("办公用品")}, {"approvers", QJsonArray{QStringLiteral("10003")}},
                {"notified", QJsonArray{m_member}}};
        break;
    case 10:
        // The world's first task is his, with lina among its people.
        route = QStringLiteral("local/task");
        body = {{"action", "progress"}, {"from", lina}, {"tkId", "7000000001"},
                {"text", QStringLiteral("进度更新：已完成一半 ") + n}};
        break;
    case 11:
        route = QStringLiteral("local/discuss");
        body = {{"from", lina}, {"dId", "30002"}, {"text", QStringLiteral("大家看一下新的方案 ") + n}};
        break;
    case 12: {
        // The world's strangers (40001..) ask once; a friend already made is refused.
        route = QStringLiteral("local/contact_message");
        const QString stranger = QString::number(40001 + int((roll >> 8) % 3));
        body = {{"btype", "1301"}, {"from", stranger}, {"to", m_member}, {"reason", QStringLiteral("我是通过手机号找到你的")}};
        break;
    }
    case 13:
        // The world's project "设计规范整理" (lina's, with him in it).
        route = QStringLiteral("local/project");
        body = {{"action", "progress"}, {"from", lina}, {"pjId", "8000000004"},
                {"text", QStringLiteral("规范第二章已更新 ") + n}};
        break;
    case 14:
        // The world's cost project "人民医院门诊楼概算审核" (both are in it).
        route = QStringLiteral("local/cost_project");
        body = {{"action", "progress"}, {"from", lina}, {"pjId", "9000000004"},
                {"text", QStringLiteral("审核意见已汇总 ") + n}};
        break;
    case 15:
        route = QStringLiteral("local/attendance");
        body = {{"action", "newDevice"}, {"mid", m_member}};
        break;
    case 16:
        // A colleague asks (again, once decided) to join the discussion he
        // manages. One of several: a second application of one waiting is
        // refused, and the member's 清空 of the message centre took the only
        // one there was, so the join applications went unreached.
        route = QStringLiteral("local/discuss_apply");
        body = {{"from", QString::number(10003 + int((roll >> 8) % 7))}, {"dId", "30005"},
                {"joinReason", QStringLiteral("想参加技术分享")}};
        break;
    case 17: {
        // A red envelope of his comes back unclaimed: the wallet's row rises
        // to the top of his conversations.
        route = QStringLiteral("local/queue");
        const QDateTime at = QDateTime::currentDateTime();
        const QString now = QString::number(at.toMSecsSinceEpoch());
        body = {{"to", m_member}, {"btype", 942}, {"warn_type", 0}, {"gmtCreate", now},
                {"warn_content", QStringLiteral("红包过期退款通知")},
                {"content", QJsonObject{{"tradeno", QStringLiteral("R2026") + n}, {"tradeAmount", "8.80"},
                                        {"returnType", QStringLiteral("原路退回零钱")}, {"returnTime", at.toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
                                        {"returnCause", QStringLiteral("红包超过24小时未被领取")},
                                        {"tradeStatus", "1"}, {"custUid", m_member}, {"pushTime", now}}}};
        break;
    }
    default: {
        // Two of the world's applicants ask (again) to join his company; the
        // refused and the withdrawn ones stay as the world has them.
        route = QStringLiteral("local/join_application");
        const QString applicant = QString::number(50001 + int((roll >> 8) % 2));
        body = {{"coId", "20001"}, {"mid", applicant}, {"joinReason", QStringLiteral("我是新来的同事")}};
        break;
    }
    }
    post(route, body);
}

// A feature's message as a broken server would send it: a wrong type, a
// missing or garbled body.
void MonkeyColleagues::malformed(quint64 roll)
{
    static const int btypes[] = {704, 806, 1014, 404, 502, 1407, 1508, 2131, 601, 3001};
    const int btype = btypes[roll % (sizeof btypes / sizeof *btypes)];
    QJsonObject message{{"to", m_member}, {"btype", btype}, {"warn_type", 1}, {"voiceType", 0},
                        {"belongId", QStringLiteral("10002")}, {"warn_content", QStringLiteral("李娜：?")}};
    switch ((roll >> 8) % 4) {
    case 0:
        break;  // no body at all
    case 1:
        message.insert(QStringLiteral("content"), QStringLiteral("{\"tkId\":"));
        break;
    case 2:
        message.insert(QStringLiteral("content"), QJsonArray{1, QStringLiteral("x"), QJsonValue()});
        break;
    default:
        message.insert(QStringLiteral("content"),
                       QJsonObject{{"tkId", QJsonArray{}}, {"pjId", -1}, {"title", 42}, {"id", QJsonObject{}},
                                   {"msgId", QString(30, QLatin1Char('9'))}, {"coId", true}});
        break;
    }
    post(QStringLiteral("local/queue"), message);
    ++m_sent;
}

// The gateway holds the answers of one outbox code for a while (the client
// times out), or refuses them.
void MonkeyColleagues::fault(quint64 roll)
{
    static const int codes[] = {502, 1407, 1508, 1534, 1110, 1111, kNoticeCode};
    const int code = codes[roll % (sizeof codes / sizeof *codes)];
    if (m_faulted.contains(code))
        return;
    const bool hold = (roll >> 8) % 2 == 0;
    const QString itype = QString::number(code);
    if (hold)
        control(QStringLiteral("local/outbox"), QJsonObject{{"itype", itype}, {"mode", "hold"}});
    else
        control(QStringLiteral("local/outbox"), QJsonObject{{"itype", itype}, {"mode", "refuse"}, {"ret", "-1"},
                                                            {"msg", QStringLiteral("服务器繁忙")}});
    m_faulted.insert(code);
    ++m_faults;
    const int forMs = 3000 + int((roll >> 16) % 20000);
    QTimer::singleShot(forMs, this, [this, code, itype, hold] {
        if (!m_faulted.remove(code))
            return;
        control(QStringLiteral("local/outbox"), QJsonObject{{"itype", itype}, {"mode", hold ? "release" : "publish"}});
    });
}

void MonkeyColleagues::act()
{
    const quint64 roll = m_random();
    const int what = int((roll >> 40) % 100);
    if (what < 50)
        chat(roll);
    else if (what < 85)
        feature(roll);
    else if (what < 93)
        malformed(roll);
    else
        fault(roll);
    m_timer->start(1000 + int((roll >> 24) % 3000));
}
