#pragma once

// The screens that read one member's attendance, registered by identifier.

namespace AttendReportScreens {

void registerScreens();

}  // namespace AttendReportScreens
