#include "PelmoWindow.h"

PelmoWindow::PelmoWindow(QWidget *parent) : Window(parent) {}
