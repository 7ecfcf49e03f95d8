#pragma once

// A discussion message whose send got no answer (a time-out, a lost answer,
// the process ended) may have been made by the server all the same, and
// its request carries no id of the client's to tell a repeat. Before it is
// taken as failed or sent again, the discussion's newest messages are read:
// one of the member's, made after the message was composed, with the same
// content or file, and not already held here under its server id, is the
// message sent.

#include <functional>
#include <memory>

class DiscussProgressData;

namespace DiscussSentLookup {

// `asked` is false when the pages could not be read: the server may have it.
using Found = std::function<void(const std::shared_ptr<DiscussProgressData> &server, bool asked)>;

// `found` gets the server's copy, or null when the pages read hold none or
// could not be read. Call on the main thread; it answers there.
void find(const std::shared_ptr<DiscussProgressData> &message, Found found);

// Whether `server`, a message of the discussion's history, is `sent`.
bool isSent(const DiscussProgressData &sent, const DiscussProgressData &server);

}  // namespace DiscussSentLookup
