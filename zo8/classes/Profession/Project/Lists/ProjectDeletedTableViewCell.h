/*
 * Declares a cell that is given its delegate and project from outside and reports back through the
 * delegate alone.
 */
#pragma once

// A deleted project: its title and who deleted it when; one green swipe
// button "恢复" that reports the recovery.

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Core/Model/Project/ProjectData.h"

#include "ui/TableViewRowAction.h"

#include <QPointer>

class Label;
class PelmoTableViewCellDelegate;
class ViewController;

class ProjectDeletedTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectDeletedTableViewCell");
    // Operation name passed to tableViewCell; receivers compare against this constant to recognise
    // a recovery.
    static inline const QString kRecovery = QStringLiteral("ProjectDeletedCellOperationRecovery");
    static constexpr int kHeight = 55;

    explicit ProjectDeletedTableViewCell(QWidget *parent = nullptr);
    ~ProjectDeletedTableViewCell() override;

    ProjectDataPtr project() const { return m_project; }
    void setDelegate(PelmoTableViewCellDelegate *delegate) { m_delegate = delegate; }
    void setContainerViewController(ViewController *screen) { m_containerViewController = screen; }

    void configuration(const ProjectDataPtr &project);
    // kHeight at the chosen text size: the row grows with its texts.
    static int calculate(const ProjectDataPtr &);
    // The title is also the key that didTriggerRightUtilityButton compares with, so a change of
    // wording has to be made in both places.
    static QStringList rightButtonTitles() { return {QStringLiteral("恢复")}; }
    QList<TableViewRowAction> rightUtilityButtons() const { return m_rightButtons; }
    // The index counts into m_rightButtons; one outside that list is ignored.
    void didTriggerRightUtilityButton(int index);

    Label *name() const { return m_name; }
    Label *time() const { return m_time; }

protected:
    void layoutSubviews() override;

private:
    ProjectDataPtr m_project;
    // Not owned, and a plain pointer that does not reset itself: the delegate must outlive the
    // cell or be cleared with setDelegate(nullptr).
    PelmoTableViewCellDelegate *m_delegate = nullptr;
    QPointer<ViewController> m_containerViewController;
    QList<TableViewRowAction> m_rightButtons;
    Label *m_name;
    Label *m_time;
};
