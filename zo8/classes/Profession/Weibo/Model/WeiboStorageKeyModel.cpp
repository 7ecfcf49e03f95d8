/*
 * Only sets the key's type; formatting is left to the base class.
 */
#include "WeiboStorageKeyModel.h"

WeiboStorageKeyModel::WeiboStorageKeyModel()
{
    type = TypeWeibo;
}
