/*
 * Hands both constructor arguments to BaseNavViewController and adds nothing.
 */
#include "NavWorkViewController.h"

NavWorkViewController::NavWorkViewController(ViewController *rootViewController, QWidget *parent)
    : BaseNavViewController(rootViewController, parent)
{
}
