#include "QVRImageSelectResult.h"
