#pragma once

// The other members keep acting while the run taps: every one to four
// seconds a text from 李娜 or 王强 or a system notice, a colleague's act in
// a feature (a task, a project, an approval, a notice, posts, a CRM record,
// a cost project, a praise, task progress, a discussion message), a friend
// request or an application to join the company from someone outside, now
// and then a malformed message, or the
// gateway holding or refusing the answers of an outbox code for a while, all
// through the gateway's loopback controls, so screens reload under the
// fingers. Seeded apart from the events.

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>
#include <random>

class QNetworkAccessManager;
class QTimer;

class MonkeyColleagues : public QObject {
    Q_OBJECT
public:
    MonkeyColleagues(const QString &gatewayBaseUrl, const QString &memberId, std::uint64_t seed,
                     QObject *parent = nullptr);

    void start();
    // Stops acting and releases what the gateway holds.
    void stop();
    int sent() const { return m_sent; }
    int actions() const { return m_actions; }
    int faults() const { return m_faults; }
    // Messages and acts the gateway did not take.
    int refused() const { return m_refused; }

private:
    // The notice publish, answered through the gateway's outbox.
    static constexpr int kNoticeCode = 404;

    void seedWorld();
    void act();
    void chat(quint64 roll);
    void feature(quint64 roll);
    void malformed(quint64 roll);
    void fault(quint64 roll);
    void post(const QString &route, const QJsonObject &body);
    void control(const QString &route, const QJsonObject &form);

    QString m_base;
    QString m_member;
    std::mt19937_64 m_random;
    QNetworkAccessManager *m_network;
    QTimer *m_timer;
    int m_sent = 0;
    int m_actions = 0;
    int m_faults = 0;
    int m_refused = 0;
    QSet<int> m_faulted;
};
