/*
 * Extends the shared feed row with a client line for visit records: a link to the client, then the
 * record's kind and status. customConfiguration() fills that line and the place, and
 * layoutSubviews() inserts it under the content by pushing the base row's lower views down.
 * clientHeight() is the link between measuring and placing: calculate() adds it once and the
 * layout shifts by the same amount. Taps on the client and the place are handled here, the first
 * being passed to the operation delegate.
 */
#include "CRMVisitListTableViewCell.h"

#include "../Model/CRMVisitData.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Profession/CRM/Model/CrmEnum.h"
#include "Profession/Share/Feed/PelmoBaseShareReplyTableViewCell.h"
#include "Profession/Share/Feed/PelmoShareFeedMetrics.h"
#include "component/control/attach/AvatarImageView.h"
#include "ui/Button.h"
#include "ui/UIStyle.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QEvent>
#include <QVariant>

namespace {

const CRMVisitData *visitRecord(const PelmoShareDisplayModelProtocol &post)
{
    // The pointer form gives null for a post of another type instead of throwing.
    return dynamic_cast<const CRMVisitData *>(&post);
}

}  // namespace

CRMVisitListTableViewCell::CRMVisitListTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : PelmoShareWithFavourTableViewCell(reuseIdentifier, parent)
{
    m_companyBut = new Button(QString(), contentView());
    m_companyBut->setObjectName(QStringLiteral("companyBut"));
    m_companyBut->setTitleColor(QColor(0x576B95));
    m_companyBut->setAction([this] { companyAction(); });
    m_planLab = new Label(contentView());
    m_planLab->setObjectName(QStringLiteral("planLab"));
    m_planLab->setTextColor(QColor(0x999999));
    // Taps on the place reach the row through eventFilter().
    labelPlace()->installEventFilter(this);
}

CRMVisitListTableViewCell::~CRMVisitListTableViewCell() = default;

int CRMVisitListTableViewCell::clientHeight()
{
    // Grows with the font: one 24 high needs 26, unless kClientHeight is larger.
    return qMax(kClientHeight, QFontMetrics(PelmoShareFeedMetrics::font(14)).height() + 2);
}

float CRMVisitListTableViewCell::calculate(const PelmoShareDisplayModelProtocol &post)
{
    return calculateWith(post, &CRMVisitListTableViewCell::heightForReply) + clientHeight();
}

float CRMVisitListTableViewCell::heightForReply(const PelmoShareDisplayModelProtocol &post)
{
    return heightForReply(post, PelmoShareFeedMetrics::fontSize());
}

float CRMVisitListTableViewCell::heightForReply(const PelmoShareDisplayModelProtocol &post, double fontSize)
{
    // A local post has no reply area: it takes 33 for a failed upload and nothing otherwise,
    // whatever replies it holds.
    if (post.isLocal())
        return post.uploadFailed() ? 33 : 0;
    const QList<PelmoShareReplyPtr> replies = post.replys();
    if (replies.isEmpty())
        return 0;
    float height = kReplyTop;
    // Null entries add nothing: replies of 25, 25 and 40 give kReplyTop + 90.
    for (const auto &reply : replies) {
        if (reply)
            height += PelmoBaseShareReplyTableViewCell::calculate(*reply, fontSize);
    }
    return height;
}

void CRMVisitListTableViewCell::clearup(const QList<Post> &posts)
{
    PelmoBaseShareTableViewCell::clearup(posts);
    for (const Post &post : posts) {
        if (post)
            PelmoBaseShareReplyTableViewCell::clearup(post->replys());
    }
}

float CRMVisitListTableViewCell::rowHeight() const
{
    return model() ? calculate(*model()) : kFixed + clientHeight();
}

void CRMVisitListTableViewCell::lookContact(const std::shared_ptr<ContactData> &contact)
{
    // The author's picture opens his visit records.
    AvatarImageView::setMlogo(mLogo(), contact, containerViewController(),
                              QStringLiteral("CRMVisitRegisterViewController"));
}

void CRMVisitListTableViewCell::customConfiguration(const Post &post)
{
    // The base comes first, so the settings below win for the views both touch; a post that isn't
    // a visit record keeps the base's result.
    PelmoShareWithFavourTableViewCell::customConfiguration(post);
    const CRMVisitData *record = post ? visitRecord(*post) : nullptr;
    if (!record)
        return;
    lockView()->hide();
    const QString status = CrmEnum::getCrmBusiStatus(record->busiStatus.toLongLong());
    const QString kind = record->type == QLatin1String("2") ? QStringLiteral("沟通记录") : QStringLiteral("拜访记录");
    m_companyBut->setTitleFont(PelmoShareFeedMetrics::font(14));
    m_planLab->setTextFont(PelmoShareFeedMetrics::font(13));
    m_companyBut->setTitle(record->customerName);
    m_companyBut->setVisible(m_cType == QLatin1String("1") && !record->customerName.isEmpty());
    m_planLab->setText(status.isEmpty() ? kind : kind + QStringLiteral(" · ") + status);
    const auto place = record->address();
    const QString placeText = place ? place->addrDescription() : QString();
    labelPlace()->setText(placeText);
    labelPlace()->setVisible(!placeText.isEmpty());
}

void CRMVisitListTableViewCell::layoutSubviews()
{
    PelmoShareWithFavourTableViewCell::layoutSubviews();
    const int row = contentBottom();
    // The client line sits under the record's own part; the time row and
    // the replies move below it.
    // The kind and status stay whole; the client's name takes what is left
    // and is cut with an ellipsis when it does not fit.
    int x = time()->x();
    if (!m_companyBut->isHidden()) {
        const int plan = UIStyle::textWidth(m_planLab->font(), m_planLab->text());
        const int room = qMax(0, int(contentWidth()) - plan - 8);
        // With a content width of 280 and a status text of 100, room is 172: a name wanting 200 is
        // cut to 172, x moves by 180, and the status keeps its 100.
        const int width = qMin(m_companyBut->sizeHint().width() + 4, room);
        m_companyBut->setGeometry(x, row, width, clientHeight());
        x += width + 8;
    }
    m_planLab->setGeometry(x, row, qMax(0, int(contentWidth()) - (x - time()->x())), clientHeight());
    // The shift is relative and relies on the base layout having just placed these views; without
    // that they would sink further on each pass.
    for (QWidget *view : {static_cast<QWidget *>(time()), static_cast<QWidget *>(btnDelete()),
                          static_cast<QWidget *>(btnReply()), static_cast<QWidget *>(btnFailed())})
        view->move(view->x(), view->y() + clientHeight());
    QWidget *replies = replyContent();
    // The top goes down and the height shrinks alike, so the bottom edge stays: 200 + 90 with a
    // client line of 22 becomes 222 + 68.
    replies->setGeometry(replies->x(), replies->y() + clientHeight(), replies->width(),
                         qMax(0, replies->height() - clientHeight()));
    if (replyView())
        replyView()->move(replyView()->x(), replyView()->y() + clientHeight());
}

bool CRMVisitListTableViewCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == labelPlace() && event->type() == QEvent::MouseButtonRelease) {
        placeClickAction();
        // Returning true ends the release here, so the label itself doesn't get it.
        return true;
    }
    return PelmoShareWithFavourTableViewCell::eventFilter(watched, event);
}

void CRMVisitListTableViewCell::companyAction()
{
    PelmoTableViewCellDelegate *target = operationDelegate();
    if (target && model())
        target->tableViewCell(this, QStringLiteral("companyClickAction"), QVariant::fromValue(model()));
}
