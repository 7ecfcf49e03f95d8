/*
 * Shows one project as a row and lets the member switch its status or delete it. configuration
 * fills the labels and the check image from the project the cell holds; btnCompleteAction sends
 * the change to the server and, on success, updates that shared project and reports kLeave to the
 * delegate. Deletion is not carried out here: the swipe handler passes the project to the callback
 * given to setSwipeTapped. The callbacks hold the cell through a QPointer, as a reply can arrive
 * after the cell is gone.
 */
#include "ProjectCollaborationTableViewCell.h"

#include "Profession/Task/Lists/TaskListRequests.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Foundation/NSStrUtil.h"
#include "utils/ChosenFontScale.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

namespace {
// The title's line, 22 high at 15, and the deadline's, 16 high at 12.
int projectTitleHeight() { return ChosenFontScale::grown(22, 15); }
int projectLineHeight() { return ChosenFontScale::grown(16, 12); }
}  // namespace

// Adds only what the two text lines gain over 22 and 16. If they grow to 26 and 19, the row
// becomes 55 + 4 + 3 = 62.
int ProjectCollaborationTableViewCell::height()
{
    return kHeight + (projectTitleHeight() - 22) + (projectLineHeight() - 16);
}

ProjectCollaborationTableViewCell::ProjectCollaborationTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_btnComplete(new Button(contentView())),
      m_title(new Label(contentView())),
      m_principal(new Label(contentView())),
      m_imageClock(new ImageView(PelmoImage::imageNamed(QStringLiteral("icon_task_clock")), contentView()))
{
    m_btnComplete->setObjectName(QStringLiteral("btnComplete"));
    m_title->setObjectName(QStringLiteral("title"));
    m_principal->setObjectName(QStringLiteral("principal"));
    QFont font;
    font.setPixelSize(ChosenFontScale::rounded(15));
    m_title->setTextFont(font);
    font.setPixelSize(ChosenFontScale::rounded(12));
    m_principal->setTextFont(font);
    m_principal->setTextColor(QColor(0x99, 0x99, 0x99));
    QPointer<ProjectCollaborationTableViewCell> self(this);
    m_btnComplete->setAction([self] {
        if (self)
            self->btnCompleteAction();
    });
    // Built once, because the handler reads m_project when tapped; the same button serves
    // whichever project a reused cell shows at that moment.
    m_rightButtons = TaskListRequests::swipeButtons(
        {QStringLiteral("删除")}, [](const QString &) { return QColor(Qt::red); },
        [self](int) {
            if (self && self->m_swipeTapped && self->m_project)
                self->m_swipeTapped(self->m_project);
        });
}

ProjectCollaborationTableViewCell::~ProjectCollaborationTableViewCell() = default;

QList<TableViewRowAction> ProjectCollaborationTableViewCell::rightUtilityButtons() const
{
    return m_project && m_project->couldDelete() ? m_rightButtons : QList<TableViewRowAction>();
}

void ProjectCollaborationTableViewCell::configuration(const ProjectDataPtr &project)
{
    // Stored before the null test, so that a null project also disables the swipe button and the
    // check action, which both look at m_project.
    m_project = project;
    if (!project)
        return;
    m_title->setText(project->title);
    const bool completed = project->status == ProjectData::kCompleted;
    m_btnComplete->setImage(QPixmap::fromImage(
        PelmoImage::imageNamed(completed ? QStringLiteral("btn_check_normal") : QStringLiteral("btn_uncheck_normal"))));
    if (completed)
        m_principal->setText(QStringLiteral("已完成"));
    else if (NSStrUtil::isEmptyOrNull(project->eDate))
        m_principal->setText(QStringLiteral("未设置截止时间"));
    else
        m_principal->setAttributedText(
            QVRTimeUtil::attributedTextToHtml(QVRTimeUtil::getTimeStrStyle3WithColor(project->eDate.toLongLong(), false)));
    m_btnComplete->setEnabled(project->couldEdit());
    layoutSubviews();
}

void ProjectCollaborationTableViewCell::btnCompleteAction()
{
    if (!m_project)
        return;
    // Keeps the tapped project for the reply, since a reused cell may hold another one by then.
    const ProjectDataPtr project = m_project;
    const bool restart = project->status == ProjectData::kCompleted;
    // The direction is fixed before sending: a completed project goes out with 814, one in any
    // other status with 813.
    auto param = ServiceParam::param(restart ? 814 : 813);
    param->put(QStringLiteral("pjId"), project->pjId);
    QPointer<ProjectCollaborationTableViewCell> self(this);
    QPointer<ViewController> screen = m_containerViewController;
    TaskListRequests::send(
        param, screen,
        [self, screen, project, restart](const QVRResponsePtr &) {
            // Set only after the server has accepted the change, and even if the cell is gone,
            // because the project object is shared with its other holders.
            project->status = restart ? ProjectData::kOngoing : ProjectData::kCompleted;
            if (self && self->m_delegate)
                self->m_delegate->tableViewCell(self, kLeave, QVariant::fromValue(project));
            TaskListRequests::toast(screen, restart ? QStringLiteral("重启了项目") : QStringLiteral("完成了项目"));
        },
        [self, screen, project](const QVRResponsePtr &error) {
            TaskListRequests::toast(screen, TaskListRequests::failureMessage(error));
            // The check button shows the unchanged status again.
            if (self && self->m_project == project)
                self->configuration(project);
        });
}

void ProjectCollaborationTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_btnComplete->setGeometry(8, (h - 36) / 2, 36, 36);
    const int titleHeight = projectTitleHeight();
    const int lineHeight = projectLineHeight();
    // Moves the text block up by half of its growth to keep it centred. With h = 55 and lines of
    // 22 and 16, top is 27 - 20 = 7; with h = 62 and lines of 26 and 19 it is 31 - 20 - 3 = 8.
    const int top = h / 2 - 20 - (titleHeight - 22 + lineHeight - 16) / 2;
    m_title->setGeometry(50, top, qMax(0, w - 60), titleHeight);
    m_imageClock->setGeometry(50, top + titleHeight + 2, 12, 12);
    m_principal->setGeometry(66, top + titleHeight + 1, qMax(0, w - 76), lineHeight);
}
