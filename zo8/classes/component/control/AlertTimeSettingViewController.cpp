/*
 * Passes the parent on and leaves all behaviour to SelectTimeViewController.
 */
#include "AlertTimeSettingViewController.h"

AlertTimeSettingViewController::AlertTimeSettingViewController(QWidget *parent) : SelectTimeViewController(parent)
{
}
