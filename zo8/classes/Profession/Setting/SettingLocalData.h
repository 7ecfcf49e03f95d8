#pragma once

// The local deletions of the general settings. Every value is bound.

#include <QString>

namespace SettingLocalData {

// Every stored record of the member, except the outbox entries not yet sent
// with their file requests and upload records: an unsent post survives.
void clearCache(const QString &mid);

// The member's one-to-one chat messages, discussion messages and the
// one-to-one rows of the conversation list; discussion rows stay.
void clearChatRecords(const QString &mid);

}  // namespace SettingLocalData
