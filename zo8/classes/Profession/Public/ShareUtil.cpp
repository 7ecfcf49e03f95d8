/*
 * Holds one plain pointer for the whole program, null until setInstance; replacing it deletes
 * nothing.
 */
#include "ShareUtil.h"

namespace {
ShareUtil *g_instance = nullptr;
}

ShareUtil *ShareUtil::instance() { return g_instance; }
void ShareUtil::setInstance(ShareUtil *util) { g_instance = util; }
