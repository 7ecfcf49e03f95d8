/*
 * Lets the member choose when and how often to be reminded of a task, and holds the list from
 * which the repeat cycle is picked. viewDidLoad reads the clock once into the "now" fields; each
 * quick choice starts again from them, is carried into a real date by normalise and is shown by
 * updateTime. finishAction sends the result to the server and, once it succeeds, stores the alert,
 * schedules it locally and calls the finish callback. The screen may be closed by then, so the
 * handlers work on copies and a guarded pointer. The cycle list reports a row's type through its
 * own finish callback.
 */
#include "AlertSettingViewController.h"

#include "utils/ChosenFontScale.h"

#include "Profession/Task/Model/TaskAlertData.h"
#include "Profession/Task/Model/TaskData.h"
#include "Profession/Task/Model/TaskStore.h"
#include "Profession/Task/TaskLocalAlertHandle.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/NetErrorHandle.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Foundation/NSStrUtil.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/UIStyle.h"

#include <QGridLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Holds the replacement clock shared by all instances of the screen. While it is empty the system
// time is used.
std::function<QDateTime()> &screenClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

const QColor kSelected(0x5E, 0x7F, 0xAC);

// Pairs a button's tag with its caption; the table's order is the order of the buttons in the
// grid.
struct Choice {
    int tag;
    const char *text;
};

// The time choices, three to a row.
const Choice kChoices[] = {
    {AlertSettingViewController::BeginTime, "开始时间"},     {AlertSettingViewController::EndTime, "截止时间"},
    {AlertSettingViewController::FreeTime, "自定义"},        {AlertSettingViewController::HalfHour, "30分钟后"},
    {AlertSettingViewController::OneHour, "1小时后"},        {AlertSettingViewController::ThreeHours, "3小时后"},
    {AlertSettingViewController::Tomorrow9, "明天 09:00"},   {AlertSettingViewController::Tomorrow12, "明天 12:00"},
    {AlertSettingViewController::Tomorrow1730, "明天 17:30"}, {AlertSettingViewController::DayAfter9, "后天 09:00"},
    {AlertSettingViewController::DayAfter12, "后天 12:00"},  {AlertSettingViewController::DayAfter1730, "后天 17:30"},
};

void paint(Button *button, bool selected)
{
    button->setBackgroundColor(selected ? kSelected : QColor(Qt::white));
    button->setTitleColor(selected ? QColor(Qt::white) : QColor(0x33, 0x33, 0x33));
}

}  // namespace

AlertSettingViewController::AlertSettingViewController(QWidget *parent) : BaseViewController(parent) {}
AlertSettingViewController::~AlertSettingViewController() = default;

void AlertSettingViewController::setClock(std::function<QDateTime()> clock)
{
    // Takes effect for screens whose view loads afterwards, because the clock is read once in
    // viewDidLoad. An empty function brings back the system time.
    screenClock() = std::move(clock);
}

QVariant AlertSettingViewController::taskValue() const
{
    return m_task ? QVariant::fromValue(QVRJsonModelPtr(m_task)) : QVariant();
}

void AlertSettingViewController::setTaskValue(const QVariant &value)
{
    // A value of another model type leaves m_task null; the screen still opens, but finishAction
    // then sends nothing.
    m_task = std::dynamic_pointer_cast<TaskData>(QVRJsonModel::modelFromValue(value));
}

void AlertSettingViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    if (title().isEmpty())
        setTitle(QStringLiteral("提醒设置"));
    setObjectName(QStringLiteral("alertSettingPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#alertSettingPage{background:#F8F8F8;}"));

    const QString tkId = m_task ? m_task->tkId : QString();
    std::shared_ptr<TaskAlertData> stored;
    // An alert belongs to a task and a member, so both are in the condition; another member's
    // alert on the same device isn't picked up.
    if (QVRDBMapper *db = TaskStore::db(); db && !tkId.isEmpty())
        stored = db->searchSingle<TaskAlertData>(QVRDBWhere(QStringLiteral("tkId=? and userMid=?"), {tkId, TaskStore::me()}));
    // Only the cycle of a stored alert is taken over. The time shown starts at the present moment.
    m_cycleType = stored ? stored->rmType : TaskAlertData::Once;

    // Quick choices count from this moment and not from the tap: opened at 10:00 and tapped at
    // 10:05, "30 minutes later" gives 10:30.
    const QDateTime now = screenClock() ? screenClock()() : QDateTime::currentDateTime();
    m_yearNow = now.date().year();
    m_monthNow = now.date().month();
    m_dayNow = now.date().day();
    m_hourNow = now.time().hour();
    m_minuteNow = now.time().minute();
    resetToOpening();
    // Until a time is chosen finishAction refuses to send, although the labels already show the
    // present time.
    m_timeSelect = false;

    // Creates the labels and buttons that updateTime and setCycleButtonTitle need, so it comes
    // before both.
    build();
    updateTime();
    QPointer<AlertSettingViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("确定"), [self] {
        if (self)
            self->finishAction();
    });
    // build() gave the button the caption for Once; this puts the stored cycle in its place.
    setCycleButtonTitle(m_cycleType);
}

void AlertSettingViewController::build()
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(15, 20, 15, 15);
    page->setSpacing(10);
    m_dateLable = new Label(this);
    m_dateLable->setObjectName(QStringLiteral("alertTime"));
    m_dateLable->setTextFont(ChosenFontScale::font(44));
    m_dateLable->setTextAlignment(Qt::AlignCenter);
    page->addWidget(m_dateLable);
    m_dateTimeLabel = new Label(this);
    m_dateTimeLabel->setObjectName(QStringLiteral("alertDate"));
    m_dateTimeLabel->setTextFont(ChosenFontScale::font(15));
    m_dateTimeLabel->setTextColor(UIStyle::secondaryTextColor());
    m_dateTimeLabel->setTextAlignment(Qt::AlignCenter);
    page->addWidget(m_dateTimeLabel);
    page->addSpacing(8);

    QPointer<AlertSettingViewController> self(this);
    // Creates one button, stores its tag as a dynamic property for buttonWithTag and adds it to
    // m_buttons. The cycle button goes through here too but stays out of m_choiceButtons, so the
    // grid doesn't move it.
    const auto make = [this, self](int tag, const QString &text) {
        auto *button = new Button(text, this);
        button->setProperty("tag", tag);
        button->setTitleFont(ChosenFontScale::font(14));
        button->setBorder(UIStyle::separatorColor(), 1);
        button->setCornerRadius(4);
        button->setFixedHeight(40);
        paint(button, false);
        button->setAction([self, tag] {
            if (self)
                self->btnClickAction(tag);
        });
        m_buttons.append(button);
        return button;
    };
    m_cycleButton = make(Cycle, TaskAlertData::typeName(TaskAlertData::Once));
    auto *cycleRow = new QHBoxLayout;
    auto *cycleCaption = new Label(QStringLiteral("提醒周期"), this);
    cycleCaption->setTextFont(ChosenFontScale::font(15));
    cycleRow->addWidget(cycleCaption);
    cycleRow->addWidget(m_cycleButton, 1);
    page->addLayout(cycleRow);
    page->addSpacing(8);

    m_choices = new QGridLayout;
    m_choices->setHorizontalSpacing(8);
    m_choices->setVerticalSpacing(8);
    for (const Choice &choice : kChoices)
        m_choiceButtons.append(make(choice.tag, QString::fromUtf8(choice.text)));
    placeChoices();
    page->addLayout(m_choices);
    page->addStretch();
}

void AlertSettingViewController::placeChoices()
{
    // A resize can come before build() has made the grid.
    if (!m_choices)
        return;
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    const int room = width() - margins.left() - margins.right();
    int widest = 0;
    for (Button *button : std::as_const(m_choiceButtons))
        widest = qMax(widest, button->fittingWidth());
    // Falls back to two columns when the widest caption doesn't fit a third of the row. At width
    // 375 with side margins of 15 the room is 345; less two gaps of 8 and divided by 3 that is
    // 109, so a widest button of 110 gives two columns and one of 109 gives three.
    const int columns = widest > (room - 2 * m_choices->horizontalSpacing()) / 3 ? 2 : 3;
    // Skips the work when a resize doesn't change the column count. m_columns must start as
    // neither 2 nor 3, or the first call would place nothing.
    if (columns == m_columns)
        return;
    m_columns = columns;
    // removeWidget takes a button out of the grid without deleting it, so the same buttons are
    // placed again below.
    for (Button *button : std::as_const(m_choiceButtons))
        m_choices->removeWidget(button);
    // Fills row by row: index 5 lands in row 1, column 2 with three columns, and in row 2, column
    // 1 with two.
    for (int i = 0; i < m_choiceButtons.size(); ++i)
        m_choices->addWidget(m_choiceButtons.at(i), i / columns, i % columns);
}

void AlertSettingViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    placeChoices();
}

Button *AlertSettingViewController::buttonWithTag(int tag) const
{
    for (Button *button : m_buttons) {
        if (button->property("tag").toInt() == tag)
            return button;
    }
    // Reached for a tag that has no button; select() accepts the null.
    return nullptr;
}

QDateTime AlertSettingViewController::workingDate() const
{
    // Reads the fields as local time with seconds at zero. Values out of range make an invalid
    // date, so sums have to pass through normalise first.
    return QDateTime(QDate(m_year, m_month, m_day), QTime(m_hour, m_minute));
}

void AlertSettingViewController::resetToOpening()
{
    m_year = m_yearNow;
    m_month = m_monthNow;
    m_day = m_dayNow;
    m_hour = m_hourNow;
    m_minute = m_minuteNow;
}

void AlertSettingViewController::setCycleButtonTitle(int type)
{
    // A type without a name returns a null string, and the button then keeps its present caption.
    const QString name = TaskAlertData::typeName(type);
    if (!name.isNull() && m_cycleButton)
        m_cycleButton->setTitle(name);
}

void AlertSettingViewController::takeDate(qint64 ms)
{
    // Takes milliseconds and drops the fraction of a second; the fields go no finer than minutes
    // anyway. The result is in local time.
    const QDateTime at = QDateTime::fromSecsSinceEpoch(ms / 1000);
    m_year = at.date().year();
    m_month = at.date().month();
    m_day = at.date().day();
    m_hour = at.time().hour();
    m_minute = at.time().minute();
}

bool AlertSettingViewController::setBeginTime()
{
    takeDate(m_task ? m_task->bDate.toLongLong() : 0);
    updateTime();
    return true;
}

bool AlertSettingViewController::setEndTime()
{
    const QString end = m_task ? m_task->eDate : QString();
    // Checked before the fields are touched, so a task without an end time leaves the chosen time
    // as it is.
    if (NSStrUtil::isEmptyOrNull(end)) {
        ProgressHUD::showToast(this, QStringLiteral("该任务未设置截止时间"));
        return false;
    }
    takeDate(end.toLongLong());
    updateTime();
    return true;
}

void AlertSettingViewController::updateTime()
{
    if (!m_dateLable)
        return;
    // Pads both parts to two digits, so 7:05 is shown as "07:05".
    m_dateLable->setText(QStringLiteral("%1:%2").arg(m_hour, 2, 10, QLatin1Char('0')).arg(m_minute, 2, 10, QLatin1Char('0')));
    static const char *const kWeekdays[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    const QDate date(m_year, m_month, m_day);
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, and the remainder by 7 moves Sunday to
    // index 0, where the table starts. An invalid date gets no weekday.
    const QString weekday = date.isValid() ? QString::fromUtf8(kWeekdays[date.dayOfWeek() % 7]) : QString();
    // Hours 0 to 11 are labelled as morning, and 12:00 already counts as afternoon.
    m_dateTimeLabel->setText(QStringLiteral("%1月%2日").arg(m_month).arg(m_day) + weekday
                             + (m_hour < 12 ? QStringLiteral("上午") : QStringLiteral("下午")));
}

void AlertSettingViewController::normalise()
{
    // Carries from the smallest unit up, since each step can overflow the next. 31 December 23:45
    // plus 30 minutes is minute 75, which becomes 15 with hour 24, then hour 0 with day 32, then
    // day 1 with month 13, and finally January of the next year. One carry per unit is enough
    // because the choices add at most 30 minutes, 3 hours or 2 days.
    if (m_minute >= 60) {
        m_minute -= 60;
        m_hour += 1;
    }
    if (m_hour >= 24) {
        m_hour -= 24;
        m_day += 1;
    }
    // The length is that of the month before the carry, and the year matters for February. A count
    // of 0 leaves the day alone.
    const int days = int(QVRTimeUtil::dayCountForMonth(m_month, m_year));
    if (days > 0 && m_day > days) {
        m_day -= days;
        m_month += 1;
    }
    if (m_month > 12) {
        m_month = 1;
        m_year += 1;
    }
}

void AlertSettingViewController::select(Button *button)
{
    // At most one time choice is highlighted: the former one is repainted before the new one is
    // remembered. A null button just clears the highlight.
    if (m_selected)
        paint(m_selected, false);
    if (button)
        paint(button, true);
    m_selected = button;
}

void AlertSettingViewController::btnClickAction(int tag)
{
    Button *tapped = buttonWithTag(tag);
    QPointer<AlertSettingViewController> self(this);
    // The cycle and the custom time open a picker and return from here; the remaining choices
    // leave this switch and are worked out below.
    switch (tag) {
    case Cycle: {
        ViewController *picker = ControllerManager::instantiateViewControllerWithIdentifier(AlertCycleViewController::kIdentifier);
        if (!picker)
            return;
        picker->setTitle(QStringLiteral("提醒周期"));
        // Passes the current cycle so that the list can mark its row.
        picker->setProperty("cycleType", m_cycleType);
        if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(picker)) {
            comm->setFinishActionCallback([self](const QVariant &value) {
                bool ok = false;
                const int type = value.toInt(&ok);
                // The screen may be gone when the picker answers, and a value that isn't a number
                // is ignored.
                if (!self || !ok)
                    return;
                self->m_cycleType = type;
                self->setCycleButtonTitle(type);
            });
        }
        if (navigationController())
            navigationController()->pushViewController(picker, true);
        return;
    }
    case FreeTime: {
        ViewController *picker = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("AlertTimeSettingViewController"));
        if (!picker)
            return;
        picker->setTitle(QStringLiteral("提醒时间"));
        // The picker's answer comes later, so the button is held by a guarded pointer as well.
        QPointer<Button> control(tapped);
        if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(picker)) {
            comm->setFinishActionCallback([self, control](const QVariant &value) {
                // Anything but a map is ignored, which leaves the earlier choice in force.
                if (!self || value.typeId() != QMetaType::QVariantMap)
                    return;
                const QVariantMap chosen = value.toMap();
                self->m_timeSelect = true;
                // The fields are taken as given, without normalise, so the picker has to send a
                // real date and time. A missing key reads as 0.
                self->m_year = chosen.value(QStringLiteral("year")).toInt();
                self->m_month = chosen.value(QStringLiteral("month")).toInt();
                self->m_day = chosen.value(QStringLiteral("day")).toInt();
                self->m_hour = chosen.value(QStringLiteral("hour")).toInt();
                self->m_minute = chosen.value(QStringLiteral("minute")).toInt();
                self->updateTime();
                self->select(control);
                // A custom time is submitted at once, without a further tap on the confirm button.
                self->finishAction();
            });
        }
        if (navigationController())
            navigationController()->pushViewController(picker, true);
        return;
    }
    case EndTime:
        // Tested before resetToOpening, because the reset would already have replaced the earlier
        // choice.
        if (!m_task || NSStrUtil::isEmptyOrNull(m_task->eDate)) {
            setEndTime();  // the toast; the earlier choice stays
            return;
        }
        break;
    default:
        // An unknown tag ends here, before m_timeSelect is set or the fields are reset.
        if (tag < BeginTime || tag > DayAfter1730)
            return;
        break;
    }
    m_timeSelect = true;
    // Starts from the opening time so that choices don't add up: tapping "1 hour later" twice
    // still gives one hour.
    resetToOpening();
    switch (tag) {
    case BeginTime: setBeginTime(); break;
    case EndTime: setEndTime(); break;
    case HalfHour: m_minute = m_minuteNow + 30; break;
    case OneHour: m_hour = m_hourNow + 1; break;
    case ThreeHours: m_hour = m_hourNow + 3; break;
    default: {
        static const int kHours[3][2] = {{9, 0}, {12, 0}, {17, 30}};
        // Works out day and time from the tag's position, so the six tags from Tomorrow9 to
        // DayAfter1730 must be consecutive and in this order. DayAfter12 is 4 after Tomorrow9: the
        // remainder by 3 is 1, which gives 12:00, and being at or past DayAfter9 it adds two days.
        const int k = (tag - Tomorrow9) % 3;
        m_day = m_dayNow + (tag >= DayAfter9 ? 2 : 1);
        m_hour = kHours[k][0];
        m_minute = kHours[k][1];
        break;
    }
    }
    // The sums above may have left minute 75 or day 32, so this has to come before updateTime.
    // Begin and end times come from real dates and pass unchanged.
    normalise();
    select(tapped);
    updateTime();
}

void AlertSettingViewController::finishAction()
{
    if (!m_timeSelect) {
        NetErrorHandle::showToastOnKeyWindow(QStringLiteral("未选定时间"));
        return;
    }
    const auto network = PelmoMainModule::mainModule()->networkModule();
    const std::shared_ptr<TaskData> task = m_task;
    if (!network || !task)
        return;
    // Local date to milliseconds since the epoch. takeDate and the stored rmDate use the same
    // unit.
    const qint64 ms = workingDate().toSecsSinceEpoch() * 1000;
    const int cycle = m_cycleType;
    auto param = ServiceParam::param(kSetRequest);
    param->put(QStringLiteral("remindDate"), QString::number(ms));
    param->put(QStringLiteral("remindType"), QString::number(cycle));
    param->put(QStringLiteral("tkId"), task->tkId);
    // Copied now because the screen may no longer exist when the answer arrives.
    const Callback finished = finishActionCallback();
    QPointer<AlertSettingViewController> self(this);
    // The handler captures the task, time and cycle by value, so later changes to the screen's
    // choice don't affect the alert being stored.
    network->baseNetworkTask(
        param,
        [self, task, ms, cycle, finished](const QVRResponsePtr &) {
            QVRDBMapper *db = TaskStore::db();
            if (!db)
                return;
            const QString me = TaskStore::me();
            // Searches again at answer time and then updates or inserts, which keeps one alert per
            // task and member when a reminder is changed.
            auto alert = db->searchSingle<TaskAlertData>(QVRDBWhere(QStringLiteral("tkId=? and userMid=?"), {task->tkId, me}));
            const bool existed = bool(alert);
            if (!alert) {
                alert = std::make_shared<TaskAlertData>();
                alert->tkId = task->tkId;
                alert->setUserMid(me);
            }
            alert->rmDate = QString::number(ms);
            alert->rmType = cycle;
            const bool stored = existed ? alert->updateToStorage() : alert->inserToStorage();
            // The server has accepted the reminder by now, but an alert that couldn't be stored is
            // neither scheduled nor reported to the finish callback.
            if (!stored) {
                NetErrorHandle::showToastOnKeyWindow(QStringLiteral("提醒未能保存"));
                return;
            }
            // Runs after the store succeeded, so a scheduled alert has its record.
            TaskLocalAlertHandle::shareIntances()->schedulesAlert(alert, task);
            // The single-task copy lets the pop-up find the task later.
            auto copy = std::make_shared<TaskData>(*task);
            copy->temp = true;
            copy->setUserMid(me);
            // The copy constructor also took over the original's key; emptying it keeps the copy
            // from being inserted under that key.
            copy->setPrimaryKey(QString());
            copy->inserToStorage();
            NetErrorHandle::showToastOnKeyWindow(QStringLiteral("已添加一个提醒"));
            // The callback runs even if the screen has closed; it then receives an invalid
            // QVariant instead of the screen.
            if (finished)
                finished(self ? QVariant::fromValue(static_cast<QObject *>(self.data())) : QVariant());
        },
        [](const QVRResponsePtr &error) {
            // A failed request changes nothing locally. Only a message from the server is shown,
            // and an answer without one stays silent.
            const auto failure = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            if (failure && !failure->msg.isEmpty())
                NetErrorHandle::showToastOnKeyWindow(failure->msg);
        });
    // The flow closes at once; the answer is handled without the screen.
    if (presentingViewController() || (navigationController() && navigationController()->presentingViewController()))
        dismissViewController(true);
}

void AlertSettingViewController::backAction()
{
    // Taken before the base leaves the screen, which may destroy it; after that only the local
    // copy is used.
    const Callback back = backActionCallback();
    BaseViewController::backAction();
    if (back)
        back(QVariant());
}

// ---- the cycle picker ----

class AlertCycleViewController::Rows : public TableViewDataSource, public TableViewDelegate {
public:
    explicit Rows(AlertCycleViewController *screen) : m_screen(screen) {}
    // The count must match the length of kRowTypes, as must the 7 in markedRow and didSelectRow.
    int numberOfRowsInSection(TableView *, int) override { return 7; }
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override
    {
        TableViewCell *cell = tableView->dequeueReusableCell(QStringLiteral("cycle"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("cycle"));
        const int type = kRowTypes[indexPath.row];
        cell->textLabel()->setText(TaskAlertData::typeName(type));
        // Set in both cases because a reused cell may still carry the checkmark of its former row.
        cell->setAccessoryType(type == m_screen->cycleType() ? TableViewCell::AccessoryType::Checkmark
                                                             : TableViewCell::AccessoryType::None);
        return cell;
    }
    int heightForRow(TableView *, const IndexPath &) override { return 44; }
    void didSelectRow(TableView *, const IndexPath &indexPath) override { m_screen->didSelectRow(indexPath.row); }

private:
    AlertCycleViewController *m_screen;
};

AlertCycleViewController::AlertCycleViewController(QWidget *parent)
    : BaseViewController(parent), m_rows(std::make_unique<Rows>(this))
{
}

AlertCycleViewController::~AlertCycleViewController()
{
    // Members are destroyed before the base class deletes its child widgets, so m_rows goes while
    // the table is still alive. Detaching it here keeps the table from calling into freed rows.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

void AlertCycleViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    m_table = new TableView(TableView::Style::Grouped, this);
    m_table->setDataSource(m_rows.get());
    m_table->setDelegate(m_rows.get());
    page->addWidget(m_table);
    m_table->reloadData();
}

int AlertCycleViewController::markedRow() const
{
    for (int row = 0; row < 7; ++row) {
        if (kRowTypes[row] == m_cycleType)
            return row;
    }
    // A cycle type that isn't in the list has no marked row.
    return -1;
}

void AlertCycleViewController::didSelectRow(int row)
{
    if (row < 0 || row >= 7)
        return;
    // Changes the type before the reload, so the checkmark moves to the tapped row.
    m_cycleType = kRowTypes[row];
    if (m_table)
        m_table->reloadData();
    // Reports before popping, so the screen below already shows the new cycle when it reappears.
    // The type travels as an int, which that screen reads back with toInt().
    if (const Callback finished = finishActionCallback())
        finished(m_cycleType);
    if (navigationController())
        navigationController()->popViewController(true);
}
