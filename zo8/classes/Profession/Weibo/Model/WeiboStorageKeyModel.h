#pragma once

// The key of a new post's drafts (text, mentions, attachments): the base
// key of type 2. No company: a circle draft belongs to the member alone.

#include "Core/Storage/PelmoBaseStorageKeyModel.h"

class WeiboStorageKeyModel : public PelmoBaseStorageKeyModel {
public:
    WeiboStorageKeyModel();
};
