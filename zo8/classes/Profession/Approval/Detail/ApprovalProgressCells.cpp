/*
 * Lays out and fills two kinds of table row: a step in an approval chain and a reply. For each, a
 * static calculate gives the row height before a cell exists, and layoutSubviews later divides
 * that height among the labels, so the margins in the two must agree. A step cell is filled by
 * configuration, which reads canShake, so that flag has to be set first. Its button sends a
 * reminder to the step's approver through douyidou, with a lock held while the request is running.
 * Reply rows measure and draw with the same font, width and text parser.
 */
#include "ApprovalProgressCells.h"

#include "ApprovalDetailCells.h"

#include "Profession/Approval/Model/ApprovalProgressData.h"
#include "Profession/Approval/Model/ApprovalReplyData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "component/control/attach/AvatarImageView.h"
#include "component/text/TitleTwoTextParserHandle.h"

#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "UIKit/RichText/QVRStringSize.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "utils/ChosenFontScale.h"

#include <QPointer>
#include <QtMath>

namespace {

constexpr int kNudgeRequest = 1823;

// The wrapping width for replies, shared by the label, calculate and clearup; if one of them used
// another width, the measured height would no longer fit the drawn lines.
double replyWidth()
{
    return QVRScreen::width() - 40;
}

}  // namespace

namespace {

// The approver's name (14) and the time badge (11) under it: 22 and 20
// points at the standard size, higher by what their texts grow.
int nameLineHeight()
{
    return ChosenFontScale::grown(22, 14);
}

int badgeHeight()
{
    return ChosenFontScale::grown(20, 11);
}

}  // namespace

ApprovalProgressTableViewCell::ApprovalProgressTableViewCell(QWidget *parent)
    : QVRNoneSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_logo(new ImageView(contentView())),
      m_name(ApprovalDetailSizes::label(contentView(), "nameApprovaler", 14)),
      m_status(ApprovalDetailSizes::label(contentView(), "status", 13)),
      m_time(ApprovalDetailSizes::label(contentView(), "timeLabel", 11)),
      m_content(ApprovalDetailSizes::label(contentView(), "content", 13)),
      m_shake(new Button(QStringLiteral("抖一抖"), contentView())),
      m_dim(new QWidget(contentView()))
{
    setBackgroundColor(Qt::white);
    m_logo->setObjectName(QStringLiteral("mLogo"));
    m_shake->setObjectName(QStringLiteral("btndouyidou"));
    m_shake->setTitleColor(QColor(0x33, 0x9E, 0xE2));
    m_dim->setObjectName(QStringLiteral("dimView"));
    // A plain child widget does not paint its palette's Window colour unless auto fill is on, so
    // the grey strip needs both settings.
    m_dim->setAutoFillBackground(true);
    QPalette palette = m_dim->palette();
    palette.setColor(QPalette::Window, QColor(0xF8, 0xF8, 0xF8));
    m_dim->setPalette(palette);
    m_time->setStyleSheet(QStringLiteral("border: 0.5px solid #D9D9D9; border-radius: 3px; padding: 0 3px;"));
    m_time->setTextAlignment(Qt::AlignCenter);
    // Han glyphs stand above the line's descent: centred, they sat low.
    m_time->setContentsMargins(0, 0, 0, 2);
    m_status->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_content->setNumberOfLines(0);
    m_content->setTextColor(QColor(0x66, 0x66, 0x66));
    // The action holds a guarded pointer, so a click that arrives once the cell is gone does
    // nothing.
    QPointer<ApprovalProgressTableViewCell> self(this);
    m_shake->setAction([self] {
        if (self)
            self->douyidou();
    });
}

// A null step clears m_data and returns, leaving the labels as they were; douyidou then refuses to
// send.
void ApprovalProgressTableViewCell::configuration(const std::shared_ptr<ApprovalProgressData> &step,
                                                  const std::shared_ptr<ApprovalProgressData> &next)
{
    m_data = step;
    if (!step)
        return;
    // The step that ends the list gets a 30-point grey strip at its foot. calculate adds the same
    // 30 when next is null, and layoutSubviews takes it off the comment's space.
    m_bottom = next ? 0 : 30;
    m_dim->setVisible(!next);
    const QString decidedAt = QVRTimeUtil::getTimeStr1WithoutYear(step->date.toLongLong());
    m_time->setText(decidedAt);
    const auto approver = ContactData::getContact(step->mid, step->coId());
    AvatarImageView::setMlogo(m_logo, approver);
    m_name->setText(approver ? approver->mName : QString());
    // Cells are reused, so the status label and the button go back to their default state before
    // the switch; otherwise a row that once offered the shake would keep showing it.
    m_status->show();
    m_shake->hide();
    switch (step->dStatus.toInt()) {
    case 11:
    case 12:
        m_status->setText(QString());
        // Replaces the decision time set above, since a waiting step has none to show.
        m_time->setText(QStringLiteral("待审批"));
        m_time->setTextColor(QColor(0xCC, 0xCC, 0xCC));
        // Of the two waiting states only 12 can offer the shake, and only when canShake is set.
        // The button takes the place of the status label, as both use the same spot.
        if (step->dStatus.toInt() == 12 && canShake) {
            m_status->hide();
            m_shake->show();
        }
        break;
    case 13:
        m_status->setText(QStringLiteral("已同意"));
        m_status->setTextColor(QColor(0x46, 0xA2, 0x2E));
        m_time->setTextColor(QColor(0x99, 0x99, 0x99));
        break;
    case 14:
        m_status->setText(QStringLiteral("已驳回"));
        m_status->setTextColor(QColor(0xFF, 0x33, 0x33));
        m_time->setTextColor(QColor(0x99, 0x99, 0x99));
        break;
    default: break;
    }
    m_content->setText(step->content);
    layoutSubviews();
}

// The base of 49 is what layoutSubviews uses at the standard size: 3 above the name, 22 for the
// name, 2 between, 20 for the badge and 2 at the foot. Larger text adds only the growth of the two
// lines. A non-null comment adds its measured height plus 5, so a 32-point comment on the last
// step gives 49 + 37 + 30 = 116.
double ApprovalProgressTableViewCell::calculate(const ApprovalProgressData &step, const ApprovalProgressData *next)
{
    double h = 49 + nameLineHeight() - 22 + badgeHeight() - 20;
    // The width of 79 less than the screen matches the comment label's frame, 60 on the left and
    // 19 on the right, for a cell as wide as the screen.
    if (!step.content.isNull())
        h += ApprovalDetailSizes::measured(step.content, ChosenFontScale::points(13), QVRScreen::width() - 79) + 5;
    if (!next)
        h += 30;
    return h;
}

void ApprovalProgressTableViewCell::douyidou()
{
    // One request at a time per cell: further clicks are dropped until either callback below
    // releases the lock.
    if (m_lock || !m_data)
        return;
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kNudgeRequest, m_data->coId());
    param->put(QStringLiteral("aId"), m_data->aId);
    param->put(QStringLiteral("memberId"), m_data->mid);
    m_lock = true;
    // The step is kept by the callback, because the cell may be showing another step, or be gone,
    // when the answer comes; the message must still name the person who was reminded.
    const auto step = m_data;
    QPointer<ApprovalProgressTableViewCell> self(this);
    network->baseNetworkTask(
        param,
        [self, step](const QVRResponsePtr &) {
            if (self)
                self->m_lock = false;
            const auto approver = ContactData::getContact(step->mid, step->coId());
            DialogUtil::sharedInstance()->showDlgTextOnly(
                QVRScreen::keyWindow(),
                QStringLiteral("你抖了%1一下，审批加速90%").arg(approver ? approver->mName : QString()));
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                self->m_lock = false;
            // A failure is shown only if the server's error carries text; otherwise the lock is
            // released silently.
            const QVariant message = error ? error->getErrorObject() : QVariant();
            if (!message.toString().isEmpty())
                DialogUtil::sharedInstance()->showDlgTextOnly(QVRScreen::keyWindow(), message.toString());
        });
}

void ApprovalProgressTableViewCell::layoutSubviews()
{
    QVRNoneSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_logo->setGeometry(15, 7, 35, 35);
    // The name's line ends above the badge: a tall Chinese face ran its
    // lower half through the badge's top border.
    const int sideWidth = ChosenFontScale::rounded(75);
    m_name->setGeometry(60, 3, qMax(0, w - 145 - sideWidth), nameLineHeight());
    // Tall enough for the 11-point line inside its border: at 16 the badge
    // lost its bottom edge.
    const int badgeTop = 3 + nameLineHeight() + 2;
    m_time->setGeometry(60, badgeTop, ChosenFontScale::rounded(90), badgeHeight());
    m_status->setGeometry(w - 15 - sideWidth, 7, sideWidth, ChosenFontScale::grown(35, 13));
    m_shake->setGeometry(w - 15 - sideWidth, 7, sideWidth, ChosenFontScale::grown(35, 17));
    const int contentTop = badgeTop + badgeHeight();
    // Starts right below the badge and stops 2 points above the strip. With no comment the row
    // height from calculate leaves exactly 0 here, and qMax keeps a shorter row from giving a
    // negative height.
    m_content->setGeometry(60, contentTop, qMax(0, w - 79), qMax(0, h - contentTop - 2 - m_bottom));
    m_dim->setGeometry(0, h - m_bottom, w, m_bottom);
}

// ---- reply ----

ApprovalReplyTableViewCell::ApprovalReplyTableViewCell(QWidget *parent)
    : TableViewCell(CellStyle::Default, kIdentifier, parent), m_label(new QVRCoreLabel(contentView()))
{
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setParserDelegate(TitleTwoTextParserHandle::shareHandle());
    m_label->setPreferredMaxLayoutWidth(replyWidth());
    // Lets presses on the text fall through to the row beneath.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The font is set on each call, so a reused row follows the current font scale, as calculate does.
void ApprovalReplyTableViewCell::configuration(const std::shared_ptr<ApprovalReplyData> &reply)
{
    if (!reply)
        return;
    m_label->setTextFont(replyFont());
    m_label->show();
    setSeparator(false, 0, QColor(), false);
    m_label->setText(reply->content, reply->context());
}

QFont ApprovalReplyTableViewCell::replyFont()
{
    return UIStyle::font(14 * ApprovalDetailSizes::fontScale());
}

double ApprovalReplyTableViewCell::calculate(const ApprovalReplyData &reply)
{
    return calculate(reply, replyFont());
}

// Rows are at least 23 high, also when no size comes back. From 23 up, 4 points are added: text of
// 20 gives 23, text of 40 gives 44, of which layoutSubviews leaves the label 42 below its top
// margin of 2.
double ApprovalReplyTableViewCell::calculate(const ApprovalReplyData &reply, const QFont &font)
{
    const auto size = QVRCoreLabelString::calculateSize(reply.content, font, replyWidth(), 0,
                                                        TitleTwoTextParserHandle::shareHandle(), reply.context());
    const double h = size ? size->height : 0;
    return h < 23 ? 23 : h + 4;
}

// Passes the same text, font, width, parser and context as calculate, so each call refers to the
// measurement made there. Null replies are skipped.
void ApprovalReplyTableViewCell::clearup(const QList<std::shared_ptr<ApprovalReplyData>> &replies)
{
    for (const auto &reply : replies) {
        if (reply)
            QVRCoreLabelString::clearup(reply->content, replyFont(), replyWidth(), 0,
                                        TitleTwoTextParserHandle::shareHandle(), reply->context());
    }
}

void ApprovalReplyTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    m_label->setGeometry(0, 2, contentView()->width(), qMax(0, contentView()->height() - 2));
}
