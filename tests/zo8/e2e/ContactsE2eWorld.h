#pragma once

// What the contact whole-program runs share: on a started run's gateway, the
// timeline, the colleagues, the messages about them and the join
// applications (and, when asked, the companies, which decide those
// applications), with the push wake-up of the run command.

#include "E2eLaunch.h"

#include "GatewayCompanies.h"
#include "GatewayContactMessages.h"
#include "GatewayContacts.h"
#include "GatewayJoinApplications.h"
#include "GatewayMessages.h"

namespace ContactsE2e {

struct Answers {
    GatewayMessages &messages;
    GatewayContacts &contacts;
    GatewayContactMessages &contactMessages;
    GatewayJoinApplications &applications;
    // Null unless asked for.
    GatewayCompanies *companies = nullptr;
};

// After Run::startGateway(), and after the answers whose codes the
// companies' replace (the work bench's company card).
inline Answers install(E2eLaunch::Run &run, bool companies = false)
{
    GatewayMessages &messages = run.install<GatewayMessages>();
    GatewayContacts &contacts = run.install<GatewayContacts>();
    GatewayContactMessages &contactMessages = run.install<GatewayContactMessages>(contacts, messages);
    GatewayJoinApplications &applications = run.install<GatewayJoinApplications>(contacts, messages, contactMessages);
    Answers answers{messages, contacts, contactMessages, applications};
    if (companies) {
        answers.companies = &run.install<GatewayCompanies>(&contacts, &contactMessages);
        answers.companies->useApplications(applications, contacts);
    }
    E2eLaunch::usePushWakeUp(run.gateway);
    return answers;
}

}  // namespace ContactsE2e
