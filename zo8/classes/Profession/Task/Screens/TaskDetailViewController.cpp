/*
 * Shows one task: header, three-step status strip, tab bar, information rows and a bottom add bar.
 * build() creates the widgets once; initView(), stateUpDate() and showInfo() then fill them again
 * from m_task as often as needed. A load is asynchronous: its answer replaces m_task first and
 * then refreshes buttons, strip, header and rows, so whatever runs afterwards reads the new
 * record. The first successful load also sets up the tabs and picks the opening one, unless the
 * user has already tapped a tab. Followers of stored task and contact changes trigger the same
 * refreshes, and callbacks hold the screen through a QPointer because it may be gone when they
 * run.
 */
#include "TaskDetailViewController.h"

#include "Profession/Task/Detail/TaskDetailFileViewController.h"
#include "Profession/Task/Detail/TaskDetailManViewController.h"
#include "utils/ChosenFontScale.h"
#include "TaskVoiceNotePanel.h"

#include "Profession/Task/Lists/SonTaskViewController.h"
#include "Profession/Task/Model/TaskAlertData.h"
#include "Profession/Task/Model/TaskData.h"
#include "Profession/Task/Model/TaskMsgGroupData.h"
#include "Profession/Task/Model/TaskStore.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Foundation/NSStrUtil.h"
#include "utils/ErrorView.h"

#include "foundation/Log.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/Switch.h"
#include "ui/UIStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Keeps a transparent button over the whole of its row, so a tap anywhere on
// an editable row opens it, not only on its ">" mark.
class RowCover : public QObject {
public:
    // The filter is a child of the row it watches, so it is destroyed with the row and needs no
    // other owner. The cover is held weakly, as it may be deleted before the filter is.
    RowCover(QWidget *row, QWidget *cover) : QObject(row), m_cover(cover) { row->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cover is not in the row's layout, so nothing else would resize it. Raising it again
        // keeps it above the labels and the ">" button, which would otherwise take the tap
        // themselves.
        if (event->type() == QEvent::Resize && m_cover) {
            m_cover->setGeometry(static_cast<QWidget *>(watched)->rect());
            m_cover->raise();
        }
        // False lets the row handle its own resize event as well; returning true would swallow it.
        return false;
    }

private:
    QPointer<QWidget> m_cover;
};

const QColor kAccent(0x5E, 0x7F, 0xAC);

const char *const kOpen = "icon_jinzhan_bai";
const char *const kReached = "bg_jinzhan_sel";
const char *const kRestart = "icon_chongqi_1";
const char *const kLineOpen = "bg_yindaoxian_hui";
const char *const kLine = "bg_yindaoxian";

// The literals hold Chinese captions as well as picture names, so they are decoded as UTF-8 and
// not as Latin-1.
QStringList texts(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items)
        out.append(QString::fromUtf8(item));
    return out;
}

// The empty test matters when both ids are missing: without it a task with no principal would
// count as belonging to a member whose own id is empty.
bool isMe(const QString &mid)
{
    return !mid.isEmpty() && mid == TaskStore::me();
}

}  // namespace

// The first match wins. A member who both created the task and is its principal is a Creator here,
// and an administrator's rights count only when neither id matches.
TaskDetailViewController::Role TaskDetailViewController::roleOf(const TaskData &task)
{
    if (isMe(task.cId))
        return Role::Creator;
    if (isMe(task.prinId))
        return Role::Principal;
    // Without a main module the company role cannot be looked up, and the member falls through to
    // Other, the role with the fewest touchable steps.
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    if (hub && hub->userRoleId(task.coId()) > 1)
        return Role::Administrator;
    return Role::Other;
}

// Works from its two arguments alone and touches no widget. For a known status it gives three
// captions, reached flags, touch flags and pictures, and two connectors; stateUpDate() indexes
// these lists without checking their length, so a new status must fill all of them. Example:
// status 2 for the principal gives step one reached, step two captioned "完成" and touchable, and
// step three idle.
TaskDetailViewController::Strip TaskDetailViewController::stripFor(qint64 status, Role role)
{
    Strip s;
    s.known = true;
    const bool creator = role == Role::Creator;
    const bool principal = role == Role::Principal;
    // Before the task is received no step is reached. The principal can touch step one to receive
    // or step two to complete straight away, while the creator can touch step two only.
    if (status == 1 || status == 6) {
        s.captions = principal ? texts({"接收", "完成", "待验收"}) : texts({"待接收", "待完成", "待验收"});
        s.reached = {false, false, false};
        s.interactive = {principal, creator || principal, false};
        s.connectors = texts({kLineOpen, kLineOpen});
        s.pictures = texts({kOpen, kOpen, kOpen});
    } else if (status == 2 || status == 5) {
        s.captions = principal ? texts({"已接收", "完成", "待验收"}) : texts({"已接收", "待完成", "待验收"});
        s.reached = {true, false, false};
        s.interactive = {false, creator || principal, false};
        s.connectors = texts({kLine, kLineOpen});
        s.pictures = texts({kReached, kOpen, kOpen});
    } else if (status == 3) {
        // Restart serves the creator and the principal only; an administrator
        // who is neither may accept.
        const bool accepts = creator || role == Role::Administrator;
        if (accepts)
            s.captions = texts({"已接收", "重启", "验收"});
        else if (principal)
            s.captions = texts({"已接收", "重启", "待验收"});
        else
            s.captions = texts({"已接收", "已完成", "待验收"});
        s.reached = {true, true, false};
        s.interactive = {false, creator || principal, accepts};
        // The second connector stays in its open form for those who may still accept or restart,
        // principal included; for everyone else both connectors are drawn as passed.
        s.connectors = accepts || principal ? texts({kLine, kLineOpen}) : texts({kLine, kLine});
        s.pictures = texts({kReached, kRestart, kOpen});
    } else if (status == 7) {
        // Once accepted, the third step is closed to all roles. The middle step offers a restart
        // to the creator and the principal; an administrator who is neither sees it as plainly
        // completed.
        const bool restarts = creator || principal;
        s.captions = restarts ? texts({"已接收", "重启", "已验收"}) : texts({"已接收", "已完成", "已验收"});
        s.reached = {true, true, true};
        s.interactive = {false, restarts, false};
        s.connectors = texts({kLine, kLine});
        s.pictures = restarts ? texts({kReached, kRestart, kReached}) : texts({kReached, kReached, kReached});
    } else {
        // The lists stay empty in this case, so a caller has to test known before reading them.
        s.known = false;
    }
    return s;
}

TaskDetailViewController::TaskDetailViewController(QWidget *parent) : BaseViewController(parent) {}

// Defined here because the header only forward-declares PelmoRecordChangeFollower, and destroying
// the unique_ptr members needs the complete type.
TaskDetailViewController::~TaskDetailViewController() = default;

// The record is wrapped as its base model pointer, the same form that setTaskValue() unpacks. With
// no task the result is an invalid QVariant.
QVariant TaskDetailViewController::taskValue() const
{
    return m_task ? QVariant::fromValue(QVRJsonModelPtr(m_task)) : QVariant();
}

// A value whose model is not a TaskData leaves m_task null. The methods that load or fill the
// screen test for that and return without doing anything.
void TaskDetailViewController::setTaskValue(const QVariant &value)
{
    m_task = std::dynamic_pointer_cast<TaskData>(QVRJsonModel::modelFromValue(value));
}

// Steps count from 1 while the list counts from 0, so step 3 reads index 2. Before build() has run
// the list is empty and any step gives null.
Label *TaskDetailViewController::stateLabel(int step) const
{
    return step >= 1 && step <= m_stateLabs.size() ? m_stateLabs.at(step - 1) : nullptr;
}

Button *TaskDetailViewController::stateButton(int step) const
{
    return step >= 1 && step <= m_stateBtns.size() ? m_stateBtns.at(step - 1) : nullptr;
}

// isVisible() is also false while the screen itself is not showing, so the height is 0 then even
// if the tab has an add bar.
int TaskDetailViewController::bottomHeight() const
{
    return m_bottomView && m_bottomView->isVisible() ? m_bottomView->height() : 0;
}

QString TaskDetailViewController::addText() const
{
    return m_addLab ? m_addLab->text() : QString();
}

// The order matters: build() must come before initView(), which returns early while the labels do
// not exist. initView() then shows the task the opener passed in, so the header is filled while
// the load is still under way.
void TaskDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("任务详情"));
    build();
    initView();
    loadDataFromServer();
    // A stored change of this task (another member's step, edit or
    // progress): header, strip and tabs load again.
    QPointer<TaskDetailViewController> self(this);
    m_follower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Task},
        [self](PelmoRecordChange::Kind, const QString &id) {
            // An empty id passes as a change that may concern any task. The comparison reads
            // m_task at the moment of the change, since each load puts a new record there.
            return self && self->m_task && (id.isEmpty() || id == self->m_task->tkId);
        },
        [self] {
            if (!self)
                return;
            self->loadDataFromServer();
            self->updatePorgrssView();
            // The files tab is a list of its own: it asks again too.
            if (auto *files = qobject_cast<TaskDetailFileViewController *>(self->tabScreen(File)))
                files->update();
        });
    // The header and the members tab read their people from the contacts.
    m_memberFollower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Member}, nullptr, [self] {
            if (!self)
                return;
            // initView() asks the contacts for the principal again, so a changed name appears in
            // the header without a new task load.
            self->initView();
            if (auto *members = qobject_cast<TaskDetailManViewController *>(self->tabScreen(Man)))
                members->contactsChanged();
        });
}

// Must run once, before anything indexes m_stateBtns, m_stateLabs, m_stateImgs or m_tabButtons:
// the lists are appended to here, and a second run would double them. Texts and most states are
// left for the fill methods.
void TaskDetailViewController::build()
{
    setObjectName(QStringLiteral("taskDetailPage"));
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the grey page colour would not show.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#taskDetailPage{background:#F8F8F8;}"));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    m_headView = new QWidget(this);
    m_headView->setObjectName(QStringLiteral("headView"));
    m_headView->setStyleSheet(QStringLiteral("#headView{background:white;}"));
    auto *head = new QVBoxLayout(m_headView);
    head->setContentsMargins(10, 8, 10, 8);
    auto *titleRow = new QHBoxLayout;
    m_imageJinji = new ImageView(PelmoImage::imageNamed(QStringLiteral("icon_jirenwu")), m_headView);
    m_imageJinji->setFixedSize(18, 18);
    titleRow->addWidget(m_imageJinji);
    m_taskName = new Label(m_headView);
    m_taskName->setObjectName(QStringLiteral("taskName"));
    m_taskName->setWordWrap(true);
    m_taskName->setTextFont(ChosenFontScale::font(15));
    titleRow->addWidget(m_taskName, 1);
    head->addLayout(titleRow);
    auto *infoRow = new QHBoxLayout;
    m_mName = new Label(m_headView);
    m_mName->setObjectName(QStringLiteral("mName"));
    m_mName->setTextFont(ChosenFontScale::font(13));
    infoRow->addWidget(m_mName);
    infoRow->addStretch(1);
    m_time = new Label(m_headView);
    m_time->setObjectName(QStringLiteral("time"));
    m_time->setTextFont(ChosenFontScale::font(13));
    infoRow->addWidget(m_time);
    head->addLayout(infoRow);
    // No member points to the panel. initView() finds it by its type under m_headView, so it must
    // stay a descendant of that widget.
    auto *voice = new TaskVoiceNotePanel(m_headView);
    voice->hide();
    head->addWidget(voice);
    page->addWidget(m_headView);

    // The status strip: three steps joined by two connectors.
    auto *strip = new QWidget(this);
    m_stateView = strip;
    strip->setObjectName(QStringLiteral("stateView"));
    strip->setStyleSheet(QStringLiteral("#stateView{background:white;}"));
    auto *steps = new QHBoxLayout(strip);
    steps->setContentsMargins(20, 6, 20, 6);
    QPointer<TaskDetailViewController> self(this);
    for (int i = 0; i < 3; ++i) {
        auto *column = new QVBoxLayout;
        auto *button = new Button(strip);
        button->setObjectName(QStringLiteral("stateBtn_%1").arg(i + 1));
        button->setFixedSize(28, 28);
        button->setImage(QPixmap::fromImage(PelmoImage::imageNamed(QString::fromLatin1(kOpen))));
        // The steps ignore touches until stateUpDate() knows the status and the member's role;
        // before that a tap could start a step that is not theirs to take.
        button->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        button->setAction([self, i] {
            if (self)
                self->stateBtnAction(i + 1);
        });
        column->addWidget(button, 0, Qt::AlignHCenter);
        auto *caption = new Label(strip);
        caption->setObjectName(QStringLiteral("stateLab_%1").arg(i + 1));
        caption->setTextFont(ChosenFontScale::font(12));
        caption->setTextAlignment(Qt::AlignCenter);
        column->addWidget(caption);
        steps->addLayout(column);
        m_stateBtns.append(button);
        m_stateLabs.append(caption);
        if (i < 2) {
            auto *line = new ImageView(PelmoImage::imageNamed(QString::fromLatin1(kLineOpen)), strip);
            line->setObjectName(QStringLiteral("stateImg_%1").arg(i + 1));
            line->setFixedHeight(2);
            // Level with the middle of the step pictures.
            auto *lineColumn = new QVBoxLayout;
            lineColumn->addSpacing(13);
            lineColumn->addWidget(line);
            lineColumn->addStretch(1);
            steps->addLayout(lineColumn, 1);
            m_stateImgs.append(line);
        }
    }
    page->addWidget(strip);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("sectionView"));
    bar->setStyleSheet(QStringLiteral("#sectionView{background:white;}"));
    auto *tabs = new QHBoxLayout(bar);
    tabs->setContentsMargins(0, 0, 0, 0);
    // Both arrays follow the order of the Tab enum, because the loop index is turned into a Tab
    // and also picks the page. A new tab has to be inserted at the same place in the enum, in
    // these arrays and in the stack of pages below.
    static const char *const kTabs[] = {"进展", "子任务", "文件", "成员", "信息"};
    static const char *const kTabNames[] = {"btnProgress", "btnSonTask", "btnFile", "btnMan", "btnDetail"};
    for (int i = 0; i < 5; ++i) {
        auto *button = new Button(QString::fromUtf8(kTabs[i]), bar);
        button->setObjectName(QString::fromLatin1(kTabNames[i]));
        button->setFixedHeight(40);
        button->setTitleFont(ChosenFontScale::font(14));
        button->setAction([self, i] {
            if (!self)
                return;
            // Marks the choice as the user's before switching, so that a load or a sub-task answer
            // arriving later does not move them to another tab.
            self->m_tabChosen = true;
            self->selectTab(Tab(i));
        });
        tabs->addWidget(button, 1);
        m_tabButtons.append(button);
    }
    page->addWidget(bar);

    m_areas = new QStackedWidget(this);
    // One page is added per Tab value and in the same order, as selectTab() uses the enum value
    // directly as the stack index. The first four are bare containers; the last holds the rows
    // that showInfo() builds.
    for (int i = 0; i < 5; ++i) {
        if (i == Detail) {
            // The information rows outgrow a small screen: they scroll.
            auto *scroll = new QScrollArea(m_areas);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // Created without a parent because setWidget() on the scroll area takes ownership of
            // it.
            m_info = new QWidget;
            m_info->setObjectName(QStringLiteral("infoRows"));
            m_info->setStyleSheet(QStringLiteral("#infoRows{background:#F8F8F8;}"));
            scroll->setWidget(m_info);
            m_areas->addWidget(scroll);
            continue;
        }
        m_areas->addWidget(new QWidget(m_areas));
    }
    page->addWidget(m_areas, 1);

    m_bottomView = new QWidget(this);
    m_bottomView->setObjectName(QStringLiteral("bottomView"));
    // 44, grown with its title (17) at the chosen size; the button fills it.
    const int bottomHeight = ChosenFontScale::grown(44, 17.0);
    m_bottomView->setFixedHeight(bottomHeight);
    m_bottomView->setStyleSheet(QStringLiteral("#bottomView{background:white;border-top:1px solid #E1E1E1;}"));
    auto *bottom = new QHBoxLayout(m_bottomView);
    bottom->setContentsMargins(0, 0, 0, 0);
    auto *addBtn = new Button(m_bottomView);
    addBtn->setObjectName(QStringLiteral("addBtn"));
    addBtn->setBackgroundColor(Qt::transparent);
    addBtn->setFixedHeight(bottomHeight);
    addBtn->setAction([self] {
        if (self)
            self->addAction();
    });
    bottom->addWidget(addBtn);
    auto *inside = new QHBoxLayout(addBtn);
    inside->setContentsMargins(0, 0, 0, 0);
    m_addLab = new Label(addBtn);
    m_addLab->setObjectName(QStringLiteral("addLab"));
    m_addLab->setTextAlignment(Qt::AlignCenter);
    // The label covers the button it sits in, so without this attribute it would be in the way of
    // the clicks meant for the button.
    m_addLab->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(m_addLab);
    m_bottomView->hide();
    page->addWidget(m_bottomView);
    for (QWidget *w : {static_cast<QWidget *>(strip), bar})
        w->setFixedHeight(w == strip ? 64 : 40);
}

// Runs on opening, after every load and on contact changes, so it sets each value afresh and hides
// again whatever no longer applies. It needs both a task and the widgets from build().
void TaskDetailViewController::initView()
{
    if (!m_task || !m_taskName)
        return;
    const TaskData &task = *m_task;
    if (!task.title.isEmpty()) {
        m_taskName->show();
        m_taskName->setText(task.title);
        // The title wraps within the page width less the header's two margins of 10, with a floor
        // of 100 for a page that has no real width yet. Example: a title 16 high gives 21, which
        // is not above 21, so the header counts as 58; a title 36 high gives 41 and the header
        // counts as 86.
        const int h = m_taskName->heightForWidth(qMax(100, width() - 20)) + 5;
        m_headHeight = h > 21 ? h + 45 : 58;
    } else {
        m_taskName->hide();
        m_headHeight = 86;
    }
    // Acceptance goes before the deadline: an accepted task no longer shows its date. Both an
    // empty date and "0" mean that no deadline was set.
    if (task.status == TaskData::kAccepted)
        m_time->setText(QStringLiteral("已验收"));
    else if (task.eDate.isEmpty() || task.eDate == QLatin1String("0"))
        m_time->setText(QStringLiteral("未设置截止时间"));
    else
        m_time->setText(QVRTimeUtil::getTimeStrStyle3(task.eDate.toLongLong(), true));
    if (auto *voice = m_headView->findChild<TaskVoiceNotePanel *>()) {
        // The length is the voice file's own, whatever comes first in the list.
        const QString path = task.voiceKeyFilesDescription();
        // Stays 0 if the task has no file of type 2. If there are several, the last one in the
        // list gives the length.
        int seconds = 0;
        for (const auto &file : task.displayFileModels()) {
            if (file->type.toLongLong() == 2)
                seconds = file->playTime;
        }
        if (!path.isEmpty()) {
            voice->setVoice(path, seconds);
            voice->show();
            // Added to the height computed from the title above, so this block has to come after
            // it. As that height is assigned afresh each time, repeated calls do not pile up the
            // 55.
            m_headHeight += 55;
        } else {
            voice->hide();
        }
    }
    // The contact's name is preferred; the name carried by the task itself is the fallback for a
    // principal who is not found in the contacts.
    const auto principal = ContactData::getContact(task.prinId, task.coId());
    m_mName->setText(principal ? principal->mName : task.prinName);
    if (task.tType == TaskData::kUrgent) {
        m_imageJinji->setImage(PelmoImage::imageNamed(
            task.status == TaskData::kAccepted ? QStringLiteral("icon_jirenwu_hui") : QStringLiteral("icon_jirenwu")));
        m_imageJinji->show();
    } else {
        m_imageJinji->hide();
    }
}

// Takes the task as an argument and reads the member's role from it each time. With an unknown
// status nothing is changed, so captions, pictures and touchability all stay as they last were.
void TaskDetailViewController::stateUpDate(const TaskData &task)
{
    const Strip s = stripFor(task.status, roleOf(task));
    if (!s.known)
        return;
    for (int i = 0; i < 3; ++i) {
        m_stateLabs[i]->setText(s.captions.at(i));
        m_stateLabs[i]->setTextColor(s.reached.at(i) ? kAccent : QColor(Qt::gray));
        m_stateBtns[i]->setImage(QPixmap::fromImage(PelmoImage::imageNamed(s.pictures.at(i))));
        // The attribute is the opposite of the flag: a step that is not interactive lets mouse
        // events pass through. Its look is set by picture and caption alone.
        m_stateBtns[i]->setAttribute(Qt::WA_TransparentForMouseEvents, !s.interactive.at(i));
    }
    for (int i = 0; i < 2; ++i)
        m_stateImgs[i]->setImage(PelmoImage::imageNamed(s.connectors.at(i)));
}

// Depends on m_task, because only the task's creator gets the urge button, and so it runs again
// with each loaded record. The names in m_rightButtons must keep the same order as the items.
void TaskDetailViewController::setRightBtn()
{
    m_rightButtons.clear();
    QPointer<TaskDetailViewController> self(this);
    // 40 x 40 picture buttons the bar shows as they are.
    const auto item = [this](const QString &name, const QString &picture, std::function<void()> act) {
        auto *button = new Button();
        button->setObjectName(name);
        button->setFixedSize(40, 40);
        button->setImage(QPixmap::fromImage(PelmoImage::imageNamed(picture)));
        button->setAction(std::move(act));
        return new BarButtonItem(button, this);
    };
    auto *messages = item(QStringLiteral("btnMsg"), QStringLiteral("icon_xxlb"), [self] {
        if (self)
            self->btnMsgClick();
    });
    QList<BarButtonItem *> items;
    if (m_task && isMe(m_task->cId)) {
        auto *urge = item(QStringLiteral("btnUrge"), QStringLiteral("icon_cuiyicia"), [self] {
            if (self)
                self->rightBtnAction();
        });
        items = {urge, messages};
        m_rightButtons = {QStringLiteral("urge"), QStringLiteral("messages")};
    } else {
        items = {messages};
        m_rightButtons = {QStringLiteral("messages")};
    }
    // The old items are fetched before the new ones replace them, and released only after the bar
    // has let go of them. deleteLater() puts the deletion off until control is back in the event
    // loop, which matters if one of these buttons is still handling its click.
    const QList<BarButtonItem *> old = navigationItem()->rightBarButtonItems();
    navigationItem()->setRightBarButtonItems(items);
    for (BarButtonItem *gone : old)
        gone->deleteLater();
}

// Asks for the full record under the task's id and returns at once; the screen changes when the
// answer comes. Without a task, main module or network module it does nothing, and what is shown
// stays.
void TaskDetailViewController::loadDataFromServer()
{
    PelmoMainModule *hub = m_task ? PelmoMainModule::mainModule() : nullptr;
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network)
        return;
    auto param = ServiceParam::param(kLoadRequest);
    param->put(QStringLiteral("tkId"), m_task->tkId);
    // Copied for the error handler, which can then name the task that was asked for even if the
    // screen has gone on to hold another record.
    const QString tkId = m_task->tkId;
    QPointer<TaskDetailViewController> self(this);
    const auto request = network->baseNetworkTask(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto loaded = answer ? RecordJson::decode<TaskData>(answer->object) : nullptr;
            if (!loaded)
                return;
            // A conversation row for this task, where there is one, takes over the loaded urgency,
            // so that the row and this screen agree after it was changed.
            if (auto row = TaskMsgGroupData::rowOf(loaded->tkId)) {
                row->tType = loaded->tType;
                row->updateToStorage();
            }
            // A task restored since it was gone shows again.
            delete self->m_goneView.data();
            // The buttons follow the record just loaded.
            self->m_task = loaded;
            self->setRightBtn();
            // The member's id and the temp mark are set before the record is written, so that the
            // write works with both in place.
            loaded->setUserMid(TaskStore::me());
            loaded->temp = true;
            loaded->updateToStorage();
            self->stateUpDate(*loaded);
            // True until the first load succeeds. Clearing it makes the tab setup happen once;
            // later loads only refresh the existing tabs. A failed load leaves it set, so the next
            // successful one still does the setup.
            if (self->m_porgress) {
                self->m_porgress = false;
                self->initTabView();
            }
            // The header follows every load: a step or an edit may have
            // changed the deadline line or the urgent mark.
            self->m_isInit = false;
            self->initView();
            self->showInfo();
            self->updateTabs();
        },
        [self, tkId](const QVRResponsePtr &error) {
            const auto failure = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            if (!self || !failure)
                return;
            // The earlier placeholder is removed first, so repeated failures do not stack one over
            // another. A failure without a message keeps whatever is on screen.
            if (NSStrUtil::notEmptyOrNull(failure->msg)) {
                delete self->m_goneView.data();
                self->m_goneView = ErrorView::ViewError(self, failure->msg);
            }
            const int code = failure->ret.toInt();
            // For these three answers the task's unread messages are handed to the receive module
            // to be marked as read. This happens whether or not the answer had a message to show.
            if (code == -552 || code == -568 || code == -573) {
                if (auto *receive = dynamic_cast<PelmoMsgReceiveModule *>(PelmoMainModule::mainModule()->msgReceiveModule().get()))
                    receive->readMessagesForWhere(TaskMsgGroupData::unreadWhere(tkId));
            }
        });
    UIViewControllerPelmo::setRequest(this, request);
}

// The header is refreshed at once from the record already held; the load refreshes it again when
// its answer arrives.
void TaskDetailViewController::update()
{
    loadDataFromServer();
    initView();
}

// Called after the first successful load. setupTabs() must come first, because the sub-task screen
// is looked up further down to decide which tab to open.
void TaskDetailViewController::initTabView()
{
    if (!m_task)
        return;
    setupTabs();
    if (!m_task->prId.isEmpty())
        m_tabButtons.at(SonTask)->hide();
    // The load picks the opening tab, but never over one the user has
    // already tapped while it was on its way.
    const auto open = [this](Tab tab) {
        if (!m_tabChosen)
            selectTab(tab);
    };
    // A task with a prId has its sub-task button hidden above, so it must not open on that tab. An
    // opener that set isSonString to any non-empty text gets the progress tab as well.
    if (!m_task->prId.isEmpty() || !m_isSonString.isEmpty()) {
        open(Progress);
        return;
    }
    // The first page decides: any list (even an empty one) opens on the
    // sub-tasks, no list at all on the progress.
    auto *sons = qobject_cast<SonTaskViewController *>(tabScreen(SonTask));
    if (!sons) {
        open(Progress);
        return;
    }
    QPointer<TaskDetailViewController> self(this);
    // The answer may take a while, so the user's choice is tested again inside it. Until then
    // selectTab() has not run from here, and the bottom bar is still hidden unless a tab was
    // tapped.
    sons->loadDataFromServiceWithPage(1, [self](const std::optional<QList<TaskDataPtr>> &records) {
        if (self && !self->m_tabChosen)
            self->selectTab(records ? SonTask : Progress);
    });
}

// Does not touch m_tabChosen, so code can switch tabs without the change counting as the user's
// own choice. Needs the widgets from build().
void TaskDetailViewController::selectTab(Tab tab)
{
    m_tab = tab;
    for (int i = 0; i < m_tabButtons.size(); ++i)
        m_tabButtons[i]->setTitleColor(i == tab ? kAccent : QColor(Qt::black));
    m_areas->setCurrentIndex(tab);
    // Another tab starts with the header shown: a short list could not
    // bring it back.
    slideHead(0);
    static const char *const kAdd[] = {"发进展", "发任务", "发文件"};
    // kAdd has entries for the first three tabs only, at 0, 1 and 2. This test keeps Man and
    // Detail, 3 and 4, from reading past its end.
    if (tab == Progress || tab == SonTask || tab == File) {
        m_addLab->setText(QString::fromUtf8(kAdd[tab]));
        m_bottomView->show();
    } else {
        m_bottomView->hide();
    }
}

// Throws away all rows and builds them again from m_task, so no row has to be updated in place.
// Pointers to earlier rows must not be kept across a call.
void TaskDetailViewController::showInfo()
{
    if (!m_info || !m_task)
        return;
    const TaskData &task = *m_task;
    // A widget accepts a new layout only once the old one is gone. Deleting the layout leaves its
    // widgets alive, so the loop below removes them separately, and it does so later, since this
    // call may come from a handler of one of these very rows.
    delete m_info->layout();
    for (QWidget *child : m_info->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->deleteLater();
    auto *rows = new QVBoxLayout(m_info);
    rows->setContentsMargins(0, 8, 0, 0);
    // The gap of 1 lets the grey background through between the white rows and serves as their
    // dividing line.
    rows->setSpacing(1);
    // The name becomes the object name and also the style sheet selector, so it has to be a plain
    // identifier. The value label is called name plus "Value", which is how the time rows find it
    // again below.
    const auto add = [&](const QString &name, const QString &caption, const QString &value) {
        auto *row = new QWidget(m_info);
        row->setObjectName(name);
        row->setAttribute(Qt::WA_StyledBackground);
        row->setStyleSheet(QStringLiteral("#%1{background:white;}").arg(name));
        row->setMinimumHeight(44);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(15, 0, 15, 0);
        line->addWidget(new Label(caption, row));
        auto *text = new Label(value, row);
        text->setObjectName(name + QStringLiteral("Value"));
        text->setTextColor(UIStyle::secondaryTextColor());
        text->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(text, 1);
        rows->addWidget(row);
        return row;
    };
    const auto time = [](const QString &ms) {
        return ms.isEmpty() || ms == QLatin1String("0") ? QString() : QVRTimeUtil::getTimeStr1(ms.toLongLong());
    };
    // A row's ">" mark opens its editor.
    const auto editable = [this](QWidget *row, void (TaskDetailViewController::*open)()) {
        auto *tap = new Button(row);
        tap->setObjectName(row->objectName() + QStringLiteral("Tap"));
        tap->setBackgroundColor(Qt::transparent);
        tap->setFixedWidth(24);
        tap->setTitle(QStringLiteral(">"));
        tap->setTitleColor(UIStyle::secondaryTextColor());
        row->layout()->addWidget(tap);
        QPointer<TaskDetailViewController> self(this);
        tap->setAction([self, open] {
            if (self)
                (self->*open)();
        });
        auto *cover = new Button(row);
        cover->setObjectName(row->objectName() + QStringLiteral("Cover"));
        cover->setBackgroundColor(Qt::transparent);
        // Only a starting size: the row has not been laid out yet, and the RowCover made below
        // follows it from then on.
        cover->setGeometry(row->rect());
        cover->setAction([self, open] {
            if (self)
                (self->*open)();
        });
        new RowCover(row, cover);
    };
    editable(add(QStringLiteral("cellTaskName"), QStringLiteral("任务标题"), task.title), &TaskDetailViewController::editTitle);
    editable(add(QStringLiteral("cellDetail"), QStringLiteral("备注"), task.content), &TaskDetailViewController::editRemark);
    QWidget *begin = add(QStringLiteral("cellBeginTime"), QStringLiteral("开始时间"),
                         task.bDate.isEmpty() ? QStringLiteral("未设置开始时间") : time(task.bDate));
    QWidget *end = add(QStringLiteral("cellEndTime"), QStringLiteral("截止时间"), time(task.eDate));
    // A time too wide beside its caption (a narrow window, a large text
    // size) takes a second line, its hour whole, and the row grows.
    for (QWidget *row : {begin, end}) {
        // Searched within the row just made and not within m_info, where old rows with the same
        // names may still be waiting for deletion.
        auto *value = row->findChild<Label *>(row->objectName() + QStringLiteral("Value"));
        value->setNumberOfLines(0);
        value->setWordWrap(true);
        row->layout()->setContentsMargins(15, 4, 15, 4);
    }
    if (task.couldEdit()) {
        editable(begin, &TaskDetailViewController::editBeginTime);
        editable(end, &TaskDetailViewController::editEndTime);
    }
    QWidget *degree = add(QStringLiteral("cellDegree"), QStringLiteral("紧急程度"),
                          task.tType == TaskData::kUrgent ? QStringLiteral("紧急任务") : QStringLiteral("普通任务"));
    if (task.couldEdit()) {
        // The row's mark opens the urgency sheet.
        QWidget *row = degree;
        auto *tap = new Button(row);
        tap->setObjectName(QStringLiteral("cellDegreeTap"));
        tap->setBackgroundColor(Qt::transparent);
        row->layout()->addWidget(tap);
        tap->setFixedWidth(24);
        tap->setTitle(QStringLiteral(">"));
        tap->setTitleColor(UIStyle::secondaryTextColor());
        QPointer<TaskDetailViewController> self(this);
        tap->setAction([self] {
            if (self)
                self->changeUrgency();
        });
    }
    {
        // Rows of the previous layout may still wait for deletion: use this one.
        QWidget *row = add(QStringLiteral("messageAlert"), QStringLiteral("消息免打扰"), QString());
        m_muteSwitch = new Switch(row);
        m_muteSwitch->setObjectName(QStringLiteral("muteSwitch"));
        // The stored value "2" means that notices are muted. The switch gets its state before its
        // handler is attached, so building the row cannot send a change to the server.
        m_muteSwitch->setOn(task.tmRemind == QLatin1String("2"));
        row->layout()->addWidget(m_muteSwitch);
        QPointer<TaskDetailViewController> self(this);
        m_muteSwitch->setValueChangedHandler([self](bool on) {
            if (self)
                self->messageAlert(on);
        });
    }
    QWidget *visibility = add(QStringLiteral("cellSeeEnable"), QStringLiteral("可见性"), TaskEnum::getTaskVisual(quint64(task.vb)));
    if (task.couldEdit())
        editable(visibility, &TaskDetailViewController::editVisibility);
    // A task may have no alert setting; the pointer is tested before use and the row then reads
    // "无提醒".
    const auto alert = task.alertSetting();
    editable(add(QStringLiteral("cellAlert"), QStringLiteral("提醒"), alert ? alert->alertDescription() : QStringLiteral("无提醒")),
             &TaskDetailViewController::editAlert);
    {
        // Shows how the task was announced; nothing to change here.
        QWidget *row = add(QStringLiteral("cellSms"), QStringLiteral("短信通知"), QString());
        auto *sms = new Switch(row);
        sms->setObjectName(QStringLiteral("smsSwitch"));
        sms->setOn(task.isSms == 1);
        sms->setEnabled(false);
        row->layout()->addWidget(sms);
    }
    // Origin 0 gives no row at all. 1 reads as a chat, and any other value as a micro meeting.
    if (task.originType != 0)
        editable(add(QStringLiteral("cellSource"), QStringLiteral("来源"),
                     task.originType == 1 ? QStringLiteral("聊天") : QStringLiteral("微会议")),
                 &TaskDetailViewController::turnToSource);
    if (task.belongType != 0) {
        QWidget *project = add(QStringLiteral("cellProject"), QStringLiteral("所属项目"), task.pjTitle);
        // The project's title is shown in either case; the row gets its mark and reacts to taps
        // only when the project can be opened.
        if (projectOpens(task))
            editable(project, &TaskDetailViewController::turnToProject);
    }
    add(QStringLiteral("cellCreateMan"), QString(),
        task.coName.isEmpty() ? QString() : QStringLiteral("所属企业:%1").arg(task.coName));
    QPointer<TaskDetailViewController> self(this);
    // The button is a direct child of m_info although it sits in a nested layout, so the clean-up
    // at the top of showInfo() finds it like any row.
    const auto wide = [&](const QString &name, const QString &title, const QColor &colour, void (TaskDetailViewController::*act)()) {
        auto *button = new Button(title, m_info);
        button->setObjectName(name);
        button->setFixedHeight(40);
        button->setBackgroundColor(colour);
        button->setTitleColor(Qt::white);
        button->setAction([self, act] {
            if (self)
                (self->*act)();
        });
        auto *line = new QHBoxLayout;
        line->setContentsMargins(15, 5, 15, 5);
        line->addWidget(button);
        rows->addLayout(line);
    };
    // Below the rows: finishing or restarting, for those the strip lets do
    // it, then deleting.
    const bool creatorOrPrincipal = isMe(task.cId) || isMe(task.prinId);
    const qint64 status = task.status;
    rows->addSpacing(16);
    if (creatorOrPrincipal && (status == 1 || status == 2 || status == 5 || status == 6))
        wide(QStringLiteral("completeButton"), QStringLiteral("完成任务"), kAccent, &TaskDetailViewController::completeAction);
    else if (creatorOrPrincipal && (status == TaskData::kToAccept || status == TaskData::kAccepted))
        wide(QStringLiteral("restartButton"), QStringLiteral("重启任务"), kAccent, &TaskDetailViewController::restartAction);
    // Deleting has its own permission and does not depend on the two cases above, so it may appear
    // under either button or alone.
    if (task.couldDelete())
        wide(QStringLiteral("deleteRow"), QStringLiteral("删除任务"), QColor(0xF2, 0x5E, 0x5E), &TaskDetailViewController::deleteAction);
    // Takes up the spare height, so that on a tall screen the rows stay together at the top
    // instead of spreading out.
    rows->addStretch(1);
}
