#pragma once

// The work bench of the fake gateway, from the world's "workbench" section:
//   "workbench": { "plugs": [ {plugNo, plugName, plugType, plugSource, plugUrl, plugLogo} ],
//                  "switches": [ {plugNo, func_count} ], "ticket": "<query text>",
//                  "enabled": [ {dictKey, dictName, isDefault, status} ],
//                  "options": { "<dictKey>": [ ... ] } }
// 363 and 362 answer the entries for the world's company ("{base}" in an
// address becomes the gateway's own address), 388 the switches, 364 the
// ticket of a web application, 350 the company, 1527 and 1528 the option
// lists. Install after loadWorld(); a GatewayCompanies installed after it
// answers 350 from its own records.

class FakeGateway;

class GatewayWorkBench {
public:
    explicit GatewayWorkBench(FakeGateway &gateway);
    void install();

private:
    FakeGateway &m_gateway;
};
