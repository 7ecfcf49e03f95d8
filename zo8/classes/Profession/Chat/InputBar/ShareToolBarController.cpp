#include "ShareToolBarController.h"

#include "ShareToolBarControllerDelegate.h"
#include "ShareToolContainerView.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/QVRViewControllerCommProtocol.h"
#include "Profession/Chat/InputBar/InputBarImages.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Contact/Picker/AtContactTool.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Profession/Voice/ZTVoiceView.h"
#include "component/control/attach/QVRAddFileSubView.h"
#include "component/control/emoji/KDEmojiPageView.h"
#include "utils/ChosenFontScale.h"

#include "Foundation/NSStrUtil.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/QVRTextView.h"
#include "foundation/Log.h"
#include "ui/NavigationController.h"

#include <QEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QWheelEvent>

namespace {

// The overlay over the window while a voice records: it takes every click.
class ShareToolVoiceBackView : public QWidget {
public:
    explicit ShareToolVoiceBackView(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("voiceBackView"));
        // Lets a plain QWidget subclass paint its style sheet background, without which the window
        // would not be dimmed.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("background:rgba(0,0,0,77);"));
    }

protected:
    // Accepting the event ends its travel; an ignored one would go on to the parent, which is the
    // window being blocked.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
    void wheelEvent(QWheelEvent *event) override { event->accept(); }
};

// Gives back an unplaced button, since buildBar works out the positions once it knows how many
// there are. An empty image name leaves the icon unset, for the buttons that show a character
// instead.
QPushButton *barButton(QWidget *bar, const QString &name, const QString &image, const QString &highlighted)
{
    auto *button = new QPushButton(bar);
    button->setObjectName(name);
    button->setFlat(true);
    // Buttons never take the focus: pressing one must not hide the keyboard.
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:#555555;}"
                                         "QPushButton:checked{background:#E6E6E6;}"));
    button->resize(36, 36);
    if (!image.isEmpty())
        InputBarImages::setButtonImages(button, image, highlighted);
    return button;
}

} // namespace

ShareToolBarController::ShareToolBarController(const QString &layout, QWidget *parent)
    : ViewController(parent), m_layout(layout)
{
    setObjectName(layout);
    buildBar();
}

// The text view belongs to the host and can outlive the bar, so both event filters come off. The
// pointers deleted below are QPointers: a board that already died with its parent reads as null,
// and deleting null does nothing.
ShareToolBarController::~ShareToolBarController()
{
    if (m_textView) {
        m_textView->removeEventFilter(this);
        m_textView->viewport()->removeEventFilter(this);
    }
    // The boards live in the host's view or nowhere; they are ours.
    delete m_containerView.data();
    delete m_voiceView.data();
    // Between recordings this overlay has no parent, so nothing else would delete it.
    delete m_voiceBackView.data();
    deleteEmojiBoard();
}

QVRAddFileSubView *ShareToolBarController::addFileController() const
{
    return m_addFileController;
}

void ShareToolBarController::setAddFileController(QVRAddFileSubView *editor)
{
    m_addFileController = editor;
}

QVRTextView *ShareToolBarController::textView() const
{
    return m_textView;
}

void ShareToolBarController::setTextView(QVRTextView *textView)
{
    m_textView = textView;
}

ZTVoiceView *ShareToolBarController::voiceView() const
{
    return m_voiceView;
}

ShareToolContainerView *ShareToolBarController::containerView() const
{
    return m_containerView;
}

void ShareToolBarController::buildBar()
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("ShareToolBarController{background:#F8F8F8;border-top:1px solid #D0D0D0;}"));
    resize(QVRScreen::width(), kBarHeight);

    m_btnKeyword = barButton(this, QStringLiteral("btnKeyword"), QStringLiteral("TypeSelectorBtn_Black"),
                             QStringLiteral("TypeSelectorBtnHL_Black"));
    m_btnKeyword->setCheckable(true);
    // Selected while a board is open: it then offers the keyboard back.
    QIcon keyword = m_btnKeyword->icon();
    // The On state picture goes into the same icon, so setChecked alone swaps the two looks.
    keyword.addPixmap(InputBarImages::icon(QStringLiteral("chatting_setmode_keyboard_btn_normal")).pixmap(36, 36),
                      QIcon::Normal, QIcon::On);
    m_btnKeyword->setIcon(keyword);
    // Checked only through showType.
    connect(m_btnKeyword, &QPushButton::clicked, this, [this] {
        // A checkable button has already toggled itself when clicked arrives. This puts the mark
        // back to what m_showType says, and setShowType changes it if the action switches boards.
        m_btnKeyword->setChecked(m_showType >= ShowContainer && m_showType <= ShowVoice);
        btnKeywordAction();
    });
    QList<QPushButton *> row{m_btnKeyword};
    // The restricted layout gets five buttons instead of six; the slot width below follows from
    // the row's size.
    if (m_layout != QLatin1String(kLayoutCannotAddFile)) {
        QPushButton *image =
            barButton(this, QStringLiteral("btnImage"), QStringLiteral("pic_icon.png"), QStringLiteral("pic_icon_sel.png"));
        connect(image, &QPushButton::clicked, this, &ShareToolBarController::btnImageAction);
        row.append(image);
    }
    QPushButton *sign = barButton(this, QStringLiteral("btnSign"), QStringLiteral("chatting_setmode_biaoqing_btn_normal"),
                                  QStringLiteral("chatting_setmode_biaoqing_btn_pressed"));
    connect(sign, &QPushButton::clicked, this, &ShareToolBarController::btnSignAction);
    QPushButton *voice = barButton(this, QStringLiteral("btnVoice"), QStringLiteral("ToolViewInputVoice"),
                                   QStringLiteral("ToolViewInputVoiceHL"));
    connect(voice, &QPushButton::clicked, this, &ShareToolBarController::btnVoiceAction);
    QPushButton *at = barButton(this, QStringLiteral("btnAt"), QString(), QString());
    at->setText(QStringLiteral("@"));
    connect(at, &QPushButton::clicked, this, &ShareToolBarController::btnAtAction);
    QPushButton *topic = barButton(this, QStringLiteral("btnTopic"), QString(), QString());
    topic->setText(QStringLiteral("#"));
    connect(topic, &QPushButton::clicked, this, &ShareToolBarController::btnTopicAction);
    row << sign << voice << at << topic;

    QFont font = at->font();
    font.setPixelSize(ChosenFontScale::rounded(22));
    at->setFont(font);
    topic->setFont(font);
    // "@" and "#" grow with the chosen size, as tall as the bar lets them.
    const int signHeight = qMin(kBarHeight, ChosenFontScale::grown(36, 22));
    at->resize(36, signHeight);
    topic->resize(36, signHeight);
    // Equal slots with each button centred in its own. For a width of 375 and six buttons a slot
    // is 62, so the buttons start at 13, 75, 137 and so on; a 36-high button sits at y = (44 - 36)
    // / 2 = 4.
    const int slot = QVRScreen::width() / int(row.size());
    for (int i = 0; i < row.size(); ++i)
        row[i]->move(i * slot + (slot - 36) / 2, (kBarHeight - row[i]->height()) / 2);
}

// Father controller, attachment editor and text view have to be set by now. Their setters only
// store the pointer, so a text view given later would get no change handler and no event filter,
// and its focus would not move the bar.
void ShareToolBarController::viewDidLoad()
{
    m_keyboardHeight = kBoardHeight;
    createAtContactTool();

    if (m_addFileController) {
        // The editor is not owned and may call back after the bar is gone, so the callback holds a
        // guarded pointer rather than this.
        QPointer<ShareToolBarController> self(this);
        m_addFileController->ShowImageCallback = [self] {
            if (self)
                self->resignKeyboard();
        };
        m_addFileController->controller = m_fatherController;
        m_addFileController->maxFileCount = kMaxFiles;
        m_addFileController->textViewController = m_fatherController;
    }

    // Also sets the send button from the text already in the view, so a prefilled text starts with
    // it enabled.
    createEmojiBoard();
    m_containerView = new ShareToolContainerView(this, m_layout != QLatin1String(kLayoutCannotAddFile));
    m_voiceView = new ZTVoiceView();
    m_voiceView->setDelegate(this);
    if (m_textView) {
        QPointer<ShareToolBarController> self(this);
        m_textView->setDidChangeHandler([self] {
            if (self)
                self->textViewDidChange(self->m_textView);
        });
        // Focus and key events reach the text view itself, while mouse presses reach its viewport,
        // so both are watched.
        m_textView->installEventFilter(this);
        m_textView->viewport()->installEventFilter(this);
        // The attachment editor finds the text by this name to close the keyboard.
        if (m_textView->objectName().isEmpty())
            m_textView->setObjectName(QStringLiteral("textView"));
    }

    // QWidget::height() is spelled out because height() is redefined here to include the space
    // below: with the board height stored it gives 216 + 44 = 260, which would make the bar itself
    // that tall.
    setGeometry(x(), y(), QVRScreen::width(), QWidget::height());
}

// Turns focus, taps and keys of the text view into the keyboard calls. It only observes: the base
// class decides the return value, so the text view still handles its events.
bool ShareToolBarController::eventFilter(QObject *watched, QEvent *event)
{
    // A text view being destroyed is no longer a QVRTextView, yet its viewport still
    // sends events on the way out: only a live view is looked at.
    auto *view = qobject_cast<QVRTextView *>(watched);
    if (!view && watched->parent())
        view = qobject_cast<QVRTextView *>(watched->parent());
    if (view && view == m_textView && (watched == view || watched == view->viewport())) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut: {
            // Window switches and pop-ups leave the keyboard as it was.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                break;
            if (event->type() == QEvent::FocusIn)
                textViewDidBeginEditing(view);
            else if (m_keyboardShown)
                keyboardWillHide();
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            // The view may hold the focus from the window's activation
            // without the keyboard up: a tap or a key brings it.
            if (!m_keyboardShown && view->hasFocus())
                textViewDidBeginEditing(view);
            break;
        default:
            break;
        }
    }
    return ViewController::eventFilter(watched, event);
}

// The parent view is the reference for all bar and board positions, since the bar's coordinates
// are relative to it. Father controller and screen stand in only while the bar has no parent.
int ShareToolBarController::fatherHeight() const
{
    if (QWidget *host = parentWidget())
        return host->height();
    return m_fatherController ? m_fatherController->height() : QVRScreen::height();
}

int ShareToolBarController::screenWidth() const
{
    return QVRScreen::width();
}

// The bottom strip of the host: for a host 667 high it starts at y = 451 and is 216 high.
QRect ShareToolBarController::boardFrame() const
{
    return QRect(0, fatherHeight() - kBoardHeight, screenWidth(), kBoardHeight);
}

void ShareToolBarController::relayoutFather()
{
    if (QWidget *host = parentWidget())
        host->updateGeometry();
    if (m_fatherController)
        m_fatherController->layoutIfNeeded();
}

// Works from the bar's current y, so the bar has to be moved first. With the bar at 407 and a top
// view 50 high, the top view goes to 357.
void ShareToolBarController::moveTopView()
{
    if (m_topView)
        m_topView->move(m_topView->x(), y() - m_topView->height());
}

// Uses the stored height, so it has to run after the keyboard or board switch has updated it. In a
// host 667 high the bar goes to 667 - 216 - 44 = 407 over a board, and to 623 over a keyboard of
// height 0.
void ShareToolBarController::placeBarOverBoard()
{
    setGeometry(0, fatherHeight() - int(m_keyboardHeight) - QWidget::height(), QWidget::width(), QWidget::height());
}

// Reached from focus, a tap or a key, or directly from takeKeyboard. The position comes from the
// argument because m_keyboardHeight still holds the former value until the last line.
void ShareToolBarController::keyboardWillShow(double keyboardHeight)
{
    m_keyboardShown = true;
    setGeometry(0, fatherHeight() - int(keyboardHeight) - QWidget::height(), QWidget::width(), QWidget::height());
    layoutIfNeeded();
    // Closes whichever board is open. ShowNone does not resign the keyboard, so this call cannot
    // lead back into hiding it.
    setShowType(ShowNone);
    relayoutFather();
    moveTopView();
    m_keyboardHeight = keyboardHeight;
}

// Runs both when the keyboard simply leaves and when a board replaces it; m_showType tells the two
// apart, so setShowType stores the new type before it resigns the keyboard.
void ShareToolBarController::keyboardWillHide()
{
    m_keyboardShown = false;
    // In a host 667 high the bar drops to 623 with no board, or stays above the board at 667 - 216
    // - 44 = 407.
    const int y = m_showType == ShowNone ? fatherHeight() - kBarHeight : fatherHeight() - kBoardHeight - QWidget::height();
    setGeometry(0, y, QWidget::width(), QWidget::height());
    relayoutFather();
    moveTopView();
    // Back to the board height, which placeBarOverBoard relies on right after a board has replaced
    // the keyboard.
    m_keyboardHeight = kBoardHeight;
}

void ShareToolBarController::takeKeyboard()
{
    if (!m_textView)
        return;
    // In an active window this sends the focus event at once, and eventFilter has called
    // keyboardWillShow before the next line. The reason must not be one of the two that
    // eventFilter skips.
    m_textView->setFocus(Qt::OtherFocusReason);
    // An inactive window gives no focus event; the keyboard shows all the same.
    if (!m_keyboardShown)
        keyboardWillShow(0);
}

void ShareToolBarController::resignKeyboard()
{
    if (!m_textView || !m_keyboardShown)
        return;
    // Usually the focus event has already run keyboardWillHide through eventFilter when this
    // returns. The second check covers a view that had no focus to lose, and keeps the hiding from
    // running twice.
    m_textView->clearFocus();
    if (m_keyboardShown)
        keyboardWillHide();
}

// The one place that opens and closes boards, so at most one of them is asked to be open. A type
// above ShowVoice is stored but leaves the boards, the keyword button and the keyboard alone.
void ShareToolBarController::setShowType(unsigned type)
{
    m_showType = type;
    if (type > ShowVoice)
        return;
    if (m_btnKeyword)
        m_btnKeyword->setChecked(type != ShowNone);
    QWidget *host = parentWidget();
    if (m_containerView) {
        // Without a parent there is nowhere to put a board, so the request falls through to hiding
        // one that still shows. The voice and emoji boards follow the same rule.
        if (type == ShowContainer && host)
            m_containerView->showInView(host, boardFrame(), {});
        else if (m_containerView->showing())
            m_containerView->hide({});
    }
    showEmojiBoard(type == ShowEmoji);
    if (m_voiceView) {
        if (type == ShowVoice && host)
            m_voiceView->showInView(host, boardFrame(), {});
        else if (m_voiceView->showing())
            m_voiceView->hide({});
    }
    // Last, because keyboardWillHide reads m_showType to place the bar above the board rather than
    // at the bottom.
    if (type != ShowNone)
        resignKeyboard();
}

// Gives the keyboard back from the container or emoji board. From the voice board, or with no
// board open, it opens the container board.
void ShareToolBarController::btnKeywordAction()
{
    if ((m_showType == ShowContainer && m_containerView && m_containerView->showing())
        || (m_showType == ShowEmoji && emojiShowing()))
        takeKeyboard();
    else
        setShowType(ShowContainer);
    placeBarOverBoard();
}

// A second press returns to the keyboard. Opening from a keyboard of height 0 in a host 667 high,
// the bar starts at 623; setShowType hides the keyboard, which moves it to 407 and stores 216, and
// placeBarOverBoard then arrives at the same 407.
void ShareToolBarController::btnSignAction()
{
    if (m_showType == ShowEmoji)
        takeKeyboard();
    else
        setShowType(ShowEmoji);
    placeBarOverBoard();
}

void ShareToolBarController::btnVoiceAction()
{
    // A set flag means refusal. Returning here leaves the open board, the keyboard and the bar's
    // position untouched.
    if (m_showVoice) {
        DialogUtil::sharedInstance()->showDlgTextOnly(QVRScreen::keyWindow(), QString::fromUtf8(kNoVoiceToast));
        return;
    }
    if (m_showType == ShowVoice)
        takeKeyboard();
    else
        setShowType(ShowVoice);
    placeBarOverBoard();
}

void ShareToolBarController::btnTopicAction()
{
    if (!m_textView)
        return;
    const QString current = m_textView->text();
    // Text that fails the check is replaced by the two signs instead of being kept before them.
    const QString text = (NSStrUtil::notEmptyOrNull(current) ? current : QString()) + QStringLiteral("##");
    m_textView->setText(text);
    takeKeyboard();
    textViewDidChange(m_textView);
    // Between the two signs, whatever the text holds before them.
    QTextCursor cursor = m_textView->textCursor();
    // For "hi" the text is now "hi##": the end is position 4 and one step back is 3, between the
    // signs. This comes last so that the focus and change handling above cannot move the cursor
    // afterwards.
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::PreviousCharacter);
    m_textView->setTextCursor(cursor);
}

// The given people win over the company, even when a company id is set. An id that finds no
// company falls through to the contacts root.
void ShareToolBarController::btnAtAction()
{
    if (!m_atContactInfo.isEmpty()) {
        openMentionPicker(m_atContactInfo, 4, nullptr);
        return;
    }
    if (std::shared_ptr<CoInfoData> company = PelmoMainModule::mainModule()->getCoInfoByCoId(m_coId)) {
        openMentionPicker({}, 3, company);
        return;
    }
    openMentionPicker({}, 0, nullptr);
}

void ShareToolBarController::btnPlaceAction()
{
    ViewController *picker =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("GetPlaceMapViewController"));
    auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(picker);
    NavigationController *navigation = m_fatherController ? m_fatherController->navigationController() : nullptr;
    // All three are needed: the picker, its callback interface and a navigation controller to push
    // on. The picker has not been handed to anyone yet, so it is deleted here; a null one is
    // harmless.
    if (!picker || !comm || !navigation) {
        Log::warning(QStringLiteral("toolbar: the place picker cannot open here"));
        delete picker;
        return;
    }
    picker->setProperty("address", QVariant::fromValue(m_address));
    QPointer<ShareToolBarController> self(this);
    // The picker reports later, when the bar may be gone, hence the guarded pointer.
    comm->setFinishActionCallback([self](const QVariant &value) {
        if (!self)
            return;
        // A value that does not hold an address pointer converts to null. That clears the stored
        // place, and the host is told all the same.
        self->m_address = value.value<std::shared_ptr<PelmoAddressModel>>();
        // The father is known only as a ViewController, so the cast finds out whether it listens.
        // If it does not, the place is still kept for address().
        if (auto *host = dynamic_cast<ShareToolBarControllerDelegate *>(self->m_fatherController.data()))
            host->shareToolBarSelectPlace(self, self->m_address);
    });
    navigation->pushViewController(picker, true);
}

void ShareToolBarController::btnImageAction()
{
    if (m_addFileController)
        m_addFileController->addImage();
}

void ShareToolBarController::btnVideoAction()
{
    if (m_addFileController)
        m_addFileController->addVideo();
}

void ShareToolBarController::addFileAction()
{
    // The count is checked before the chooser opens: with 8 files it opens, with 9 nothing
    // happens.
    if (m_addFileController && m_addFileController->getFilesCount() < kMaxFiles)
        m_addFileController->addFileFromChooser();
}

// Ignores views other than the host's current one. The keyboard check keeps a known keyboard
// height from being reset to 0 by another tap or key.
void ShareToolBarController::textViewDidBeginEditing(QVRTextView *textView)
{
    if (!textView || textView != m_textView)
        return;
    if (!m_keyboardShown)
        keyboardWillShow(0);
    // The read-notice composer hides the bar while its title is edited.
    setVisible(true);
}

void ShareToolBarController::textViewDidChange(QVRTextView *textView)
{
    if (!textView)
        return;
    updateSendButton();
    mentionTextChanged(textView);
    // Before the scrolling below, because a new size of the text view changes the range of its
    // scroll bar.
    relayoutFather();
    // Keeps the end of the text in sight.
    if (QScrollBar *bar = textView->verticalScrollBar())
        bar->setValue(bar->maximum());
}

bool ShareToolBarController::textViewShouldChangeTextInRange(QVRTextView *textView, int location, int length,
                                                             const QString &text)
{
    // With no view to ask, the change is allowed.
    return !textView || textView->shouldChangeTextInRange(QVRTextRange{location, length}, text);
}

// The overlay is made once and reused, moving to the current key window if that has changed. If a
// window is destroyed with the overlay inside, the QPointer turns null and the next recording
// makes a new one.
void ShareToolBarController::ZTVoiceRecordBeginRecord(ZTVoiceView *)
{
    QWidget *window = QVRScreen::keyWindow();
    if (!window)
        return;
    if (!m_voiceBackView)
        m_voiceBackView = new ShareToolVoiceBackView(window);
    else if (m_voiceBackView->parentWidget() != window)
        m_voiceBackView->setParent(window);
    // Stops where the board begins, so the voice board stays usable: on a screen 667 high it
    // covers the top 451.
    m_voiceBackView->setGeometry(0, 0, screenWidth(), QVRScreen::height() - kBoardHeight);
    // Needed each time, since removeVoiceBackView hides the overlay and changing a widget's parent
    // hides it too.
    m_voiceBackView->show();
    m_voiceBackView->raise();
}

void ShareToolBarController::ZTVoiceRecordCancelRecord(ZTVoiceView *)
{
    removeVoiceBackView();
}

void ShareToolBarController::ZTVoiceRecordDeleteRecord(ZTVoiceView *)
{
    removeVoiceBackView();
}

// Hides the overlay and takes it out of the window but keeps it for the next recording. Without a
// parent it no longer dies with the window, so the destructor has to delete it.
void ShareToolBarController::removeVoiceBackView()
{
    if (!m_voiceBackView)
        return;
    m_voiceBackView->hide();
    m_voiceBackView->setParent(nullptr);
}

// --- emoji board and mention tool

KDEmojiPageView *ShareToolBarController::emojiView() const
{
    return m_emojiView;
}

void ShareToolBarController::createEmojiBoard()
{
    // Made without a parent; it enters the host's view only when shown, and deleteEmojiBoard
    // removes it at the end.
    m_emojiView = new KDEmojiPageView(QRect(0, 0, screenWidth(), kBoardHeight));
    m_emojiView->setDelegate(this);
    updateSendButton();
}

void ShareToolBarController::deleteEmojiBoard()
{
    delete m_emojiView.data();
}

bool ShareToolBarController::emojiShowing() const
{
    return m_emojiView && m_emojiView->showing();
}

void ShareToolBarController::showEmojiBoard(bool show)
{
    if (!m_emojiView)
        return;
    QWidget *host = parentWidget();
    if (show && host)
        m_emojiView->showInView(host, boardFrame());
    else if (m_emojiView->showing())
        m_emojiView->hide(nullptr);
}

// Runs when the emoji board is made and on each text change, so the button follows the text even
// while the board is hidden. Before the view loads there is no board and nothing to update.
void ShareToolBarController::updateSendButton()
{
    QPushButton *send = m_emojiView ? m_emojiView->sendButton() : nullptr;
    if (!send)
        return;
    // Any character counts, white space and faces alike.
    const bool any = m_textView && !m_textView->toPlainText().isEmpty();
    const QString image =
        any ? QStringLiteral("EmotionsSendBtnGrey_ios_sel@2x.png") : QStringLiteral("EmotionsSendBtnGrey_ios7@2x.png");
    send->setEnabled(any);
    send->setIcon(QIcon(QPixmap::fromImage(PelmoImage::imageNamed(image))));
    // The icon does not keep the picture's name, so it is stored beside it where it can be read
    // back.
    send->setProperty("imageName", image);
}

void ShareToolBarController::emojiPageViewIconClick(KDEmojiPageView *, const QString &code)
{
    if (m_textView)
        m_textView->appendAttachmentText(code);
}

void ShareToolBarController::emojiPageViewDeleteClick(KDEmojiPageView *)
{
    if (m_textView)
        m_textView->removeLastAttachmentText();
}

void ShareToolBarController::emojiPageViewSendClick(KDEmojiPageView *)
{
    // A father that does not implement the delegate is skipped, and so is one already destroyed,
    // because the QPointer then gives null.
    if (auto *host = dynamic_cast<ShareToolBarControllerDelegate *>(m_fatherController.data()))
        host->shareToolBarSendAction(this);
}

void ShareToolBarController::createAtContactTool()
{
    m_atContactTool = std::make_shared<AtContactTool>();
}

void ShareToolBarController::mentionTextChanged(QVRTextView *textView)
{
    // The tool exists only once the view has loaded, while textViewDidChange is public and may be
    // called by a host earlier.
    if (m_atContactTool)
        m_atContactTool->textViewDidChange(textView);
}

void ShareToolBarController::openMentionPicker(const QList<Person> &source, unsigned scope,
                                               const std::shared_ptr<CoInfoData> &coInfo)
{
    // Needs the tool, a screen to open from and a text view to work on; if one is missing, the
    // button does nothing.
    if (m_atContactTool && m_fatherController && m_textView)
        m_atContactTool->atContact(m_fatherController, m_textView, source, scope, coInfo);
}
