/*
 * Defines an empty class and, through Badge.h, also brings in ShellHub.h.
 */
#pragma once

#include "component/control/Badge.h"

class ChatScreen {};
