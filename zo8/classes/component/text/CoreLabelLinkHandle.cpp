/*
 * Turns a tap on a label into a screen, a sheet or a call to the desktop's handler. Each handler
 * first looks for the screen from the tapped label; web addresses and names then build a new
 * screen and give it to push(), while numbers go through showSheet(), whose answer comes back to
 * actionSheetClickedButtonAtIndex(). The number waits in m_phoneNumber between tap and answer. One
 * shared instance holds the screen, number and sheet, so a new tap replaces what the last one
 * left.
 */
#include "CoreLabelLinkHandle.h"

#include "ContactNameLookupProtocol.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRLinkShowTool.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "foundation/Log.h"
#include "ui/NavigationController.h"

#include <QUrl>

CoreLabelLinkHandle *CoreLabelLinkHandle::shareHandle()
{
    static CoreLabelLinkHandle *handle = new CoreLabelLinkHandle();
    return handle;
}

// Takes over the screen: it goes to the navigation stack or, when there is none, is deleted here.
// Callers must not use it afterwards.
void CoreLabelLinkHandle::push(ViewController *screen)
{
    NavigationController *navigation = m_controller ? m_controller->navigationController() : nullptr;
    if (!navigation) {
        Log::warning(QStringLiteral("Link tapped without a screen in a navigation stack; nothing opened"));
        delete screen;
        return;
    }
    navigation->pushViewController(screen, true);
}

// Walks up the parents and stops at the nearest ViewController. When none is found m_controller
// keeps its value, so a screen set by the host still serves.
void CoreLabelLinkHandle::takeScreenOf(QVRCoreLabel *label)
{
    // The screen the tapped label lies on: the one last handed over may be
    // another (a cell configured since elsewhere) or gone.
    for (QWidget *widget = label; widget; widget = widget->parentWidget()) {
        if (auto *screen = qobject_cast<ViewController *>(widget)) {
            m_controller = screen;
            return;
        }
    }
}

void CoreLabelLinkHandle::linkClick(QVRCoreLabel *label, const QString &text)
{
    takeScreenOf(label);
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || scheme.isEmpty()) {
        Log::warning(QStringLiteral("Link is not a valid address; not opened"));
        return;
    }
    // Handled before the screen check below, since the desktop's handler needs no screen of ours.
    if (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel") || scheme == QLatin1String("sms")) {
        QVRLinkShowTool::openUrl(url);
        return;
    }
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        Log::warning(QStringLiteral("Link scheme %1 is not opened").arg(scheme));
        return;
    }
    if (!m_controller) {
        Log::warning(QStringLiteral("Link tapped without a screen; nothing opened"));
        return;
    }
    ViewController *browser = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("BrowseViewController"));
    if (!browser)
        return;
    browser->setProperty("url", url.toString());
    push(browser);
}

void CoreLabelLinkHandle::showSheet(int tag, const QStringList &actions)
{
    if (!m_controller) {
        Log::warning(QStringLiteral("Number tapped without a screen; no sheet shown"));
        return;
    }
    // At most one sheet is tracked, so an earlier one is dismissed before m_sheet moves to the new
    // one.
    if (m_sheet)
        m_sheet->dismiss();
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), actions);
    sheet->setProperty("tag", tag);
    m_sheet = sheet;
    // The tag is captured with the handler, so the answer is read against the sheet that was
    // shown.
    sheet->setHandler([this, tag](int index, const QString &) { actionSheetClickedButtonAtIndex(tag, index); });
    sheet->show(m_controller->window());
}

void CoreLabelLinkHandle::phoneClick(QVRCoreLabel *label, const QString &text)
{
    takeScreenOf(label);
    m_phoneNumber = text;
    showSheet(PhoneSheetTag, {QStringLiteral("打电话")});
}

void CoreLabelLinkHandle::mobieClick(QVRCoreLabel *label, const QString &text)
{
    takeScreenOf(label);
    m_phoneNumber = text;
    showSheet(MobileSheetTag, {QStringLiteral("打电话"), QStringLiteral("发短信")});
}

QString CoreLabelLinkHandle::dialableNumber(const QString &number)
{
    QString ascii = number;
    for (QChar &c : ascii) {
        // Any non-ASCII decimal digit is rewritten by its value, not just the full-width ones:
        // U+FF15 has digitValue 5 and becomes '5'. ASCII digits are left as they are.
        if (c.isDigit() && c.unicode() > 0x7F && c.digitValue() >= 0)
            c = QChar(u'0' + c.digitValue());
        else if (c == QChar(0xFF0D)) // full-width hyphen-minus
            c = QLatin1Char('-');
    }
    return QVRLinkShowTool::normalizedPhoneNumber(ascii);
}

void CoreLabelLinkHandle::actionSheetClickedButtonAtIndex(int tag, int buttonIndex)
{
    const bool call = buttonIndex == 0;
    // Index 1 means a text message on the mobile sheet alone; the phone sheet has a single action,
    // so there it does nothing.
    const bool text = buttonIndex == 1 && tag == MobileSheetTag;
    if (!call && !text)
        return;
    const QString number = dialableNumber(m_phoneNumber);
    if (number.isEmpty()) {
        Log::warning(QStringLiteral("Not a phone number; nothing handed over"));
        return;
    }
    QVRLinkShowTool::openUrl(QUrl((call ? QStringLiteral("tel:") : QStringLiteral("sms:")) + number));
}

void CoreLabelLinkHandle::nameClick(QVRCoreLabel *label, const QString &text)
{
    takeScreenOf(label);
    const ContactNameLookupProtocol *store = ContactNameLookupProtocol::shared();
    if (!store || !m_controller)
        return;
    const auto person = store->getContactByName(text, UIViewControllerPelmo::coId(m_controller));
    if (!person)
        return;
    // Source 1, a colleague, opens the contact screen; 0 and 2, a friend and a cached member, both
    // open the friend screen.
    const QString identifier = person->source == 1 ? QStringLiteral("ContactInfoViewController")
                                                   : QStringLiteral("FriendDetailInfoViewController");
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (!screen)
        return;
    screen->setProperty("friendMid", person->mid);
    push(screen);
}
