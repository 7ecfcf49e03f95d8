#include "AccountHooks.h"

AccountHooks &AccountHooks::shared()
{
    static AccountHooks hooks;
    return hooks;
}
