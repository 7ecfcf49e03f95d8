/*
 * Shows a project with the person in charge and offers a check button and swipe buttons that
 * depend on the member's rights. The cell changes nothing on the server: every action ends in
 * report, which hands the operation name and the project to the delegate. configuration must run
 * for each project shown, because it rebuilds the swipe buttons along with the texts. Completing
 * or restarting asks for confirmation first, while the swipe buttons report at once.
 */
#include "ProjectListTableViewCell.h"

#include "utils/ChosenFontScale.h"

#include "Profession/Task/Lists/TaskListRequests.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

ProjectListTableViewCell::ProjectListTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_btnComplete(new Button(contentView())),
      m_name(new Label(contentView())),
      m_time(new Label(contentView()))
{
    m_btnComplete->setObjectName(QStringLiteral("btnComplete"));
    m_name->setObjectName(QStringLiteral("name"));
    m_time->setObjectName(QStringLiteral("time"));
    // The texts grow with the chosen size, as the row does.
    const double scale = ChosenFontScale::factor();
    QFont font;
    font.setPixelSize(qRound(15 * scale));
    m_name->setTextFont(font);
    font.setPixelSize(qRound(12 * scale));
    m_time->setTextFont(font);
    m_time->setTextColor(QColor(0x99, 0x99, 0x99));
    QPointer<ProjectListTableViewCell> self(this);
    m_btnComplete->setAction([self] {
        if (self)
            self->btnCompleteAction();
    });
}

ProjectListTableViewCell::~ProjectListTableViewCell() = default;

int ProjectListTableViewCell::calculate(const ProjectDataPtr &)
{
    // The row scales as a whole: a factor of 1.2 gives 66.
    return qRound(ChosenFontScale::factor() * 55.0);
}

void ProjectListTableViewCell::configuration(const ProjectDataPtr &project)
{
    m_model = project;
    if (!project)
        return;
    m_name->setText(project->title);
    const bool completed = project->status == ProjectData::kCompleted;
    m_btnComplete->setImage(QPixmap::fromImage(PelmoImage::imageNamed(
        completed ? QStringLiteral("btn_check_normal") : QStringLiteral("btn_uncheck_normal"))));
    // Undoes the selection that btnCompleteAction sets on confirmation, so a reused or refreshed
    // cell does not carry it over to the project now shown.
    m_btnComplete->setSelected(false);
    m_btnComplete->setEnabled(project->couldEdit());
    const auto principal = ContactData::getContact(project->prinId, project->coId());
    // The line stays empty when no contact is found, which also clears the name left by the
    // previous project.
    m_time->setText(principal ? QStringLiteral("%1负责").arg(principal->mName) : QString());
    // Rebuilt for each project, since the rights, and with them the number of buttons, differ from
    // row to row.
    setRightButtons();
    layoutSubviews();
}

QStringList ProjectListTableViewCell::rightButtonTitles(const ProjectData &project)
{
    // The right to delete opens the whole set: a member who may edit but not delete gets no swipe
    // buttons, and editing remains available through the check button alone.
    if (!project.couldDelete())
        return {};
    QStringList titles{QStringLiteral("删除"), QStringLiteral("复制")};
    if (project.couldEdit())
        titles.append(QStringLiteral("编辑"));
    return titles;
}

void ProjectListTableViewCell::setRightButtons()
{
    QPointer<ProjectListTableViewCell> self(this);
    m_rightButtons = TaskListRequests::swipeButtons(
        m_model ? rightButtonTitles(*m_model) : QStringList(),
        [](const QString &title) {
            if (title == QStringLiteral("编辑"))
                return QColor(0x18, 0x9A, 0xEC);
            if (title == QStringLiteral("删除"))
                return QColor(Qt::red);
            if (title == QStringLiteral("复制"))
                return QColor(0xFF, 0x9D, 0x00);
            // A title without a colour of its own gets an invalid QColor; a new button needs a
            // branch here and one in didTriggerRightUtilityButton.
            return QColor();
        },
        [self](int index) {
            if (self)
                self->didTriggerRightUtilityButton(index);
        });
}

void ProjectListTableViewCell::didTriggerRightUtilityButton(int index)
{
    if (index < 0 || index >= m_rightButtons.size())
        return;
    // The handler delivers a position, which is turned back into a title because the third button
    // exists only for members who may edit.
    const QString title = m_rightButtons.at(index).title;
    if (title == QStringLiteral("删除"))
        report(kDelete);
    else if (title == QStringLiteral("复制"))
        report(kCopy);
    else if (title == QStringLiteral("编辑"))
        report(kEdit);
}

void ProjectListTableViewCell::btnCompleteAction()
{
    if (!m_model)
        return;
    const bool restart = m_model->status == ProjectData::kCompleted;
    const QString question = restart ? QStringLiteral("确定要重启项目“%1”吗？") : QStringLiteral("确定要完成项目“%1”吗？");
    QPointer<ProjectListTableViewCell> self(this);
    // Captured so that the answer can be matched with the project that was asked about.
    const ProjectDataPtr project = m_model;
    auto *alert = new AlertView(question.arg(project->title), QString(), QStringLiteral("取消"), {QStringLiteral("确定")},
                                [self, restart, project](int, const QString &title) {
                                    // The answer counts only if the cell still exists, the member
                                    // confirmed, and the cell still shows the same project object;
                                    // a cell reused while the question was open must not report
                                    // for another project.
                                    if (!self || title != QStringLiteral("确定") || self->m_model != project)
                                        return;
                                    // Shows the choice at once, before the delegate has acted. The
                                    // status itself is untouched here, and the next configuration
                                    // draws the button from it again.
                                    self->m_btnComplete->setSelected(!restart);
                                    self->report(restart ? kRestart : kComplete);
                                });
    alert->show();
}

void ProjectListTableViewCell::report(const QString &operation)
{
    if (m_delegate && m_model)
        m_delegate->tableViewCell(this, operation, QVariant::fromValue(m_model));
}

void ProjectListTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_btnComplete->setGeometry(8, (h - 36) / 2, 36, 36);
    // The lines take at least 22 and 16 but follow the real font height, so larger text is not cut
    // off.
    const int nameHeight = qMax(22, m_name->fontMetrics().height());
    const int timeHeight = qMax(16, m_time->fontMetrics().height());
    // Centres both lines and the gap of 1 between them: with h = 55 and heights of 22 and 16, top
    // is (55 - 39) / 2 = 8.
    const int top = (h - nameHeight - timeHeight - 1) / 2;
    m_name->setGeometry(50, top, qMax(0, w - 60), nameHeight);
    m_time->setGeometry(50, top + nameHeight + 1, qMax(0, w - 60), timeHeight);
}
