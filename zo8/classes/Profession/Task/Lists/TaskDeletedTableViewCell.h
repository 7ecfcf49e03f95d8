#pragma once

// A deleted task: its title and who was in charge with the deletion time;
// one swipe button "恢复" that reports the restore.

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Profession/Task/Model/TaskData.h"

#include "ui/TableViewRowAction.h"

#include <QPointer>

class Label;
class PelmoTableViewCellDelegate;
class ViewController;

class TaskDeletedTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TaskDeletedTableViewCell");
    static inline const QString kRecovery = QStringLiteral("TaskDeletedCellOperationRecovery");
    static constexpr int kHeight = 55;

    explicit TaskDeletedTableViewCell(QWidget *parent = nullptr);
    ~TaskDeletedTableViewCell() override;

    TaskDataPtr taskData() const { return m_taskData; }
    void setDelegate(PelmoTableViewCellDelegate *delegate) { m_delegate = delegate; }
    void setContainerViewController(ViewController *screen) { m_containerViewController = screen; }

    void configuration(const TaskDataPtr &task);
    // kHeight at the chosen text size: the row grows with its texts.
    static int calculate(const QVariant &);
    static QStringList rightButtonTitles() { return {QStringLiteral("恢复")}; }
    void setRightButtons();
    QList<TableViewRowAction> rightUtilityButtons() const { return m_rightButtons; }
    void didTriggerRightUtilityButton(int index);

    Label *name() const { return m_name; }
    Label *time() const { return m_time; }

protected:
    void layoutSubviews() override;

private:
    TaskDataPtr m_taskData;
    PelmoTableViewCellDelegate *m_delegate = nullptr;
    QPointer<ViewController> m_containerViewController;
    QList<TableViewRowAction> m_rightButtons;
    Label *m_name;
    Label *m_time;
};
