#pragma once

// What the projects' and the cost projects' answer classes are alike: the
// gateway and message queue they answer through, the rule for company
// files, and the readers of their records.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class FakeGateway;
class GatewayMessages;
struct GatewayProjectRecords;

class GatewayProjectFeature {
public:
    virtual ~GatewayProjectFeature();

    // Company files (企业文件) a member may attach besides his own uploads,
    // as the file system decides.
    void setSharedFiles(std::function<bool(const QString &mid, const QString &key)> mayAttach);
    // Applies an event as the control endpoint does and queues its message
    // to the project's members but the actor. Answers {"ret", "pjId",
    // "rpId"} or {"ret": -1, "msg"}.
    QJsonObject apply(const QJsonObject &event);
    QStringList projectIds() const;
    // A project's root entries, oldest first, replies in "childReplys".
    QList<QJsonObject> progressOf(const QString &pjId) const;

protected:
    GatewayProjectFeature(FakeGateway &gateway, GatewayMessages &messages, std::shared_ptr<GatewayProjectRecords> records);

    FakeGateway &m_gateway;
    GatewayMessages &m_messages;
    std::function<bool(const QString &, const QString &)> m_sharedFiles;

private:
    std::shared_ptr<GatewayProjectRecords> m_records;
};
