#include "CRMVisitDetailCells.h"

#include "../Model/CRMVisitData.h"
#include "../Model/CRMVisitReplyData.h"
#include "../CRMVisitRequests.h"

#include "Profession/CRM/Model/CrmEnum.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Share/Feed/PelmoShareFeedMetrics.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/control/attach/AvatarImageView.h"
#include "component/text/CoreLabelLinkHandle.h"
#include "component/text/TitleOneTextParserHandle.h"
#include "UIKit/QVREventBlockAlertView.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QFontMetricsF>
#include <QPointer>
#include <QtMath>

namespace {

constexpr int kPanelWidth = 170;

QFont detailFont(double designed)
{
    return PelmoShareFeedMetrics::font(designed);
}

double replyTextWidth()
{
    return QVRScreen::width() - 75;
}

double praiseTextWidth()
{
    return QVRScreen::width() - 29;
}

Button *linkButton(const QString &title, QWidget *parent)
{
    auto *button = new Button(title, parent);
    button->setTitleFont(detailFont(13));
    button->setTitleColor(QColor(0x576B95));
    return button;
}

Button *panelButton(const QString &title, QWidget *parent)
{
    auto *button = new Button(title, parent);
    button->setTitleFont(detailFont(14));
    button->setTitleColor(Qt::white);
    return button;
}

std::optional<PelmoContactSummary> personOf(const QString &mid)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub && !mid.isEmpty() ? hub->contact(mid, QString()) : std::nullopt;
}

}  // namespace

// ---- head ----

CRMVisitDetailHeadTableViewCell::CRMVisitDetailHeadTableViewCell(QWidget *parent)
    : PelmoBaseShareSingleHeadTableViewCell(QStringLiteral("CRMVisitDetailHeadTableViewCell"), parent)
{
    QWidget *root = contentView();
    m_btnDelete = linkButton(QStringLiteral("删除"), root);
    m_btnDelete->setObjectName(QStringLiteral("btnDelete"));
    m_btnDelete->setAction([this] { btnDeleteAction(); });
    m_companyBut = linkButton(QString(), root);
    m_companyBut->setObjectName(QStringLiteral("companyBut"));
    m_companyBut->setAction([this] { companyAction(); });
    m_planLab = new Label(root);
    m_planLab->setObjectName(QStringLiteral("planLab"));
    m_planLab->setTextColor(QColor(0x999999));
    m_btnMore = new Button(root);
    m_btnMore->setObjectName(QStringLiteral("btnMore"));
    m_btnMore->setImage(QPixmap::fromImage(PelmoShareFeedImages::image(QStringLiteral("feed_more"))));
    m_btnMore->setAction([this] { btnReplyAction(); });
    m_replyView = new QWidget(root);
    m_replyView->setObjectName(QStringLiteral("replyView"));
    m_replyView->setStyleSheet(QStringLiteral("#replyView { background: #3E4245; border-radius: 4px; }"));
    m_btnFavour = panelButton(QStringLiteral("赞"), m_replyView);
    m_btnFavour->setObjectName(QStringLiteral("btnFavour"));
    m_btnFavour->setAction([this] { btnFavourAction(); });
    m_btnComment = panelButton(QStringLiteral("评论"), m_replyView);
    m_btnComment->setObjectName(QStringLiteral("btnComment"));
    m_btnComment->setAction([this] { btnCommentAction(); });
    m_replyView->hide();
}

float CRMVisitDetailHeadTableViewCell::calculate(const PelmoShareDisplayModelProtocol &post)
{
    return PelmoBaseShareSingleHeadTableViewCell::calculate(post) + kActionRow;
}

void CRMVisitDetailHeadTableViewCell::configurationWith(const std::shared_ptr<CRMVisitData> &post)
{
    m_post = post;
    configuration(post);
    if (!post)
        return;
    m_btnFavour->setTitle(post->isFavourAlready() ? QStringLiteral("取消") : QStringLiteral("赞"));
    m_btnDelete->setVisible(!post->mid.isEmpty() && post->mid == PelmoMainModuleProtocol::currentMid());
    m_companyBut->setTitle(post->customerName);
    m_companyBut->setVisible(!post->customerName.isEmpty());
    m_planLab->setTextFont(detailFont(13));
    m_planLab->setText(CrmEnum::getCrmBusiStatus(post->busiStatus.toLongLong()));
    layoutSubviews();
}

void CRMVisitDetailHeadTableViewCell::layoutSubviews()
{
    PelmoBaseShareSingleHeadTableViewCell::layoutSubviews();
    const int row = contentView()->height() - kActionRow;
    const int right = contentView()->width() - 10;
    // The client and its status lead the row; the writer's delete follows.
    int x = int(time()->x());
    const int free = qMax(0, right - 40 - x - 44 - 60);
    const int company = m_companyBut->isHidden() ? 0 : qMin(m_companyBut->sizeHint().width() + 4, free);
    m_companyBut->setGeometry(x, row + 2, company, 30);
    x += company + (company ? 6 : 0);
    m_planLab->setGeometry(x, row + 2, 40, 30);
    x += m_planLab->text().isEmpty() ? 0 : 46;
    m_btnDelete->setGeometry(x, row + 2, 44, 30);
    m_btnMore->setGeometry(right - 36, row + 4, 36, 26);
    m_replyView->setGeometry(right - 40 - kPanelWidth, row + 1, kPanelWidth, 32);
    m_btnFavour->setGeometry(0, 0, kPanelWidth / 2, 32);
    m_btnComment->setGeometry(kPanelWidth / 2, 0, kPanelWidth / 2, 32);
}

bool CRMVisitDetailHeadTableViewCell::isReplyShown() const
{
    return m_replyView->isVisible();
}

void CRMVisitDetailHeadTableViewCell::btnReplyAction()
{
    if (isReplyShown()) {
        hideReply();
        return;
    }
    m_replyView->show();
    m_replyView->raise();
}

void CRMVisitDetailHeadTableViewCell::hideReply()
{
    m_replyView->hide();
}

void CRMVisitDetailHeadTableViewCell::btnCommentAction()
{
    hideReply();
    if (PelmoTableViewCellDelegate *target = delegate())
        target->tableViewCell(this, QStringLiteral("reply"), QVariant::fromValue(model()));
}

void CRMVisitDetailHeadTableViewCell::btnFavourAction()
{
    hideReply();
    if (PelmoTableViewCellDelegate *target = delegate())
        target->tableViewCell(this, QStringLiteral("favour"), QVariant::fromValue(model()));
}

void CRMVisitDetailHeadTableViewCell::btnDeleteAction()
{
    auto *alert = new AlertView(QStringLiteral("确定删除？"), QString(), QStringLiteral("取消"), {QStringLiteral("确定")});
    QPointer<CRMVisitDetailHeadTableViewCell> self(this);
    QVREventBlockAlertView::showWithBlock(alert, [self](int, const QString &chosen) {
        if (self && chosen == QStringLiteral("确定"))
            self->deletePost();
    });
}

void CRMVisitDetailHeadTableViewCell::deletePost()
{
    const auto post = m_post.lock();
    ViewController *container = containerViewController();
    if (!post || !container)
        return;
    QPointer<ViewController> screen(container);
    QWidget *key = Window::keyWindow();
    CRMVisitRequests::send(
        container, post->coId(), 1515, {{QStringLiteral("msgId"), post->msgId}}, key,
        [screen, post](const std::shared_ptr<PelmoResponseModel> &) {
            // The member's stored copies go with the record.
            PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
            if (QVRDBMapper *db = hub ? hub->dbModule() : nullptr)
                db->deleteWithClass(QVRRecordClass::of<CRMVisitData>(),
                                    QVRDBWhere(QStringLiteral("userMid=? and msgId=?"),
                                               {PelmoMainModuleProtocol::currentMid(), post->msgId}));
            if (!screen)
                return;
            NavigationController *navigation = screen->navigationController();
            if (!navigation)
                return;
            navigation->popViewController(true);
            // The screen the detail was opened from shows the change.
            if (ViewController *below = navigation->topViewController())
                UIViewControllerPelmo::update(below);
        },
        [](const QString &message) {
            if (!message.isEmpty())
                ProgressHUD::showToast(Window::keyWindow(), message);
        });
}

void CRMVisitDetailHeadTableViewCell::companyAction()
{
    if (PelmoTableViewCellDelegate *target = delegate())
        target->tableViewCell(this, QStringLiteral("companyClickAction"), QVariant::fromValue(model()));
}

// ---- reply ----

CRMVisitDetailReplyTableViewCell::CRMVisitDetailReplyTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, QStringLiteral("CRMVisitDetailReplyTableViewCell"), parent)
{
    QWidget *root = contentView();
    m_mlogo = new ImageView(root);
    m_name = new Label(root);
    m_name->setTextColor(QColor(0x576B95));
    m_time = new Label(root);
    m_time->setTextColor(QColor(0x999999));
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_content = new QVRCoreLabel(root);
    m_content->setNumberOfLines(0);
    m_content->setParserDelegate(TitleOneTextParserHandle::shareHandle());
    m_content->setPreferredMaxLayoutWidth(replyTextWidth());
    m_content->setStyleSheet(QStringLiteral("background: transparent;"));
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

float CRMVisitDetailReplyTableViewCell::calculate(const CRMVisitReplyData &reply)
{
    const auto size = QVRCoreLabelString::calculateSize(reply.content, detailFont(14), replyTextWidth(), 0,
                                                        TitleOneTextParserHandle::shareHandle(), reply.context());
    const double height = size ? size->height : 0;
    return float(qMax(17.0, height) + 33);
}

void CRMVisitDetailReplyTableViewCell::configuration(const std::shared_ptr<CRMVisitReplyData> &reply,
                                                      ViewController *container)
{
    m_name->clear();
    m_time->clear();
    if (!reply)
        return;
    if (!m_coreLabelHandle) {
        m_coreLabelHandle = CoreLabelLinkHandle::shareHandle();
        m_content->setDelegate(m_coreLabelHandle);
    }
    m_coreLabelHandle->setController(container);
    const auto person = personOf(reply->mid);
    m_name->setTextFont(detailFont(14));
    m_name->setText(person ? person->displayName : QString());
    auto contact = std::make_shared<ContactData>();
    contact->mid = reply->mid;
    contact->mName = person ? person->displayName : QString();
    contact->setmLogoValue(person ? person->mLogo : QString());
    AvatarImageView::setMlogo(m_mlogo, contact, container);
    m_time->setTextFont(detailFont(12));
    m_time->setText(reply->gmtCreate.isEmpty() ? QString() : QVRTimeUtil::getTimeStrStyle2(reply->gmtCreate.toLongLong()));
    m_content->setTextFont(detailFont(14));
    m_content->setText(reply->content, reply->context());
    layoutSubviews();
}

void CRMVisitDetailReplyTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int width = contentView()->width();
    m_mlogo->setGeometry(10, 8, 35, 35);
    m_name->setGeometry(55, 6, width - 65 - 120, 20);
    m_time->setGeometry(width - 130, 6, 120, 20);
    m_content->setGeometry(55, 28, int(replyTextWidth()), qMax(0, contentView()->height() - 31));
}

// ---- praise line ----

CRMVisitDetailFavourTableViewCell::CRMVisitDetailFavourTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, QStringLiteral("CRMVisitDetailFavourTableViewCell"), parent)
{
    m_icon = new ImageView(PelmoShareFeedImages::image(QStringLiteral("feed_praise")), contentView());
    m_text = new Label(contentView());
    m_text->setWordWrap(true);
    m_text->setNumberOfLines(0);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_text->setTextColor(QColor(0x576B95));
    setSelectionStyle(SelectionStyle::None);
}

float CRMVisitDetailFavourTableViewCell::calculate(const CRMVisitReplyData &praiseLine)
{
    const QRectF room(0, 0, praiseTextWidth(), 1e6);
    const double height = QFontMetricsF(detailFont(14)).boundingRect(room, Qt::TextWordWrap, praiseLine.content).height();
    return float(height < 20 ? 30 : height + 13);
}

void CRMVisitDetailFavourTableViewCell::configuration(const std::shared_ptr<CRMVisitReplyData> &praiseLine)
{
    m_text->setTextFont(detailFont(14));
    m_text->setText(praiseLine ? praiseLine->content : QString());
}

void CRMVisitDetailFavourTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    m_icon->setGeometry(8, 8, 14, 14);
    m_text->setGeometry(25, 0, contentView()->width() - 29, contentView()->height());
}
