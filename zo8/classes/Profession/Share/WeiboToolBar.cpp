/*
 * Runs a reply input made of two sibling widgets in a host view: the input row and the emoji area
 * under it. showInView puts both into the host, restores the draft and takes the focus. From then
 * on the field's focus reports lead to keyboardWillShow and keyboardWillHide, which swap the face
 * button's pictures and tell the delegate. Edits run through textChanged, which sets both send
 * buttons and saves the draft. Sending hides the bar first and then runs the callback. m_showing,
 * m_following and m_emojiShow hold the state these steps share.
 */
#include "WeiboToolBar.h"

#include "Core/Storage/PelmoBaseStorageKeyModel.h"
#include "Profession/Chat/InputBar/InputBarImages.h"
#include "component/text/TextDraftStorage.h"
#include "component/text/UIExpandingTextView.h"
#include "Foundation/NSStrUtil.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"
#include "utils/ChosenFontScale.h"

#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <algorithm>

namespace {

QPushButton *imageButton(QWidget *parent, const QRect &frame, const QString &normal, const QString &highlighted)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    // A click must not take the focus from the text field: that would count as the keyboard
    // hiding.
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(frame);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
    InputBarImages::setButtonImages(button, normal, highlighted);
    return button;
}

void setEmojiSendImage(KDEmojiPageView *page, bool enabled)
{
    if (!page || !page->sendButton())
        return;
    page->sendButton()->setEnabled(enabled);
    page->sendButton()->setProperty("imageName", enabled ? QStringLiteral("EmotionsSendBtnGrey_ios_sel@2x.png")
                                                         : QStringLiteral("EmotionsSendBtnGrey_ios7@2x.png"));
}

}  // namespace

WeiboToolBar *WeiboToolBar::newToolBar()
{
    return new WeiboToolBar();
}

WeiboToolBar::WeiboToolBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WeiboToolBar"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF7, 0xF7, 0xF7));
    setPalette(palette);
    resize(375, kHeight);

    // Sized for a 375-point host until the real width is known; btnFaceAction sets the geometry
    // again before showing the page.
    m_emojiView = new KDEmojiPageView(QRect(0, 0, 375, kHeight), this);
    m_emojiView->setDelegate(this);
    m_emojiView->QWidget::hide();
    setEmojiSendImage(m_emojiView, false);

    // Made without a parent. showInView puts it into the host beside the bar, so it is not deleted
    // along with the bar's children and the destructor has to do it.
    m_row = new QWidget();
    m_row->setObjectName(QStringLiteral("WeiboToolBarRow"));
    m_row->setAutoFillBackground(true);
    QPalette rowPalette = m_row->palette();
    rowPalette.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    m_row->setPalette(rowPalette);
    // If the field's line grows from 33 to 40 points, the row is 44 + 7 = 51 high.
    m_row->resize(375, kRowHeight + fieldGrowth());
    m_line = new QLabel(m_row);
    m_line->setObjectName(QStringLiteral("toolbar_line.png"));
    m_line->setStyleSheet(QStringLiteral("background:#D0D0D0;"));
    m_line->setProperty("tag", 190);
    // Inside a constructor the virtual hooks resolve to this class's versions. A subclass that
    // replaces one gets it only by calling finishSetup() again from its own constructor.
    finishSetup();
    QWidget::setVisible(false);
    m_row->hide();
}

WeiboToolBar::~WeiboToolBar()
{
    if (host())
        host()->removeEventFilter(this);
    if (m_textView)
        m_textView->setDelegate(nullptr);
    delete m_row.data();  // a sibling in the host, not a child (null once the host deleted it)
}

void WeiboToolBar::finishSetup()
{
    // All four are null on the constructor's run. On a later run the old controls live on until
    // the event loop gets to them, so the members are cleared before the hooks fill them again.
    for (QWidget *old : {static_cast<QWidget *>(m_at), static_cast<QWidget *>(m_face),
                         static_cast<QWidget *>(m_textView), static_cast<QWidget *>(m_send)}) {
        if (old)
            old->deleteLater();
    }
    m_at = nullptr;
    m_face = nullptr;
    m_textView = nullptr;
    m_send = nullptr;
    setupAtButton();
    setupFaceButton();
    setupTextView();
    setupSendButton();
    // Comes last because it reads the widths the hooks gave the controls.
    placeRow(0);
}

// How much the field's line grows at the chosen size; the row grows with it.
int WeiboToolBar::fieldGrowth()
{
    return ChosenFontScale::grown(kFieldHeight, 15.0) - kFieldHeight;
}

void WeiboToolBar::setupAtButton()
{
    m_at = imageButton(m_row, QRect(5, kRowHeight - 38, 32, 32), QStringLiteral("Weibo_ToolBar_At"),
                       QStringLiteral("Weibo_ToolBar_At_sel"));
    if (m_at->icon().isNull()) {
        // Without its picture the sign is a text, as large as the chosen size.
        const QFont designed = m_at->font();
        m_at->setFont(ChosenFontScale::scaled(designed));
        const int side = ChosenFontScale::grown(32, designed);
        // Kept square. placeRow reads the width, so a larger sign moves the face button and the
        // field to the right.
        m_at->resize(side, side);
        m_at->setText(QStringLiteral("@"));
    }
    m_at->setObjectName(QStringLiteral("atButton"));
    connect(m_at, &QPushButton::clicked, this, &WeiboToolBar::btnAtAction);
}

void WeiboToolBar::setupFaceButton()
{
    m_face = imageButton(m_row, QRect(37, kRowHeight - 38, 32, 32), QString(), QString());
    m_face->setObjectName(QStringLiteral("faceButton"));
    // The button was made with empty picture names; this gives it the emoji pictures.
    setFaceImages(false);
    connect(m_face, &QPushButton::clicked, this, &WeiboToolBar::btnFaceAction);
}

void WeiboToolBar::setupTextView()
{
    // The width 375 - 135 = 240 is what placeRow works out for a 375-point host with the buttons
    // at their designed sizes.
    m_textView = new UIExpandingTextView(QRect(72, 5, 375 - 135, kFieldHeight + fieldGrowth()), true, m_row);
    m_textView->setObjectName(QStringLiteral("replyText"));
    m_textView->setDefaultLeft(true);
    // The typed text and the placeholder at the chosen size; the lines
    // measured in that font.
    m_textView->setFont(ChosenFontScale::font(15));
    m_textView->setMaximumNumberOfLines(kMaxLines);
    m_textView->setDelegate(this);
}

void WeiboToolBar::setupSendButton()
{
    m_send = new QPushButton(QStringLiteral("发送"), m_row);
    m_send->setObjectName(QStringLiteral("sendButton"));
    m_send->setFocusPolicy(Qt::NoFocus);
    QFont bold = m_send->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    m_send->setFont(ChosenFontScale::scaled(bold));
    // 48 × 28 until its title needs more.
    m_send->resize(std::max(48, UIStyle::textWidth(m_send->font(), m_send->text()) + 12), ChosenFontScale::grown(28, bold));
    m_send->setStyleSheet(QStringLiteral(
        "QPushButton{color:black;background:#FFFFFF;border:1px solid #C8C8C8;border-radius:4px;}"
        "QPushButton:pressed{background:#E0E0E0;}QPushButton:disabled{color:#A0A0A0;}"));
    // Stays off until textChanged finds text in the field.
    m_send->setEnabled(false);
    connect(m_send, &QPushButton::clicked, this, &WeiboToolBar::send);
}

int WeiboToolBar::hostHeight() const
{
    return host() ? host()->height() : 0;
}

int WeiboToolBar::hostWidth() const
{
    return host() ? host()->width() : 375;
}

QVRTextView *WeiboToolBar::internalTextView() const
{
    return m_textView ? m_textView->internalTextView() : nullptr;
}

QString WeiboToolBar::text() const
{
    return m_textView ? m_textView->text() : QString();
}

// The row sits `bottomCover` points above the host's bottom edge; its
// controls keep their distance to the row's bottom as it grows.
void WeiboToolBar::placeRow(int bottomCover)
{
    // Null once the host has deleted the row.
    if (!m_row)
        return;
    const int w = hostWidth();
    const int h = m_row->height();
    // In a host 600 high with the emoji page up, a 44-point row gets its top at 600 - 216 - 44 =
    // 340.
    m_row->setGeometry(0, hostHeight() - bottomCover - h, w, h);
    // Left to right: @, the face key, the field and 发送, each as wide as
    // the chosen size makes it.
    const int atWidth = m_at ? m_at->width() : 32;
    // With a 32-point @ button this is 72. A 375-point host and a 48-point send button then leave
    // the field 375 - 72 - 48 - 15 = 240, which puts the send button at 317 and leaves 10 free at
    // the right.
    const int fieldX = 5 + atWidth + 32 + 3;
    const int sendWidth = m_send ? m_send->width() : 48;
    if (m_textView)
        m_textView->setFrame(QRect(fieldX, 5, qMax(0, w - fieldX - sendWidth - 15), m_textView->height()));
    if (m_at)
        m_at->move(5, h - 6 - m_at->height());
    if (m_face)
        m_face->move(5 + atWidth, h - 38);
    // Reads the field's new frame, so it has to come after setFrame.
    if (m_send && m_textView)
        m_send->setGeometry(m_textView->x() + m_textView->width() + 5, h - 8 - m_send->height(), sendWidth,
                            m_send->height());
    m_line->setGeometry(0, h - 1, w, 1);
}

void WeiboToolBar::showInView(QWidget *view, const QString &placeString,
                              const std::shared_ptr<PelmoBaseStorageKeyModel> &key, SendCallback sendCallback)
{
    if (!view)
        return;
    // Set before the early return: a bar already shown in this view takes the new callback and
    // follows the focus again, while its key, placeholder and text stay.
    m_following = true;
    m_sendCallback = std::move(sendCallback);
    if (m_showing && host() == view)
        return;
    // Has to come before setParent, after which host() names the new view.
    if (host() && host() != view)
        host()->removeEventFilter(this);
    // setParent hides a widget, which is why both are shown again further down.
    setParent(view);
    m_row->setParent(view);
    view->installEventFilter(this);
    m_showing = true;
    m_emojiShow = false;
    m_key = key;
    // Without a key this stays empty, and drafts are then neither loaded nor saved.
    m_keyText = key ? TextDraftStorage::prepareKey(*key, 0) : QString();
    m_emojiView->QWidget::hide();
    // Below the host until the emoji page needs it.
    setGeometry(0, view->height(), view->width(), kHeight);
    placeRow(0);
    QWidget::setVisible(true);
    m_row->show();
    raise();
    m_row->raise();
    m_textView->setPlaceholder(placeString);
    m_prePlaceStr = placeString;
    if (!m_keyText.isEmpty()) {
        // Change reports that setText sets off must not reach the delegate or the storage as
        // typing. The one textChanged() afterwards reports the finished text. A key without a
        // draft empties the field.
        m_restoring = true;
        m_textView->setText(TextDraftStorage::load(m_keyText).value_or(QString()));
        m_restoring = false;
        textChanged();
    }
    m_textView->becomeFirstResponder();
    // A field that already had the focus may send no new begin report, so the step is run by hand.
    // Running it twice gives the same layout.
    if (m_textView->internalTextView()->hasFocus())
        keyboardWillShow();
}

void WeiboToolBar::hideWithAnimation(bool animated)
{
    Q_UNUSED(animated)
    if (!m_showing)
        return;
    // Cleared before the focus goes, so that the field's end-of-editing report returns early and
    // the delegate hears of the hiding from the call below. After setHidden, m_following is false
    // and the delegate is not told here.
    m_showing = false;
    m_textView->resignFirstResponder();
    // The keyboard goes with the bar: the owner hears it once.
    if (m_following && m_delegate)
        m_delegate->weiboToolBarWillHide(this);
    m_following = false;
    if (host())
        host()->removeEventFilter(this);
    m_emojiView->QWidget::hide();
    QWidget::setVisible(false);
    m_row->hide();
}

void WeiboToolBar::setHidden(bool hidden)
{
    QWidget::setVisible(!hidden);
    m_row->setVisible(!hidden);
    // m_showing is left alone, so edits still save the draft while the focus steps stop.
    m_following = false;
}

void WeiboToolBar::superViewDidAppear()
{
    if (m_showing && !m_emojiView->isVisible())
        m_textView->becomeFirstResponder();
}

void WeiboToolBar::draftSent(PelmoBaseStorageKeyModel &key)
{
    // The second argument has to match the one in showInView, or the prepared key would name a
    // different draft.
    TextDraftStorage::clear(TextDraftStorage::prepareKey(key, 0));
}

void WeiboToolBar::send()
{
    if (NSStrUtil::isEmptyOrNull(text()))
        return;
    // The draft stays until the owner reports the reply went (draftSent).
    m_textView->resignFirstResponder();
    hideWithAnimation(true);
    // A copy, because the callback may show the bar again and so replace m_sendCallback while it
    // runs. The bar is already hidden by then, but its text has not been cleared and can still be
    // read.
    const SendCallback callback = m_sendCallback;
    if (callback)
        callback();
}

void WeiboToolBar::btnAtAction()
{
    if (m_delegate)
        m_delegate->weiboToolBarAtButtonClickBlock(this);
}

void WeiboToolBar::btnFaceAction()
{
    if (!m_showing)
        return;
    if (m_emojiShow) {
        m_emojiView->QWidget::hide();
        // Puts the bar just below the host's bottom edge, out of sight.
        setGeometry(0, hostHeight(), hostWidth(), kHeight);
        m_textView->becomeFirstResponder();
        // Without the focus no begin report comes, and the row would stay up above an empty area
        // with m_emojiShow still set.
        if (!m_textView->internalTextView()->hasFocus())
            keyboardWillShow();
        return;
    }
    // In a host 600 high the bar covers 384 to 600 and a 44-point row sits at 340, so the delegate
    // is told 600 - 340 = 260.
    setGeometry(0, hostHeight() - kHeight, hostWidth(), kHeight);
    m_emojiView->setGeometry(0, 0, hostWidth(), kHeight);
    m_emojiView->show();
    m_emojiView->raise();
    placeRow(kHeight);
    // Either branch aims at keyboardWillHide, which sets m_emojiShow. A field without the focus
    // has none to lose and would send no report.
    if (m_textView->internalTextView()->hasFocus())
        m_textView->resignFirstResponder();  // the keyboard-will-hide step follows
    else
        keyboardWillHide();
    // Told after the hide step, so the delegate's last word is the height now covered.
    if (m_delegate)
        m_delegate->weiboToolBarWillShow(this, float(hostHeight() - m_row->y()));
}

void WeiboToolBar::keyboardWillShow()
{
    if (!m_following)
        return;
    m_emojiView->QWidget::hide();
    setGeometry(0, hostHeight(), hostWidth(), kHeight);
    placeRow(0);
    // Told before m_emojiShow changes, so emojiShowing() read inside this call still gives the old
    // state.
    if (m_delegate)
        m_delegate->weiboToolBarWillShow(this, float(hostHeight() - m_row->y()));
    m_emojiShow = false;
    setFaceImages(false);
}

// Leaves the row where it is, since btnFaceAction has already placed it. After a plain loss of
// focus m_emojiShow is set with no page on screen, and the next click on the face button brings
// the focus back to the field.
void WeiboToolBar::keyboardWillHide()
{
    if (!m_following)
        return;
    if (m_delegate)
        m_delegate->weiboToolBarWillHide(this);
    m_emojiShow = true;
    setFaceImages(true);
}

void WeiboToolBar::setFaceImages(bool keyboard)
{
    if (!m_face)
        return;
    if (keyboard)
        InputBarImages::setButtonImages(m_face, QStringLiteral("chatting_setmode_keyboard_btn_normal"),
                                        QStringLiteral("chatting_setmode_keyboard_btn_pressed"));
    else
        InputBarImages::setButtonImages(m_face, QStringLiteral("chatting_setmode_biaoqing_btn_normal"),
                                        QStringLiteral("chatting_setmode_biaoqing_btn_pressed"));
    m_face->setProperty("imageName", keyboard ? QStringLiteral("chatting_setmode_keyboard_btn_normal")
                                              : QStringLiteral("chatting_setmode_biaoqing_btn_normal"));
}

void WeiboToolBar::expandingTextViewDidBeginEditing(UIExpandingTextView *)
{
    keyboardWillShow();
}

void WeiboToolBar::expandingTextViewDidEndEditing(UIExpandingTextView *)
{
    // Focus going to another window or a pop-up is no keyboard change.
    if (!m_showing || !isActiveWindow())
        return;
    keyboardWillHide();
}

void WeiboToolBar::expandingTextViewDidChange(UIExpandingTextView *)
{
    textChanged();
}

void WeiboToolBar::textChanged()
{
    const bool filled = !text().isEmpty();
    m_send->setEnabled(filled);
    setEmojiSendImage(m_emojiView, filled);
    // The send buttons follow a restored text too; only the report and the saving are held back.
    if (m_restoring)
        return;
    if (m_delegate)
        m_delegate->weiboToolBarTextDidChange(this, text());
    // An emptied field is saved as well, so that clearing the text reaches the stored draft.
    if (!m_keyText.isEmpty() && m_showing)
        TextDraftStorage::save(m_keyText, text());
}

void WeiboToolBar::expandingTextViewWillChangeHeight(UIExpandingTextView *, float height)
{
    // Negative when the field grows: from 33 to 51 gives -18, so the row's top moves up by 18
    // while its bottom stays.
    const int d = m_textView->height() - int(height);
    QRect row = m_row->geometry();
    row.setTop(row.top() + d);
    m_row->setGeometry(row);
    // Recovers the cover from the row's own bottom, so one line serves both layouts. QRect's
    // bottom is top + height - 1, hence the - 1: in a host 600 high, a bottom of 599 gives 0 and
    // one of 383 gives 216.
    placeRow(hostHeight() - row.bottom() - 1);
    if (d != 0 && m_delegate && m_showing)
        m_delegate->weiboToolBarWillShow(this, float(hostHeight() - m_row->y()));
}

std::optional<bool> WeiboToolBar::expandingTextViewShouldReturn(UIExpandingTextView *)
{
    if (!NSStrUtil::isEmptyOrNull(text()))
        send();
    // The answer is false whether or not anything was sent.
    return false;
}

void WeiboToolBar::emojiPageViewIconClick(KDEmojiPageView *, const QString &code)
{
    if (!code.isEmpty())
        m_textView->internalTextView()->appendAttachmentText(code);
}

void WeiboToolBar::emojiPageViewDeleteClick(KDEmojiPageView *)
{
    m_textView->internalTextView()->removeLastAttachmentText();
}

void WeiboToolBar::emojiPageViewSendClick(KDEmojiPageView *)
{
    send();
}

bool WeiboToolBar::eventFilter(QObject *watched, QEvent *event)
{
    // Both widgets are placed by hand, so a resized host would leave them at the old edge. The
    // event is only watched and goes on to the base class.
    if (watched == host() && event->type() == QEvent::Resize && m_showing) {
        // Asks the page itself, because m_emojiShow is also set after a plain loss of focus.
        if (m_emojiView->isVisible()) {
            setGeometry(0, hostHeight() - kHeight, hostWidth(), kHeight);
            m_emojiView->setGeometry(0, 0, hostWidth(), kHeight);
            placeRow(kHeight);
        } else {
            setGeometry(0, hostHeight(), hostWidth(), kHeight);
            placeRow(0);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WeiboToolBar::keepAbove(TableView *table, const QRect &row)
{
    if (!table || row.isNull())
        return;
    const int room = table->viewport()->height() - kHeight;
    // With a viewport of 600 and an offset of 100, the free part ends at 100 + 384 = 484. A row
    // ending at 520 is 36 too low, so the offset becomes 136. A row that already fits is not
    // moved.
    const int hidden = row.bottom() - (table->contentOffsetY() + room);
    if (hidden > 0)
        table->setContentOffsetY(table->contentOffsetY() + hidden);
}
