/*
 * Shows a deleted project with the name of its deleter and the time, and turns a tap on its swipe
 * button into a report to the delegate. The cell sends no request itself; the project travels in
 * the report, so the receiver needs no row index.
 */
#include "ProjectDeletedTableViewCell.h"

#include "utils/ChosenFontScale.h"

#include "Profession/Task/Lists/TaskListRequests.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/Label.h"
#include "ui/ViewController.h"

ProjectDeletedTableViewCell::ProjectDeletedTableViewCell(QWidget *parent)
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
    QPointer<ProjectDeletedTableViewCell> self(this);
    // Built once, as the titles are the same for every project; the project is looked up only when
    // the button is tapped.
    m_rightButtons = TaskListRequests::swipeButtons(
        rightButtonTitles(), [](const QString &) { return QColor(0x4C, 0xAF, 0x50); },
        [self](int index) {
            if (self)
                self->didTriggerRightUtilityButton(index);
        });
}

ProjectDeletedTableViewCell::~ProjectDeletedTableViewCell() = default;

void ProjectDeletedTableViewCell::configuration(const ProjectDataPtr &project)
{
    m_project = project;
    if (!project)
        return;
    m_name->setText(project->title);
    // The contact store asks the server for a member it does not hold; the
    // member id stands in until then.
    const auto deleter = ContactData::getContact(project->mdId, project->coId());
    const QString who = deleter && !deleter->mName.isEmpty() ? deleter->mName : project->mdId;
    // An empty or non-numeric date becomes 0, and the time is then left out: for a deleter named
    // Li the label reads "Li于删除".
    const qint64 when = project->mdDate.toLongLong();
    m_time->setText(QStringLiteral("%1于%2删除").arg(who, when ? QVRTimeUtil::getTimeStrStyle2(when) : QString()));
    layoutSubviews();
}

void ProjectDeletedTableViewCell::didTriggerRightUtilityButton(int index)
{
    // Without a delegate or a project there is nothing to report to or about, so the tap is
    // dropped.
    if (index < 0 || index >= m_rightButtons.size() || !m_delegate || !m_project)
        return;
    // Decided by title, not by position, so another button could be placed before this one without
    // changing its meaning.
    if (m_rightButtons.at(index).title == QStringLiteral("恢复"))
        m_delegate->tableViewCell(this, kRecovery, QVariant::fromValue(m_project));
}

void ProjectDeletedTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    // The time line starts 1 below the title: with lines of 22 and 16, the title covers 8 to 30
    // and the time 31 to 47.
    const int name = ChosenFontScale::rounded(22);
    m_name->setGeometry(15, 8, qMax(0, w - 30), name);
    m_time->setGeometry(15, 9 + name, qMax(0, w - 30), ChosenFontScale::rounded(16));
}

int ProjectDeletedTableViewCell::calculate(const ProjectDataPtr &)
{
    return ChosenFontScale::rounded(kHeight);
}
