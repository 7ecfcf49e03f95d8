#pragma once

// What the parts of the driver share: how they read the widgets of a screen
// (what a hand would touch, what a field asks for) and the tap being watched.

#include "MonkeyAim.h"
#include "MonkeyDriver.h"


#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Profession/Account/Screens/LoginViewController.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/SearchBar.h"
#include "ui/UIStyle.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDelegate.h"
#include "ui/TableViewRowAction.h"
#include "ui/CollectionViewCell.h"
#include "ui/Label.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QAbstractAnimation>
#include <QPropertyAnimation>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <optional>

namespace MonkeyDriverSupport {


inline const QString kMonkeyLogout = QStringLiteral("退出登录");
// Presses skipped: the log-out, and leaving or dissolving the member's
// company, after which the rest of the run would see no features.
inline bool monkeySkips(const QString &text)
{
    return text.contains(kMonkeyLogout) || text.contains(QStringLiteral("解散企业"))
           || text.contains(QStringLiteral("退出当前企业"));
}

// The key a character is typed with: its own for a-z, none else.
inline int monkeyKeyCode(char32_t codePoint)
{
    return (codePoint >= U'a' && codePoint <= U'z') ? int(Qt::Key_A + (codePoint - U'a')) : 0;
}

// A field's name and placeholder, lower-cased, that ask for a password.
inline bool monkeyAsksPassword(const QString &hint)
{
    for (const char *secret : {"密码", "password", "pwd"})
        if (hint.contains(QString::fromUtf8(secret)))
            return true;
    return false;
}

// A field that holds the member's password: a random word or key there
// (a recovered password's new one) changed the password the run logs in
// with, and the next login failed.
inline bool monkeyPasswordField(QWidget *widget)
{
    auto *line = qobject_cast<QLineEdit *>(widget);
    if (!line || line->isReadOnly())
        return false;
    if (line->echoMode() != QLineEdit::Normal)
        return true;
    return monkeyAsksPassword((line->objectName() + line->placeholderText()).toLower());
}
// Under a failing back, tries before the screen counts as stuck, and tries
// of the whole way back to the main tabs.
// A step of the walk checks again soon after its tap: the screens change at
// once but for the stretches that keep the screen-change hold.
constexpr int kMonkeyStuckTries = 48;
constexpr int kMonkeyLeaveTries = 150;
constexpr int kMonkeyLeaveStepMs = 50;
// While the window drops presses (a screen change's hold, a layer still
// moving), the walk back checks often and presses nothing; this long at most.
constexpr int kMonkeyHeldCheckMs = 25;
constexpr int kMonkeyHeldChecks = 400;
// How long after a tap something must have followed, in checks of 100 ms;
// a widget whose outcome the map knows is checked for less (led nowhere:
// once; led somewhere: the first few checks catch it).
constexpr int kMonkeyWatchChecks = 10;
constexpr int kMonkeyWatchKnownChecks = 3;
// Checks, 100 ms apart, while a busy overlay shows after a tap.
constexpr int kMonkeyBusyChecks = 30;
// And while only the gateway's count of requests changed.
constexpr int kMonkeyAnswerChecks = 5;
// A share of the stretches keeps the window's hold after a screen change
// (presses dropped for its duration), as the phone has it; the rest change
// at once, so that a run's time goes to new screens.
constexpr double kMonkeyHeldShare = 1.0 / 6;
constexpr int kMonkeyHeldMs = 300;
// The tabs a stretch starts from, by entry root: the work bench, the "+"
// menu of the messages tab, "me", the contacts, the rows of the messages tab.
inline const QString kMonkeyEntryTabs[MonkeyEvent::kEntryRoots] = {QStringLiteral("工作"), QStringLiteral("消息"),
                                                            QStringLiteral("我"), QStringLiteral("通讯录"),
                                                            QStringLiteral("消息")};
// A stretch in which nothing new came for this many events (no screen
// opened, no place seen) ends early: the next frontier is elsewhere.
constexpr int kMonkeyStaleEvents = 15;
// Taps on buttons of one place in a row after which it changed only on the
// spot: it is left.
constexpr int kMonkeySpotTaps = 6;
// Checks for something to touch, 100 ms apart, before a finger lands at
// random.
constexpr int kMonkeyEmptyAimWaits = 3;
constexpr int kMonkeyEmptyAimMs = 100;
// Past the double-tap interval, after a tap where nothing could be aimed at.
constexpr int kMonkeySettleMs = 60;
// Times a stretch goes back a screen and on before it walks to the root.
constexpr int kMonkeyBacktracks = 3;
// Pages a list is run on in one visit of its place for the open widgets
// out of sight.
constexpr int kMonkeyPagesPerVisit = 6;
// Visits whose pages found nothing open after which a place's list is run no
// more: what the map holds open there is gone or in another state (a tenth
// of a run's events went to such pages, on the visit records and the home
// tab's groups mostly).
constexpr int kMonkeyVainPagings = 2;
// Events on the login screen before the first login: a twelfth of the run,
// within these bounds.
constexpr int kMonkeyLoginStretch = 40;
constexpr int kMonkeyLoginStretchMost = 250;
// Events of the login stretch without a new screen that end it.
constexpr int kMonkeyLoginStale = 60;
// Waits of a route's step for its screen, and for the widget on it.
// Checked often (a step taps as soon as its screen and widget are there),
// for about two seconds and, for its widget, under one (the window pushed
// towards it three times, or a list paged through): a route that broke
// costs its waits.
constexpr int kMonkeyRouteStepMs = 40;
constexpr int kMonkeyRouteWaits = 52;
constexpr int kMonkeyRouteWidgetWaits = 16;
// Checks of a row in a list run through a page every other check.
constexpr int kMonkeyRouteSweepWaits = 24;
// Checks between two pushes of the list.
constexpr int kMonkeyRouteStrokeEvery = 4;
// A step that landed on a place off its route waits only a little: the tap
// led another way.
constexpr int kMonkeyRouteAsideWaits = 8;
// An aimed tap waits for a moving layer to stand, checking every 25 ms, up
// to 400 ms (a presented screen rises in 250).
constexpr int kMonkeyMovingAimMs = 25;
constexpr int kMonkeyMovingAimWaits = 16;
// How long an aimed tap's finger stays down.
constexpr int kMonkeyTapMs = 10;
// Failed ways back to the run's company before it stays where it is.
constexpr int kMonkeyHomeTries = 3;
// A thumb's swipe over a row, to show its hidden actions.
constexpr int kMonkeyAimedSwipeMs = 120;
// A row action revealed and left untapped is swiped for this often at most.
constexpr int kMonkeySwipesForAnAction = 2;
// Rows of one kind a finger is held on.
constexpr int kMonkeyHeldRowsOfAKind = 2;
// Words meant to be looked up: the one discussion of the world he may ask
// to join (a word of its title alone: the discussions he is in and those a
// run renamed were found by a wider one, and a pick among them seldom
// fell on it), and another company of the world by its number.
inline const QString kMonkeyDiscussionWord = QStringLiteral("推广");
inline const QString kMonkeyCompanyNumber = QStringLiteral("886002");
// What a finger types into a field it tapped, so that forms get filled.
inline const QString kMonkeyFieldTexts[] = {QStringLiteral("周报"), QStringLiteral("李"), QStringLiteral("13800000002"),
                                     QStringLiteral("会议纪要"), QStringLiteral("ok"), QStringLiteral("12")};

inline QPointF monkeyCentreIn(QWidget *widget, QWidget *top)
{
    return QPointF(widget->mapTo(top, widget->rect().center()));
}

inline bool monkeyShown(QWidget *widget)
{
    return widget && widget->isVisible();
}

inline bool monkeyEmptyField(QWidget *widget)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return line->text().isEmpty() && !line->isReadOnly();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        return plain->toPlainText().isEmpty() && !plain->isReadOnly();
    return false;
}

// The list holding the rows shown: one of a list's own rows, else a plain
// row (a long form of plain rows showed none of the other kind once run
// down past its dates, and was taken for a list seen to its end).
inline QAbstractScrollArea *monkeyListOf(const QList<QWidget *> &all, const QStringList &ids)
{
    for (const bool plain : {false, true}) {
        for (qsizetype i = 0; i < all.size() && i < ids.size(); ++i) {
            if (plain ? !qobject_cast<TableViewCell *>(all.at(i)) : !ids.at(i).contains(QLatin1Char('|')))
                continue;
            for (QWidget *w = all.at(i)->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
                if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
                    return area;
        }
    }
    return nullptr;
}

// A list's row around a field that takes the typing.
inline bool monkeyHoldsField(QWidget *widget)
{
    if (!qobject_cast<TableViewCell *>(widget))
        return false;
    for (QWidget *child : widget->findChildren<QWidget *>())
        if (child->isVisible() && (qobject_cast<QLineEdit *>(child) || qobject_cast<QPlainTextEdit *>(child)
                                   || qobject_cast<QTextEdit *>(child)))
            return true;
    return false;
}

// A plain row holding a value beside its caption (a form's "负责人" and the
// colleague chosen): its caption alone, else empty. Known by what it
// held, the row was a new one after each choice, and a form kept open
// rows in sight for ever.
inline QString monkeyValueRowCaption(QWidget *widget)
{
    auto *cell = qobject_cast<TableViewCell *>(widget);
    if (!cell || widget->metaObject() != &TableViewCell::staticMetaObject || !cell->textLabel()->text().isEmpty())
        return QString();
    QWidget *value = cell->findChild<QWidget *>(QStringLiteral("value"));
    if (!value)
        return QString();
    QStringList caption;
    for (QLabel *label : cell->findChildren<QLabel *>())
        if (label != value && !value->isAncestorOf(label) && !label->text().isEmpty())
            caption << label->text().simplified();
    return caption.join(QLatin1Char(' ')).left(40);
}

// A back or a cancel: it leaves the screen or what lies over it; tried last.
inline bool monkeyLeaves(QWidget *widget)
{
    const auto *button = qobject_cast<QAbstractButton *>(widget);
    if (!button)
        return false;
    // A bar's back, whatever it is titled: one showing the screen below's
    // title (聊天详情 over the chat history) was tapped before the history's
    // search, its only other widget.
    if (button->objectName() == QLatin1String("backButton"))
        return true;
    QString text = button->text();
    if (auto *own = qobject_cast<const Button *>(button))
        text = own->currentTitle();
    // "清空" last too: it takes the rows before they were tried (the message
    // centre's 清空, novel on each of its openers, took the join
    // applications early in every run).
    return text == QStringLiteral("返回") || text == QStringLiteral("取消") || text == QStringLiteral("关闭")
           || text == QStringLiteral("清空");
}

// A form's button that sends what it holds.
inline bool monkeySends(QWidget *widget)
{
    const auto *button = qobject_cast<QAbstractButton *>(widget);
    if (!button)
        return false;
    QString text = button->text();
    if (auto *own = qobject_cast<const Button *>(button))
        text = own->currentTitle();
    for (const char *word : {"下一步", "确定", "提交", "完成", "保存", "登录", "注册", "发送", "验证", "发布"})
        if (text.contains(QString::fromUtf8(word)))
            return true;
    return false;
}

// What a row is called: its title, else its first text.
inline QString monkeyRowTitle(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *cell = qobject_cast<TableViewCell *>(w)) {
            if (!cell->textLabel()->text().isEmpty())
                return cell->textLabel()->text().simplified().left(30);
            break;
        }
    }
    for (QLabel *label : widget->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty())
            return label->text().simplified().left(30);
    return QString();
}

// What a message centre's row says was done, without who did it or the
// words of his post: "赞了你", "回复了你", an application to join.
inline QString monkeyRowDeed(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<TableViewCell *>(w)) {
            auto *content = w->findChild<QLabel *>(QStringLiteral("content"));
            if (!content || !content->isVisible())
                return QString();
            auto *shown = qobject_cast<Label *>(content);
            QString deed = (shown ? shown->text() : content->text()).simplified();
            deed.remove(monkeyRowTitle(widget));
            static const QRegularExpression digits(QStringLiteral("[0-9]"));
            return deed.remove(digits).left(6);
        }
        if (w->isWindow())
            break;
    }
    return QString();
}

// A count shown as a widget's only text (a badge) changes as messages
// come: the widget stays the same.
inline QString monkeyStable(const QString &described)
{
    static const QRegularExpression count(QStringLiteral(" \"[0-9]+\\+?\"$"));
    QString out = described;
    return out.replace(count, QStringLiteral(" \"0\""));
}

// What a widget shows, without its class: the same entry drawn by another
// cell (a grid's and a list's) shows the same.
inline QString monkeyShownText(const QString &described)
{
    const qsizetype quote = described.indexOf(QLatin1Char('"'));
    return quote < 0 ? QString() : described.mid(quote);
}

// A list's row "Kind sS...|rR" as (S, R); none for a widget of no row.
inline std::optional<std::pair<int, int>> monkeyRowIndex(const QString &identity, QString *kind = nullptr)
{
    static const QRegularExpression row(QStringLiteral("^(\\S+) s(\\d+)[^|]*\\|r(\\d+)"));
    const QRegularExpressionMatch match = row.match(identity);
    if (!match.hasMatch())
        return std::nullopt;
    if (kind)
        *kind = match.captured(1);
    return std::make_pair(match.captured(2).toInt(), match.captured(3).toInt());
}

// A place's screen class: without what lies over it and without its opener.
inline QString monkeyPlaceScreen(const QString &place)
{
    return place.section(QStringLiteral(" > "), 0, 0).section(QLatin1Char('@'), 0, 0);
}

// Whether the screen lies in a layer presented over the window's root (a
// picker of people over the screen that asked for it), not in the root's
// stacks.
inline bool monkeyPresented(ViewController *screen)
{
    auto *window = qobject_cast<Window *>(screen->window());
    if (!window)
        return false;
    QWidget *layer = screen;
    while (layer->parentWidget() && layer->parentWidget() != window)
        layer = layer->parentWidget();
    return layer != window->rootViewController();
}

// A screen's place. The message list and the file system show what their
// opener hands them (a project's messages, the company's files or one's
// own), so each opener's is a place of its own: else the rows seen under
// one were looked for under another, along the shortest route. A presented
// screen is a place apart from the same class in the tabs: the people
// picker's first screen is the contacts tab's, and its "完成", which
// leads back to the screen that asked, taught the map a route from the
// contacts tab to every such screen, broken at its first step each time.
inline QString monkeyScreenPlace(ViewController *screen)
{
    QString name = QString::fromLatin1(screen->metaObject()->className());
    if (monkeyPresented(screen))
        name += QStringLiteral("@presented");
    // A code screen serves several flows, each from its own opener: the
    // e-mail's change and its unbinding were one place, and the unbinding
    // found its field and 提交 tried.
    const bool byOpener = screen->inherits("PelmoMessageViewController") || screen->inherits("FileSystemViewController")
                          || name.contains(QStringLiteral("VcodeViewController"));
    if (!byOpener)
        return name;
    NavigationController *nav = screen->navigationController();
    const QList<ViewController *> stack = nav ? nav->viewControllers() : QList<ViewController *>();
    const qsizetype at = stack.indexOf(screen);
    if (at < 1)
        return name;
    return name + QLatin1Char('@') + QString::fromLatin1(stack.at(at - 1)->metaObject()->className());
}



// An overlay a hand can reach: inside the window's top screen, or laid on
// the window above it. One left under a screen presented later, or under a
// new root, is out of sight and out of reach.
template <typename T>
inline T *monkeyOnTop(Window *window, T *overlay)
{
    if (!window || !overlay)
        return nullptr;
    QWidget *layer = overlay;
    while (layer->parentWidget() && layer->parentWidget() != window)
        layer = layer->parentWidget();
    ViewController *top = window->topViewController();
    if (!top || layer == top)
        return overlay;
    if (layer != overlay)
        return nullptr;
    const QObjectList layers = window->children();
    return layers.indexOf(overlay) > layers.indexOf(top) ? overlay : nullptr;
}



// The screen a widget is drawn on: its nearest screen among its parents.
inline ViewController *monkeyScreenOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *screen = qobject_cast<ViewController *>(w))
            return screen;
    return nullptr;
}



// Whether a field sits on a screen of the given class.
inline bool monkeyOnScreen(QWidget *field, const char *className)
{
    for (QWidget *w = field; w; w = w->parentWidget())
        if (w->inherits(className))
            return true;
    return false;
}

// A field a form cannot go on without: a number, a code, an address or a
// password (a search or a note is left as it is).
inline bool monkeyFormField(QWidget *widget)
{
    auto *line = qobject_cast<QLineEdit *>(widget);
    if (!line || line->isReadOnly())
        return false;
    const QString hint = (line->objectName() + line->placeholderText()).toLower();
    for (const char *kind : {"手机", "phone", "验证码", "vcode", "邮箱", "mail", "密码", "password"})
        if (hint.contains(QString::fromUtf8(kind)))
            return true;
    return false;
}

// What a hand types into a field, by what the field asks for: a new number
// where it makes an account (a colleague's is taken), its own address where
// it recovers a password, its own password wherever one is asked (so a
// password changed or recovered is still the one the run logs in with).
inline QString monkeyTextFor(QWidget *field, double pick, const MonkeyDriver::Login &login, int *newNumbers)
{
    QString hint = field->objectName();
    if (auto *line = qobject_cast<QLineEdit *>(field))
        hint += line->placeholderText();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        hint += plain->placeholderText();
    hint = hint.toLower();
    for (const char *phone : {"手机", "电话", "phone", "mobile", "tel"})
        if (hint.contains(QString::fromUtf8(phone))) {
            if (monkeyOnScreen(field, "RegViewController"))
                return QStringLiteral("137%1").arg((*newNumbers)++, 8, 10, QLatin1Char('0'));
            return QStringLiteral("13800000002");
        }
    if (monkeyAsksPassword(hint))
        return login.password;
    // The code the message brought (the world sends the same one).
    for (const char *code : {"验证码", "vcode", "code"})
        if (hint.contains(QString::fromUtf8(code)))
            return QStringLiteral("123456");
    for (const char *mail : {"邮箱", "mail"})
        if (hint.contains(QString::fromUtf8(mail)))
            return monkeyOnScreen(field, "FindPwdSendEmailViewController") ? login.email : QStringLiteral("li@example.com");
    // A company is looked for by its number (another of the world's).
    if (hint.contains(QStringLiteral("佩莫号")))
        return kMonkeyCompanyNumber;
    // Discussions are looked for by title: the one he may ask to join.
    if (monkeyOnScreen(field, "DiscussSearchViewController"))
        return kMonkeyDiscussionWord;
    for (const char *number : {"金额", "数量", "价", "天数", "amount", "money", "count"})
        if (hint.contains(QString::fromUtf8(number)))
            return QStringLiteral("12");
    return kMonkeyFieldTexts[int(pick * 1000) % int(std::size(kMonkeyFieldTexts))];
}


}  // namespace MonkeyDriverSupport

struct MonkeyDriver::Watch {
    QPointer<QWidget> target;
    QString where;
    QString place;
    QString widget;
    std::optional<MonkeyAim::Look> before;
};
