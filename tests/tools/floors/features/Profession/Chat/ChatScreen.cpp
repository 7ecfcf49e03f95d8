#include "ChatScreen.h"
#include "Profession/Task/TaskList.h"
