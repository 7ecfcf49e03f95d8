#pragma once

// The statistics of the fake gateway, derived from the generated world so
// that the figures look real: 722 and 828 the asking member's task and
// project counts, 510 the post ranking of the world's company (some
// colleagues and the asking member, whose own entry is the object), 1200
// the company figures (some in the hundreds of thousands). Every other
// company the companies hold (one a member made) is answered from what they
// hold of it: its members, the day it was made, and nothing done yet.
// Install after loadWorld().

class FakeGateway;
class GatewayCompanies;

class GatewayStatistics {
public:
    static constexpr int kTaskCounts = 722;
    static constexpr int kProjectCounts = 828;
    static constexpr int kPostRanking = 510;
    static constexpr int kCompanyFigures = 1200;

    explicit GatewayStatistics(FakeGateway &gateway);
    void install();
    // Not owned; must outlive the gateway's requests.
    void useCompanies(const GatewayCompanies *companies) { m_companies = companies; }

private:
    FakeGateway &m_gateway;
    const GatewayCompanies *m_companies = nullptr;
};
