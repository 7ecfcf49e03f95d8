#include "ShareRegistration.h"

#include "Outside/PlatformShareUtil.h"
#include "Picker/ExteriorShareRootViewController.h"

void ShareRegistration::registerScreens()
{
    ExteriorShareRootViewController::registerScreens();
    PlatformShareUtil::install();
}
