#pragma once

// What the conversation list needs of the discussion feature: the
// discussion a row stands for, its mute record and its newest message. The
// discussion module adopts ConversationDiscussionSource beside its hub
// interface; while no module adopts it, discussion rows show their stored
// title and ask the server nothing.

#include "component/control/attach/QVRGrouplogoImageView.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class PelmoMsgRemindProtocol;

// A discussion as the list cells draw it (group logo, full title).
class ConversationDiscussion : public GroupLogoDiscussion {
public:
    // The title; for an unnamed discussion the members' names.
    virtual QString getFullTitle() const = 0;
};

class ConversationDiscussionSource {
public:
    // The newest stored message of a discussion.
    struct NewestEntry {
        QString contentDescription;
        bool fromSelf = false;
        int dataStatu = 0;  // 6: sending failed
        qint64 time = 0;    // milliseconds; 0 when unknown
    };
    using Loaded = std::function<void(std::shared_ptr<ConversationDiscussion>)>;

    virtual ~ConversationDiscussionSource() = default;
    // The login member's stored copy (temp 1) of the discussion; null when
    // none is stored.
    virtual std::shared_ptr<ConversationDiscussion> storedDiscussion(const QString &dId) = 0;
    // Asks the server for the discussion (request 930, one request per id
    // at a time); a discussion in the answer is stored as the member's copy
    // and handed to `loaded` on the main thread. Failures and answers
    // without one call nothing.
    virtual void requestDiscussion(const QString &dId, Loaded loaded) = 0;
    // The member's mute record of the discussion; null when none.
    virtual std::shared_ptr<PelmoMsgRemindProtocol> remindData(const QString &dId) = 0;
    // The discussion's newest message of the member; none when none.
    virtual std::optional<NewestEntry> newestEntry(const QString &dId) = 0;

    // The hub's discussion module when it adopts this interface, else null.
    static ConversationDiscussionSource *current();
};
