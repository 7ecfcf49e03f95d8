#pragma once

// The program's tables, created once per test program as at start-up.

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"

inline void ensureTransferTables()
{
    static const bool once = [] {
        PelmoMainModule::mainModule();
        DatabaseConfiguration::baseConfiguration();
        return true;
    }();
    (void)once;
}
