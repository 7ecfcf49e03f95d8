#include "MonkeyColleagues.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QTimer>
#include <QUrl>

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
    m_timer->start(1000);
}

void MonkeyColleagues::act()
{
    static const QStringList texts = {QStringLiteral("下午的会议改到三点"), QStringLiteral("报表我看过了，没问题"),
                                      QStringLiteral("周报的图表我补好了[微笑][强]"), QStringLiteral("收到"),
                                      QStringLiteral("明天见 http://127.0.0.1/web/notice.html"),
                                      QStringLiteral("@张伟 看一下 13800000003")};
    const quint64 roll = m_random();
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
    QNetworkRequest request(QUrl(m_base + QStringLiteral("local/queue")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(5000);
    QNetworkReply *reply = m_network->post(request, QJsonDocument(message).toJson(QJsonDocument::Compact));
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    ++m_sent;
    m_timer->start(1000 + int((roll >> 24) % 3000));
}
