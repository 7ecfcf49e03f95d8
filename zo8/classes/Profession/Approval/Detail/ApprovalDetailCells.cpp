/*
 * Fills the rows of an approval's detail page and works out how high they must be. Heights come
 * from static functions that take just the record; configuration later fills a cell, which may be
 * a reused one, and layoutSubviews places its labels inside the height the table gave it. Sizing
 * and layout are thus separate passes over the same data, and a change to a row's spacing has to
 * be made in both. Measured text heights go through one cache shared by the rows. Taps on replies
 * and on the reply button are handed to an ApprovalShareCellDelegate, which does the actual work.
 */
#include "ApprovalDetailCells.h"

#include "ApprovalProgressCells.h"
#include "QVRShowImageControlInApproval.h"

#include "Profession/Approval/Model/ApprovalData.h"
#include "Profession/Approval/Model/ApprovalDetailedData.h"
#include "Profession/Approval/Model/ApprovalReplyData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "utils/ChosenFontScale.h"

#include <QFontMetrics>

#include "UIKit/QVREventBlockActionSheet.h"
#include "UIKit/QVREventBlockAlertView.h"
#include "UIKit/QVRScreen.h"

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QtMath>

namespace {

// Lighter than the default colour of label(), to set captions, dates and the company name apart
// from the values.
const QColor kCaption(0x99, 0x99, 0x99);

using ApprovalDetailSizes::label;

// Gives an empty text, not an error, for an empty id or a member without a contact in that
// company, so callers can put the result into a line without a check.
QString nameOf(const QString &mid, const QString &coId)
{
    const auto contact = mid.isEmpty() ? nullptr : ContactData::getContact(mid, coId);
    return contact ? contact->mName : QString();
}

// The values of a JSON array kept as text; empty for anything else.
QVariantList jsonList(const QString &json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    return doc.isArray() ? doc.array().toVariantList() : QVariantList();
}

}  // namespace

// A size of 0 counts as not chosen and is taken as 16, which gives exactly 1. A chosen size of 20
// gives 20 / 16 = 1.25, so a 14-point text is then measured at 17.5 points.
double ApprovalDetailSizes::fontScale()
{
    const quint64 size = ChosenFontScale::size();
    return (size ? double(size) : 16.0) / 16.0;
}

// Callers pass the design size, such as 14, and ChosenFontScale::font makes the font from it. This
// differs from measured, whose callers have already multiplied the size by fontScale().
Label *ApprovalDetailSizes::label(QWidget *parent, const char *name, double pointSize, const QColor &colour)
{
    auto *out = new Label(parent);
    out->setObjectName(QLatin1String(name));
    out->setTextFont(ChosenFontScale::font(pointSize));
    out->setTextColor(colour);
    return out;
}

namespace {
// A function-local static: built on first use and kept until the program ends. There is no lock
// around it, which is why measured and clearMeasured belong on the main thread.
QHash<QString, double> &measuredTexts()
{
    static QHash<QString, double> kept;
    return kept;
}
}  // namespace

// The keys hold point size and width, so a change of either misses the old entries by itself.
// Clearing matters for what the key does not hold, such as UIStyle::font starting to return
// another typeface.
void ApprovalDetailSizes::clearMeasured()
{
    measuredTexts().clear();
}

// Looks the text up first and runs the font metrics only on a miss. Empty text or a width of 0 or
// less gives 0 and is not stored.
double ApprovalDetailSizes::measured(const QString &text, double pointSize, double width)
{
    if (text.isEmpty() || width <= 0)
        return 0;
    // Rows are sized on every reload: measured texts are kept (main thread).
    QHash<QString, double> &kept = measuredTexts();
    // The text is appended at the end and not passed through arg(), so a "%1" typed by a member is
    // not replaced and a "|" in it cannot be mistaken for a separator. The text "ab" at 14 points
    // and 318.5 wide gets the key "14|318.5|ab".
    const QString key = QStringLiteral("%1|%2|").arg(pointSize).arg(width) + text;
    const auto found = kept.constFind(key);
    if (found != kept.cend())
        return *found;
    // Past 2000 entries the whole table is dropped, not just the oldest ones, and the next sizing
    // pass fills it again. clear() invalidates `found`, so it must not be used below this point.
    if (kept.size() > 2000)
        kept.clear();
    // The height of 1e6 is only there to be out of the way: the text wraps at `width` as often as
    // it needs, and the rectangle that comes back has the full wrapped height.
    const QFontMetricsF metrics(UIStyle::font(pointSize));
    const double h = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height();
    kept.insert(key, h);
    return h;
}

// ---- title, reason, leave hours ----

ApprovalLineCell::ApprovalLineCell(const QString &identifier, const char *labelName, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, identifier, parent), m_line(label(contentView(), labelName, 15))
{
    setBackgroundColor(Qt::white);
}

// The base class runs first because the line is sized from contentView() afterwards. With 15
// points free on each side a 320-point row gives a 290-point label, and a row narrower than 30
// gives 0 instead of a negative width.
void ApprovalLineCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    m_line->setGeometry(15, 0, qMax(0, contentView()->width() - 30), contentView()->height());
}

// Types 1 to 4 pick texts[0] to texts[3], so 3 shows "事由：请假". The range check keeps the index
// inside the array; another value is stored but does not touch the label.
void ApprovalShiyouCell::setShiyouType(qint64 type)
{
    m_type = type;
    static const char *const texts[] = {"事由：外出", "事由：出差", "事由：请假", "事由：其他"};
    if (type >= 1 && type <= 4)
        m_line->setText(QString::fromUtf8(texts[type - 1]));
}

// Shown with one decimal in fixed notation: 7.5 gives "请假：7.5小时" and 8 gives "请假：8.0小时". m_hour
// keeps the value as it came.
void ApprovalShichangCell::setHour(float hour)
{
    m_hour = hour;
    m_line->setText(QStringLiteral("请假：%1小时").arg(double(hour), 0, 'f', 1));
}

// ---- content ----

ApprovalRootCell::ApprovalRootCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_caption(label(contentView(), "content", 14, kCaption)),
      m_text(label(contentView(), "contentLab", 14))
{
    setBackgroundColor(Qt::white);
    m_caption->setText(QStringLiteral("内容"));
    m_caption->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setNumberOfLines(0);
    m_text->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
}

namespace {

// Room for the caption "内容" at any font size (33 points at the default one).
int rootCaptionWidth(double scale)
{
    const QFont font = UIStyle::font(14 * scale);
    // 33 × scale is the designed width; the measured advance takes over when the font in use draws
    // the two characters wider than that. At a scale of 1.25 the first term is 41.25, rounded up
    // to 42.
    return qMax(qCeil(33 * scale), qCeil(QFontMetricsF(font).horizontalAdvance(QStringLiteral("内容"))));
}

// The text's width: what the row is measured at (the screen less 56.5 beside
// a 33-point caption), less what a wider caption takes. Laid out at exactly
// this, so no last word falls onto a line the row has no room for.
double rootTextWidth(double rowWidth, double scale)
{
    // With a 33-point caption the last term is 0 and a 375-point row leaves 318.5 for the text. A
    // 42-point caption takes 9 more, which leaves 309.5.
    return rowWidth - 56.5 - (rootCaptionWidth(scale) - 33);
}

}  // namespace

// Both branches set text and visibility, so a reused cell keeps nothing of its earlier row. The
// fonts and the caption width are set again on each call, which lets a new font size take effect
// without making new cells. A null approval is treated like empty content.
void ApprovalRootCell::configuration(const std::shared_ptr<ApprovalData> &approval)
{
    const double s = ApprovalDetailSizes::fontScale();
    const QFont font = UIStyle::font(14 * s);
    m_text->setTextFont(font);
    m_caption->setTextFont(font);
    m_captionWidth = rootCaptionWidth(s);
    if (approval && !approval->content.isEmpty()) {
        m_text->setText(approval->content);
        m_caption->show();
        m_text->show();
    } else {
        m_caption->hide();
        m_text->setText(QString());
        m_text->hide();
    }
    // Called directly because a new caption width moves the text even when the cell keeps its size
    // and nothing else would trigger a layout.
    layoutSubviews();
}

// Empty content gives 0, so the row takes no room. Otherwise 23 points are added: two lines of 20
// give 63, and layoutSubviews then hands the text 63 - 20 = 43 points for its 40.
double ApprovalRootCell::calculate(const ApprovalData &approval)
{
    if (approval.content.isEmpty())
        return 0;
    const double s = ApprovalDetailSizes::fontScale();
    // No cell exists yet, so the screen's width stands in for the row's. The result fits as long
    // as the table is as wide as the screen, because layoutSubviews works from contentView()'s
    // width.
    const double h = ApprovalDetailSizes::measured(approval.content, 14 * s, rootTextWidth(QVRScreen::width(), s));
    // One line keeps the row's 44 points.
    return qMax(44.0, h + 23);
}

void ApprovalRootCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    // With a 33-point caption the text starts at 52; on a 375-point row it is 318.5 wide and so
    // ends at 370.5.
    const int x = 15 + m_captionWidth + 4;
    // The caption's line grows with the chosen font size.
    m_caption->setGeometry(15, 12, m_captionWidth + 4, qMax(22, m_caption->fontMetrics().height()));
    const double width = rootTextWidth(contentView()->width(), ApprovalDetailSizes::fontScale());
    // toAlignedRect rounds outwards: 318.5 becomes 319. The label therefore never gets narrower
    // than the width the text was measured at, which could cause an extra line break.
    m_text->setGeometry(QRectF(x, 12, qMax(0.0, width), qMax(0, contentView()->height() - 20)).toAlignedRect());
}

// ---- expense line ----

Detailed1TableViewCell::Detailed1TableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_date(label(contentView(), "happenDateLab", 12, kCaption)),
      m_cost(label(contentView(), "costValueAndMoney", 14)),
      m_remark(label(contentView(), "detailContentLab", 12))
{
    setBackgroundColor(Qt::white);
    // The order of these labels is the order of `pairs` in configuration: label i shows pair i.
    // Change one and the other has to follow.
    for (const char *name : {"paymentMethodTypeAndValue", "paymentTypeAndValue", "sourceAndValue", "oppositeAndValue"})
        m_items.append(label(contentView(), name, 14));
    m_remark->setNumberOfLines(0);
}

void Detailed1TableViewCell::setContainerViewController(ViewController *screen)
{
    m_container = screen;
}

void Detailed1TableViewCell::configuration(const std::shared_ptr<ApprovalDetailedData> &line)
{
    if (!line)
        return;
    const double s = ApprovalDetailSizes::fontScale();
    m_date->setText(QVRTimeUtil::getBirthdayString(line->happenDate.toLongLong()));
    m_cost->setText(QStringLiteral("%1: %2元").arg(line->costValue, line->money));
    const QString pairs[4][2] = {{line->paymentMethodType, line->paymentMethodValue},
                                 {line->paymentType, line->paymentTypeValue},
                                 {line->source, line->sourceValue},
                                 {line->opposite, line->oppositeValue}};
    for (int i = 0; i < 4; ++i) {
        // A pair counts as present when its caption is not empty, whatever the value holds.
        // calculate applies the same test, so a hidden item and a missing 44-point step go
        // together.
        const bool shown = !pairs[i][0].isEmpty();
        m_items[i]->setText(shown ? QStringLiteral("%1: %2").arg(pairs[i][0], pairs[i][1]) : QString());
        m_items[i]->setVisible(shown);
    }
    if (!line->content.isEmpty()) {
        const double h =
            ApprovalDetailSizes::measured(line->content, 12 * s, QVRScreen::width() - 76 - (30 * s - 30));
        // Text up to 28 points high keeps an ordinary 44-point line; taller text gets its own
        // height plus 15, so 42 gives 57. Just above 28 the sum is still about 43, so the row does
        // not jump when a text gets slightly longer.
        m_remarkHeight = h > 28 ? h + 15 : 44;
        m_remark->setText(line->content);
        m_remark->show();
    } else {
        m_remarkHeight = 0;
        m_remark->setText(QString());
        m_remark->hide();
    }
    layoutSubviews();
}

// 44 points for the cost line, 44 for each caption that is not empty, then the remark. Two
// captions and no remark give 44 + 2 × 44 = 132.
double Detailed1TableViewCell::calculate(const ApprovalDetailedData &line)
{
    double h = 44;
    for (const QString *caption : {&line.paymentMethodType, &line.paymentType, &line.opposite, &line.source}) {
        if (!caption->isEmpty())
            h += 44;
    }
    if (!line.content.isEmpty()) {
        const double m = ApprovalDetailSizes::measured(line.content, 12 * ApprovalDetailSizes::fontScale(),
                                                       QVRScreen::width() - 76);
        h += m > 28 ? m + 15 : 44;
    }
    return h;
}

void Detailed1TableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    // The date keeps its full width at the right and the cost takes the rest. For a row of 375 and
    // a date of 74, the cost runs from 15 to 286 and the date starts at 291.
    const int dateWidth = qCeil(QFontMetricsF(m_date->font()).horizontalAdvance(m_date->text())) + 4;
    m_cost->setGeometry(15, 0, qMax(0, w - dateWidth - 30), 44);
    m_date->setGeometry(w - dateWidth - 10, 0, dateWidth, 44);
    m_date->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    int y = 44;
    for (Label *item : std::as_const(m_items)) {
        // isHidden() looks at the item's own flag. isVisible() is also false while the cell or its
        // table is not on screen, and every item would then be skipped.
        if (item->isHidden())
            continue;
        item->setGeometry(15, y, qMax(0, w - 30), 44);
        y += 44;
    }
    m_remark->setGeometry(15, y, qMax(0, w - 30), int(m_remarkHeight));
}

// ---- attachments ----

DetailedFileTableViewCell::DetailedFileTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_caption(label(contentView(), "lab", 14, kCaption)),
      m_grid(new QVRShowImageControlInApproval(contentView()))
{
    setBackgroundColor(Qt::white);
    m_caption->setText(QStringLiteral("附件"));
    m_grid->setObjectName(QStringLiteral("imageControl"));
}

void DetailedFileTableViewCell::setContainerViewController(ViewController *screen)
{
    m_container = screen;
}

// Call setContainerViewController first: the screen is passed on to the grid here, and one set
// later reaches the grid only at the next configuration. A height of 0 means there is nothing to
// show and hides both caption and grid.
void DetailedFileTableViewCell::configuration(const std::shared_ptr<ApprovalData> &approval)
{
    const double h = approval ? QVRShowImageControlInApproval::heightForFileStr(approval->files) : 0;
    m_caption->setVisible(h != 0);
    m_grid->setVisible(h != 0);
    if (h == 0)
        return;
    m_grid->controller = m_container;
    m_grid->smallTag = 4;
    m_grid->bigTag = 1;
    m_grid->setImagesFileStr(approval->files);
    layoutSubviews();
}

// The extra 10 points are the 5 above the grid, where layoutSubviews moves it, and 5 below.
// Without files the result stays 0, so no empty strip is left.
double DetailedFileTableViewCell::calculate(const ApprovalData &approval)
{
    const double h = QVRShowImageControlInApproval::heightForFileStr(approval.files);
    return h > 0 ? h + 10 : h;
}

void DetailedFileTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    m_grid->move(0, 5);
    // The caption sits at the right, clear of the grid's first row.
    m_caption->setGeometry(contentView()->width() - 50, 5, 40, 20);
    m_caption->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The grid was created after the caption and would cover it where the two overlap.
    m_caption->raise();
}

// ---- summary block ----

Detailed2TableViewCell::Detailed2TableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_number(label(contentView(), "approvalNumber", 14)),
      m_applicant(label(contentView(), "shenqingren", 14)),
      m_time(label(contentView(), "time", 14)),
      m_notified(label(contentView(), "zhihuiren", 14)),
      m_replyBut(new Button(QStringLiteral("回复"), contentView())),
      m_replyList(new QWidget(contentView()))
{
    setBackgroundColor(Qt::white);
    m_replyBut->setObjectName(QStringLiteral("replyBut"));
    m_replyBut->setTitleColor(QColor(0x33, 0x9E, 0xE2));
    m_replyList->setObjectName(QStringLiteral("replyTable"));
    m_notified->setNumberOfLines(1);
    // A bare pointer is enough here: the button lies inside this cell and is destroyed with it, so
    // the action cannot outlive the cell.
    Detailed2TableViewCell *self = this;
    m_replyBut->setAction([self] { self->commentAction(); });
}

Detailed2TableViewCell::~Detailed2TableViewCell() = default;

void Detailed2TableViewCell::configuration(const std::shared_ptr<ApprovalData> &approval)
{
    // Stored before the null check, so a null approval also drops the old record. Otherwise a tap
    // on the reused cell would still act on the approval shown before.
    m_data = approval;
    if (!approval)
        return;
    QStringList names;
    QStringList ids;
    for (const QVariant &mid : jsonList(approval->lNMans))
        ids.append(mid.toString());
    for (const QString &mid : std::as_const(ids))
        names.append(nameOf(mid, approval->coId()));
    // One id is enough to show the line, even when no name was found for it. calculate tests the
    // same list, so the 44 points it adds match what is shown here.
    if (!ids.isEmpty()) {
        m_notified->setText(QStringLiteral("知会人: %1").arg(names.join(QLatin1Char(','))));
        m_notified->show();
    } else {
        m_notified->setText(QString());
        m_notified->hide();
    }
    m_applicant->setText(QStringLiteral("申请人: %1").arg(nameOf(approval->cId, approval->coId())));
    m_number->setText(QStringLiteral("审批编号: %1").arg(approval->aNo));
    m_time->setText(QStringLiteral("申请时间: %1").arg(QVRTimeUtil::getTimeStr1(approval->bDate.toLongLong())));

    // The reply rows, reused in place.
    while (m_replyCells.size() > approval->replys.size())
        delete m_replyCells.takeLast();
    // New cells are watched through eventFilter, which turns a mouse release on one of them into
    // its row number.
    while (m_replyCells.size() < approval->replys.size()) {
        auto *cell = new ApprovalReplyTableViewCell(m_replyList);
        cell->installEventFilter(this);
        m_replyCells.append(cell);
    }
    // The two loops above leave exactly one cell for each reply, so index i is valid in both
    // lists. didSelectReply and layoutSubviews rely on the same pairing.
    for (int i = 0; i < m_replyCells.size(); ++i) {
        approval->replys[i]->setCoId(approval->coId());
        m_replyCells[i]->configuration(approval->replys[i]);
        m_replyCells[i]->show();
    }
    layoutSubviews();
}

// 132 is three lines of 44: number, applicant and time. With notified people and two replies of 30
// points each it comes to 132 + 44 + 60 + 10 = 246. The last 10 include the 5-point gap that
// layoutSubviews leaves above the reply list.
double Detailed2TableViewCell::calculate(const ApprovalData &approval)
{
    double h = 132;
    if (!jsonList(approval.lNMans).isEmpty())
        h += 44;
    if (!approval.replys.isEmpty()) {
        const QFont font = ApprovalReplyTableViewCell::replyFont();
        for (const auto &reply : approval.replys)
            h += ApprovalReplyTableViewCell::calculate(*reply, font);
        h += 10;
    }
    return h;
}

bool Detailed2TableViewCell::mayDelete(const ApprovalReplyData &reply, const ApprovalData &approval)
{
    const QString me = PelmoMainModuleProtocol::currentMid();
    // The test for an empty id matters when nobody is logged in: a reply without an author would
    // otherwise count as the member's own.
    if (!me.isEmpty() && reply.mid == me)
        return true;
    // The role counts in the approval's company, not the one in front.
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub && hub->userRoleId(approval.coId()) >= 2;
}

// didSelectReply builds its sheet on its own from the same mayDelete test, so a new choice has to
// be added in both places. For a reply that may not be deleted the list is just 回复 and 复制.
QStringList Detailed2TableViewCell::replyChoices(const ApprovalReplyData &reply, const ApprovalData &approval)
{
    QStringList out;
    if (mayDelete(reply, approval))
        out.append(QStringLiteral("删除"));
    out << QStringLiteral("回复") << QStringLiteral("复制");
    return out;
}

void Detailed2TableViewCell::commentAction()
{
    if (m_delegate && m_data)
        m_delegate->shareCellReplyForShare(this, m_data);
}

void Detailed2TableViewCell::didSelectReply(int row)
{
    // The record is shared with the screen and can lose a reply before the cells are rebuilt, so a
    // row number taken from the cells may be past the end of the list.
    if (!m_data || row < 0 || row >= m_data->replys.size())
        return;
    if (m_delegate)
        m_delegate->shareCellHideTool(this);
    // Copies of both pointers go into the callbacks. The choice then acts on the reply that was
    // tapped, even if this cell has been given another approval while the sheet was open.
    const auto reply = m_data->replys.at(row);
    const auto approval = m_data;
    const bool deletable = mayDelete(*reply, *approval);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), deletable ? QStringLiteral("删除") : QString(),
                                  {QStringLiteral("回复"), QStringLiteral("复制")});
    QPointer<Detailed2TableViewCell> self(this);
    QVREventBlockActionSheet::showInView(sheet, QVRScreen::keyWindow(), [self, reply, approval](int, const QString &title) {
        if (!self)
            return;
        // Choices are told apart by their title, so the code does not depend on whether 删除 is in
        // the sheet. 取消 matches no branch and does nothing.
        if (title == QStringLiteral("删除")) {
            auto *alert = new AlertView(QStringLiteral("删除"), QString(), QStringLiteral("取消"), {QStringLiteral("确认")});
            // Deleting needs a second confirmation. The cell can be destroyed while the alert is
            // open, hence the new test of `self` inside the block.
            QVREventBlockAlertView::showWithBlock(alert, [self, reply, approval](int, const QString &chosen) {
                if (self && self->m_delegate && chosen == QStringLiteral("确认"))
                    self->m_delegate->shareCellDeleteReply(self, reply, approval);
            });
        } else if (title == QStringLiteral("回复")) {
            if (self->m_delegate)
                self->m_delegate->shareCellReplyForReply(self, reply, approval);
        } else if (title == QStringLiteral("复制")) {
            if (!reply->content.isNull())
                QGuiApplication::clipboard()->setText(reply->content);
        }
    });
}

bool Detailed2TableViewCell::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // The cast result is only compared with the known cells; nothing is read through it. For
        // any other watched object indexOf gives -1 and the event goes on to the base class.
        const int row = m_replyCells.indexOf(static_cast<ApprovalReplyTableViewCell *>(watched));
        if (row >= 0 && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            didSelectReply(row);
            return true;
        }
    }
    return QVRCustomSeparatorCell::eventFilter(watched, event);
}

void Detailed2TableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    int y = 0;
    m_number->setGeometry(15, y, w - 30, 44);
    y += 44;
    // "回复" whole at the chosen size: the button grows past its designed
    // 60×30 when its title needs it.
    const QSize reply = QSize(m_replyBut->sizeHint().width(), QFontMetrics(m_replyBut->font()).height())
                            .expandedTo(QSize(60, 30))
                            .boundedTo(QSize(w / 3, 44));
    // On a 375-point row with a 60 × 30 button, the applicant runs from 15 to 300 and the button
    // starts at 305. Its y is 44 + (44 - 30) / 2 = 51, which centres it on the line.
    m_applicant->setGeometry(15, y, w - 30 - reply.width(), 44);
    m_replyBut->setGeometry(w - 10 - reply.width(), y + (44 - reply.height()) / 2, reply.width(), reply.height());
    y += 44;
    m_time->setGeometry(15, y, w - 30, 44);
    y += 44;
    if (!m_notified->isHidden()) {
        m_notified->setGeometry(15, y, w - 30, 44);
        y += 44;
    }
    int ry = 0;
    for (ApprovalReplyTableViewCell *cell : std::as_const(m_replyCells)) {
        // A cell whose reply has already left the record gets a height of 0 until configuration
        // removes it.
        const int h = m_data && m_replyCells.indexOf(cell) < m_data->replys.size()
                          ? qCeil(ApprovalReplyTableViewCell::calculate(*m_data->replys.at(m_replyCells.indexOf(cell))))
                          : 0;
        cell->setGeometry(20, ry, qMax(0, w - 30), h);
        ry += h;
    }
    // Placed last, because its height is the sum of the reply rows laid out above.
    m_replyList->setGeometry(0, y + 5, w, ry);
}

// ---- company ----

ApprovalCompanyTableViewCell::ApprovalCompanyTableViewCell(QWidget *parent)
    : QVRNoneSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_label(label(contentView(), "approvalCompanyLab", 13, kCaption))
{
    m_label->setTextAlignment(Qt::AlignCenter);
}

void ApprovalCompanyTableViewCell::layoutSubviews()
{
    QVRNoneSeparatorCell::layoutSubviews();
    m_label->setGeometry(0, 0, contentView()->width(), contentView()->height());
}
