#include "TaskAlertView.h"

#include "Profession/Task/Model/TaskData.h"
#include "Profession/Task/Model/TaskStore.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/QVRViewControllerCommProtocol.h"
#include "foundation/Log.h"
#include "utils/ChosenFontScale.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {

constexpr int kSlideMs = 250;
// A tap aimed at what lay under the panel (the tab bar) lands on its buttons
// as it arrives: they answer once it has rested this long.
constexpr int kRestMs = 400;

// The panel on screen, by serial number (0: none), and those waiting.
quint64 s_showing = 0;
QPointer<TaskAlertView> s_showingView;
QList<QPointer<TaskAlertView>> s_waiting;
quint64 s_lastSerial = 0;

const char kSerial[] = "taskAlertSerial";

quint64 serialOf(const TaskAlertView *view)
{
    return view->property(kSerial).toULongLong();
}

Button *actionButton(const QString &text, const QColor &color, QWidget *parent)
{
    auto *button = new Button(text, parent);
    button->setTitleColor(color);
    button->setTitleFont(ChosenFontScale::font(16));
    button->setBackgroundColor(Qt::white);
    button->setBackgroundColor(UIStyle::cellHighlightColor(), Button::Highlighted);
    button->setBorder(UIStyle::separatorColor(), 1);
    button->setCornerRadius(4);
    button->setFixedHeight(ChosenFontScale::grown(40, 16.0));
    return button;
}

}  // namespace

TaskAlertView::TaskAlertView()
{
    setProperty(kSerial, ++s_lastSerial);
    setDimColor(QColor(0, 0, 0, 102));
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("taskAlertPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(QStringLiteral("#taskAlertPanel { background: #F8F8F8; }"));
    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(16, 18, 16, 18);
    column->setSpacing(10);
    auto *caption = new Label(QStringLiteral("任务提醒"), m_panel);
    caption->setTextFont(ChosenFontScale::font(13));
    caption->setTextColor(UIStyle::secondaryTextColor());
    column->addWidget(caption);
    m_title = new Label(m_panel);
    m_title->setObjectName(QStringLiteral("taskAlertTitle"));
    m_title->setTextFont(ChosenFontScale::font(17, true));
    m_title->setNumberOfLines(2);
    column->addWidget(m_title);
    column->addStretch();
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    auto *open = actionButton(QStringLiteral("查看任务"), QColor(0x5E, 0x7F, 0xAC), m_panel);
    open->setObjectName(QStringLiteral("taskAlertOpen"));
    auto *later = actionButton(QStringLiteral("修改提醒"), QColor(0x5E, 0x7F, 0xAC), m_panel);
    later->setObjectName(QStringLiteral("taskAlertLater"));
    auto *close = actionButton(QStringLiteral("关闭"), UIStyle::secondaryTextColor(), m_panel);
    close->setObjectName(QStringLiteral("taskAlertClose"));
    open->setAction([this] {
        if (acceptsTaps())
            finishClickAcion();
    });
    later->setAction([this] {
        if (acceptsTaps())
            laterClickAction();
    });
    close->setAction([this] {
        if (acceptsTaps())
            cancelClickAction();
    });
    row->addWidget(open);
    row->addWidget(later);
    row->addWidget(close);
    column->addLayout(row);
}

int TaskAlertView::panelHeight()
{
    // The caption's line, the title's two and the buttons'.
    const auto growth = [](double points, int lines) {
        return lines * ChosenFontScale::grown(0, points);
    };
    return kHeight + growth(13, 1) + growth(17, 2) + growth(16, 1);
}

TaskAlertView *TaskAlertView::newAlertView()
{
    return new TaskAlertView();
}

void TaskAlertView::setTitleText(const QString &text)
{
    m_title->setText(text);
}

TaskAlertView *TaskAlertView::showing()
{
    return s_showing ? s_showingView.data() : nullptr;
}

int TaskAlertView::waitingCount()
{
    s_waiting.removeAll(nullptr);
    return int(s_waiting.size());
}

void TaskAlertView::dismissAll()
{
    const QList<QPointer<TaskAlertView>> waiting = s_waiting;
    s_waiting.clear();
    for (const QPointer<TaskAlertView> &view : waiting) {
        if (view)
            view->deleteLater();
    }
    TaskAlertView *shown = showing();
    s_showing = 0;
    s_showingView = nullptr;
    if (shown) {
        shown->QWidget::hide();
        shown->deleteLater();
    }
}

void TaskAlertView::show()
{
    if (s_showing) {
        // One waiting panel per task: the newer one stands in its place.
        for (qsizetype i = 0; i < s_waiting.size(); ++i) {
            if (s_waiting[i] && s_waiting[i]->m_tkId == m_tkId) {
                s_waiting[i]->deleteLater();
                s_waiting[i] = this;
                return;
            }
        }
        s_waiting.append(this);
        return;
    }
    showImmediately();
}

void TaskAlertView::showImmediately()
{
    s_showing = serialOf(this);
    s_showingView = this;
    // Another pop-up on screen (the automatic punch's notice) goes first.
    QPointer<TaskAlertView> self(this);
    showInTurn(this, [self] {
        if (self)
            self->slideUp();
    });
}

void TaskAlertView::slideUp()
{
    QWidget *host = defaultHost();
    if (!host) {
        Log::warning(QStringLiteral("task reminder: no window to show it in"));
        showNext();
        deleteLater();
        return;
    }
    attach(host);
    QWidget::show();
    raise();
    auto *rise = new QPropertyAnimation(m_panel, "geometry", m_panel);
    rise->setDuration(kSlideMs);
    rise->setStartValue(QRect(0, height(), width(), panelHeight()));
    rise->setEndValue(QRect(0, height() - panelHeight(), width(), panelHeight()));
    rise->setEasingCurve(QEasingCurve::OutCubic);
    connect(rise, &QPropertyAnimation::finished, this, [this] { m_resting.start(); });
    rise->start(QAbstractAnimation::DeleteWhenStopped);
}

bool TaskAlertView::acceptsTaps() const
{
    return m_resting.isValid() && m_resting.elapsed() >= kRestMs;
}

void TaskAlertView::layoutContent()
{
    if (m_panel && !m_hiding)
        m_panel->setGeometry(0, height() - panelHeight(), width(), panelHeight());
}

void TaskAlertView::hide(std::function<void()> callback)
{
    if (m_hiding)
        return;
    m_hiding = true;
    // The backdrop lets taps through while the panel leaves.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *fall = new QPropertyAnimation(m_panel, "geometry", m_panel);
    fall->setDuration(kSlideMs);
    fall->setStartValue(m_panel->geometry());
    fall->setEndValue(QRect(0, height(), width(), panelHeight()));
    QPointer<TaskAlertView> self(this);
    connect(fall, &QPropertyAnimation::finished, this, [self, callback] {
        if (!self)
            return;
        self->QWidget::hide();
        if (callback)
            callback();
        self->deleteLater();
    });
    fall->start(QAbstractAnimation::DeleteWhenStopped);
}

void TaskAlertView::showNext()
{
    advance(serialOf(this));
}

void TaskAlertView::advance(quint64 closing)
{
    if (!closing || closing != s_showing)
        return;
    s_showing = 0;
    s_showingView = nullptr;
    while (!s_waiting.isEmpty()) {
        const QPointer<TaskAlertView> next = s_waiting.takeFirst();
        if (next) {
            next->showImmediately();
            return;
        }
    }
}

void TaskAlertView::backgroundTapped()
{
    hide();
    showNext();
}

void TaskAlertView::cancelClickAction()
{
    hide();
    showNext();
}

void TaskAlertView::finishClickAcion()
{
    hide([this] { openTask(kDetailNavIdentifier, false); });
}

void TaskAlertView::laterClickAction()
{
    hide([this] { openTask(kSettingNavIdentifier, true); });
}

void TaskAlertView::openTask(const QString &identifier, bool withCycle)
{
    const quint64 serial = serialOf(this);
    const QString tkId = m_tkId;
    // Whatever closes the opened screen brings up the next panel; the
    // serial keeps a late call from moving a newer panel on.
    const auto next = [serial] { advance(serial); };
    auto *nav = qobject_cast<NavigationController *>(ControllerManager::instantiateViewControllerWithIdentifier(identifier));
    ViewController *root = nav && !nav->viewControllers().isEmpty() ? nav->viewControllers().first() : nullptr;
    if (!root) {
        Log::info(QStringLiteral("task reminder: %1 cannot open yet").arg(identifier));
        delete nav;
        next();
        return;
    }
    std::shared_ptr<TaskData> task;
    if (QVRDBMapper *db = TaskStore::db()) {
        task = db->searchSingle<TaskData>(QVRDBWhere(QStringLiteral("tkId=? and userMid=?"), {tkId, TaskStore::me()}),
                                          QStringLiteral("temp"));
    }
    if (!task) {
        task = std::make_shared<TaskData>();
        task->tkId = tkId;
    }
    root->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
    if (withCycle)
        root->setProperty("cycleType", m_rmType);
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(root))
        comm->setBackActionCallback([next](const QVariant &) { next(); });
    connect(nav, &QObject::destroyed, nav, [next] { next(); });
    ViewController *presenter = nullptr;
    if (PelmoAppDelegate *app = PelmoAppDelegate::App())
        presenter = app->tabBarController();
    if (!presenter && Window::keyWindow())
        presenter = Window::keyWindow()->rootViewController();
    if (!presenter) {
        delete nav;
        return;
    }
    while (presenter->presentedViewController())
        presenter = presenter->presentedViewController();
    presenter->presentViewController(nav, true);
}
