#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class FakeGateway;

// The member names a gateway class takes from the world when it starts.
// Every read asks the gateway for an accepted rename first, so each text
// written afterwards names the member as he is now.
class GatewayNames
{
public:
    void bind(const FakeGateway *gateway) { m_gateway = gateway; }
    void insert(const QString &mid, const QString &name) { m_names.insert(mid, name); }
    bool contains(const QString &mid) const { return m_names.contains(mid); }
    // The current name; `fallback` for one never seen.
    QString value(const QString &mid, const QString &fallback = QString()) const;
    QStringList keys() const { return m_names.keys(); }
    QString firstKey() const { return m_names.isEmpty() ? QString() : m_names.firstKey(); }
    bool isEmpty() const { return m_names.isEmpty(); }

private:
    const FakeGateway *m_gateway = nullptr;
    QMap<QString, QString> m_names;
};
