#include "QVRControlEventHandle.h"
