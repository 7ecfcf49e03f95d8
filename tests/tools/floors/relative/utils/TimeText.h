#pragma once

#include "../component/control/Badge.h"
