/*
 * Shows one deleted task as two lines of text and passes a press on its swipe button to the
 * delegate. Configuring the cell stores the task, fills both labels, rebuilds the button and
 * places the labels. A later press is answered with the task stored then.
 */
#include "TaskDeletedTableViewCell.h"

#include "utils/ChosenFontScale.h"

#include "TaskListRequests.h"

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/Label.h"
#include "ui/ViewController.h"

TaskDeletedTableViewCell::TaskDeletedTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_name(new Label(contentView())),
      m_time(new Label(contentView()))
{
    m_name->setObjectName(QStringLiteral("name"));
    m_time->setObjectName(QStringLiteral("time"));
    QFont font;
    font.setPixelSize(ChosenFontScale::rounded(15));
    m_name->setTextFont(font);
    font.setPixelSize(ChosenFontScale::rounded(12));
    m_time->setTextFont(font);
    m_time->setTextColor(QColor(0x99, 0x99, 0x99));
}

TaskDeletedTableViewCell::~TaskDeletedTableViewCell() = default;

void TaskDeletedTableViewCell::configuration(const TaskDataPtr &task)
{
    m_taskData = task;
    m_name->setText(task ? task->title : QString());
    // No task, or a deletion time that does not parse, gives 0, and the sentence below then
    // carries no time.
    const qint64 when = task ? task->delete_time.toLongLong() : 0;
    // Both values go in with one arg call, so a name that itself contains "%2" is not filled in
    // again.
    m_time->setText(QStringLiteral("%1于%2删除").arg(task ? task->prinName : QString(),
                                                     when ? QVRTimeUtil::getTimeStrStyle2(when) : QString()));
    setRightButtons();
    layoutSubviews();
}

void TaskDeletedTableViewCell::setRightButtons()
{
    // The list hands out copies of these actions, which can outlive the cell; the guarded pointer
    // turns a late press into nothing.
    QPointer<TaskDeletedTableViewCell> self(this);
    m_rightButtons = TaskListRequests::swipeButtons(
        rightButtonTitles(), [](const QString &) { return QColor(0x18, 0x9A, 0xEC); },
        [self](int index) {
            if (self)
                self->didTriggerRightUtilityButton(index);
        });
}

void TaskDeletedTableViewCell::didTriggerRightUtilityButton(int index)
{
    if (index < 0 || index >= m_rightButtons.size() || !m_delegate || !m_taskData)
        return;
    if (m_rightButtons.at(index).title == QStringLiteral("恢复"))
        m_delegate->tableViewCell(this, kRecovery, QVariant::fromValue(m_taskData));
}

void TaskDeletedTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int name = ChosenFontScale::rounded(22);
    m_name->setGeometry(15, 8, qMax(0, w - 30), name);
    m_time->setGeometry(15, 9 + name, qMax(0, w - 30), ChosenFontScale::rounded(16));
}

int TaskDeletedTableViewCell::calculate(const QVariant &)
{
    return ChosenFontScale::rounded(kHeight);
}
