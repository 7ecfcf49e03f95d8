#pragma once

// Acts on a tapped link by its type: a web address opens in the browser
// screen the caller supplies; a number offers a call (and, for type 1, a
// text message); an e-mail address offers a mail. Calls, messages and
// mails go to the desktop's handler for "tel:", "sms:" and "mailto:" links,
// and only for a well-formed number or address.
//
// Options: "QVRLinkString" (text), "QVRLinkStringType" (0 web address,
// 1 number to call or text, 2 number to call, 3 e-mail address) and, for
// type 0, "QVRBrowserViewController" (a screen with a settable "url").

#include "Foundation/QVRBaseTool.h"

#include <QString>
#include <QUrl>
#include <functional>

class ActionSheet;

class QVRLinkShowTool : public QVRBaseTool {
public:
    enum LinkType { WebAddress = 0, CallOrText = 1, CallOnly = 2, Mail = 3 };

    void operate(QObject *viewController, InitCallback initCallback, CompleteCallback completeCallback) override;

    QString linkString() const { return m_linkString; }
    void setLinkString(const QString &link) { m_linkString = link; }
    // The sheet on screen while one is up.
    ActionSheet *actionSheet() const { return m_sheet; }

    // A sheet button, by its title.
    void actionSheetClicked(const QString &title);

    // "+86 138-0000 0000" → "+8613800000000"; null when not a phone number.
    static QString normalizedPhoneNumber(const QString &text);
    static bool isMailAddress(const QString &text);

    // Where hand-off links go; the desktop's handler unless replaced (tests).
    using UrlOpener = std::function<bool(const QUrl &url)>;
    static void setUrlOpener(UrlOpener opener);
    // Hands a link to the opener above.
    static bool openUrl(const QUrl &url);

private:
    QString m_linkString;
    ActionSheet *m_sheet = nullptr;
};
