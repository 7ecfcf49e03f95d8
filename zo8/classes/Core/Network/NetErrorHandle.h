#pragma once

// The last of the system-wide failure handlers: tells the user about a
// missing network or a failed connection where that is worth a word.

#include "Network/QVRNetworkResponseHandleProtocol.h"

#include <QString>
#include <functional>

class NetErrorHandle : public QVRNetworkResponseHandleProtocol {
public:
    using ShowText = std::function<void(const QString &text)>;

    static inline const QString kNoNetworkText = QStringLiteral("网络没有开启!");
    static inline const QString kConnectionText = QStringLiteral("网络连接异常，请检查网络设置是否正常!");

    // Shows the texts as DialogUtil's text-only toast on the key window.
    NetErrorHandle();
    // `showText` replaces the toast (tests record the texts); it is called on
    // the main thread.
    explicit NetErrorHandle(ShowText showText);

    // The default: DialogUtil's toast on the key window, nothing without one.
    static void showToastOnKeyWindow(const QString &text);

    // True for every transport error (shown or not), false for a server answer.
    bool handle(const QVRResponsePtr &response, const QVRJsonModelPtr &param) override;

    // The text a transport error with this code shows for this request code;
    // empty for none.
    static QString textFor(uint errorCode, qint64 itype);

private:
    ShowText m_showText;
};
