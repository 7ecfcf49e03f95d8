/*
 * Adds the visit record's own parts to the shared detail rows: a client link and a business status
 * on the head's action row, the deletion request, and thin adapters for replies and the likes
 * line. configurationWith() stores the record and fills the views, layoutSubviews() then fits them
 * in front of the base row's delete button, and deletePost() later takes up the stored record
 * again. A tap on the client goes out through the row's delegate.
 */
#include "CRMVisitDetailCells.h"

#include "../Model/CRMVisitData.h"
#include "../Model/CRMVisitReplyData.h"
#include "../CRMVisitRequests.h"

#include "Profession/CRM/Model/CrmEnum.h"

#include "Core/Network/PelmoResponseModel.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Profession/Share/Feed/PelmoShareFeedMetrics.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

// ---- head ----

CRMVisitDetailHeadTableViewCell::CRMVisitDetailHeadTableViewCell(QWidget *parent)
    : PelmoShareAuthorHeadTableViewCell(QStringLiteral("CRMVisitDetailHeadTableViewCell"), parent)
{
    QWidget *root = contentView();
    m_companyBut = linkButton(QString(), root);
    m_companyBut->setObjectName(QStringLiteral("companyBut"));
    m_companyBut->setAction([this] { companyAction(); });
    m_planLab = new Label(root);
    m_planLab->setObjectName(QStringLiteral("planLab"));
    m_planLab->setTextColor(QColor(0x999999));
}

void CRMVisitDetailHeadTableViewCell::configurationWith(const std::shared_ptr<CRMVisitData> &post)
{
    // Held weakly, so the row doesn't keep a record alive; deletePost() has to lock it first.
    m_post = post;
    configurationDetail(post);
    if (!post)
        return;
    m_companyBut->setTitle(post->customerName);
    m_companyBut->setVisible(!post->customerName.isEmpty());
    m_planLab->setTextFont(PelmoShareFeedMetrics::font(13));
    m_planLab->setText(CrmEnum::getCrmBusiStatus(post->busiStatus.toLongLong()));
    layoutSubviews();
}

void CRMVisitDetailHeadTableViewCell::layoutSubviews()
{
    PelmoShareAuthorHeadTableViewCell::layoutSubviews();
    const int row = actionRowTop();
    const int right = contentView()->width() - 10;
    int x = int(time()->x());
    // Reserves 40 for the status, 44 for the delete button and 60 to spare. With a content view
    // 375 wide and x at 60, right is 365 and the name gets at most 161; the status then starts at
    // 227 and the delete button at 273.
    const int free = qMax(0, right - 40 - x - 44 - 60);
    // isHidden() reads the button's own flag; isVisible() would also be false while a parent isn't
    // shown.
    const int company = m_companyBut->isHidden() ? 0 : qMin(m_companyBut->sizeHint().width() + 4, free);
    m_companyBut->setGeometry(x, row + 2, company, 30);
    x += company + (company ? 6 : 0);
    m_planLab->setGeometry(x, row + 2, 40, 30);
    x += m_planLab->text().isEmpty() ? 0 : 46;
    btnDelete()->setGeometry(x, row + 2, qMax(44, btnDelete()->sizeHint().width()), 30);
}

void CRMVisitDetailHeadTableViewCell::deletePost()
{
    const auto post = m_post.lock();
    ViewController *container = containerViewController();
    if (!post || !container)
        return;
    QPointer<ViewController> screen(container);
    // The lambda holds the record strongly, so msgId is still there if the row is reused
    // meanwhile; the container as owner drops the callbacks once the screen is gone.
    CRMVisitRequests::send(
        container, post->coId(), 1515, {{QStringLiteral("msgId"), post->msgId}}, Window::keyWindow(),
        [screen, post](const std::shared_ptr<PelmoResponseModel> &) {
            forgetStored(QVRRecordClass::of<CRMVisitData>(), post->msgId);
            leaveDeleted(screen);
        },
        &showDeleteFailure);
}

void CRMVisitDetailHeadTableViewCell::companyAction()
{
    if (PelmoTableViewCellDelegate *target = delegate())
        target->tableViewCell(this, QStringLiteral("companyClickAction"), QVariant::fromValue(model()));
}

// ---- reply ----

CRMVisitDetailReplyTableViewCell::CRMVisitDetailReplyTableViewCell(QWidget *parent)
    : PelmoShareDetailReplyTableViewCell(QStringLiteral("CRMVisitDetailReplyTableViewCell"), kDetailLayout, parent)
{
    setRepliersFromAnyCompany();
}

void CRMVisitDetailReplyTableViewCell::configuration(const std::shared_ptr<CRMVisitReplyData> &reply,
                                                     ViewController *container)
{
    // A null reply goes on as a null pointer with an empty time, so it isn't dereferenced here.
    showReply(reply.get(), reply ? reply->gmtCreate : QString(), container);
}

// ---- likes row ----

CRMVisitDetailFavourTableViewCell::CRMVisitDetailFavourTableViewCell(QWidget *parent)
    : PelmoShareDetailFavourTableViewCell(QStringLiteral("CRMVisitDetailFavourTableViewCell"), parent)
{
    setSelectionStyle(SelectionStyle::None);
}

float CRMVisitDetailFavourTableViewCell::calculate(const CRMVisitReplyData &praiseLine)
{
    return PelmoShareDetailFavourTableViewCell::calculate(praiseLine.content, kMarginBelow);
}

void CRMVisitDetailFavourTableViewCell::configuration(const std::shared_ptr<CRMVisitReplyData> &praiseLine)
{
    showNames(praiseLine ? praiseLine->content : QString());
}
