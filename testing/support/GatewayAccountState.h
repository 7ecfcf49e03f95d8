#pragma once

// The state GatewayAccount's handlers share (they may outlive the object).

#include "GatewayAccount.h"
#include "GatewayWorld.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <memory>
#include <mutex>

struct GatewayAccount::State {
    std::mutex mutex;
    QHash<QString, QString> openIds;  // open id -> member id
    QString smsCode = QStringLiteral("123456");
    QSet<QString> kicked;
    QHash<QString, QJsonObject> registered;  // phone -> member made by 223/108
    QHash<QString, QJsonObject> changed;     // mid -> profile fields changed since
    std::shared_ptr<GatewayWorld> world;
    QHash<QString, QString> phoneCodeTo;    // mid -> number a bind code went to
    QSet<QString> phoneUnbindAsked;         // mids that asked for an unbind code
    QHash<QString, QString> emailCodeTo;    // mid -> "optype:address" a code went to
    QHash<QString, QString> smsCodeFor;     // phone -> flow a code went out for (101, 107, 221)
    QHash<QString, qint64> smsSentAt;       // phone -> when 101 last sent an SMS, ms
    QHash<QString, QString> phoneChecked;   // phone -> flow whose code 102 accepted
    QSet<QString> emailRecoveryAsked;       // addresses 206 sent a recovery code to
    QSet<QString> emailChecked;             // addresses whose recovery code 207 accepted
    QHash<QString, QString> passwords;      // mid -> login digest set since (109, 211, 309, 318)
    int nextMid = 20001;
    ProfileListener profileListener;
};

// The answers and checks the account handlers share.
namespace GatewayAccountSupport {

inline QJsonObject accountOk(const QJsonValue &object = QJsonValue())
{
    QJsonObject answer{{QStringLiteral("ret"), 0}, {QStringLiteral("msg"), QString()}};
    if (!object.isUndefined() && !object.isNull())
        answer.insert(QStringLiteral("object"), object);
    return answer;
}

inline QJsonObject accountRefused(int ret, const QString &msg)
{
    return QJsonObject{{QStringLiteral("ret"), ret}, {QStringLiteral("msg"), msg}};
}

inline QString md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

inline bool isPhone(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("\\A1[0-9]{10}\\z"));
    return re.match(text).hasMatch();
}

}  // namespace GatewayAccountSupport
