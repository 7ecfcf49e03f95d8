#include "ShellHub.h"
#include "Core/Hub/ShellHub.h"
#include <QString>
