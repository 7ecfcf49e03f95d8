#include "WorkFileData.h"
