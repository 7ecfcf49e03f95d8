#pragma once

// A project the member works on: its title and its deadline or completion.
// The check button completes or restarts it at once; the row then leaves
// the list of its old status. One red swipe button deletes it.

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Core/Model/Project/ProjectData.h"

#include "ui/TableViewRowAction.h"

#include <QPointer>

class Button;
class ImageView;
class Label;
class PelmoTableViewCellDelegate;
class ViewController;

class ProjectCollaborationTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectCollaborationTableViewCell");
    // Reported after a complete or a restart: the row leaves.
    static inline const QString kLeave = QStringLiteral("delete");
    static constexpr int kHeight = 55;

    explicit ProjectCollaborationTableViewCell(QWidget *parent = nullptr);
    ~ProjectCollaborationTableViewCell() override;

    ProjectDataPtr project() const { return m_project; }
    void setDelegate(PelmoTableViewCellDelegate *delegate) { m_delegate = delegate; }
    void setContainerViewController(ViewController *screen) { m_containerViewController = screen; }

    void configuration(const ProjectDataPtr &project);
    // kHeight at the standard size, grown with the title and deadline lines.
    static int height();
    static int calculate(const ProjectDataPtr &) { return height(); }
    // The prepared "删除" button when the member may delete, else none.
    QList<TableViewRowAction> rightUtilityButtons() const;
    void setSwipeTapped(std::function<void(const ProjectDataPtr &project)> tapped) { m_swipeTapped = std::move(tapped); }
    void btnCompleteAction();

    Button *btnComplete() const { return m_btnComplete; }
    Label *title() const { return m_title; }
    Label *principal() const { return m_principal; }

protected:
    void layoutSubviews() override;

private:
    ProjectDataPtr m_project;
    PelmoTableViewCellDelegate *m_delegate = nullptr;
    QPointer<ViewController> m_containerViewController;
    std::function<void(const ProjectDataPtr &project)> m_swipeTapped;
    QList<TableViewRowAction> m_rightButtons;
    Button *m_btnComplete;
    Label *m_title;
    Label *m_principal;
    ImageView *m_imageClock;
};
