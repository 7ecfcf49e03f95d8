#include "LocalTimeZone.h"

#include <QtGlobal>

#include <ctime>

void LocalTimeZone::pin()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    // The default the library falls back to, spelt as a file name.
    qputenv("TZ", ":/etc/localtime");
    tzset();
}
