/*
 * Screens that edit single fields of a task form: visibility, description, remark, the "more"
 * page, times and people. They share one way out: the finish callback is called with the result if
 * one is set, then the screen pops itself. The text and visibility screens return a bare value,
 * while the record screens work on a TaskData held in m_task and return it whole. A record screen
 * opened without a task starts a blank one, so the code after that point in viewDidLoad can use
 * m_task freely.
 */
#include "TaskFieldScreens.h"

#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Task/Model/TaskData.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "component/control/CheckBox.h"
#include "component/control/DateInputTableViewCell.h"

#include "utils/ChosenFontScale.h"

#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TableViewCell.h"
#include "ui/TextView.h"
#include "ui/UIStyle.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>

namespace {

// These captions also serve as keys: tickedText compares them with what TaskEnum::getTaskVisual
// returns, and valueOf maps them back to numbers. A change of wording here must be made there too,
// or the tick disappears.
const QString kVisibleToAll = QStringLiteral("所有同事可见");
const QString kVisibleToTask = QStringLiteral("任务成员可见");
const QString kVisibleToProject = QStringLiteral("项目成员可见");

void pop(ViewController *screen)
{
    // A screen outside a navigation stack simply stays where it is.
    if (NavigationController *nav = screen->navigationController())
        nav->popViewController(true);
}

// Rows the screen owns for its life; the table shows those it lists.
QWidget *rowKeeper(QWidget *screen)
{
    auto *keeper = new QWidget(screen);
    // Children of a hidden widget are not shown, so a row the table has not taken up cannot appear
    // loose on the screen.
    keeper->hide();
    return keeper;
}

void relayout(TableViewCell *cell)
{
    // Runs the cell's resize handling again after its texts have changed. Calling resize with the
    // same size would send nothing, so the event is made by hand, with old and new size equal.
    // sendEvent delivers before it returns, so an event on the stack is enough.
    QResizeEvent resized(cell->size(), cell->size());
    QCoreApplication::sendEvent(cell, &resized);
}

QString names(const QList<std::shared_ptr<ContactData>> &people)
{
    // Entries must not be null; both places that fill m_datas leave nulls out.
    QStringList out;
    for (const auto &person : people)
        out << person->mName;
    return out.join(QLatin1Char(','));
}

}  // namespace

// ---------------------------------------------------------------- visibility

TaskVisibilitySelectViewController::TaskVisibilitySelectViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
}

void TaskVisibilitySelectViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("可见性"));
    // One identifier per caption, because the text is set only when a cell is created. With a
    // shared identifier a reused cell could show the caption of another row.
    for (const auto &[identifier, text] : {std::pair{QStringLiteral("cellAll"), kVisibleToAll},
                                           std::pair{QStringLiteral("cellProject"), kVisibleToProject},
                                           std::pair{QStringLiteral("cellTask"), kVisibleToTask}}) {
        // Plain copies, since lambdas before C++20 cannot capture structured bindings; the factory
        // keeps its own copies after the loop has ended.
        const QString caption = text;
        const QString id = identifier;
        tableView()->registerCell(id, [id, caption] {
            auto *cell = new TableViewCell(TableViewCell::CellStyle::Default, id);
            cell->textLabel()->setText(caption);
            return cell;
        });
    }
}

QStringList TaskVisibilitySelectViewController::rowTexts() const
{
    // Row count, cells and tick are all worked out from this list, so a row's index depends on
    // what is offered. With a project but no company, row 0 is the project and row 1 the task;
    // with neither, the task row stands alone at 0.
    QStringList rows;
    if (!m_withoutCompany && !UIViewControllerPelmo::coId(this).isEmpty())
        rows << kVisibleToAll;
    if (!m_pjId.isEmpty())
        rows << kVisibleToProject;
    rows << kVisibleToTask;
    return rows;
}

QString TaskVisibilitySelectViewController::tickedText() const
{
    const QString current = TaskEnum::getTaskVisual(m_vb.toULongLong());
    // A current visibility whose row is not offered gives an empty text, and then no row is
    // ticked.
    return rowTexts().contains(current) ? current : QString();
}

qint64 TaskVisibilitySelectViewController::valueOf(const QString &text)
{
    // The numbers do not follow the order of the rows: top to bottom they are 1, 3, 2. Any text
    // other than the first two captions counts as 2, an empty one included.
    if (text == kVisibleToAll)
        return 1;
    if (text == kVisibleToProject)
        return 3;
    return 2;
}

int TaskVisibilitySelectViewController::numberOfRowsInSection(TableView *, int)
{
    return int(rowTexts().size());
}

TableViewCell *TaskVisibilitySelectViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const QString text = rowTexts().value(indexPath.row);
    const QString identifier = text == kVisibleToAll       ? QStringLiteral("cellAll")
                               : text == kVisibleToProject ? QStringLiteral("cellProject")
                                                           : QStringLiteral("cellTask");
    TableViewCell *cell = tableView->dequeueReusableCell(identifier);
    // Set both ways, because a reused cell still has the mark from its last use. The empty check
    // keeps a missing tick from matching an empty row text.
    cell->setAccessoryType(!tickedText().isEmpty() && text == tickedText() ? TableViewCell::AccessoryType::Checkmark
                                                                          : TableViewCell::AccessoryType::None);
    return cell;
}

void TaskVisibilitySelectViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    const TableViewCell *cell = tableView->cellForRow(indexPath);
    // The caption shown is what gets chosen; the row list stands in when the table has no cell for
    // that index.
    const QString text = cell ? cell->textLabel()->text() : rowTexts().value(indexPath.row);
    // The value goes out before the pop, while this screen is still on the stack.
    if (const auto callback = finishActionCallback())
        callback(valueOf(text));
    pop(this);
}

// ---------------------------------------------------------------- title and remark

TaskTextEditScreen::TaskTextEditScreen(QWidget *parent) : BaseTableViewController(TableView::Style::Plain, parent) {}

// To be called once from a subclass's viewDidLoad, after the base version, when the subclass's own
// text is known. The text view becomes the table's header.
void TaskTextEditScreen::setUp(const QString &title, const QString &text, bool editable)
{
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(title);
    m_textView = new TextView();
    m_textView->setObjectName(QStringLiteral("textView"));
    m_textView->setTextFont(ChosenFontScale::font(15));
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setText(text);
    m_textView->setEditable(editable);
    m_textView->setMinimumHeight(240);
    tableView()->setTableHeaderView(m_textView);
    // A read-only text stops here: no finish button, no keyboard focus, and so no way to call
    // finishAction from the bar.
    if (!editable)
        return;
    m_finishButton = true;
    // The button's closure holds the screen weakly; once the screen is deleted the pointer reads
    // null and a late call does nothing.
    QPointer<TaskTextEditScreen> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [self] {
        if (self)
            self->finishAction();
    });
    m_textView->setFocus();
}

void TaskTextEditScreen::finishAction()
{
    // The text is handed over whether or not it was changed; the receiver has to compare if that
    // matters to it.
    if (const auto callback = finishActionCallback())
        callback(m_textView ? m_textView->text() : QString());
    pop(this);
}

TaskDetailEditTitleViewController::TaskDetailEditTitleViewController(QWidget *parent) : TaskTextEditScreen(parent)
{
    setObjectName(kIdentifier);
}

void TaskDetailEditTitleViewController::viewDidLoad()
{
    TaskTextEditScreen::viewDidLoad();
    // An empty m_edit makes the description editable. The remark screen reads its own m_edit the
    // other way round, where a non-empty value allows editing.
    setUp(QStringLiteral("任务描述"), m_title, m_edit.isEmpty());
}

TaskDetailEditRemarkViewController::TaskDetailEditRemarkViewController(QWidget *parent) : TaskTextEditScreen(parent)
{
    setObjectName(kIdentifier);
}

void TaskDetailEditRemarkViewController::viewDidLoad()
{
    TaskTextEditScreen::viewDidLoad();
    setUp(QStringLiteral("备注"), m_remark, !m_edit.isEmpty());
}

// ---------------------------------------------------------------- record screens

TaskRecordScreen::TaskRecordScreen(QWidget *parent) : BaseTableViewController(TableView::Style::Grouped, parent) {}

QVariant TaskRecordScreen::taskValue() const
{
    // A QVariant remembers the exact type put into it, so the task travels as the base
    // QVRJsonModelPtr and not as a pointer to TaskData.
    return m_task ? QVariant::fromValue(QVRJsonModelPtr(m_task)) : QVariant();
}

void TaskRecordScreen::setTaskValue(const QVariant &value)
{
    // A value holding no model, or a model of another class, leaves m_task null.
    m_task = std::dynamic_pointer_cast<TaskData>(QVRJsonModel::modelFromValue(value));
}

void TaskRecordScreen::handBack()
{
    // Callers must have written their fields into m_task before this point, since the record goes
    // out as it stands.
    if (const auto callback = finishActionCallback())
        callback(taskValue());
    pop(this);
}

// ---------------------------------------------------------------- more

TaskMoreListViewController::TaskMoreListViewController(QWidget *parent) : TaskRecordScreen(parent)
{
    setObjectName(kIdentifier);
}

void TaskMoreListViewController::viewDidLoad()
{
    TaskRecordScreen::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("更多"));
    if (!m_task)
        m_task = std::make_shared<TaskData>();
    QWidget *keeper = rowKeeper(this);

    // Both rows are built once and kept as members instead of being registered for reuse, so what
    // the user types or ticks stays in the widget.
    m_cellDetail = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("cellDetail"), keeper);
    auto *column = new QVBoxLayout(m_cellDetail->contentView());
    column->setContentsMargins(15, 8, 15, 8);
    m_textDetail = new TextView(m_cellDetail->contentView());
    m_textDetail->setObjectName(QStringLiteral("textDetail"));
    m_textDetail->setPlaceholder(QStringLiteral("添加备注"));
    m_textDetail->setTextFont(ChosenFontScale::font(15));
    m_textDetail->setFrameShape(QFrame::NoFrame);
    m_textDetail->setText(m_task->content);
    column->addWidget(m_textDetail, 1);
    auto *smsRow = new QHBoxLayout;
    m_btnSms = new CheckBox(m_cellDetail->contentView());
    m_btnSms->setObjectName(QStringLiteral("btnSms"));
    // The box is part of the title: the second text belongs to the selected state, so setSelected
    // alone switches between the empty and the ticked sign.
    m_btnSms->setTitle(QStringLiteral("☐ 短信通知"));
    m_btnSms->setTitle(QStringLiteral("☑ 短信通知"), Button::Selected);
    // A value other than 0 or 1 leaves the box in the state it was created with.
    if (m_task->isSms == 1)
        m_btnSms->setSelected(true);
    else if (m_task->isSms == 0)
        m_btnSms->setSelected(false);
    QPointer<TaskMoreListViewController> self(this);
    // The box flips itself on the same signal first; the task follows at once.
    connect(m_btnSms, &Button::clicked, this, [self] {
        if (self)
            self->btnSmsAction();
    });
    smsRow->addWidget(m_btnSms);
    smsRow->addStretch(1);
    column->addLayout(smsRow);

    m_cellVisual = new TableViewCell(TableViewCell::CellStyle::Value1, QStringLiteral("cellVisual"), keeper);
    m_cellVisual->textLabel()->setText(QStringLiteral("可见性"));
    m_cellVisual->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    m_labelVisual = m_cellVisual->detailTextLabel();
    m_labelVisual->setObjectName(QStringLiteral("labelVisual"));
    m_labelVisual->setText(TaskEnum::getTaskVisual(quint64(m_task->vb)));
    tableView()->setTableFooterView(new QWidget());
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [self] {
        if (self)
            self->achieveAction();
    });
}

TableViewCell *TaskMoreListViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    // Section 0 is the remark with the SMS box, 140 high; the other section is the visibility row
    // at 44.
    return indexPath.section == 0 ? m_cellDetail : m_cellVisual;
}

int TaskMoreListViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    return indexPath.section == 0 ? 140 : 44;
}

void TaskMoreListViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (indexPath.section == 1 && indexPath.row == 0)
        openVisibility();
    else if (indexPath.section == 0)
        m_textDetail->setFocus();
}

void TaskMoreListViewController::btnSmsAction()
{
    // Goes into the record at once, as the visibility does; the remark text is copied only in
    // achieveAction.
    if (m_task && m_btnSms)
        m_task->isSms = m_btnSms->isSelected() ? 1 : 0;
}

void TaskMoreListViewController::openVisibility()
{
    ViewController *picker = ControllerManager::instantiateViewControllerWithIdentifier(TaskVisibilitySelectViewController::kIdentifier);
    if (!picker || !m_task)
        return;
    // The picker takes its inputs as properties by name, and they have to be in place before the
    // push, because its rows and tick are derived from them.
    picker->setProperty("vb", QVariant::fromValue(m_task->vb));
    if (!m_pjId.isEmpty())
        picker->setProperty("pjId", m_pjId);
    // No company: every colleague is not offered here (the stack would hand
    // the form's company on).
    picker->setProperty("withoutCompany", true);
    // The callback holds the record strongly and the screen weakly: the choice reaches the task
    // even if this screen has gone, and the label is touched only while it exists.
    const std::shared_ptr<TaskData> task = m_task;
    QPointer<TaskMoreListViewController> self(this);
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(picker))
        comm->setFinishActionCallback([self, task](const QVariant &vb) {
            task->vb = vb.toLongLong();
            if (self && self->m_labelVisual) {
                self->m_labelVisual->setText(TaskEnum::getTaskVisual(quint64(task->vb)));
                relayout(self->m_cellVisual);
            }
        });
    // Without a navigation controller nobody would take over the picker, so it is deleted.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(picker, true);
    else
        picker->deleteLater();
}

void TaskMoreListViewController::achieveAction()
{
    if (m_task && m_textDetail)
        m_task->content = m_textDetail->text();
    handBack();
}

// ---------------------------------------------------------------- times

TaskTimeListViewController::TaskTimeListViewController(QWidget *parent) : TaskRecordScreen(parent)
{
    setObjectName(kIdentifier);
}

void TaskTimeListViewController::viewDidLoad()
{
    TaskRecordScreen::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("时间"));
    if (!m_task)
        m_task = std::make_shared<TaskData>();
    QWidget *keeper = rowKeeper(this);
    m_cellBeginTime = new DateInputTableViewCell(TableViewCell::CellStyle::Value1, QStringLiteral("cellBeginTime"), keeper);
    m_cellEndTime = new DateInputTableViewCell(TableViewCell::CellStyle::Value1, QStringLiteral("cellEndTime"), keeper);
    m_cellBeginTime->setObjectName(QStringLiteral("cellBeginTime"));
    m_cellEndTime->setObjectName(QStringLiteral("cellEndTime"));
    m_cellBeginTime->textLabel()->setText(QStringLiteral("开始时间"));
    m_cellEndTime->textLabel()->setText(QStringLiteral("截止时间"));
    // Times are kept as text in milliseconds since 1970. Empty or unreadable text converts to 0,
    // and 0 counts as no date, which gives an invalid QDateTime in place of a day in 1970.
    const auto dateOf = [](const QString &ms) {
        const qint64 value = ms.toLongLong();
        return value ? QDateTime::fromMSecsSinceEpoch(value) : QDateTime();
    };
    // Begin and end get the same mode and format, so the two rows show times alike, to the minute.
    for (auto [cell, value] : {std::pair{m_cellBeginTime, m_task->bDate}, std::pair{m_cellEndTime, m_task->eDate}}) {
        cell->setDatePickerMode(DateInputTableViewCell::DateAndTime);
        cell->setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
        cell->setDateValue(dateOf(value));
    }
    tableView()->setTableFooterView(new QWidget());
    QPointer<TaskTimeListViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [self] {
        if (self)
            self->achieveAction();
    });
}

TableViewCell *TaskTimeListViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    return indexPath.row == 0 ? m_cellBeginTime : m_cellEndTime;
}

void TaskTimeListViewController::didSelectRow(TableView *, const IndexPath &indexPath)
{
    // The row raises its date wheel.
    DateInputTableViewCell *cell = indexPath.row == 0 ? m_cellBeginTime : m_cellEndTime;
    // A row that already has the focus is left alone, so a second tap does not raise the wheel
    // again.
    if (cell && !cell->isFirstResponder())
        cell->becomeFirstResponder();
}

// True means the record was handed back and the screen popped; false means nothing was written and
// the screen stays open.
bool TaskTimeListViewController::achieveAction()
{
    if (!m_task || !m_cellBeginTime)
        return false;
    const QDateTime begin = m_cellBeginTime->dateValue();
    const QDateTime end = m_cellEndTime->dateValue();
    // Whole seconds, as the stamps are compared.
    const auto stamp = [](const QDateTime &date) { return date.toSecsSinceEpoch() * 1000; };
    // Equal times pass, and the check needs both dates. Begin 1700000000900 and end 1700000000100
    // both become 1700000000000, so a difference inside one second is no error. The check runs
    // before either field is written, so a refused pair leaves the task untouched.
    if (begin.isValid() && end.isValid() && stamp(end) < stamp(begin)) {
        ProgressHUD::showToast(this, QStringLiteral("结束时间不能小于开始时间~"));
        return false;
    }
    // A row without a valid date leaves the task's stored stamp as it is.
    if (begin.isValid())
        m_task->bDate = QString::number(stamp(begin));
    if (end.isValid())
        m_task->eDate = QString::number(stamp(end));
    handBack();
    return true;
}

// ---------------------------------------------------------------- people

TaskPersonnelListViewController::TaskPersonnelListViewController(QWidget *parent) : TaskRecordScreen(parent)
{
    setObjectName(kIdentifier);
}

void TaskPersonnelListViewController::viewDidLoad()
{
    TaskRecordScreen::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("人员"));
    if (!m_task)
        m_task = std::make_shared<TaskData>();
    QWidget *keeper = rowKeeper(this);
    m_cellPrint = new TableViewCell(TableViewCell::CellStyle::Value1, QStringLiteral("cellPrint"), keeper);
    m_cellPrint->textLabel()->setText(QStringLiteral("负责人"));
    m_cellJoin = new TableViewCell(TableViewCell::CellStyle::Value1, QStringLiteral("cellJoin"), keeper);
    m_cellJoin->textLabel()->setText(QStringLiteral("参与人"));
    for (TableViewCell *cell : {m_cellPrint, m_cellJoin})
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    m_labelPrint = m_cellPrint->detailTextLabel();
    m_labelPrint->setObjectName(QStringLiteral("labelPrint"));
    m_textJoinMan = m_cellJoin->detailTextLabel();
    m_textJoinMan->setObjectName(QStringLiteral("textJoinMan"));

    // Contacts are looked up within this company, for the principal and the participants alike.
    const QString coId = UIViewControllerPelmo::coId(this);
    // An id the store cannot resolve leaves the label unset while prinId keeps its value.
    if (const auto principal = ContactData::getContact(m_task->prinId, coId))
        m_labelPrint->setText(principal->displayName());
    // Ids the store does not know stay in tMans, unshown.
    for (const QString &mid : m_task->tMans.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // m_datas holds the resolved people; it is the source of the names shown and of the
        // picker's preselection.
        if (const auto person = ContactData::getContact(mid, coId))
            m_datas << person;
    }
    m_textJoinMan->setText(names(m_datas));
    // The detail texts were set after the cells had been built, so both rows are laid out again.
    relayout(m_cellPrint);
    relayout(m_cellJoin);
    tableView()->setTableFooterView(new QWidget());
    QPointer<TaskPersonnelListViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [self] {
        if (self)
            self->achieveAction();
    });
}

TableViewCell *TaskPersonnelListViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    return indexPath.row == 0 ? m_cellPrint : m_cellJoin;
}

void TaskPersonnelListViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (indexPath.section != 0)
        return;
    if (indexPath.row == 0)
        choosePrincipal();
    else if (indexPath.row == 1)
        chooseParticipants();
}

void TaskPersonnelListViewController::choosePrincipal()
{
    auto tool = std::make_shared<SelectSingleContactTool>();
    QPointer<TaskPersonnelListViewController> self(this);
    // The picker is dismissed even if this screen has been deleted meanwhile; the choice itself is
    // then dropped.
    tool->operate(
        this, [](SelectSingleContactInitObject &options) { options.title = QStringLiteral("任务负责人"); },
        [self](const std::shared_ptr<ContactData> &person, NavContactViewController *picker) {
            if (picker)
                picker->dismissViewController(true);
            if (self)
                self->principalChosen(person);
        });
}

void TaskPersonnelListViewController::chooseParticipants()
{
    auto tool = std::make_shared<SelectMutiContactsTool>();
    QPointer<TaskPersonnelListViewController> self(this);
    // Copied now, so the options closure does not depend on this screen or on later changes to
    // m_datas.
    const auto chosen = m_datas;
    tool->operate(
        this,
        [chosen](SelectMutiContactsInitObject &options) {
            options.title = QStringLiteral("任务参与人");
            options.currentSelectContacts = chosen;
        },
        [self](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            if (picker)
                picker->dismissViewController(true);
            if (!self)
                return;
            // No result and an empty result differ: the first passes nullopt and keeps the
            // participants, the second passes an empty list and removes them all.
            if (!result)
                self->participantsChosen(std::nullopt);
            else
                self->participantsChosen(result->contacts.value_or(QList<std::shared_ptr<ContactData>>()));
        });
}

void TaskPersonnelListViewController::principalChosen(const std::shared_ptr<ContactData> &person)
{
    // A null person keeps the present principal.
    if (!person || !m_task)
        return;
    m_task->prinId = person->mid;
    m_labelPrint->setText(person->displayName());
    relayout(m_cellPrint);
}

void TaskPersonnelListViewController::participantsChosen(const std::optional<QList<std::shared_ptr<ContactData>>> &people)
{
    if (!people || !m_task)
        return;
    // Replaces the participants instead of adding to them: tMans is rebuilt from the people passed
    // in alone. Picking mids 12 and 40 gives "12,40", whatever stood there before, and m_datas
    // follows in the same order.
    m_datas.clear();
    QStringList mids;
    for (const auto &person : *people) {
        if (!person)
            continue;
        m_datas << person;
        mids << person->mid;
    }
    m_textJoinMan->setText(names(m_datas));
    m_task->tMans = mids.isEmpty() ? QString() : mids.join(QLatin1Char(','));
    relayout(m_cellJoin);
}

void TaskPersonnelListViewController::achieveAction()
{
    // Nothing is left to copy here, as the two choosers wrote prinId and tMans when the choice was
    // made.
    handBack();
}
