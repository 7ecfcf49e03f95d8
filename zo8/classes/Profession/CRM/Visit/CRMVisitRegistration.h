#pragma once

// Visit records and their messages: tables, the CRM module and message
// handler of the hub, and the CRM message list.

class CRMVisitRegistration {
public:
    static void registerWithHub();
    static void registerScreens();
};
