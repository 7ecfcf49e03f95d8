#pragma once

#include "Core/Hub/ShellHub.h"
