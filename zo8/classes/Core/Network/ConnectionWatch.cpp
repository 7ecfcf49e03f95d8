/*
 * Keeps one process-wide lost flag that handle() sets or clears from what each request came back
 * with. Only the change from lost back to answered posts the notification, so answers on a working
 * connection cost one atomic exchange.
 */
#include "ConnectionWatch.h"

#include "Network/QVRNetErrorModel.h"
#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"

#include <atomic>

namespace {

std::atomic<bool> &lost()
{
    static std::atomic<bool> flag{false};
    return flag;
}

}  // namespace

bool ConnectionWatch::isLost()
{
    return lost().load();
}

void ConnectionWatch::markLost()
{
    lost().store(true);
}

void ConnectionWatch::markAnswered()
{
    // Reading and clearing are one atomic step: if two answers arrive together on different
    // threads, only one sees true and posts.
    if (!lost().exchange(false))
        return;
    auto post = [] { NotificationCenter::defaultCenter().post(kRegainedNotification); };
    if (isMainThread())
        post();
    else
        dispatchMainAsync(post);
}

bool ConnectionWatch::handle(const QVRResponsePtr &response, const QVRJsonModelPtr &)
{
    const auto error = std::dynamic_pointer_cast<QVRNetErrorModel>(response);
    if (!error) {
        // A server answer, a refusal as much as a success.
        if (response)
            markAnswered();
        return false;
    }
    switch (error->errorCode) {
    case QVRNetErrorModel::OtherFailure:
    case QVRNetErrorModel::NoNetwork:
    case QVRNetErrorModel::TimedOut:
        markLost();
        break;
    case QVRNetErrorModel::NotJson:
    case QVRNetErrorModel::HttpStatus:
    case QVRNetErrorModel::SessionRefused:
        // Something answered.
        markAnswered();
        break;
    // Other codes, such as RequestNotBuilt, prove nothing about the connection, so the flag stays
    // as it was.
    default:
        break;
    }
    return false;
}
