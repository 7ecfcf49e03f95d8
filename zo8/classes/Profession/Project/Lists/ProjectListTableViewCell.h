#pragma once

// One project in the project list and the search results: its title, its
// principal and a check button that completes or restarts it after a
// question; a swipe offers delete, copy and edit as the member's rights
// allow. The cell decides nothing: it reports the chosen operation.

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Core/Model/Project/ProjectData.h"

#include "ui/TableViewRowAction.h"

#include <QPointer>

class Button;
class Label;
class PelmoTableViewCellDelegate;
class ViewController;

class ProjectListTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectListTableViewCell");
    static inline const QString kComplete = QStringLiteral("ProjectCellOperationTypeComplete");
    static inline const QString kRestart = QStringLiteral("ProjectCellOperationTypeRestart");
    static inline const QString kDelete = QStringLiteral("ProjectCellOperationTypeDelete");
    static inline const QString kCopy = QStringLiteral("ProjectCellOperationTypeCopy");
    static inline const QString kEdit = QStringLiteral("ProjectCellOperationTypeEdit");

    explicit ProjectListTableViewCell(QWidget *parent = nullptr);
    ~ProjectListTableViewCell() override;

    ProjectDataPtr model() const { return m_model; }
    void setDelegate(PelmoTableViewCellDelegate *delegate) { m_delegate = delegate; }
    void setContainerViewController(ViewController *screen) { m_containerViewController = screen; }

    void configuration(const ProjectDataPtr &project);
    // 55 points at the message font size 16, scaled with it.
    static int calculate(const ProjectDataPtr &project);
    // Delete and copy for a member who may delete; edit too when he may edit.
    static QStringList rightButtonTitles(const ProjectData &project);
    void setRightButtons();
    QList<TableViewRowAction> rightUtilityButtons() const { return m_rightButtons; }
    void didTriggerRightUtilityButton(int index);
    void btnCompleteAction();

    Button *btnComplete() const { return m_btnComplete; }
    Label *name() const { return m_name; }
    Label *time() const { return m_time; }

protected:
    void layoutSubviews() override;

private:
    void report(const QString &operation);

    ProjectDataPtr m_model;
    PelmoTableViewCellDelegate *m_delegate = nullptr;
    QPointer<ViewController> m_containerViewController;
    QList<TableViewRowAction> m_rightButtons;
    Button *m_btnComplete;
    Label *m_name;
    Label *m_time;
};
