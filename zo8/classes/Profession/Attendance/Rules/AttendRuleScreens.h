#pragma once

// The rule editor and its side screens, registered by identifier.

namespace AttendRuleScreens {

void registerScreens();

}  // namespace AttendRuleScreens
