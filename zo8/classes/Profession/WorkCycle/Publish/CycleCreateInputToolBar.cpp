/*
 * Switches a publishing screen between typing and an emoji page, and feeds emoji taps into the
 * text view. The toggle's checked state decides what the input callback receives: the page or
 * null. With install, that callback runs swapInput and then the host's relayout, so the host
 * measures the new input. Text changes flow back through textViewDidChange, which keeps the page's
 * send button in step.
 */
#include "CycleCreateInputToolBar.h"

#include "Core/Screens/PelmoImage.h"
#include "Profession/Chat/InputBar/InputBarImages.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/QVRTextView.h"

#include <QPushButton>

CycleCreateInputToolBar::CycleCreateInputToolBar(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("CycleCreateInputToolBar{background:white;border-top:1px solid #D0D0D0;}"));
    resize(QVRScreen::width(), kBarHeight);
    m_btnSign = new QPushButton(this);
    m_btnSign->setObjectName(QStringLiteral("btnSign"));
    m_btnSign->setFlat(true);
    m_btnSign->setCheckable(true);
    m_btnSign->setGeometry(8, 4, 36, 36);
    m_btnSign->setIconSize(QSize(30, 30));
    // One icon holds both pictures: the first shows while unchecked, the keyboard one (QIcon::On)
    // while checked.
    QIcon icon = InputBarImages::icon(QStringLiteral("chatting_setmode_biaoqing_btn_normal"));
    icon.addPixmap(InputBarImages::icon(QStringLiteral("chatting_setmode_keyboard_btn_normal")).pixmap(36, 36),
                   QIcon::Normal, QIcon::On);
    m_btnSign->setIcon(icon);
    // From unchecked, the click checks the button, the handler unchecks it, and btnSignAction
    // checks it again and sends the emoji page.
    connect(m_btnSign, &QPushButton::clicked, this, [this] {
        // Undo the click's own toggle: btnSignAction flips the state.
        m_btnSign->setChecked(!m_btnSign->isChecked());
        btnSignAction();
    });
    // Created without a parent, so the bar owns it until swapInput places it in a host.
    m_emojiView = new KDEmojiPageView(QRect(0, 0, QVRScreen::width(), KDEmojiPageView::kHeight));
    m_emojiView->setDelegate(this);
    // Sets the send button's first state; with no text view yet it is disabled.
    textViewDidChange();
}

CycleCreateInputToolBar::~CycleCreateInputToolBar()
{
    // The page may sit in the owner's view; it goes with the bar.
    delete m_emojiView;
}

QVRTextView *CycleCreateInputToolBar::makeTextView(QWidget *parent)
{
    auto *textView = new QVRTextView(parent);
    textView->setObjectName(QStringLiteral("textView"));
    textView->setPlaceholder(QStringLiteral("这一刻的想法..."));
    textView->setTextContainerInset(QMargins(10, 8, 10, 8));
    // The screens give it a fixed area.
    textView->setHeightFollowContent(false);
    return textView;
}

CycleCreateInputToolBar *CycleCreateInputToolBar::install(QWidget *host, QVRTextView *textView,
                                                          std::function<void()> relayout)
{
    auto *bar = new CycleCreateInputToolBar(host);
    bar->setTextView(textView);
    QPointer<QWidget> owner(host);
    // The bar stores this callback itself, so its own pointer is valid whenever the callback runs;
    // the host is guarded separately. relayout is called unchecked and must not be empty.
    bar->setInputCallback([bar, owner, relayout](QWidget *input) {
        if (!owner)
            return;
        bar->swapInput(owner, input);
        relayout();
    });
    return bar;
}

void CycleCreateInputToolBar::setTextView(QVRTextView *textView)
{
    m_textView = textView;
    if (m_textView)
        m_textView->setDidChangeHandler([this] { textViewDidChange(); });
    textViewDidChange();
}

void CycleCreateInputToolBar::swapInput(QWidget *host, QWidget *input)
{
    // Passing the current input again must not hide it first.
    if (m_input && m_input != input)
        m_input->hide();
    m_input = input;
    if (m_input) {
        // setParent hides a widget, so show has to follow it; raise then puts the input above its
        // siblings.
        m_input->setParent(host);
        m_input->show();
        m_input->raise();
        if (m_textView)
            m_textView->clearFocus();
    } else if (m_textView) {
        m_textView->setFocus(Qt::OtherFocusReason);
    }
}

void CycleCreateInputToolBar::btnSignAction()
{
    m_btnSign->setChecked(!m_btnSign->isChecked());
    if (m_inputCallback)
        m_inputCallback(m_btnSign->isChecked() ? m_emojiView : nullptr);
}

void CycleCreateInputToolBar::textViewDidChange()
{
    QPushButton *send = m_emojiView ? m_emojiView->sendButton() : nullptr;
    if (!send)
        return;
    // Text is not trimmed here: a single space already enables sending.
    const bool any = m_textView && !m_textView->text().isEmpty();
    const QString image =
        any ? QStringLiteral("EmotionsSendBtnGrey_ios_sel@2x.png") : QStringLiteral("EmotionsSendBtnGrey_ios7@2x.png");
    send->setEnabled(any);
    send->setIcon(QIcon(QPixmap::fromImage(PelmoImage::imageNamed(image))));
    send->setProperty("imageName", image);
}

void CycleCreateInputToolBar::emojiPageViewIconClick(KDEmojiPageView *, const QString &code)
{
    if (m_textView)
        m_textView->appendAttachmentText(code);
}

void CycleCreateInputToolBar::emojiPageViewDeleteClick(KDEmojiPageView *)
{
    if (m_textView)
        m_textView->removeLastAttachmentText();
}

void CycleCreateInputToolBar::emojiPageViewSendClick(KDEmojiPageView *)
{
    if (m_sendCallback)
        m_sendCallback();
}
