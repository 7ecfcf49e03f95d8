#include "PelmoFileParam.h"
