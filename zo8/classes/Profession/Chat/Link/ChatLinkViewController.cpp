/*
 * Turns typed text into a link model and hands it to the screen that opened this one. The send
 * button and the Return key both run sendAction, which picks an address out of the text and passes
 * it to m_fetch; the answer comes back through fetchDone, which reports a failure or delivers the
 * link and closes the screen. m_generation ties each answer to the send that asked for it.
 * viewDidLoad must have run before sendAction, because it creates the text view that is read
 * there.
 */
#include "ChatLinkViewController.h"

#include "ChatLinkReceiver.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Public/PelmoURLFetchTool.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/QVRTextView.h"

#include "Foundation/QVRValidateUtil.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/Window.h"
#include "utils/ChosenFontScale.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Return sends instead of breaking the line.
class ReturnSends : public QObject {
public:
    ReturnSends(QObject *parent, std::function<void()> send) : QObject(parent), m_send(std::move(send)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning true swallows the key press, so the text view never inserts a line break.
        // Modifiers are not looked at, so Shift+Return sends too; Key_Enter is the keypad's key.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_send();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_send;
};

} // namespace

ChatLinkViewController::ChatLinkViewController(QWidget *parent)
    : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("ChatLinkViewController"));
    // The default fetch; setFetch replaces it. The tool is a child of the screen, so it is
    // destroyed with it.
    m_fetch = [](ChatLinkViewController *screen, const QString &address, Complete complete) {
        // A newer fetch replaces the running one.
        delete screen->m_fetchHandle;
        screen->m_fetchHandle = new PelmoURLFetchTool(screen);
        screen->m_fetchHandle->fetch(address, std::move(complete));
    };
}

ChatLinkViewController::~ChatLinkViewController() = default;

QString ChatLinkViewController::webAddressIn(const QString &text)
{
    if (!QVRValidateUtil::isURL(text))
        return {};
    // The match ends at whitespace, a quote or an angle bracket, which drops the words around the
    // address. An address with a scheme wins over a bare one, even one that stands earlier in the
    // text.
    static const QRegularExpression web(QStringLiteral(R"((https?://[^\s<>"]+))"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto match = web.match(text);
    if (match.hasMatch())
        return match.captured(1);
    // An address written without its scheme ("www.example.com").
    static const QRegularExpression bare(QStringLiteral(R"((?:^|\s)((?:[\w-]+\.)+[a-z]{2,}(?:[/?#][^\s<>"]*)?))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto plain = bare.match(text);
    // A bare address whose path or query holds another scheme's "://" is refused, and the result
    // is null.
    if (plain.hasMatch() && !plain.captured(1).contains(QLatin1String("://")))
        return QStringLiteral("http://") + plain.captured(1);
    return {};
}

int ChatLinkViewController::linkImageHeightFor(int screenWidth)
{
    // Only exact widths match: 375 gives 123, while 390 gives 0 and viewDidLoad then falls back to
    // 123.
    switch (screenWidth) {
    case 320:
        return 110;
    case 375:
        return 123;
    case 414:
        return 135;
    default:
        return 0;
    }
}

void ChatLinkViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // It opens as the first screen of its own stack: back closes it.
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("发链接"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 15, 15, 15);
    m_linkImage = new QLabel(QStringLiteral("🔗"), this);
    static_cast<QLabel *>(m_linkImage)->setAlignment(Qt::AlignCenter);
    const int height = linkImageHeightFor(QVRScreen::width());
    m_linkImage->setFixedHeight(height > 0 ? height : 123);
    m_linkImage->setStyleSheet(QStringLiteral("font-size:%1px;color:#4A90E2;").arg(ChosenFontScale::rounded(48)));
    layout->addWidget(m_linkImage);
    m_textView = new QVRTextView(this);
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setPlaceholderText(QStringLiteral("请输入或粘贴网址"));
    m_textView->setFixedHeight(100);
    m_textView->installEventFilter(new ReturnSends(this, [this] { sendAction(); }));
    layout->addWidget(m_textView);
    layout->addStretch();
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("发送"), [this] { sendAction(); });
}

void ChatLinkViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    if (m_textView)
        m_textView->setFocus();
}

void ChatLinkViewController::tapAction()
{
    if (m_textView)
        m_textView->clearFocus();
}

void ChatLinkViewController::sendAction()
{
    tapAction();
    // The HUD goes up before the check, so the rejecting branch has to take it down before it
    // shows its hint.
    ProgressHUD::showHUDAddedTo(this);
    const QString address = webAddressIn(m_textView->toPlainText());
    if (address.isEmpty()) {
        ProgressHUD::hideAllHUDsForView(this, false);
        DialogUtil::sharedInstance()->showDlgTextOnly(QVRScreen::keyWindow(), QStringLiteral(" 请输入正确的网址~"));
        return;
    }
    // Counted up only for text with an address. If a second send makes it 2, an answer still
    // carrying 1 is ignored.
    const quint64 generation = ++m_generation;
    // The guarded pointer turns null when the screen is destroyed, so a late answer does nothing.
    QPointer<ChatLinkViewController> self(this);
    m_fetch(this, address, [self, generation](bool ok, const PelmoURLModelPtr &link) {
        if (self)
            self->fetchDone(generation, ok, link);
    });
}

void ChatLinkViewController::fetchDone(quint64 generation, bool ok, const PelmoURLModelPtr &link)
{
    // Only the latest send's answer counts.
    if (generation != m_generation)
        return;
    // Reached by the latest answer only: a stale one leaves the HUD up for the send still running.
    ProgressHUD::hideAllHUDsForView(this, false);
    // After a failure the screen stays open with its text, so the address can be corrected and
    // sent again.
    if (!ok || !link) {
        auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("网页抓取失败"), QStringLiteral("确定"), {});
        alert->show(Window::keyWindow());
        return;
    }
    // A destroyed opener, or one that is no ChatLinkReceiver, gives null here; the screen then
    // closes without delivering the link.
    auto *receiver = dynamic_cast<ChatLinkReceiver *>(m_controller.data());
    if (receiver) {
        // The discussion id goes first, so the receiver has its target when the link arrives.
        if (discussData)
            receiver->setLinkDiscussionId(discussData->valueForKey(QStringLiteral("dId")).toString());
        receiver->sendURLMessage(link);
    }
    dismissViewController(true);
}
