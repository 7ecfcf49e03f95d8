#include "TaskListBaseTableViewCell.h"

#include "TaskListClocks.h"
#include "TaskListRequests.h"

#include "Profession/Task/Model/TaskAlertData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/MainTab/PelmoTabBadges.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "UIKit/QVRScreen.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"

#include <QDateTime>
#include <QPointer>

namespace {
const QColor kTaskRowGrey(0xAA, 0xAA, 0xAA);
constexpr int kTaskCheckSize = 28;
constexpr int kTaskRowLeft = 44;

QString taskStatusText(qint64 status)
{
    switch (status) {
    case TaskData::kToReceive: return QStringLiteral("  待接收");
    case TaskData::kToComplete: return QStringLiteral("  待完成");
    case TaskData::kToAccept: return QStringLiteral("  待验收");
    case TaskData::kAccepted: return QStringLiteral("  已验收");
    default: return QString();
    }
}

// Row pictures are drawn from their files once.
const QImage &rowImage(const QString &name)
{
    static QHash<QString, QImage> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, PelmoImage::imageNamed(name));
    return *it;
}

QFont taskRowFont(double size)
{
    QFont font;
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}
}  // namespace

TaskListBaseTableViewCell::TaskListBaseTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent),
      m_title(new Label(contentView())),
      m_principal(new Label(contentView())),
      m_btnComplete(new Button(contentView())),
      m_imageClock(new ImageView(PelmoImage::imageNamed(QStringLiteral("icon_task_clock")), contentView())),
      m_jinjiTask(new ImageView(contentView())),
      m_pjImage(new ImageView(PelmoImage::imageNamed(QStringLiteral("icon_task_project")), contentView()))
{
    m_title->setObjectName(QStringLiteral("title"));
    m_principal->setObjectName(QStringLiteral("principal"));
    m_principal->setTextColor(kTaskRowGrey);
    m_btnComplete->setObjectName(QStringLiteral("btnComplete"));
    m_imageClock->setObjectName(QStringLiteral("imageClock"));
    m_jinjiTask->setObjectName(QStringLiteral("jinjiTask"));
    m_pjImage->setObjectName(QStringLiteral("pjImage"));
    for (ImageView *image : {m_imageClock, m_jinjiTask, m_pjImage}) {
        image->setContentMode(ImageView::ContentMode::AspectFit);
        image->hide();
    }
    m_btnComplete->setAction([this] { btnCompleteAction(); });
}

TaskListBaseTableViewCell::~TaskListBaseTableViewCell() = default;

ViewController *TaskListBaseTableViewCell::containerViewController() const
{
    return m_containerViewController;
}

void TaskListBaseTableViewCell::setContainerViewController(ViewController *screen)
{
    m_containerViewController = screen;
}

double TaskListBaseTableViewCell::fontFactor()
{
    return double(PelmoTabBadges::currentFontSize()) / 16.0;
}

bool TaskListBaseTableViewCell::isMine(const TaskData &task)
{
    const QString me = PelmoMainModuleProtocol::currentMid();
    return !me.isEmpty() && (me == task.cId || me == task.prinId);
}

int TaskListBaseTableViewCell::calculate(const QVariant &)
{
    return 50;
}

void TaskListBaseTableViewCell::configuration(const TaskDataPtr &task)
{
    m_task = task;
    if (!task)
        return;
    const double factor = fontFactor();
    m_factor = factor;
    const int screenWidth = QVRScreen::width();
    const QFont titleFont = taskRowFont(15 * factor);
    m_title->setTextFont(titleFont);
    QString text = task->title;
    if (text.isEmpty())
        text = QStringLiteral("[语言] %1").arg(QVRTimeUtil::getMDStr(task->cDate.toLongLong()));
    if (task->tType == TaskData::kUrgent) {
        m_jinjiTask->setImage(rowImage(task->status == TaskData::kAccepted ? QStringLiteral("icon_jirenwu_hui")
                                                                           : QStringLiteral("icon_jirenwu")));
        m_jinjiTask->show();
        m_titleWidth = UIStyle::textWidth(titleFont, text) + 5;
    } else {
        m_jinjiTask->hide();
        m_titleWidth = screenWidth - 20;
    }
    m_title->setText(text);
    m_buttonsStale = true;
    m_title->setTextColor(task->status == TaskData::kAccepted ? kTaskRowGrey : QColor(Qt::black));

    QVRTimeUtil::AttributedText line;
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto contact = hub ? hub->contact(task->prinId, task->coId()) : std::nullopt;
    line.append({contact ? contact->displayName : QString(), QColor()});
    const QString status = taskStatusText(task->status);
    QString html = QVRTimeUtil::attributedTextToHtml(line);
    if (!status.isEmpty())
        html += QStringLiteral("<span style=\"color:#AAAAAA; font-size:%1px\">%2</span>")
                    .arg(qRound(12 * factor))
                    .arg(status.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;")));
    QString plain = QVRTimeUtil::attributedTextToPlain(line) + status;
    if (task->status != TaskData::kAccepted && !task->eDate.isEmpty() && task->eDate != QLatin1String("0")) {
        const auto left = QVRTimeUtil::getTimeStrStyle3WithColor(task->eDate.toLongLong(), true);
        html += QStringLiteral("&nbsp;") + QVRTimeUtil::attributedTextToHtml(left);
        plain += QLatin1Char(' ') + QVRTimeUtil::attributedTextToPlain(left);
    }
    m_principal->setTextFont(taskRowFont(13 * factor));
    m_principal->setAttributedText(html);

    const bool inProject = !task->pjId.isEmpty() && task->pjId.toLongLong() != 0 && !task->pjTitle.isEmpty();
    m_pjImage->setVisible(inProject);
    m_pjWidth = inProject ? 13 : 0;
    m_clockLeftPj = inProject ? 7 : 0;
    m_prinWidth = qMin(UIStyle::textWidth(taskRowFont(13 * factor), plain), screenWidth - 62) + 10;

    m_btnComplete->setImage(QPixmap::fromImage(
        rowImage(task->status == TaskData::kToAccept ? QStringLiteral("btn_check_normal") : QStringLiteral("btn_uncheck_normal"))));
    m_btnComplete->setEnabled(task->couldEdit());

    const auto alert = m_clocks ? m_clocks->alertFor(task->tkId) : nullptr;
    m_imageClock->setVisible(TaskListClocks::showsClock(alert.get(), QDateTime::currentMSecsSinceEpoch()));
    layoutSubviews();
}

QStringList TaskListBaseTableViewCell::rightButtonTitles() const
{
    QStringList titles;
    if (!m_task)
        return titles;
    if (m_task->couldDelete())
        titles << QStringLiteral("删除");
    if (m_task->status != TaskData::kToAccept && m_task->isParticipant())
        titles << QStringLiteral("提醒");
    if (m_task->couldEdit())
        titles << QStringLiteral("编辑");
    return titles;
}

QColor TaskListBaseTableViewCell::colorForTitle(const QString &title)
{
    static const QHash<QString, QColor> colours{
        {QStringLiteral("完成"), QColor(0xFF, 0x9D, 0x00)}, {QStringLiteral("重启"), QColor(0xFF, 0x9D, 0x00)},
        {QStringLiteral("编辑"), QColor(0x18, 0x9A, 0xEC)}, {QStringLiteral("移到"), QColor(0x18, 0x9A, 0xEC)},
        {QStringLiteral("提醒"), QColor(0xC7, 0xC7, 0xCD)}, {QStringLiteral("更多"), QColor(0xC7, 0xC7, 0xCD)},
        {QStringLiteral("删除"), QColor(Qt::red)}};
    return colours.value(title);
}

QList<TableViewRowAction> TaskListBaseTableViewCell::rightUtilityButtons() const
{
    if (m_buttonsStale)
        const_cast<TaskListBaseTableViewCell *>(this)->setRightButtons();
    return m_rightButtons;
}

QString TaskListBaseTableViewCell::operationForTitle(const QString &title)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("完成"), kCompleted}, {QStringLiteral("重启"), kReStarted}, {QStringLiteral("编辑"), kEdit},
        {QStringLiteral("移到"), kMove},      {QStringLiteral("提醒"), kAlert},     {QStringLiteral("更多"), kMore},
        {QStringLiteral("删除"), kDelete},    {QStringLiteral("置顶"), kTop},       {QStringLiteral("取消置顶"), kCancelTop}};
    return names.value(title);
}

void TaskListBaseTableViewCell::setRightButtons()
{
    m_buttonsStale = false;
    QStringList titles = rightButtonTitles();
    titles.removeIf([](const QString &title) { return !colorForTitle(title).isValid(); });
    // As many buttons as before: they keep their places and take the new
    // titles and colours.
    if (!titles.isEmpty() && titles.size() == m_rightButtons.size()) {
        for (qsizetype i = 0; i < titles.size(); ++i) {
            TableViewRowAction &button = m_rightButtons[i];
            button.title = titles.at(i);
            button.color = colorForTitle(button.title);
            button.destructive = button.title == QStringLiteral("删除");
        }
        return;
    }
    QPointer<TaskListBaseTableViewCell> self(this);
    m_rightButtons = TaskListRequests::swipeButtons(titles, &colorForTitle, [self](int index) {
        if (self)
            self->didTriggerRightUtilityButton(index);
    });
}

QList<TableViewRowAction> TaskListBaseTableViewCell::trailingActions(TableView *tableView, const IndexPath &indexPath)
{
    QList<TableViewRowAction> actions;
    if (auto *cell = qobject_cast<TaskListBaseTableViewCell *>(tableView->cellForRow(indexPath)))
        for (const TableViewRowAction &action : cell->rightUtilityButtons())
            actions.prepend(action);
    return actions;
}

void TaskListBaseTableViewCell::didTriggerRightUtilityButton(int index)
{
    if (m_buttonsStale)
        setRightButtons();
    if (index < 0 || index >= m_rightButtons.size())
        return;
    const QString operation = operationForTitle(m_rightButtons.at(index).title);
    if (!operation.isEmpty())
        report(operation);
}

void TaskListBaseTableViewCell::report(const QString &operation)
{
    if (m_delegate && m_task)
        m_delegate->tableViewCell(this, operation, QVariant::fromValue(m_task));
}

void TaskListBaseTableViewCell::btnCompleteAction()
{
    const TaskDataPtr task = m_task;
    if (!task)
        return;
    const bool restart = task->status == TaskData::kToAccept;
    auto param = ServiceParam::param(restart ? kRestartRequest : kCompleteRequest, task->coId());
    param->put(QStringLiteral("tkId"), task->tkId);
    QPointer<TaskListBaseTableViewCell> self(this);
    QPointer<ViewController> screen(m_containerViewController);
    TaskListRequests::send(
        param, screen.data(),
        [self, screen, task, restart](const QVRResponsePtr &) {
            task->status = restart ? TaskData::kToComplete : TaskData::kToAccept;
            // The row may show another task by now; only its own task's row
            // reports and redraws.
            if (self && self->m_task == task) {
                self->m_checkBoxReport = true;
                self->report(restart ? kReStarted : kCompleted);
                if (self)
                    self->m_checkBoxReport = false;
                if (self && self->m_task == task)
                    self->configuration(task);
            }
            TaskListRequests::toast(screen, restart ? QStringLiteral("重启了任务") : QStringLiteral("完成了任务"));
        },
        [screen](const QVRResponsePtr &error) { TaskListRequests::toast(screen, TaskListRequests::failureMessage(error)); });
}

void TaskListBaseTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_btnComplete->setGeometry(8, (h - kTaskCheckSize) / 2, kTaskCheckSize, kTaskCheckSize);
    const int titleHeight = qRound(22 * m_factor);
    const int lineHeight = qRound(18 * m_factor);
    const int top = qMax(2, (h - titleHeight - lineHeight) / 2);
    const int room = qMax(0, w - kTaskRowLeft - 10);
    const int titleWidth = qMin(m_titleWidth, m_jinjiTask->isVisible() ? room - 20 : room);
    m_title->setGeometry(kTaskRowLeft, top, qMax(0, titleWidth), titleHeight);
    m_jinjiTask->setGeometry(kTaskRowLeft + titleWidth, top + (titleHeight - 16) / 2, 16, 16);
    const int prinWidth = qMin(m_prinWidth, qMax(0, room - 40));
    m_principal->setGeometry(kTaskRowLeft, top + titleHeight, prinWidth, lineHeight);
    int x = kTaskRowLeft + prinWidth;
    m_pjImage->setGeometry(x, top + titleHeight + (lineHeight - 13) / 2, m_pjWidth, 13);
    x += m_pjWidth + m_clockLeftPj;
    m_imageClock->setGeometry(x, top + titleHeight + (lineHeight - 13) / 2, 13, 13);
}
