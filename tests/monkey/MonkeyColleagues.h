#pragma once

// The other members keep acting while the run taps: every one to four
// seconds a text from 李娜 or 王强, or a notice, is queued for the member
// through the gateway's loopback control, so screens reload under the
// fingers. Seeded apart from the events.

#include <QObject>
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
    int sent() const { return m_sent; }

private:
    void act();

    QString m_base;
    QString m_member;
    std::mt19937_64 m_random;
    QNetworkAccessManager *m_network;
    QTimer *m_timer;
    int m_sent = 0;
};
