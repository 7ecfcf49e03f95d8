/*
 * Fills and lays out one row of an approval list. configuration() works out a Status from the
 * approval and passes it to show(), which writes the three labels; a subclass can pass show() a
 * Status from statusForApprover() instead. Fonts, label sizes and row height all go through
 * ChosenFontScale, so they grow together.
 */
#include "ApprovalListCell.h"

#include "utils/ChosenFontScale.h"

#include "Profession/Approval/Model/ApprovalData.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/Label.h"

// The labels are children of the content view, which deletes them, so plain pointers are enough.
ApprovalListCell::ApprovalListCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent),
      m_title(new Label(contentView())),
      m_time(new Label(contentView())),
      m_status(new Label(contentView()))
{
    setBackgroundColor(Qt::white);
    m_title->setObjectName(QStringLiteral("title"));
    m_time->setObjectName(QStringLiteral("time"));
    m_status->setObjectName(QStringLiteral("status"));
    m_title->setTextFont(ChosenFontScale::font(15));
    const QFont small = ChosenFontScale::font(12);
    m_time->setTextFont(small);
    m_time->setTextColor(QColor(0x99, 0x99, 0x99));
    m_status->setTextFont(small);
    m_status->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

ApprovalListCell::~ApprovalListCell() = default;

ApprovalListCell::Status ApprovalListCell::statusByApproval(const ApprovalData &approval)
{
    // Grey marks an approval that is closed; one in progress stays black. An unknown state gives a
    // null text, which show() turns into a blank status.
    switch (approval.aStatus) {
    case ApprovalData::kInProgress: return {QStringLiteral("审批中"), false};
    case ApprovalData::kPassed: return {QStringLiteral("已通过"), true};
    case ApprovalData::kRejected: return {QStringLiteral("已驳回"), true};
    case ApprovalData::kWithdrawn: return {QStringLiteral("已撤回"), true};
    default: return {};
    }
}

// Takes the member's own step first and then lets a closed approval override it. A member who
// agreed reads 已同意 while the approval runs and 已驳回 once another approver has rejected it.
ApprovalListCell::Status ApprovalListCell::statusForApprover(const ApprovalData &approval)
{
    Status status;
    switch (approval.dStatus) {
    case 11:
    case ApprovalData::kPending: status = {QStringLiteral("待审批"), false}; break;
    case ApprovalData::kAgreed: status = {QStringLiteral("已同意"), true}; break;
    case ApprovalData::kDeclined: status = {QStringLiteral("已驳回"), true}; break;
    default: break;
    }
    switch (approval.aStatus) {
    case ApprovalData::kWithdrawn: return {QStringLiteral("已撤回"), true};
    case ApprovalData::kRejected: return {QStringLiteral("已驳回"), true};
    case ApprovalData::kPassed: return {QStringLiteral("已通过"), true};
    default: return status;
    }
}

QString ApprovalListCell::titleOf(const ApprovalData &approval)
{
    if (approval.aType != ApprovalData::kAttendance)
        return approval.title;
    // Looked up in the approval's company: an applicant who is no friend is
    // only a colleague there.
    const auto applicant = ContactData::getContact(approval.cId, approval.coId());
    // When the applicant is not found the name is left out and the title is just 的考勤异常说明.
    return QStringLiteral("%1的考勤异常说明").arg(applicant ? applicant->displayName() : QString());
}

void ApprovalListCell::configuration(const std::shared_ptr<ApprovalData> &approval)
{
    // Cells are reused, so a missing approval must clear the texts of the previous one.
    if (!approval) {
        m_title->setText(QString());
        m_time->setText(QString());
        m_status->setText(QString());
        return;
    }
    show(*approval, statusByApproval(*approval));
}

void ApprovalListCell::show(const ApprovalData &approval, const Status &status)
{
    m_title->setText(titleOf(approval));
    // A date text that is no number becomes 0 and is formatted as that time.
    m_time->setText(QVRTimeUtil::getTimeStrStyle1(approval.bDate.toLongLong()));
    // A state without a text leaves a reused row blank, not showing the
    // previous approval's state.
    if (status.text.isNull()) {
        m_status->setText(QString());
        // The title's colour is reset too, since the previous approval may have left it grey.
        m_title->setTextColor(Qt::black);
        return;
    }
    const QColor colour = status.grey ? QColor(Qt::lightGray) : QColor(Qt::black);
    m_status->setText(status.text);
    m_status->setTextColor(colour);
    m_title->setTextColor(colour);
}

int ApprovalListCell::rowHeight()
{
    // The list's heightForRow() and the status label both use this value, so the status stays
    // centred in the row.
    return ChosenFontScale::rounded(kHeight);
}

void ApprovalListCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int x = textLeft();
    const int status = ChosenFontScale::rounded(75);
    // At the standard size in a row 320 wide, the status starts at 320 - 75 - 10 = 235. The title
    // starts at 15 and is 320 - 75 - 15 - 15 = 215 wide, so it ends at 230, 5 before the status.
    m_status->setGeometry(w - status - 10, 0, status, rowHeight());
    const int title = ChosenFontScale::rounded(24);
    // A row narrower than the status and its margins would give a negative width; qMax stops that
    // at 0.
    m_title->setGeometry(x, 6, qMax(0, w - status - 15 - x), title);
    // At the standard size the time runs from 8 + 24 = 32 to 49, inside the height of 55.
    m_time->setGeometry(x, 8 + title, qMax(0, w - status - 15 - x), ChosenFontScale::rounded(17));
}
