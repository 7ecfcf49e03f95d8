#include "DiscussCell.h"

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Profession/Discuss/DiscussGroupLogo.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Message/Model/ConversationDiscussion.h"
#include "component/control/attach/QVRGrouplogoImageView.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/ActionSheet.h"
#include "ui/Label.h"
#include "utils/ChosenFontScale.h"

#include <QPointer>

DiscussCell::DiscussCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent),
      m_title(new Label(contentView())),
      m_lastProgress(new Label(contentView())),
      m_time(new Label(contentView())),
      m_logo(new QVRGrouplogoImageView(QSize(44, 44), contentView()))
{
    setBackgroundColor(Qt::white);
    m_title->setObjectName(QStringLiteral("lableTitle"));
    m_lastProgress->setObjectName(QStringLiteral("labelLastProgress"));
    m_time->setObjectName(QStringLiteral("labelTime"));
    m_logo->setObjectName(QStringLiteral("mlogo"));
    m_title->setTextFont(ChosenFontScale::font(kTitlePoints));
    m_title->setTextColor(QColor(0x33, 0x33, 0x33));
    const QFont small = ChosenFontScale::font(kSmallPoints);
    m_lastProgress->setTextFont(small);
    m_lastProgress->setTextColor(QColor(0x99, 0x99, 0x99));
    m_time->setTextFont(small);
    m_time->setTextColor(QColor(0x99, 0x99, 0x99));
    m_time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

DiscussCell::~DiscussCell() = default;

int DiscussCell::height()
{
    return kHeight + (ChosenFontScale::grown(22, kTitlePoints) - 22) + (ChosenFontScale::grown(20, kSmallPoints) - 20);
}

void DiscussCell::setMLogoLeftConstraint(int left)
{
    if (m_logoLeft == left)
        return;
    m_logoLeft = left;
    layoutSubviews();
}

void DiscussCell::configuration(const std::shared_ptr<DiscussData> &discuss)
{
    m_discuss = discuss;
    if (!discuss) {
        m_title->setText(QString());
        m_lastProgress->setText(QString());
        m_time->setText(QString());
        return;
    }
    m_title->setText(discuss->getFullTitle());
    m_logo->showIcon(std::make_shared<DiscussGroupLogo>(discuss));
    // The server's summary is as old as the last list refresh: a stored
    // message (received or sent since) is newer, with its own time.
    ConversationDiscussionSource *source = ConversationDiscussionSource::current();
    const auto newest = source ? source->newestEntry(discuss->dId) : std::nullopt;
    if (newest && newest->time > 0) {
        m_lastProgress->setText(newest->contentDescription);
        m_time->setText(QVRTimeUtil::getTimeStr1WithoutYear(newest->time));
        return;
    }
    m_lastProgress->setText(discuss->lastProgress);
    m_time->setText(QVRTimeUtil::getTimeStr1WithoutYear(discuss->cDate.toLongLong()));
}

int DiscussCell::sheetTag(const DiscussData &discuss)
{
    if (!discuss.couldDelete())
        return kSheetLabel;
    if (!discuss.couldEdit())
        return kSheetDelete;
    return discuss.status == 2 || discuss.status == 3 ? kSheetManage : 0;
}

ActionSheet *DiscussCell::longPressAction()
{
    if (!m_discuss)
        return nullptr;
    const int tag = sheetTag(*m_discuss);
    const QString cancel = QStringLiteral("取消");
    const QString label = QStringLiteral("选择会议标签");
    ActionSheet *sheet = nullptr;
    switch (tag) {
    case kSheetManage:
        sheet = new ActionSheet(m_title->text(), cancel, QStringLiteral("删除"),
                                {m_discuss->status == 2 ? QStringLiteral("完成") : QStringLiteral("重启"), label});
        break;
    case kSheetDelete:
        sheet = new ActionSheet(m_title->text(), cancel, QStringLiteral("删除"), {label});
        break;
    case kSheetLabel:
        sheet = new ActionSheet(m_title->text(), cancel, QString(), {label});
        break;
    default:
        return nullptr;
    }
    QPointer<DiscussCell> self(this);
    sheet->setHandler([self, tag](int index, const QString &) {
        if (self)
            self->actionSheetClicked(tag, index);
    });
    sheet->show();
    return sheet;
}

void DiscussCell::actionSheetClicked(int tag, int buttonIndex)
{
    if (!m_discuss)
        return;
    switch (tag) {
    case kSheetManage:
        if (buttonIndex == 0)
            deleteAction();
        else if (buttonIndex == 1 && m_discuss->status == 2)
            completeAction();
        else if (buttonIndex == 1 && m_discuss->status == 3)
            restartAction();
        else if (buttonIndex == 2)
            choiceDiscussLabel();
        break;
    case kSheetDelete:
        if (buttonIndex == 0)
            deleteAction();
        else if (buttonIndex == 1)
            choiceDiscussLabel();
        break;
    case kSheetLabel:
        if (buttonIndex == 0)
            choiceDiscussLabel();
        break;
    default:
        break;
    }
}

QVariant DiscussCell::operationObject() const
{
    return QVariant::fromValue(m_discuss);
}

void DiscussCell::report(const QString &operation)
{
    if (m_delegate)
        m_delegate->tableViewCell(this, operation, operationObject());
}

void DiscussCell::deleteAction()
{
    report(kOperationDelete);
}

void DiscussCell::completeAction()
{
    report(kOperationComplete);
}

void DiscussCell::restartAction()
{
    report(kOperationRestart);
}

void DiscussCell::choiceDiscussLabel()
{
    report(kOperationLabel);
}

void DiscussCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_logo->setGeometry(m_logoLeft, (h - 44) / 2, 44, 44);
    const int x = m_logoLeft + 44 + 10;
    const int timeWidth = ChosenFontScale::rounded(90);
    const int titleHeight = ChosenFontScale::grown(22, kTitlePoints);
    const int smallHeight = ChosenFontScale::grown(20, kSmallPoints);
    m_time->setGeometry(w - 10 - timeWidth, 8, timeWidth, smallHeight);
    m_title->setGeometry(x, 8, qMax(0, w - 10 - timeWidth - x - 4), titleHeight);
    m_lastProgress->setGeometry(x, 8 + titleHeight + 2, qMax(0, w - x - 10), smallHeight);
}

bool DiscussCell::pressHeld(const QPoint &pos)
{
    Q_UNUSED(pos)
    // The release that follows is no tap on the row, sheet or not.
    longPressAction();
    return true;
}
