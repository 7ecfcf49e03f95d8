/*
 * Shows a two-page introduction and then leads into the app or back to the screen that opened it.
 * The pager asks this class for its pages through the data source methods, while eventFilter turns
 * keys, wheel and clicks into turnPage calls. Turning on past the last page, the button on that
 * page and endScroll all end in enterAction, where m_bFromAbout decides between closing the screen
 * and going on to pushToMain. The pager is replaced whenever the size changes, so pointers into it
 * are valid only until the next makePages.
 */
#include "IntroduceViewController.h"

#include "AccountScreenSupport.h"
#include "LoginRegNavViewController.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Hub/AccountHooks.h"
#include "Core/Model/Account/LoginUserData.h"

#include "Foundation/NSStrUtil.h"
#include "UIKit/PagePhotosView.h"
#include "UIKit/QVRScreen.h"

#include "foundation/UserDefaults.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

#include "ui/PageControl.h"
#include "ui/ScrollView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <utility>

IntroduceViewController::IntroduceViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("IntroduceViewController"));
}

// Left to the widget base class, the pager would be deleted only after the data source part of
// this object had ended, and its questions would reach an object no longer there.
IntroduceViewController::~IntroduceViewController()
{
    // The pager asks its data source while it goes; it goes first, and its
    // events are no longer looked at.
    m_scroll = m_viewport = nullptr;
    // exchange clears m_pages before the delete starts, so events sent during the destruction find
    // it null and eventFilter hands them to the base class.
    delete std::exchange(m_pages, nullptr);
}

// Matches exact values, width first: 414x736 gives the first pair, 320x480 the second, and every
// other size, such as 320x568 or a 1024x768 window, the last.
QPair<QString, QString> IntroduceViewController::imageNamesForScreen(const QSize &points)
{
    if (points.width() == 414)
        return {QStringLiteral("ios12422208-1@3x.png"), QStringLiteral("ios12422208-3@3x.png")};
    if (points.height() == 480)
        return {QStringLiteral("ios640960-1@2x.png"), QStringLiteral("ios640960-3@2x.png")};
    return {QStringLiteral("ios6401136-1@2x.png"), QStringLiteral("ios6401136-3@2x.png")};
}

QString IntroduceViewController::seenVersionValue()
{
    return QStringLiteral("V") + QCoreApplication::applicationVersion();
}

void IntroduceViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setAutoFillBackground(true);
}

// Without m_bFromAbout the keys go to the base class, because enterAction would then record the
// version as seen and move on into the app.
void IntroduceViewController::keyPressEvent(QKeyEvent *event)
{
    if (m_bFromAbout && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back)) {
        enterAction();
        return;
    }
    BaseViewController::keyPressEvent(event);
}

void IntroduceViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The pager lays its pages out once, for the frame it is made with: it
    // is made when the screen has its final size, and again at a new size.
    if (!m_pages)
        makePages(0);
}

// Does nothing before the first appearance, when there is no pager yet. Afterwards the current
// page number is carried over, so resizing on page 1 stays on page 1.
void IntroduceViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    if (m_pages && m_pages->size() != size())
        makePages(m_pages->currentPage());
}

void IntroduceViewController::makePages(int firstPage)
{
    // Asked before the old pager is deleted, since the focus inside it is lost with it. A rebuild
    // on page 1 takes the focus back only if the pager had it; page 0 always takes it.
    const bool focused = m_pages && m_pages->isAncestorOf(QApplication::focusWidget());
    m_scroll = m_viewport = nullptr;
    delete std::exchange(m_pages, nullptr);
    m_pages = new PagePhotosView(rect(), this, true, firstPage);
    m_pages->setParent(this);
    // A child added to a parent that is already visible stays hidden until shown, as happens on a
    // resize.
    m_pages->show();
    m_scroll = m_pages->scrollView();
    m_viewport = m_pages->scrollView()->viewport();
    // The filters went with the old pager's widgets, so each new pager needs them installed again.
    m_scroll->installEventFilter(this);
    m_viewport->installEventFilter(this);
    if (focused || firstPage == 0)
        m_pages->scrollView()->setFocus();
}

bool IntroduceViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_pages || !watched || (watched != m_scroll && watched != m_viewport))
        return BaseViewController::eventFilter(watched, event);
    // Keys reach the scroll view; pointer events the viewport (an ignored
    // one travels on to the scroll view and must not turn a second time).
    const bool onViewport = watched == m_viewport;
    // True for the two pairs to pass on: a key at the viewport (true == true) and anything but a
    // key at the scroll view (false == false). What remains is keys at the scroll view and other
    // events at the viewport.
    if (onViewport == (event->type() == QEvent::KeyPress))
        return BaseViewController::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_PageUp) {
            turnPage(-1);
            return true;
        }
        if (key == Qt::Key_Right || key == Qt::Key_Down || key == Qt::Key_PageDown || key == Qt::Key_Space) {
            turnPage(1);
            return true;
        }
        break;
    }
    case QEvent::Wheel: {
        const QPoint delta = static_cast<QWheelEvent *>(event)->angleDelta();
        // The axis with the larger movement decides, the vertical one on a tie: (30, -120) gives
        // -120 and turns one page on. The size of the movement does not matter; one event turns at
        // most one page.
        const int amount = qAbs(delta.y()) >= qAbs(delta.x()) ? delta.y() : delta.x();
        if (amount != 0)
            turnPage(amount < 0 ? 1 : -1);
        // Consumed even when nothing turned, so that the scroll view does not scroll by itself.
        return true;
    }
    case QEvent::MouseButtonPress:
        m_pressedAt = static_cast<QMouseEvent *>(event)->position().toPoint();
        break;
    case QEvent::MouseButtonRelease: {
        // A click, not the end of a drag: the side of the page (or of the
        // dots) that was clicked tells the direction.
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        // Horizontal and vertical movement are added: 6 and 4 make 10 and still count as a click,
        // 6 and 5 make 11 and count as a drag.
        if ((at - m_pressedAt).manhattanLength() > 10)
            break;
        // With a width of 400, a click at x below 133 turns back, from 267 turns on, and between
        // them does nothing. In the bottom 40 rows the halves decide instead, split at 200.
        const int w = m_pages->width();
        const bool onDots = at.y() >= m_pages->height() - 40;
        if (onDots)
            turnPage(at.x() < w / 2 ? -1 : 1);
        else if (at.x() < w / 3)
            turnPage(-1);
        else if (at.x() >= w - w / 3)
            turnPage(1);
        break;
    }
    default:
        break;
    }
    return BaseViewController::eventFilter(watched, event);
}

// From page 1 a step of +1 gives 2, which equals numberOfPages() and enters the app; from page 0 a
// step of -1 is ignored.
void IntroduceViewController::turnPage(int step)
{
    if (!m_pages)
        return;
    const int page = m_pages->currentPage() + step;
    if (page >= numberOfPages()) {
        enterAction();
        return;
    }
    if (page < 0)
        return;
    m_pages->showPage(page);
}

// Returns a new page without a parent, so whoever asked for it must take it over; an index other
// than 0 or 1 gives null. The size is read at the time of the call, which is why a resize needs
// new pages.
QWidget *IntroduceViewController::imageAtIndex(int index)
{
    if (index != 0 && index != 1)
        return nullptr;
    // The pages fill the screen as it is laid out (a window may be wider
    // than the phone it stands for).
    const QSize screen = size().isEmpty() ? QSize(QVRScreen::width(), QVRScreen::height()) : size();
    const auto names = imageNamesForScreen(screen);
    const QString name = index == 0 ? names.first : names.second;
    auto *page = new ImageView();
    page->setObjectName(name);
    page->setPixmap(AccountScreenSupport::resourceImage(name, screen));
    if (index == 1) {
        // A transparent button over the last page enters the app; its left
        // third is left free, where a click turns back.
        auto *enter = new Button(page);
        enter->setObjectName(QStringLiteral("enterButton"));
        // Subtracting the third, not computing two thirds, leaves no gap from rounding: at width
        // 400 the button starts at 133 and is 267 wide. The bottom 40 rows stay free for clicks on
        // the dots.
        enter->setGeometry(screen.width() / 3, 0, screen.width() - screen.width() / 3, screen.height() - 40);
        QPointer<IntroduceViewController> self(this);
        enter->setAction([self] {
            if (self)
                self->enterAction();
        });
    }
    return page;
}

void IntroduceViewController::endScroll()
{
    enterAction();
}

// From the about page nothing is stored. Otherwise the version is written and synchronized before
// the next screen is chosen, so it counts as seen even if the user never logs in.
void IntroduceViewController::enterAction()
{
    if (m_bFromAbout) {
        dismissViewController(true);
        return;
    }
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setString(UserDefaultsKeyManager::getCurrentVersion(), seenVersionValue());
    defaults.synchronize();
    pushToMain();
}

void IntroduceViewController::pushToMain()
{
    const LoginUserDataPtr user = AccountScreenSupport::loginUser();
    if (user && NSStrUtil::notEmptyOrNull(user->coId())) {
        // Sets again the flag that LoginViewController sets when a login way other than the
        // password is chosen, as no login screen is passed here.
        if (user->loginType > LoginUserData::kLoginByPassword)
            AccountScreenSupport::setOtherLogin(true);
        AccountScreenSupport::setWindowRoot(ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("MainViewController")));
        const QString switchKey = UserDefaultsKeyManager::getShowRedevnKey(PelmoMainModuleProtocol::currentMid(), QString());
        // The hook runs only while no value at all is stored under this key; a stored false also
        // counts as present.
        if (!UserDefaults::standardUserDefaults().contains(switchKey) && AccountHooks::shared().plugManage)
            AccountHooks::shared().plugManage(QString());
        return;
    }
    auto *flow = qobject_cast<LoginRegNavViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("LoginRegNavViewController")));
    if (!flow)
        flow = new LoginRegNavViewController();
    // Must be set before the flow becomes the root: the login screen reads it on appearing and
    // would present the main screen if it were true.
    flow->setBBack(false);
    AccountScreenSupport::setWindowRoot(flow);
}
