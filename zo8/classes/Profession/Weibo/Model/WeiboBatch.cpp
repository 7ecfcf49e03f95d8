/*
 * Defines constructor and destructor where WeiboData is a complete type.
 */
#include "WeiboBatch.h"

#include "WeiboData.h"

WeiboBatch::WeiboBatch() = default;
WeiboBatch::~WeiboBatch() = default;
