#include "Profession/Chat/ChatScreen.h"
#include "component/control/Badge.h"
#include "Core/Hub/ShellHub.h"
#include "utils/TimeText.h"
