#pragma once

// A new task whose send was cut off (the process ended, the answer was
// lost) may have been made by the server all the same. Before the outbox
// offers or sends it again, the member's newest tasks are asked for: one
// with the same title, principal and deadline, made after the send began,
// is the task sent, and the entry counts as sent. Edits and progress notes
// are looked up the same way (the task's progress, newest first).

namespace TaskSentLookup {

// Registers the look-ups with the outbox.
void install();

}  // namespace TaskSentLookup
