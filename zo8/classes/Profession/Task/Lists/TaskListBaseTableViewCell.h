#pragma once

// One task row: the title with its urgency mark, the principal line (name,
// status, time left), a project mark, a reminder clock and a check box. The
// row decides its swipe buttons from the task and reports the tapped one to
// its delegate by operation name. The check box completes or restarts the
// task itself and then reports, so the screen only refreshes.

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Profession/Task/Model/TaskData.h"

#include "ui/TableViewRowAction.h"

#include <QPointer>
#include <QStringList>

class Button;
class ImageView;
class Label;
class PelmoTableViewCellDelegate;
class TableView;
class TaskListClocks;
class ViewController;

class TaskListBaseTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kAlert = QStringLiteral("TaskListTableViewCellAlert");
    static inline const QString kDelete = QStringLiteral("TaskListTableViewCellDelete");
    static inline const QString kEdit = QStringLiteral("TaskListTableViewCellEdit");
    static inline const QString kAdd = QStringLiteral("TaskListTableViewCellAdd");
    static inline const QString kMove = QStringLiteral("TaskListTableViewCellMove");
    static inline const QString kMore = QStringLiteral("TaskListTableViewCellMore");
    static inline const QString kTop = QStringLiteral("TaskListTableViewCellTop");
    static inline const QString kCancelTop = QStringLiteral("TaskListTableViewCellCancelTop");
    static inline const QString kCompleted = QStringLiteral("TaskListTableViewCellOperationCompleted");
    static inline const QString kReStarted = QStringLiteral("TaskListTableViewCellOperationReStarted");
    static constexpr qint64 kCompleteRequest = 709;
    static constexpr qint64 kRestartRequest = 710;

    explicit TaskListBaseTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~TaskListBaseTableViewCell() override;

    TaskDataPtr task() const { return m_task; }
    PelmoTableViewCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(PelmoTableViewCellDelegate *delegate) { m_delegate = delegate; }
    ViewController *containerViewController() const;
    void setContainerViewController(ViewController *screen);
    // Where the row reads the reminder clocks; none shows no clock.
    void setClocks(const TaskListClocks *clocks) { m_clocks = clocks; }

    virtual void configuration(const TaskDataPtr &task);
    static int calculate(const QVariant &object);

    // Titles left to right as the open row shows them.
    virtual QStringList rightButtonTitles() const;
    void setRightButtons();
    // Made when first asked for after a configuration: most rows are never
    // swiped.
    QList<TableViewRowAction> rightUtilityButtons() const;
    // The buttons of the row showing `indexPath` as the table's trailing
    // actions, which it lays out from the right edge; none when the row is
    // not in view or not a task row.
    static QList<TableViewRowAction> trailingActions(TableView *tableView, const IndexPath &indexPath);
    // A swipe button was tapped.
    void didTriggerRightUtilityButton(int index);
    void btnCompleteAction();
    // True while the check box reports its own finished request, so the
    // screen refreshes without sending it again.
    bool reportingCheckBox() const { return m_checkBoxReport; }

    // The button colour and the reported operation of a title; an invalid
    // colour and a null name for an unknown title.
    static QColor colorForTitle(const QString &title);
    static QString operationForTitle(const QString &title);
    // The font factor: the chosen message font size over 16.
    static double fontFactor();
    // A sub-task row: 44 points, more when its title and line at the chosen
    // size need more.
    static int childRowHeight();
    // The login member created the task or is its principal.
    static bool isMine(const TaskData &task);

    Label *titleLabel() const { return m_title; }
    Label *principal() const { return m_principal; }
    Button *btnComplete() const { return m_btnComplete; }
    ImageView *imageClock() const { return m_imageClock; }
    ImageView *jinjiTask() const { return m_jinjiTask; }
    ImageView *pjImage() const { return m_pjImage; }

protected:
    void layoutSubviews() override;
    // Places the row's own pieces inside the content view, shifted right by
    // the row's indent.
    void layoutRow();
    virtual int rowIndent() const { return 0; }
    // The title's width as the row lays it out.
    int titleWidthInRow() const;
    // The width the title and its line may take beside the tick.
    int rowRoom() const;
    void report(const QString &operation);

    TaskDataPtr m_task;

private:
    PelmoTableViewCellDelegate *m_delegate = nullptr;
    QPointer<ViewController> m_containerViewController;
    const TaskListClocks *m_clocks = nullptr;
    QList<TableViewRowAction> m_rightButtons;
    bool m_buttonsStale = false;
    Label *m_title;
    Label *m_principal;
    Button *m_btnComplete;
    ImageView *m_imageClock;
    ImageView *m_jinjiTask;
    ImageView *m_pjImage;
    bool m_checkBoxReport = false;
    double m_factor = 1.0;
    int m_titleWidth = 0;
    int m_prinWidth = 0;
    int m_pjWidth = 0;
    int m_clockLeftPj = 0;
    // What the whole cell was last laid out for.
    QSize m_laidOutSize;
    QWidget *m_laidOutParent = nullptr;
};
