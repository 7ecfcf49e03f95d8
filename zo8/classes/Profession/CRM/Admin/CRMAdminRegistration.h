#pragma once

// CRM administration and statistics: the management menu, view
// permissions, information items and option lists, the statistics screen
// and its client lists, registered by identifier.

class CRMAdminRegistration {
public:
    static void registerScreens();
};
