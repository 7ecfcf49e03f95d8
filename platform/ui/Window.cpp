#include "Window.h"

#include "ActionSheet.h"
#include "AlertView.h"
#include "EventTarget.h"
#include "PressHold.h"
#include "UIStyle.h"
#include "ViewController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QTimer>
#include <utility>

static QPointer<Window> s_keyWindow;

Window::Window(QWidget *parent) : QWidget(parent)
{
    UIStyle::ensureInstalled();
    setAttribute(Qt::WA_StyledBackground, true);
    setAutoFillBackground(true);
    resize(kPhoneWidth, kPhoneHeight);
    setMinimumSize(240, 320);
    if (!s_keyWindow)
        s_keyWindow = this;
}

Window::~Window()
{
    // Children go with the widget tree; no appearance runs at teardown.
    // Children that ask for the key window while they go must not get this half-destroyed one.
    if (s_keyWindow == this)
        s_keyWindow = nullptr;
    endScreenChange();
}

Window *Window::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (auto *window = qobject_cast<Window *>(const_cast<QWidget *>(w)))
            return window;
    return nullptr;
}

void Window::beginScreenChange()
{
    const int ms = UIStyle::screenChangeDuration();
    if (ms <= 0 || !isVisible())
        return;
    if (!m_changeEnd) {
        m_changeEnd = new QTimer(this);
        m_changeEnd->setSingleShot(true);
        connect(m_changeEnd, &QTimer::timeout, this, &Window::endScreenChange);
    }
    // Presses go to the widget under the pointer, keys to the focused one:
    // only the application sees them all before they arrive.
    const std::optional<QPoint> tap = PressHold::tapPoint();
    if (!isChangingScreens()) {
        qApp->installEventFilter(this);
        m_changeTap = tap;
    } else if (tap) {
        m_changeTap = tap;
    }
    m_changeClock.start();
    m_changeMs = ms;
    m_changeEnd->start(ms);
}

bool Window::isChangingScreens() const
{
    return m_changeMs > 0 && m_changeClock.isValid() && m_changeClock.elapsed() < m_changeMs;
}

void Window::endScreenChange()
{
    m_pressDropped = false;
    if (m_changeMs == 0)
        return;
    m_changeMs = 0;
    if (m_changeEnd)
        m_changeEnd->stop();
    if (qApp)
        qApp->removeEventFilter(this);
}

bool Window::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        break;
    default:
        return false;
    }
    auto *widget = EventTarget::widget(watched);
    if (!widget || widget->window() != window())
        return false;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!isChangingScreens()) {
        // The timer may be late under load; the clock decides.
        const bool pressDropped = m_pressDropped;
        endScreenChange();
        if (!release || !pressDropped)
            return false;
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        if (m_changeTap && (at - *m_changeTap).manhattanLength() > kSecondTapReach)
            return false;
        m_pressDropped = true;
    } else if (release && !m_pressDropped && widget->isVisible()) {
        // Pressed before the change on a screen still shown: some other
        // screen moved, and this press is no stale one (a row pressed in a
        // list went grey and never opened).
        return false;
    } else if (release) {
        m_pressDropped = false;
    }
    if (release) {
        // A button pressed before the change is let go without a tap, as a
        // phone cancels the touches of a screen that leaves.
        if (auto *button = qobject_cast<QAbstractButton *>(watched); button && button->isDown())
            button->setDown(false);
    }
    // Accepted, a shortcut override keeps shortcuts from firing as well.
    event->accept();
    return true;
}

Window *Window::keyWindow()
{
    return s_keyWindow;
}

void Window::compositeWithTextures()
{
    if (testAttribute(Qt::WA_WState_Created) || findChild<QOpenGLWidget *>(QStringLiteral("textureCompositing")))
        return;
    // Without a graphics context (the offscreen platform) no widget can draw
    // into a texture, and nothing would replace the window.
    QOpenGLContext probe;
    if (!probe.create())
        return;
    // A window is made for texture compositing when a child of it draws
    // into a texture at that moment; this one never shows.
    auto *holder = new QOpenGLWidget(this);
    holder->setObjectName(QStringLiteral("textureCompositing"));
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    holder->setGeometry(0, 0, 0, 0);
    holder->hide();
}

void Window::makeKeyAndVisible()
{
    s_keyWindow = this;
    show();
    activateWindow();
}

static QList<ViewController *> presentedChain(ViewController *from)
{
    QList<ViewController *> chain;
    for (ViewController *p = from ? from->presentedViewController() : nullptr; p; p = p->presentedViewController())
        chain.append(p);
    return chain;
}

ViewController *Window::topViewController() const
{
    const auto chain = presentedChain(m_root);
    return chain.isEmpty() ? m_root.data() : chain.last();
}

void Window::setRootViewController(ViewController *root)
{
    if (root == m_root)
        return;
    ViewController *old = m_root;
    ViewController *oldTop = topViewController();
    const auto oldChain = presentedChain(old);
    // A sheet or alert open on the window asked about the screens going
    // (the login screen's sheet when the login's answer came): it goes
    // with them, else it stayed under the new root, out of reach.
    QList<QPointer<OverlayView>> asked;
    for (QObject *child : children())
        if (auto *overlay = qobject_cast<OverlayView *>(child);
            overlay && overlay->isVisible() && (qobject_cast<ActionSheet *>(child) || qobject_cast<AlertView *>(child)))
            asked << overlay;
    const bool live = isLive();
    if (root && live)
        root->loadViewIfNeeded();
    if (root) {
        root->removeFromParentViewController();
        root->setParent(this);
        placeLayer(root);
    }
    m_root = root;
    if (live && oldTop)
        oldTop->beginAppearanceTransition(false, false);
    if (live && root)
        root->beginAppearanceTransition(true, false);
    if (root) {
        root->show();
        root->layoutIfNeeded();
    }
    if (old)
        old->hide();
    for (ViewController *p : oldChain)
        p->hide();
    if (live && oldTop != topViewController())
        beginScreenChange();
    if (live && oldTop)
        oldTop->endAppearanceTransition();
    if (live && root)
        root->endAppearanceTransition();
    // Unlinked first: a screen going takes no chain along and uncovers
    // nothing (see ~ViewController); these all go together.
    if (old) {
        discardPresented(old);
        old->deleteLater();
    }
    for (const QPointer<OverlayView> &overlay : asked) {
        if (auto *sheet = qobject_cast<ActionSheet *>(overlay.data()))
            sheet->dismiss();
        else if (auto *alert = qobject_cast<AlertView *>(overlay.data()))
            alert->dismiss();
    }
}

void Window::presentLayer(ViewController *presenter, ViewController *screen, bool animated)
{
    screen->setParent(this);
    placeLayer(screen);
    const bool live = isLive();
    if (live)
        screen->loadViewIfNeeded();
    if (live) {
        presenter->beginAppearanceTransition(false, animated);
        screen->beginAppearanceTransition(true, animated);
    }
    screen->show();
    screen->raise();
    screen->layoutIfNeeded();
    if (live) {
        presenter->hide();
        beginScreenChange();
        presenter->endAppearanceTransition();
        screen->endAppearanceTransition();
    } else {
        presenter->hide();
    }
    if (animated && live) {
        // Rises from the bottom; the screen is already fully usable.
        auto *rise = new QPropertyAnimation(screen, "pos", screen);
        rise->setDuration(250);
        rise->setStartValue(QPoint(0, height()));
        rise->setEndValue(QPoint(0, 0));
        rise->setEasingCurve(QEasingCurve::OutCubic);
        rise->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void Window::dismissAbove(ViewController *presenter, bool animated)
{
    const auto chain = presentedChain(presenter);
    if (chain.isEmpty())
        return;
    ViewController *top = chain.last();
    const bool live = isLive();
    if (live) {
        top->beginAppearanceTransition(false, animated);
        presenter->beginAppearanceTransition(true, animated);
    }
    presenter->show();
    for (ViewController *p : chain)
        p->hide();
    if (live) {
        beginScreenChange();
        top->endAppearanceTransition();
        presenter->endAppearanceTransition();
    }
    discardPresented(presenter);
}

void Window::discardPresented(ViewController *presenter)
{
    for (ViewController *p = presenter->m_presented; p;) {
        ViewController *next = p->m_presented;
        p->m_presenting = nullptr;
        p->m_presented = nullptr;
        p->deleteLater();
        p = next;
    }
    presenter->m_presented = nullptr;
}

void Window::placeLayer(ViewController *layer)
{
    layer->setGeometry(rect());
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_root)
        placeLayer(m_root);
    for (ViewController *p : presentedChain(m_root))
        placeLayer(p);
}

void Window::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (ViewController *top = topViewController()) {
        top->beginAppearanceTransition(true, false);
        top->endAppearanceTransition();
    }
}

void Window::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    if (ViewController *top = topViewController()) {
        top->beginAppearanceTransition(false, false);
        top->endAppearanceTransition();
    }
}

ViewController *Window::rootViewController() const
{
    return m_root;
}
