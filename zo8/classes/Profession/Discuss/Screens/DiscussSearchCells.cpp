/*
 * Shows one discussion search result as a row, and provides the page where a member writes the
 * reason for joining. The cell fills itself from a record, lays itself out around the join state,
 * and turns a long press into a question whose confirmation goes to the cell's delegate. The page
 * hands the typed reason to its finish callback and then leaves. Neither sends a request itself.
 */
#include "DiscussSearchCells.h"

#include "DiscussScreenSupport.h"
#include "DiscussSearchViewController.h"

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"
#include "Profession/Discuss/DiscussGroupLogo.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "component/control/attach/QVRGrouplogoImageView.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "utils/ChosenFontScale.h"
#include "utils/ViewUtil.h"

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TextView.h"
#include "ui/UIStyle.h"

#include <QPointer>
#include <algorithm>
#include <QVBoxLayout>

using namespace DiscussScreenSupport;

// The frame given to m_btnRight here is provisional; layoutSubviews places it anew according to
// its text.
DiscussSearchCell::DiscussSearchCell(QWidget *parent) : TableViewCell(CellStyle::Default, kIdentifier, parent)
{
    m_logo = new QVRGrouplogoImageView(QSize(40, 40), contentView());
    m_logo->setGeometry(10, 10, 40, 40);
    m_name = new Label(contentView());
    m_name->setGeometry(60, 10, 200, nameHeight());
    m_time = new Label(contentView());
    m_time->setGeometry(60, 10 + nameHeight(), 200, timeHeight());
    m_time->setTextFont(ChosenFontScale::font(12));
    m_time->setTextColor(QColor(0x99, 0x99, 0x99));
    m_btnRight = new Label(contentView());
    m_btnRight->setGeometry(270, 15, 90, 30);
    m_btnRight->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// The name and date lines grow with the chosen size, the row with them.
int DiscussSearchCell::nameHeight()
{
    return ChosenFontScale::grown(22, 17.0);
}

int DiscussSearchCell::timeHeight()
{
    return ChosenFontScale::grown(18, 12.0);
}

int DiscussSearchCell::rowHeight(int standard)
{
    // 40 is the sum of the base line heights, 22 and 18, so only the growth is added: with lines
    // of 30 and 24 a 60-point row becomes 60 + 54 - 40 = 74.
    return standard + nameHeight() + timeHeight() - 40;
}

void DiscussSearchCell::configuration(const std::shared_ptr<DiscussSearchResultData> &discuss)
{
    // Taken over even when null, so a long press cannot act on the record shown before.
    m_discuss = discuss;
    if (!discuss)
        return;
    // A cell can be filled more than once, so each case sets the label's visibility explicitly;
    // otherwise the state of an earlier record would remain.
    switch (discuss->joinStatus) {
    case 2:
        m_btnRight->setText(QStringLiteral("等待审核"));
        m_btnRight->setTextColor(Qt::lightGray);
        m_btnRight->show();
        break;
    case 3:
        m_btnRight->setText(QStringLiteral("加入"));
        m_btnRight->setTextColor(QColor(0x1A, 0x5D, 0xA3));
        m_btnRight->show();
        break;
    default:
        m_btnRight->hide();
        break;
    }
    const bool named = NSStrUtil::notEmptyOrNull(discuss->title) && discuss->title != DiscussData::kUntitled;
    m_name->setText(named ? discuss->title : discuss->getFullTitle());
    m_logo->showIcon(std::make_shared<DiscussGroupLogo>(discuss));
    m_time->setText(QVRTimeUtil::getTimeStr1Short(discuss->cDate.toLongLong()));
    // The state's text and visibility decide how much room the name gets, so the layout is redone
    // after they change.
    layoutSubviews();
}

void DiscussSearchCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // The state shows whole, 15 points off the right edge and centred in the
    // row; the name gives way.
    const int stateWidth = std::max(90, UIStyle::textWidth(m_btnRight->font(), m_btnRight->text()) + 2);
    const int stateX = contentView()->width() - 15 - stateWidth;
    const int stateHeight = std::max(30, m_btnRight->fontMetrics().height());
    m_btnRight->setGeometry(stateX, (contentView()->height() - stateHeight) / 2, stateWidth, stateHeight);
    // In a 375-point row, a state 152 wide starts at 375 - 15 - 152 = 208 and leaves the name 138.
    // isHidden is used because isVisible would also be false while a parent is not yet shown.
    const int nameRoom = m_btnRight->isHidden() ? contentView()->width() - 75 : stateX - 70;
    m_name->setGeometry(60, 10, std::clamp(nameRoom, 0, 200), nameHeight());
}

// Returns true only when the question was raised.
bool DiscussSearchCell::pressHeld(const QPoint &pos)
{
    Q_UNUSED(pos)
    if (!m_discuss || !m_discuss->couldDelete())
        return false;
    longPress();
    return true;
}

void DiscussSearchCell::longPress()
{
    if (!m_discuss || !m_discuss->couldDelete())
        return;
    // The record is kept apart from m_discuss, because the cell may show another one by the time
    // the question is answered.
    const auto result = m_discuss;
    QPointer<DiscussSearchCell> self(this);
    // The question follows what the module will do: the manager deletes,
    // anyone else leaves.
    const QString question = result->prinId == me() ? QStringLiteral("你确定删除此会议吗？")
                                                    : QStringLiteral("退出当前会议后，将不再接收此会议信息");
    auto *alert = new AlertView(question, QString(), QStringLiteral("取消"),
                                {QStringLiteral("确定")}, [self, result](int, const QString &button) {
                                    // Deleting and leaving send the same kDeleteOperation; only
                                    // the wording of the question differs. The button is
                                    // recognised by its text, so cancelling does nothing.
                                    if (self && button == QStringLiteral("确定") && self->m_delegate)
                                        self->m_delegate->tableViewCell(self, DiscussSearchViewController::kDeleteOperation,
                                                                        wrap(result));
                                });
    alert->show();
}

DiscussInputVerificationViewController::DiscussInputVerificationViewController(QWidget *parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("DiscussInputVerificationViewController"));
}

void DiscussInputVerificationViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("加入会议"));
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("发送"), [this] { finishAction(); });
    m_textView = new TextView(this);
    // The reason at the member's size; the box holds as many lines as at 标准,
    // 申请加入 staying on the screen below it.
    m_textView->setTextFont(ChosenFontScale::font(16));
    // 94 is what the layout below needs beside the box: margins of 15 and 15, spacing of 20 and
    // the button's 44. A view 500 high leaves 406 for the text.
    m_textView->setFixedHeight(textBoxHeight(120, 16.0, height() - 94));
    m_placeholder = new Label(QStringLiteral("请输入申请理由"), m_textView);
    m_placeholder->setTextColor(QColor(0xBB, 0xBB, 0xBB));
    m_placeholder->setGeometry(8, 6, 240, ChosenFontScale::grown(22, 17));
    // The placeholder is a label lying on the text view, so it has to be hidden by hand once there
    // is text.
    m_textView->setTextChangedHandler([this](const QString &text) { m_placeholder->setVisible(text.isEmpty()); });
    m_btnJoin = new Button(QStringLiteral("申请加入"), this);
    m_btnJoin->setFixedHeight(44);
    ViewUtil::setBtnBigBg(m_btnJoin);
    // The large background is blue: the default blue title would vanish on it.
    m_btnJoin->setTitleColor(Qt::white);
    connect(m_btnJoin, &QAbstractButton::clicked, this, [this] { finishAction(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(20);
    layout->addWidget(m_textView);
    layout->addWidget(m_btnJoin);
    layout->addStretch(1);
}

// Both the navigation bar button and the join button end here. The text is handed over before the
// pop, while the text view still exists; an empty reason is passed on as it is, and without a
// callback the page just closes.
void DiscussInputVerificationViewController::finishAction()
{
    if (const auto callback = finishActionCallback())
        callback(m_textView ? m_textView->text() : QString());
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
