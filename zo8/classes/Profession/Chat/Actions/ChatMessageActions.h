#pragma once

// What the one-to-one chat and its server history do with a single message
// a bubble reports: find it in the shown list, withdraw it (612), delete it
// (611), turn it into a task, and mention its sender in the input. Both
// screens share these steps and differ only in the choices passed in.

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class PelmoIMModel;
class QVRTextView;
class QWidget;
class TalkData;
class ViewController;

namespace ChatMessageActions {

using Message = std::shared_ptr<PelmoIMModel>;

inline constexpr int kDeleteCode = 611;
inline constexpr int kWithdrawCode = 612;
inline const QString kWithdrawnText = QStringLiteral("撤回了一条消息");
inline const QString kTaskFormIdentifier = QStringLiteral("TaskNewOrEditViewController");
// Origin kind of a task made from a chat message.
inline constexpr int kTaskSourceChat = 1;

// The index of the reported message in the list, -1 when it is not shown.
// With byLocalId, a message not yet sent (`local`) is matched by talkId;
// otherwise, and for every sent one, by the integer value of sendNo.
qsizetype find(const QList<Message> &list, const Message &reported, bool byLocalId);

// The "sendNos" of a withdrawal: the send number, joined by "," with the
// second send number when there is one.
QString withdrawSendNos(const TalkData &talk);

// The withdrawn form a message takes: the system line, sent by `me`.
void markWithdrawn(PelmoIMModel &message, const QString &me);

// The conversation row previews the message when it is the newest stored
// one of its conversation.
void updatePreviewIfNewest(const std::shared_ptr<TalkData> &talk);
// The live conversation's stored copy of a send number, withdrawn and
// saved; null when the device has none.
std::shared_ptr<TalkData> withdrawStoredCopy(const QString &sendNo, const QString &me);

// Sends 612 for the shown message with a busy overlay over `view`. On
// success the message becomes the withdrawn line and `applied` runs with the
// login member; a failure is a toast of the server's text over the key
// window.
void withdraw(const std::shared_ptr<TalkData> &talk, QWidget *view, std::function<void(const QString &me)> applied);
// Sends 611 for the send number; without blocks its answer is not read.
void deleteOnServer(const QString &sendNo, QWidget *view = nullptr, std::function<void()> done = {},
                    std::function<void(const QString &error)> failed = {});

// The origin record of a task made from a chat message, as JSON text.
QString taskSourceJson(const QString &fmMid, const QString &toMid, const QString &sendNo);
// Presents the new-task form for the message from `from`; false (and a log
// line) when the form is not in this build.
bool openTaskForm(ViewController *from, const PelmoIMModel &message, const QString &fmMid, const QString &toMid,
                  const QString &sendNo);

// Appends "name " as one block and focuses the input, unless the name is
// empty or already in the text. Answers whether it appended.
bool mention(QVRTextView *input, const QString &name);

}  // namespace ChatMessageActions
