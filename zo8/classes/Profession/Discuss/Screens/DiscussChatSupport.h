#pragma once

// What the discussion chat screen, the server history browser and the
// history search share: reading history answers, the order of messages, who
// may delete, the withdrawn and deleted lines, making a task of a message,
// and drawing bubbles with the discussion's company.

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class DiscussData;
class DiscussProgressData;
class KDTalkTableViewCell;
class PelmoIMModel;
class PelmoResponseModel;
class QVRNetworkResponseParserProtocol;
class QWidget;
class TableViewCell;
class ViewController;

namespace DiscussChatSupport {

using Progress = std::shared_ptr<DiscussProgressData>;
using Discussion = std::shared_ptr<DiscussData>;

inline const QString kWithdrawnText = QStringLiteral("撤回了一条消息");
inline const QString kDeletedText = QStringLiteral("删除了一条消息");
inline constexpr int kEnvelopeType = 8;

// A discussion handed over by key: a record, or a conversation row's entity.
Discussion discussionFromValue(const QVariant &value);

// The messages of a history answer (`list`), each read with its JSON fields
// kept as text; null entries and non-objects are skipped.
QList<Progress> messagesOfAnswer(const std::shared_ptr<QVRNetworkResponseParserProtocol> &answer);
// Marks a message from the server as seen and shown: not local, read, the
// content type derived, the time from cDate, fromSelf for the login
// member's own, and the discussion's company.
void prepareServerMessage(DiscussProgressData &message, const QString &coId);
// Ascending by server id compared as numbers; the first of equal ids stays.
QList<Progress> sortedUniqueByRpId(const QList<Progress> &messages);

// Own messages, and others' for the manager or a company administrator;
// never a red envelope.
bool couldDelete(const PelmoIMModel &message, const DiscussData *discussion);

// Turns a shown entry into the withdrawn (own) or deleted line.
void turnIntoLine(DiscussProgressData &entry, bool own);
// The same change on the login user's stored copy of the message, found by
// server id and discussion; nothing without one.
void storeLine(const DiscussProgressData &message, bool own);

// Request 908 for a sent message; busy overlay on `view`; the failure's
// text as a toast on the key window.
void requestWithdraw(const DiscussProgressData &message, QWidget *view, std::function<void()> done);

// Opens the task editor for a message, presented from `presenter`. Logs and
// does nothing when the editor is not in the build.
void createTask(ViewController *presenter, const PelmoIMModel &message, const QString &dId, const QString &coId);

// Gives a bubble the sender's avatar as known in the discussion's company.
void showSender(TableViewCell *cell, const PelmoIMModel &message, const QString &coId, QWidget *owner);

}  // namespace DiscussChatSupport
