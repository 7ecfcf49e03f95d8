/*
 * Builds the row variant whose reply, delete and resend buttons are wired in the constructor.
 * Reply goes straight to the delegate. Resend and delete first open an alert, and its answer comes
 * back through alertClicked, which tells the two alerts apart by title.
 */
#include "WorkTalkLeftCell.h"

#include "WorkTalkCellDelegate.h"

#include "Core/Screens/PelmoImage.h"

#include "ui/Button.h"

#include <QPixmap>

WorkTalkLeftCell::WorkTalkLeftCell(const QString &reuseIdentifier, QWidget *parent)
    : WorkTalkCell(reuseIdentifier, false, parent)
{
    setBubbleImages(QStringLiteral("work_left_cell"), QStringLiteral("work_left_cell_sel"));
    btnReply()->setAction([this] { replyAction(); });
    btnDelete()->setAction([this] { deleteAction(); });
    auto *resend = new Button(failedView());
    resend->setObjectName(QStringLiteral("btnResend"));
    resend->setImage(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("work_talk_failed"))));
    resend->setGeometry(10, 2, 20, 20);
    resend->setAction([this] { reSendAction(); });
}

void WorkTalkLeftCell::replyAction()
{
    if (WorkTalkCellDelegate *target = delegate())
        target->workTalkCellReplyAction(this, progress());
}

void WorkTalkLeftCell::reSendAction()
{
    showAlert(kResendTitle);
}

void WorkTalkLeftCell::deleteAction()
{
    showAlert(kDeleteTitle);
}

// The index is ignored: any button title other than "确定" ends here.
void WorkTalkLeftCell::alertClicked(const QString &alertTitle, int, const QString &buttonTitle)
{
    if (buttonTitle != QStringLiteral("确定"))
        return;
    // Asked for only now, because the delegate may have gone while the alert was open.
    WorkTalkCellDelegate *target = delegate();
    if (!target)
        return;
    if (alertTitle == kResendTitle)
        target->workTalkCellFailedReplyAction(this, progress());
    else if (alertTitle == kDeleteTitle)
        target->workTalkCellDeleteAction(this, progress());
}
