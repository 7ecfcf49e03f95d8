#pragma once

// Contact answers of the fake gateway: the member look-up by ids (320) over
// the seeded members, the generated colleagues of the world's company and
// the generated friends of each seeded member. The world's "generate"
// section asks for them:
//
//   "generate": { "seed": 28, "companyMembers": 200, "friendsPerMember": 12 }
//
// Install after loadWorld(); ids nobody has are left out of the answer.

#include "WorldGenerator.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

class FakeGateway;

class GatewayContacts {
public:
    static constexpr int kMemberLookup = 320;

    explicit GatewayContacts(FakeGateway &gateway);
    ~GatewayContacts();

    // Generates from the world's "generate" section (nothing without one).
    void install();
    // Generates with explicit figures (tests, benchmarks).
    void install(quint64 seed, int companyMembers, int friendsPerMember);

    QString companyId() const;
    QList<GeneratedPerson> colleagues() const;
    QList<GeneratedPerson> friendsOf(const QString &mid) const;
    // The member object the look-up answers for an id; empty when unknown.
    QJsonObject member(const QString &mid) const;

private:
    struct State;
    FakeGateway &m_gateway;
    std::shared_ptr<State> m_state;
};
