#pragma once

// The department screens by identifier: the tree
// ("DepartmentRootViewController") and one department
// ("DepartmentMemberViewController").

class DepartmentRegistration {
public:
    static void registerScreens();
};
