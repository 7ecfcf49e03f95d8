/*
 * Drives the chat input row and the panels under it as a small state machine. Buttons only pick a
 * state; setShowType() carries it out: 0 is at rest, 1 typing, 2 emoji pages, 3 the tool board and
 * 4 hold-to-talk. It moves the panels, places the row above them and reports the row's top to the
 * delegate. Changes in the text arrive through the field's delegate calls, which resize the row,
 * swap the send and add buttons and save the draft. The row grows upwards from a fixed bottom
 * edge, and closed panels are parked below the parent's edge.
 */
#include "FaceToolBar.h"

#include "FaceToolBarDelegate.h"
#include "FaceToolBoard.h"
#include "InputBarImages.h"
#include "QVRVoiceRecordButton.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Storage/PelmoBaseStorageKeyModel.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "component/text/StorageTextView.h"
#include "component/text/UIExpandingTextView.h"
#include "foundation/UserDefaults.h"
#include "ui/UIStyle.h"
#include "utils/ChosenFontScale.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace {

QString loginMid()
{
    return PelmoMainModuleProtocol::currentMid();
}

QPushButton *roundButton(QWidget *parent, const QRect &frame, const QString &normal, const QString &highlighted)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setGeometry(frame);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"));
    InputBarImages::setButtonImages(button, normal, highlighted);
    return button;
}

} // namespace

// superView must not be null and should have its size already, since the first layout is computed
// from it. As the QObject parent it also deletes the bar.
FaceToolBar::FaceToolBar(QWidget *superView, unsigned from)
    : QObject(superView), m_superView(superView), m_from(from)
{
    const int width = superView->width();
    const int sw = screenWidth();
    const int rowHeight = kRowHeight + fieldGrowth();

    m_toolBar = new QWidget(superView);
    m_toolBar->setObjectName(QStringLiteral("FaceToolBarRow"));
    m_toolBar->setAutoFillBackground(true);
    QPalette palette = m_toolBar->palette();
    palette.setColor(QPalette::Window, QColor(0xF8, 0xF8, 0xF8));
    m_toolBar->setPalette(palette);
    m_toolBar->setGeometry(0, superView->height() - rowHeight, width, rowHeight);

    m_line = new QLabel(m_toolBar);
    m_line->setObjectName(QStringLiteral("toolbar_line.png"));
    m_line->setStyleSheet(QStringLiteral("background:#D0D0D0;"));
    m_line->setGeometry(0, rowHeight - 1, sw, 1);
    m_line->setProperty("tag", 190);

    m_sendButton = new QPushButton(QStringLiteral("发送"), m_toolBar);
    QFont bold = m_sendButton->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    m_sendButton->setFont(ChosenFontScale::scaled(bold));
    m_sendButton->setStyleSheet(QStringLiteral(
        "QPushButton{color:black;background:#FFFFFF;border:1px solid #C8C8C8;border-radius:4px;}"
        "QPushButton:pressed{background:#E0E0E0;}"));
    // 41 × 30 until its title needs more; 8 points off the right edge.
    const int sendWidth = std::max(kSendWidth, UIStyle::textWidth(m_sendButton->font(), m_sendButton->text()) + 10);
    const int sendHeight = ChosenFontScale::grown(30, bold);
    // Placed from the row's bottom edge, like the round buttons, so that it stays on the last line
    // when the text makes the row higher.
    m_sendButton->setGeometry(QRect(sw - 8 - sendWidth, rowHeight - 6 - sendHeight, sendWidth, sendHeight));
    m_sendButton->hide();
    connect(m_sendButton, &QPushButton::clicked, this, &FaceToolBar::sendAction);
    // A wider 发送 takes its room from the field and moves the face key along.
    const int extra = sendWidth - kSendWidth;

    // With extra at 0 the field ends 85 short of the right edge, just before the face key at 83.
    // If the send button is 20 wider than kSendWidth, the field ends at 105 and the face key
    // starts at 103.
    m_textView = new UIExpandingTextView(QRect(50, 5, sw - 135 - extra, kFieldHeight + fieldGrowth()), true, m_toolBar);
    m_textView->setDefaultLeft(true);
    // The typed text and the placeholder at the chosen size; the lines
    // measured in that font.
    m_textView->setFont(ChosenFontScale::font(15));
    // Read once here for the login user. With "1" the Return key is left to the field; otherwise
    // expandingTextViewShouldReturn() sends the text.
    if (UserDefaults::standardUserDefaults().stringForKey(UserDefaultsKeyManager::getEnterSettings(loginMid()))
        == QLatin1String("1"))
        m_enter = QStringLiteral("1");
    m_textView->setMaximumNumberOfLines(5);
    m_textView->setDelegate(this);

    m_recordButton = QVRVoiceRecordButton::newButton(sw, m_toolBar);
    // In the field's place, as high as the field.
    m_recordButton->resize(m_recordButton->width() - extra, m_textView->height());
    m_recordButton->setStyleSheet(m_recordButton->styleSheet() + QStringLiteral("border:1px solid #D3D3D3;"));
    m_recordButton->hide();

    m_addButton = roundButton(m_toolBar, QRect(sw - 44, rowHeight - 39, 34, 34), QStringLiteral("TypeSelectorBtn_Black"),
                              QStringLiteral("TypeSelectorBtnHL_Black"));
    connect(m_addButton, &QPushButton::clicked, this, &FaceToolBar::btAddClick);
    m_faceButton = roundButton(m_toolBar, QRect(width - 83 - extra, rowHeight - 39, 34, 34),
                               QStringLiteral("chatting_setmode_biaoqing_btn_normal"),
                               QStringLiteral("chatting_setmode_biaoqing_btn_pressed"));
    connect(m_faceButton, &QPushButton::clicked, this, &FaceToolBar::btnFaceClick);
    m_voiceButton = roundButton(m_toolBar, QRect(8, rowHeight - 39, 34, 34), QStringLiteral("ToolViewInputVoice"),
                                QStringLiteral("ToolViewInputVoiceHL"));
    connect(m_voiceButton, &QPushButton::clicked, this, &FaceToolBar::btnVoiceClick);

    if (!m_mediaView)
        buildBoard();
    // Widgets added later to the same parent are stacked above earlier ones, so the row is raised
    // after the board has been built.
    m_toolBar->raise();
    m_toolBar->show();
}

FaceToolBar::~FaceToolBar()
{
    // The row's widgets belong to the parent view and may outlive the bar:
    // a later focus change must not reach it.
    m_textView->setDelegate(nullptr);
}

int FaceToolBar::parentHeight() const
{
    return m_superView ? m_superView->height() : 0;
}

int FaceToolBar::screenWidth() const
{
    // The chat screen spans the window, so its width stands for the screen's.
    return m_superView ? m_superView->width() : 0;
}

void FaceToolBar::buildBoard()
{
    m_mediaView = FaceToolBoard::build(m_superView, this, m_from, screenWidth());
}

void FaceToolBar::setStorageKey(const std::shared_ptr<PelmoBaseStorageKeyModel> &key)
{
    // A null key switches draft saving off and leaves the text in the field as it is.
    m_storageKey = key;
    if (!key)
        return;
    StorageTextView::loadFromStorageForKey(m_textView, key);
    // The restored text (or none) is measured and reported like typing.
    m_textView->textViewDidChange();
}

void FaceToolBar::moveRowTo(int y)
{
    // While typing, the row is held on the bottom edge. Moves are refused in that state, which is
    // why setShowType() sets the geometry itself for type 1.
    if (m_showType == 1)
        return;
    showToolBar(float(y));
}

void FaceToolBar::showToolBar(float y)
{
    if (m_showType == 1 || !m_superView)
        return;
    m_toolBar->setGeometry(0, int(y), m_superView->width(), m_toolBar->height());
}

void FaceToolBar::setShowType(unsigned type)
{
    // A repeated state ends here: nothing moves and the delegate gets no report.
    if (type == m_showType)
        return;
    // Stored before the row is moved. When typing ends, moveRowTo() would still see type 1 and
    // refuse the move if this came later.
    m_showType = type;
    // Entering or leaving voice mode changes the row's height first.
    if (type <= 4)
        setVoiceMode(type == 4);
    // Must be read after setVoiceMode(), which can change the height; the positions below are all
    // counted from it.
    const int rowHeight = m_toolBar->height();
    switch (type) {
    case 0:
        hideEmojiPages();
        if (m_mediaView)
            m_mediaView->move(0, parentHeight());
        m_textView->resignFirstResponder();
        moveRowTo(parentHeight() - rowHeight);
        break;
    case 1:
        if (m_mediaView)
            m_mediaView->move(0, parentHeight());
        hideEmojiPages();
        m_textView->becomeFirstResponder();
        // No on-screen keyboard: the row rests on the bottom edge.
        m_toolBar->setGeometry(0, parentHeight() - rowHeight, m_superView->width(), rowHeight);
        break;
    case 2:
        if (m_mediaView)
            m_mediaView->move(0, parentHeight());
        showEmojiPages();
        m_textView->resignFirstResponder();
        // The row sits on top of the panel. In a parent 600 high, a panel of 200 and a row of 50
        // put the row's top at 350.
        moveRowTo(parentHeight() - kPanelHeight - rowHeight);
        break;
    case 3:
        if (m_mediaView) {
            // The board's height follows the chosen text size, so it is worked out anew at each
            // opening. The emoji pages keep the fixed kPanelHeight.
            m_mediaView->setGeometry(0, parentHeight() - toolPanelHeight(), m_superView->width(), toolPanelHeight());
            m_mediaView->raise();
        }
        hideEmojiPages();
        m_textView->resignFirstResponder();
        moveRowTo(parentHeight() - toolPanelHeight() - rowHeight);
        break;
    case 4:
        if (m_mediaView)
            m_mediaView->move(0, parentHeight());
        hideEmojiPages();
        m_textView->resignFirstResponder();
        moveRowTo(parentHeight() - rowHeight);
        break;
    default:
        return;
    }
    // Reported last, when the row has reached its new place, so the value already allows for an
    // open panel.
    if (m_delegate)
        m_delegate->viewHeight(m_toolBar->y());
}

// What one line of text adds to the field at the chosen size. Row and field both grow by it, so
// the margins around the field stay the same.
int FaceToolBar::fieldGrowth()
{
    return ChosenFontScale::grown(kFieldHeight, 15.0) - kFieldHeight;
}

int FaceToolBar::toolPanelHeight()
{
    return ChosenFontScale::grown(kPanelHeight, FaceToolBoard::kCaptionPoints);
}

void FaceToolBar::showEmojiPages()
{
    // The pages are built on first use and then kept. Without a factory there is no view, and only
    // the button's picture changes.
    if (!m_emoji.view && m_emojiFactory) {
        m_emoji = m_emojiFactory(QRect(0, parentHeight(), screenWidth(), kPanelHeight), m_superView, this);
        // The new pages' send button has not seen the current text yet. The null view marks this
        // as a refresh, so no text change is reported and no draft is saved.
        expandingTextViewDidChange(nullptr);
    }
    if (m_emoji.view) {
        m_emoji.view->setGeometry(0, parentHeight() - kPanelHeight, m_superView->width(), kPanelHeight);
        m_emoji.view->show();
        m_emoji.view->raise();
    }
    InputBarImages::setButtonImages(m_faceButton, QStringLiteral("chatting_setmode_keyboard_btn_normal"),
                                    QStringLiteral("chatting_setmode_keyboard_btn_pressed"));
}

void FaceToolBar::hideEmojiPages()
{
    // The pages are moved below the bottom edge instead of being destroyed, ready for the next
    // opening.
    if (m_emoji.view)
        m_emoji.view->setGeometry(0, parentHeight(), m_superView->width(), kPanelHeight);
    // The keyboard picture stands for "back to typing" only while the faces show.
    InputBarImages::setButtonImages(m_faceButton, QStringLiteral("chatting_setmode_biaoqing_btn_normal"),
                                    QStringLiteral("chatting_setmode_biaoqing_btn_pressed"));
}

void FaceToolBar::setVoiceMode(bool on)
{
    if (on == inVoiceMode())
        return;
    m_textView->setVisible(!on);
    // This button's hidden flag is the voice mode itself. showSendOrAdd() below reads it, so it
    // must be switched first.
    m_recordButton->setVisible(on);
    // The hold-to-talk button is one line high whatever the hidden text
    // holds; the text's height comes back with the field.
    setRowHeight(on ? kRowHeight + fieldGrowth() : m_textView->height() + (kRowHeight - kFieldHeight));
    showSendOrAdd();
    if (on)
        InputBarImages::setButtonImages(m_voiceButton, QStringLiteral("chatting_setmode_keyboard_btn_normal"),
                                        QStringLiteral("chatting_setmode_keyboard_btn_pressed"));
    else
        InputBarImages::setButtonImages(m_voiceButton, QStringLiteral("ToolViewInputVoice"),
                                        QStringLiteral("ToolViewInputVoiceHL"));
}

void FaceToolBar::btAddClick()
{
    setShowType(m_showType == 3 ? 1 : 3);
}

void FaceToolBar::btnVoiceClick()
{
    setShowType(m_showType == 4 ? 1 : 4);
}

void FaceToolBar::btnFaceClick()
{
    // From any other state the faces open at once; a second click types.
    setShowType(m_showType == 2 ? 1 : 2);
}

void FaceToolBar::dismissKeyBoard()
{
    // Hold-to-talk outlasts a dismissal: with the record button showing the state stays 4, and
    // from any other state the bar goes to rest.
    setShowType(m_recordButton->isHidden() ? 0 : 4);
}

void FaceToolBar::superViewDidAppear()
{
    // State 1 means that the field has the focus. Calling setShowType(1) again would return early
    // as a repeat, so the focus is asked for directly.
    if (m_showType == 1)
        m_textView->becomeFirstResponder();
}

void FaceToolBar::superViewDidResize()
{
    if (!m_superView)
        return;
    const int w = m_superView->width();
    // Right-hand controls keep their distance to the right edge.
    m_addButton->move(w - 44, m_addButton->y());
    // The button's width already holds what its title needed, so the surplus is taken from it
    // without measuring again.
    const int extra = m_sendButton->width() - kSendWidth;
    m_faceButton->move(w - 83 - extra, m_faceButton->y());
    m_sendButton->move(w - 8 - m_sendButton->width(), m_sendButton->y());
    m_textView->setGeometry(m_textView->x(), m_textView->y(), w - 135 - extra, m_textView->height());
    m_recordButton->setGeometry(m_recordButton->x(), m_recordButton->y(), w - 135 - extra, m_recordButton->height());
    m_line->setGeometry(0, m_toolBar->height() - 1, w, 1);
    const int rowHeight = m_toolBar->height();
    // The height kept free below the row: that of the open panel, or 0 when none is open.
    const int panel = m_showType == 2 ? kPanelHeight : m_showType == 3 ? toolPanelHeight() : 0;
    m_toolBar->setGeometry(0, parentHeight() - rowHeight - panel, w, rowHeight);
    if (m_mediaView) {
        // A closed board lies with its top on the parent's bottom edge. That edge moves with a
        // resize, so closed panels are placed again as well as open ones.
        m_mediaView->setGeometry(0, parentHeight() - (m_showType == 3 ? toolPanelHeight() : 0), w, toolPanelHeight());
        FaceToolBoard::layOut(m_mediaView, w);
    }
    if (m_emoji.view)
        m_emoji.view->setGeometry(0, parentHeight() - (m_showType == 2 ? kPanelHeight : 0), w, kPanelHeight);
}

void FaceToolBar::expandingTextViewWillChangeHeight(UIExpandingTextView *view, float height)
{
    (void)view;
    // In voice mode the row keeps one line; leaving it takes the field's height.
    if (inVoiceMode())
        return;
    // The field must still have its old height at this call. Going from 36 to 54 in a row of 50
    // gives 50 - (36 - 54) = 68.
    setRowHeight(m_toolBar->height() - (m_textView->height() - int(height)));
    if (m_delegate)
        m_delegate->viewHeight(m_toolBar->y());
}

void FaceToolBar::setRowHeight(int height)
{
    QRect row = m_toolBar->geometry();
    // QRect::bottom() is one less than the real lower edge, hence the + 1. A row at 550 with
    // height 50 has bottom 599; a height of 70 puts its top at 530 and leaves the lower edge where
    // it was.
    row.setTop(row.bottom() + 1 - height);
    m_toolBar->setGeometry(row);
    // The buttons keep their distance to the row's bottom edge.
    for (QWidget *button : {static_cast<QWidget *>(m_addButton), static_cast<QWidget *>(m_faceButton),
                            static_cast<QWidget *>(m_voiceButton)})
        button->move(button->x(), height - 39);
    m_sendButton->move(m_sendButton->x(), height - 6 - m_sendButton->height());
    m_line->setGeometry(0, height - 1, screenWidth(), 1);
}

bool FaceToolBar::inVoiceMode() const
{
    // isHidden() tells what was set on the button itself. isVisible() would also be false while
    // the parent is not on screen, and the mode would be misread.
    return !m_recordButton->isHidden();
}

void FaceToolBar::showSendOrAdd()
{
    // The text hidden behind the hold-to-talk button is not offered for sending.
    const bool offer = !m_textView->text().isEmpty() && !inVoiceMode();
    // Both buttons use the right-hand corner of the row, so exactly one of them is shown.
    m_sendButton->setVisible(offer);
    m_addButton->setVisible(!offer);
}

void FaceToolBar::expandingTextViewDidChange(UIExpandingTextView *view)
{
    (void)view;
    const QString text = m_textView->text();
    const bool empty = text.isEmpty();
    if (m_emoji.sendButton) {
        m_emoji.sendButton->setEnabled(!empty);
        m_emoji.sendButton->setProperty("imageName", empty ? QStringLiteral("EmotionsSendBtnGrey_ios7@2x.png")
                                                           : QStringLiteral("EmotionsSendBtnGrey_ios_sel@2x.png"));
    }
    if (view && m_delegate)
        m_delegate->toolBarTextChange(this, text);
    // Nothing is saved while m_storageKey is null, which sendAction() uses to empty the field
    // without touching the draft.
    if (view && m_storageKey)
        StorageTextView::saveToStorageForKey(m_textView, m_storageKey);
    showSendOrAdd();
}

std::optional<bool> FaceToolBar::expandingTextViewShouldReturn(UIExpandingTextView *view)
{
    (void)view;
    if (m_enter == QLatin1String("1"))
        return true;
    // Return stands in for the send button here, and false tells the field not to handle the key
    // as well.
    sendAction();
    return false;
}

std::optional<bool> FaceToolBar::expandingTextViewShouldChangeTextInRange(UIExpandingTextView *view,
                                                                          const QVRTextRange &range,
                                                                          const QString &replacement)
{
    (void)view;
    return m_textView->internalTextView()->shouldChangeTextInRange(range, replacement);
}

void FaceToolBar::sendAction()
{
    // The send button, the Return key and the emoji pages all end up here, so the check for hidden
    // text is made in this one place.
    if (inVoiceMode())
        return;
    // The draft goes first, even when the field turns out to be empty and nothing is sent.
    if (m_storageKey)
        StorageTextView::clearStorageForKey(m_textView, m_storageKey);
    const QString text = m_textView->text();
    if (text.isEmpty())
        return;
    if (m_delegate)
        m_delegate->sendTextAction(text);
    // Clearing reports an empty text; with no key held, no draft comes back.
    const auto key = std::exchange(m_storageKey, nullptr);
    m_textView->clearText();
    // Put back so that the next typed text is saved under the same key again.
    m_storageKey = key;
}

void FaceToolBar::emojiPageViewIconClick(const QString &code)
{
    m_textView->internalTextView()->appendAttachmentText(code);
}

void FaceToolBar::emojiPageViewDeleteClick()
{
    m_textView->internalTextView()->removeLastAttachmentText();
}

void FaceToolBar::emojiPageViewSendClick()
{
    sendAction();
}

bool FaceToolBar::gestureRecognizerShouldReceiveTouch(const QPoint &pointInSuperView) const
{
    // True on the row's top edge and above it, false on the row and the panel below. With the row
    // at 550, a touch at 550 is accepted and one at 551 is not. The point must be in the parent
    // view's coordinates, as the row's y is.
    return pointInSuperView.y() - m_toolBar->y() <= 0;
}
