#include "ShellHub.h"

#include "Profession/Chat/ChatScreen.h"
