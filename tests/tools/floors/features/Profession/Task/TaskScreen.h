/*
 * Defines an empty class and includes a header of the neighbouring Chat folder.
 */
#pragma once

#include "Profession/Chat/ChatScreen.h"

class TaskScreen {};
