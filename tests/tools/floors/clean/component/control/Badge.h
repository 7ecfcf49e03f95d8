#pragma once

#include "../../utils/TimeText.h"
#include "Core/Hub/ShellHub.h"
