#pragma once

// The newest-version answer (1551). By default the world's "versions"
// section picks the answer by its "mode" ("upToDate" when absent); the
// control endpoint switches it while the gateway runs:
//   curl -d mode=upToDate|optional|forced http://127.0.0.1:18080/local/version

#include <QJsonObject>
#include <QString>
#include <memory>

class FakeGateway;

class GatewayVersion {
public:
    explicit GatewayVersion(FakeGateway &gateway);
    ~GatewayVersion();

    void install();
    // False for a mode the world does not describe.
    bool setMode(const QString &mode);
    QJsonObject currentAnswer() const;

private:
    struct State;
    FakeGateway &m_gateway;
    std::shared_ptr<State> m_state;
};
