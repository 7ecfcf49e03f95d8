/*
 * Takes a link and its type from the options, then either pushes the caller's browser screen or
 * puts up an action sheet with the actions for that type. operate() keeps the link in
 * m_linkString, and actionSheetClicked() reads it from there when a button is chosen. The text is
 * checked as a mail address or phone number only at that point, just before the link is built and
 * handed to openUrl(). The opener hook is shared by all tools in the process.
 */
#include "QVRLinkShowTool.h"

#include "QVREventBlockActionSheet.h"
#include "foundation/Log.h"
#include "ui/ActionSheet.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"

#include <QDesktopServices>
#include <QPointer>
#include <QRegularExpression>

namespace {

QVRLinkShowTool::UrlOpener &opener()
{
    static QVRLinkShowTool::UrlOpener hook;
    return hook;
}

const QString kCall = QStringLiteral("打电话");
const QString kText = QStringLiteral("发短信");
const QString kMail = QStringLiteral("发邮件");

} // namespace

void QVRLinkShowTool::setUrlOpener(UrlOpener hook)
{
    // An empty hook brings the desktop's handler back, as openUrl() falls through to it.
    opener() = std::move(hook);
}

bool QVRLinkShowTool::openUrl(const QUrl &url)
{
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

QString QVRLinkShowTool::normalizedPhoneNumber(const QString &text)
{
    QString number = text.trimmed();
    if (number.startsWith(QLatin1String("tel:")))
        number = number.mid(4);
    // Separators are dropped before the check, so "tel:(12) 34.5" becomes "12345". After that only
    // an optional plus and 3 to 20 digits may remain: "12" is too short and "12a4" holds a letter,
    // so both give a null string.
    number.remove(QRegularExpression(QStringLiteral("[\\s\\-().]")));
    static const QRegularExpression phone(QStringLiteral("^\\+?[0-9]{3,20}$"));
    return phone.match(number).hasMatch() ? number : QString();
}

bool QVRLinkShowTool::isMailAddress(const QString &text)
{
    static const QRegularExpression mail(
        QStringLiteral("^[A-Za-z0-9._%+\\-]+@[A-Za-z0-9](?:[A-Za-z0-9\\-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9\\-]*[A-Za-z0-9])?)*\\.[A-Za-z]{2,}$"));
    return text.size() <= 254 && mail.match(text.trimmed()).hasMatch();
}

void QVRLinkShowTool::operate(QObject *viewController, InitCallback initCallback, CompleteCallback completeCallback)
{
    QVRBaseTool::operate(viewController, initCallback, std::move(completeCallback));
    if (!initCallback)
        return;
    QVariantMap options;
    initCallback(options);
    m_linkString = options.value(QStringLiteral("QVRLinkString")).toString();
    const QVariant type = options.value(QStringLiteral("QVRLinkStringType"));
    // A missing type has to be caught here, because it would convert to 0 and pass for a web
    // address.
    if (m_linkString.isEmpty() || !type.isValid())
        return;
    auto *screen = qobject_cast<ViewController *>(viewController);
    switch (type.toInt()) {
    case WebAddress: {
        auto *browser = qobject_cast<ViewController *>(options.value(QStringLiteral("QVRBrowserViewController")).value<QObject *>());
        // Text without a scheme is completed to an http address, so it gets through the scheme
        // test below, while a file or mailto link does not.
        const QUrl url = QUrl::fromUserInput(m_linkString);
        // Only web pages open in the browser screen.
        if (!browser || !screen || !screen->navigationController()
            || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
            Log::warning(QStringLiteral("Link not opened in the browser"));
            return;
        }
        // Set before the push, so that the screen already has its address when it appears.
        browser->setProperty("url", url.toString());
        screen->navigationController()->pushViewController(browser, true);
        return;
    }
    case CallOrText:
    case CallOnly:
    case Mail: {
        QStringList buttons;
        if (type.toInt() == Mail)
            buttons << kMail;
        else
            buttons << kCall;
        if (type.toInt() == CallOrText)
            buttons << kText;
        m_sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), buttons);
        // The sheet's callback holds the tool weakly, so an open sheet does not keep it alive.
        // shared_from_this() requires that a shared_ptr owns the tool when operate() is called.
        std::weak_ptr<QVRBaseTool> weak = shared_from_this();
        QPointer<ActionSheet> sheet = m_sheet;
        QVREventBlockActionSheet::showInView(m_sheet, screen ? static_cast<QWidget *>(screen) : nullptr,
                                             [weak, sheet](int, const QString &title) {
                                                 auto self = std::static_pointer_cast<QVRLinkShowTool>(weak.lock());
                                                 if (!self)
                                                     return;
                                                 // A further operate() may have put up another sheet
                                                 // meanwhile; that one must stay recorded, so the
                                                 // pointer is cleared only for the sheet that was
                                                 // answered.
                                                 if (self->m_sheet == sheet)
                                                     self->m_sheet = nullptr;
                                                 self->actionSheetClicked(title);
                                             });
        return;
    }
    default:
        return;
    }
}

// The cancel title matches none of the three actions and so does nothing.
void QVRLinkShowTool::actionSheetClicked(const QString &title)
{
    if (title == kMail) {
        if (!isMailAddress(m_linkString)) {
            Log::warning(QStringLiteral("Not a mail address; no mail composed"));
            return;
        }
        openUrl(QUrl(QStringLiteral("mailto:") + m_linkString.trimmed()));
    } else if (title == kCall || title == kText) {
        const QString number = normalizedPhoneNumber(m_linkString);
        if (number.isEmpty()) {
            Log::warning(QStringLiteral("Not a phone number; nothing handed over"));
            return;
        }
        openUrl(QUrl((title == kCall ? QStringLiteral("tel:") : QStringLiteral("sms:")) + number));
    }
}
