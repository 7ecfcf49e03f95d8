#include "BaseEnum.h"

BaseEnum::~BaseEnum() = default;
