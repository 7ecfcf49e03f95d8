#pragma once

// What the sign-in list screens share: their company, the records of an
// answer, a place opened on the map, row heights kept per record and the
// login user's drafts read off the main thread.

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

class QObject;
class QVRNetworkResponseParserProtocol;
class SignInData;
class SignInDraftData;
class ViewController;

namespace SignInListSupport {

// The screen's own company, else the current one.
QString company(const ViewController *screen);
QList<std::shared_ptr<SignInData>> recordsOf(const std::shared_ptr<QVRNetworkResponseParserProtocol> &response);
// Pushes the map of the record's place on the host's stack; nothing
// without a place.
void showPlace(ViewController *host, const std::shared_ptr<SignInData> &record);
// The record row's height, measured once per record (by siId).
int keptHeight(QHash<QString, int> &kept, const std::shared_ptr<SignInData> &record);
// "signInListUpdateNoti" after a sign-in was deleted; the deleted record's
// siId rides in the user info, so that every list showing it drops it.
void postDeleted(const QString &siId);
// Calls `deleted` with the siId of every deletion posted while `owner`
// lives; answers the token to remove.
quint64 observeDeleted(QObject *owner, std::function<void(const QString &siId)> deleted);
// The login user's drafts of `coId`, newest first, handed to `done` on the
// main thread while `owner` lives.
void loadDrafts(QObject *owner, const QString &coId,
                std::function<void(const QList<std::shared_ptr<SignInDraftData>> &)> done);

}  // namespace SignInListSupport
