#pragma once

#include <QString>

// The region text of a city as the client shows it: the province, followed
// by the city when the province has several; empty for an unknown city.
QString gatewayCityText(int cityId);
