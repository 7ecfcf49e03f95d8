// The way back to the main tabs, and the login.

#include "MonkeyDriverSupport.h"
#include "MonkeyJournal.h"

using namespace MonkeyDriverSupport;

QString MonkeyDriver::stateSignature() const
{
    auto id = [](const QObject *object) { return QString::number(quintptr(object), 16); };
    if (!m_window)
        return QString();
    ViewController *top = ScreenTestHelpers::topScreen(m_window);
    NavigationController *nav = top ? top->navigationController() : nullptr;
    return QStringList{id(m_window->rootViewController()), id(m_window->topViewController()), id(top),
                       QString::number(nav ? nav->viewControllers().size() : 0),
                       id(alertOnTop()), id(sheetOnTop()),
                       id(QApplication::activePopupWidget()), id(QApplication::activeModalWidget())}
        .join(QLatin1Char(' '));
}

QString MonkeyDriver::topScreenName() const
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return QString::fromLatin1(popup->metaObject()->className());
    if (QWidget *modal = QApplication::activeModalWidget())
        return QString::fromLatin1(modal->metaObject()->className());
    if (AlertView *alert = alertOnTop())
        return QStringLiteral("AlertView \"") + alert->buttonTitles().join(QLatin1Char('/')) + QLatin1Char('"');
    if (sheetOnTop())
        return QStringLiteral("ActionSheet");
    ViewController *top = ScreenTestHelpers::topScreen(m_window);
    if (!top)
        return QStringLiteral("(no screen)");
    QString name = QString::fromLatin1(top->metaObject()->className()) + QStringLiteral(" \"")
                   + top->navigationItem()->title() + QLatin1Char('"');
    // Its stack, and whether the stack shows its bar.
    if (NavigationController *nav = top->navigationController()) {
        QStringList stack;
        for (ViewController *screen : nav->viewControllers())
            stack << QString::fromLatin1(screen->metaObject()->className());
        name += QStringLiteral(" (stack %1, bar %2)")
                    .arg(stack.join(QStringLiteral(" > ")),
                         nav->isNavigationBarHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"));
    }
    return name;
}

void MonkeyDriver::noteHiddenBars()
{
    auto *tabs = m_window ? qobject_cast<TabBarController *>(m_window->rootViewController()) : nullptr;
    if (!tabs)
        return;
    for (ViewController *tab : tabs->viewControllers()) {
        auto *nav = qobject_cast<NavigationController *>(tab);
        if (!nav || !nav->isNavigationBarHidden() || nav->viewControllers().isEmpty())
            continue;
        const QString root = QString::fromLatin1(nav->viewControllers().first()->metaObject()->className());
        if (m_hiddenBars.contains(root))
            continue;
        m_hiddenBars.insert(root);
        std::fprintf(stderr, "monkey: the bar of the %s stack stayed hidden\n", qPrintable(root));
        MonkeyJournal::shared().note(QStringLiteral("the bar of the %1 stack stayed hidden").arg(root));
    }
}

bool MonkeyDriver::atMainTabs() const
{
    if (!m_window || QApplication::activePopupWidget() || QApplication::activeModalWidget()
        || alertOnTop() || sheetOnTop())
        return false;
    auto *tabs = qobject_cast<TabBarController *>(m_window->rootViewController());
    if (!tabs || m_window->topViewController() != tabs)
        return false;
    auto *nav = qobject_cast<NavigationController *>(tabs->selectedViewController());
    return !nav || (nav->viewControllers().size() <= 1 && !nav->presentedViewController());
}

void MonkeyDriver::planLeave(int attempt, const QString &before, int unchanged)
{
    if (attempt == 0) {
        m_cancelledOn.clear();
        m_lastPlace.clear();
    }
    planLeaveStep(kMonkeyLeaveStepMs, attempt, before, unchanged, 0);
}

bool MonkeyDriver::settling() const
{
    if (!m_window)
        return false;
    if (m_window->isChangingScreens())
        return true;
    // A layer still rising or a sheet coming in is not yet where its
    // buttons will be (a spinner's endless turn is no such move).
    for (QAbstractAnimation *animation : m_window->findChildren<QAbstractAnimation *>())
        if (animation->state() == QAbstractAnimation::Running && animation->loopCount() > 0)
            return true;
    return false;
}

bool MonkeyDriver::layerMoving() const
{
    if (!m_window)
        return false;
    // Only a layer of the window on its way (a presented screen, a sheet's
    // panel rising over the window): a picture fading in or a list's spinner
    // moves nothing a finger aims at. A tap on a rising sheet's button
    // ended past it, and the choice was taken for one that does nothing
    // (the work circle's 相册中选取图片, so its photo post was never opened).
    for (auto *animation : m_window->findChildren<QPropertyAnimation *>()) {
        if (animation->state() != QAbstractAnimation::Running)
            continue;
        auto *target = qobject_cast<QWidget *>(animation->targetObject());
        QWidget *layer = target ? target->parentWidget() : nullptr;
        const QByteArray property = animation->propertyName();
        // A sheet over the window or over a screen (the project picker's 移到).
        const bool sheet = qobject_cast<ActionSheet *>(layer) && layer->isVisible();
        if ((layer == m_window || sheet) && (property == "pos" || property == "geometry"))
            return true;
    }
    return false;
}

void MonkeyDriver::planLeaveStep(int delayMs, int attempt, const QString &before, int unchanged, int heldChecks)
{
    push(delayMs, [this, attempt, before, unchanged, heldChecks] {
        if (atRoot())
            return;
        // A back pressed now would be dropped (or miss its button): it waits
        // for the window to take presses again and counts as no try.
        if (settling()) {
            if (heldChecks >= kMonkeyHeldChecks)
                MonkeyJournal::shared().fail(
                    QStringLiteral("the window keeps changing screens at %1").arg(topScreenName()));
            ++m_leaveHeld;
            planLeaveStep(kMonkeyHeldCheckMs, attempt, before, unchanged, heldChecks + 1);
            return;
        }
        const QString now = stateSignature();
        int same = now == before ? unchanged + 1 : 0;
        // A busy overlay holds the screen for a while; that is not a dead back.
        if (busyShown())
            same = 0;
        if (same >= kMonkeyStuckTries) {
            // What the stuck screen shows, for the report.
            const QString shot = QDir::temp().filePath(QStringLiteral("zo8-monkey-stuck-%1.png").arg(qulonglong(m_seed)));
            if (m_window->grab().save(shot))
                MonkeyJournal::shared().note(QStringLiteral("the stuck screen: ") + shot);
            // What lies on the window, bottom to top: a layer outside the
            // screens' chain covers what back would reach.
            QStringList layers;
            for (QObject *child : m_window->children())
                if (auto *widget = qobject_cast<QWidget *>(child); widget && widget->isVisible()) {
                    // A bare layer is known by its name, its place and what made it.
                    QString layer = QString::fromLatin1(widget->metaObject()->className());
                    if (!widget->objectName().isEmpty())
                        layer += QLatin1Char(' ') + widget->objectName();
                    if (widget != m_window->rootViewController()) {
                        layer += QStringLiteral(" at %1,%2 %3x%4").arg(widget->x()).arg(widget->y())
                                     .arg(widget->width()).arg(widget->height());
                        // What it holds tells whose it is.
                        QStringList inside;
                        for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                            if (inside.size() < 6)
                                inside << QString::fromLatin1(child->metaObject()->className())
                                              + (child->isVisible() ? QString() : QStringLiteral(" (hidden)"));
                        if (!inside.isEmpty())
                            layer += QStringLiteral(" holding ") + inside.join(QStringLiteral(", "));
                    }
                    layers << layer;
                }
            MonkeyJournal::shared().note(QStringLiteral("the window's layers: ") + layers.join(QStringLiteral(", ")));
            {
                ViewController *root = m_window->rootViewController();
                ViewController *top = ScreenTestHelpers::topScreen(m_window);
                ViewController *presenter = top ? top->presentingViewController() : nullptr;
                const auto name = [](QWidget *w) {
                    return w ? QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ')
                                   + w->objectName() + (w->isVisible() ? QStringLiteral(" shown") : QStringLiteral(" hidden"))
                             : QStringLiteral("none");
                };
                MonkeyJournal::shared().note(QStringLiteral("active modal %1, active pop-up %2")
                                                 .arg(name(QApplication::activeModalWidget()),
                                                      name(QApplication::activePopupWidget())));
                MonkeyJournal::shared().note(
                    QStringLiteral("root %1 (%2), top layer %3, its presenter %4")
                        .arg(root ? QString::fromLatin1(root->metaObject()->className()) : QStringLiteral("none"),
                             root && root->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"),
                             m_window->topViewController()
                                 ? QString::fromLatin1(m_window->topViewController()->metaObject()->className())
                                 : QStringLiteral("none"),
                             presenter ? QString::fromLatin1(presenter->metaObject()->className()) : QStringLiteral("none")));
            }
            MonkeyJournal::shared().fail(QStringLiteral("the screen %1 cannot be left with back").arg(topScreenName()));
        }
        if (attempt >= kMonkeyLeaveTries)
            MonkeyJournal::shared().fail(
                QStringLiteral("back does not reach the main tabs; it stays at %1").arg(topScreenName()));
        leaveOnce(same);
        planLeaveStep(kMonkeyLeaveStepMs, attempt + 1, now, same, 0);
    });
}

void MonkeyDriver::leaveOnce(int unchanged)
{
    auto tap = [this](QWidget *widget) {
        const QPointF at = monkeyCentreIn(widget, m_window);
        mouse(m_window, QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(m_window, QEvent::MouseButtonRelease, at, Qt::NoButton);
    };
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) {
        key(Qt::Key_Escape, QString());
        return;
    }
    if (AlertView *alert = alertOnTop()) {
        const int cancel = alert->cancelButtonIndex();
        int index = cancel >= 0 ? cancel : 0;
        // A screen that asks again after its cancel kept it there ("leave
        // this edit?"): its other answer leaves.
        const QString screen = QString::number(quintptr(ScreenTestHelpers::topScreen(m_window)), 16);
        if (cancel >= 0 && m_cancelledOn == screen) {
            for (int i = 0; i < alert->buttonTitles().size(); ++i) {
                if (i != cancel && !monkeySkips(alert->buttonTitleAtIndex(i))) {
                    index = i;
                    break;
                }
            }
        }
        m_cancelledOn = index == cancel ? screen : QString();
        if (QAbstractButton *button = ScreenTestHelpers::findButton(alert, alert->buttonTitleAtIndex(index)))
            tap(button);
        return;
    }
    if (ActionSheet *sheet = sheetOnTop()) {
        if (QAbstractButton *button = ScreenTestHelpers::findButton(sheet, QStringLiteral("取消")))
            tap(button);
        else
            tap(sheet);
        return;
    }
    // An overlay laid on the window above the screens (a dialog of the
    // client's own drawing): its cancel, as a person would.
    const QObjectList layers = m_window->children();
    for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
        auto *layer = qobject_cast<QWidget *>(*it);
        if (!layer || !layer->isVisible() || layer->isWindow())
            continue;
        if (layer == m_window->topViewController())
            break;
        for (const QString &title : {QStringLiteral("取消"), QStringLiteral("关闭")}) {
            QAbstractButton *button = ScreenTestHelpers::findButton(layer, title);
            if (button && monkeyShown(button) && button->isEnabled()) {
                tap(button);
                return;
            }
        }
        break;
    }
    ViewController *screen = ScreenTestHelpers::topScreen(m_window);
    NavigationController *nav = screen ? screen->navigationController() : nullptr;
    // Back that changed nothing twice: the swipe from the left edge, as a
    // thumb goes back on the phone.
    if (unchanged >= 2 && unchanged % 2 == 0 && nav && nav->viewControllers().size() > 1) {
        const qreal y = m_window->height() * 0.6;
        mouse(m_window, QEvent::MouseButtonPress, QPointF(3, y), Qt::LeftButton);
        for (int x = 20; x <= 160; x += 35)
            mouse(m_window, QEvent::MouseMove, QPointF(x, y), Qt::LeftButton);
        mouse(m_window, QEvent::MouseButtonRelease, QPointF(160, y), Qt::NoButton);
        MonkeyJournal::shared().note(QStringLiteral("back did nothing on %1: the edge swipe").arg(topScreenName()));
        return;
    }
    if (nav && monkeyShown(nav->navigationBar())) {
        if (nav->navigationBar()->isBackButtonShown()) {
            tap(nav->navigationBar()->backButton());
            return;
        }
        for (QWidget *item : nav->navigationBar()->leftItemWidgets()) {
            if (monkeyShown(item)) {
                tap(item);
                return;
            }
        }
    }
    // A screen that hides its back (a guide left through its own button):
    // the button it offers, as a person who read it would take.
    if (screen && nav && screen->navigationItem()->hidesBackButton()) {
        for (QAbstractButton *button : screen->findChildren<QAbstractButton *>()) {
            if (monkeyShown(button) && button->isEnabled() && !button->text().isEmpty()
                && !monkeySkips(button->text())) {
                MonkeyJournal::shared().note(
                    QStringLiteral("%1 has no back: its button \"%2\"").arg(topScreenName(), button->text()));
                tap(button);
                return;
            }
        }
    }
    // A screen drawing its own bar (no navigation bar shown): its own back
    // or close button along the top, as a person would find it; with no bar
    // at all, "完成" last: the player's (Escape left it only while it held
    // the key focus, and a run that lost it there could not leave).
    if (ViewController *layer = m_window->topViewController()) {
        const bool bare = !nav || !monkeyShown(nav->navigationBar());
        for (const QString &title :
             {QStringLiteral("返回"), QStringLiteral("取消"), QStringLiteral("关闭"), QStringLiteral("完成")}) {
            if (title == QStringLiteral("完成") && !bare)
                continue;
            QAbstractButton *button = ScreenTestHelpers::findButton(layer, title);
            if (button && monkeyShown(button) && button->isEnabled()
                && button->mapTo(m_window, QPoint()).y() < 80) {
                tap(button);
                return;
            }
        }
        // Its back hidden with the rest of its chrome (a picture shown
        // whole): a tap on the picture brings them back, as a hand knows.
        if (screen && unchanged % 2 == 1 && (!nav || !monkeyShown(nav->navigationBar()))) {
            for (QAbstractButton *button : screen->findChildren<QAbstractButton *>()) {
                auto *own = qobject_cast<Button *>(button);
                const QString title = own ? own->currentTitle() : button->text();
                if ((title == QStringLiteral("返回") || title == QStringLiteral("关闭")) && !button->isVisible()
                    && button->isEnabled()) {
                    MonkeyJournal::shared().note(QStringLiteral("%1 hides its back: a tap in its middle").arg(topScreenName()));
                    tap(screen);
                    return;
                }
            }
        }
    }
    key(Qt::Key_Escape, QString());
}

bool MonkeyDriver::onLoginScreen() const
{
    return m_window && qobject_cast<LoginViewController *>(ScreenTestHelpers::topScreen(m_window));
}

void MonkeyDriver::planLogin()
{
    ++m_logins;
    m_lastPlace.clear();
    // The login stretch may have chosen another server: the member logs in
    // on the run's gateway.
    if (m_beforeLogin)
        m_beforeLogin();
    MonkeyJournal::shared().note(QStringLiteral("the login screen: logging in again"));
    // The login screen has just come: the window takes no keys while its
    // screen change lasts, and a hand waits for it too.
    push(UIStyle::screenChangeDuration() + 100, [] {});
    push(0, [this] { planLoginTyping(m_clock.elapsed() + 10000); });
}

void MonkeyDriver::planLoginTyping(qint64 deadline)
{
    // The hold in force is the one of the change that brought the login
    // screen, made under the stretch before: the next stretch's may be none.
    if (m_window && m_window->isChangingScreens() && m_clock.elapsed() < deadline) {
        push(50, [this, deadline] { planLoginTyping(deadline); });
        return;
    }
    push(200, [this] {
        QWidget *login = ScreenTestHelpers::topScreen(m_window);
        // A remembered account is already in its field.
        for (const QString &name : {QStringLiteral("etName"), QStringLiteral("etPassword")})
            if (auto *edit = qobject_cast<QLineEdit *>(ScreenTestHelpers::findTextInput(login, name)))
                edit->clear();
        ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(login, QStringLiteral("etName")), m_login.account);
        ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(login, QStringLiteral("etPassword")),
                                    m_login.password);
        ScreenTestHelpers::pressButton(login, QStringLiteral("btLogin"));
    });
    // A loaded machine makes the first login slow.
    planLoginWait(m_clock.elapsed() + 90000);
}

// What the login screen shows: whether the typing took and what answered.
QString MonkeyDriver::loginScreenState() const
{
    QWidget *login = ScreenTestHelpers::topScreen(m_window);
    auto *name = qobject_cast<QLineEdit *>(ScreenTestHelpers::findTextInput(login, QStringLiteral("etName")));
    auto *password = qobject_cast<QLineEdit *>(ScreenTestHelpers::findTextInput(login, QStringLiteral("etPassword")));
    QString state = QStringLiteral("account field \"%1\", password %2 characters")
                        .arg(name ? name->text() : QStringLiteral("(none)"))
                        .arg(password ? password->text().size() : -1);
    const QString toast = ScreenTestHelpers::visibleToastText(m_window);
    if (!toast.isEmpty())
        state += QStringLiteral(", toast \"") + toast + QLatin1Char('"');
    if (m_requestCount)
        state += QStringLiteral(", %1 requests to the gateway").arg(m_requestCount());
    return state;
}

void MonkeyDriver::planLoginWait(qint64 deadline)
{
    push(200, [this, deadline] {
        if (m_window && qobject_cast<TabBarController *>(m_window->rootViewController())) {
            emit loggedIn();
            return;
        }
        if (m_clock.elapsed() > deadline)
            MonkeyJournal::shared().fail(QStringLiteral("the member could not log in again (") + loginScreenState()
                                         + QLatin1Char(')'));
        planLoginWait(deadline);
    });
}
