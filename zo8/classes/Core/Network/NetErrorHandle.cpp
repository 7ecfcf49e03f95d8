/*
 * Turns a transport error and the code of its request into a text and passes that to the stored
 * callback on the main thread. An empty text from textFor() means silence, yet handle() still
 * reports the error as dealt with.
 */
#include "NetErrorHandle.h"

#include "Core/Network/ServiceParam.h"

#include "Network/QVRNetErrorModel.h"
#include "UIKit/DialogUtil.h"
#include "foundation/Dispatch.h"
#include "ui/Window.h"

NetErrorHandle::NetErrorHandle()
    : m_showText(&NetErrorHandle::showToastOnKeyWindow)
{
}

NetErrorHandle::NetErrorHandle(ShowText showText)
    : m_showText(std::move(showText))
{
}

void NetErrorHandle::showToastOnKeyWindow(const QString &text)
{
    DialogUtil::sharedInstance()->showDlgTextOnly(Window::keyWindow(), text);
}

QString NetErrorHandle::textFor(uint errorCode, qint64 itype)
{
    // Request codes 202 and 203 are the logins. A time-out of 202 gives kConnectionText, while the
    // same time-out of 300 gives an empty text; RequestNotBuilt speaks for either.
    const bool login = itype == 202 || itype == 203;
    switch (errorCode) {
    case QVRNetErrorModel::NoNetwork:
        return login ? kNoNetworkText : QString();
    case QVRNetErrorModel::RequestNotBuilt:
        return kConnectionText;
    case QVRNetErrorModel::TimedOut:
        return login ? kConnectionText : QString();
    case QVRNetErrorModel::OtherFailure:
        // A login whose server is down, or whose answer was lost on the way,
        // would otherwise end in silence: the login screen shows no message
        // of its own.
        return login ? kConnectionText : QString();
    default:
        return QString();
    }
}

bool NetErrorHandle::handle(const QVRResponsePtr &response, const QVRJsonModelPtr &param)
{
    const auto error = std::dynamic_pointer_cast<QVRNetErrorModel>(response);
    if (!error)
        return false;
    const auto service = std::dynamic_pointer_cast<ServiceParam>(param);
    // A param that is not a ServiceParam counts as code 0, hence as no login.
    const QString text = textFor(error->errorCode, service ? service->itype() : 0);
    if (!text.isEmpty() && m_showText) {
        // The queued lambda holds its own copy of the callback, not this, so it can still run
        // after the handler is gone.
        ShowText show = m_showText;
        if (isMainThread())
            show(text);
        else
            dispatchMainAsync([show, text] { show(text); });
    }
    return true;
}
