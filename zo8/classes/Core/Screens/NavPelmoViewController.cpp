/*
 * Passes the root screen and the parent on to BaseNavViewController.
 */
#include "NavPelmoViewController.h"

NavPelmoViewController::NavPelmoViewController(ViewController *rootViewController, QWidget *parent)
    : BaseNavViewController(rootViewController, parent)
{
}
