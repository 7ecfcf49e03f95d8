/*
 * Declares the call that makes the statistics screen available by identifier.
 */
#pragma once

namespace StatisticsRegistration {
void registerScreens();
}
