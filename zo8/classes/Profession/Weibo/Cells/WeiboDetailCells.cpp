#include "WeiboDetailCells.h"

#include "Profession/Weibo/Model/WeiboData.h"
#include "Profession/Weibo/Model/WeiboReplyData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Profession/Share/Feed/PelmoShareFeedMetrics.h"
#include "Profession/Share/WeiboToolBar.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/control/attach/AvatarImageView.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "component/text/CoreLabelLinkHandle.h"
#include "component/text/TitleOneTextParserHandle.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QtMath>

namespace {

Button *panelButton(const QString &title, QWidget *parent)
{
    auto *button = new Button(title, parent);
    button->setTitleFont(PelmoShareFeedMetrics::font(14));
    button->setTitleColor(Qt::white);
    return button;
}

}  // namespace

// ---- head ----

WeiboHeadCell::WeiboHeadCell(QWidget *parent) : PelmoBaseShareSingleHeadTableViewCell(kIdentifier, parent)
{
    QWidget *root = contentView();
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
    // A look at the pictures puts the reply bar away.
    imageContent()->installEventFilter(this);
}

float WeiboHeadCell::calculate(const PelmoShareDisplayModelProtocol &post)
{
    return PelmoBaseShareSingleHeadTableViewCell::calculate(post) + kActionRow;
}

void WeiboHeadCell::configurationWith(const std::shared_ptr<WeiboData> &post)
{
    m_post = post;
    configuration(post);
    if (!post)
        return;
    m_btnFavour->setTitle(post->isFavourAlready() ? QStringLiteral("取消") : QStringLiteral("赞"));
    layoutSubviews();
}

void WeiboHeadCell::layoutSubviews()
{
    PelmoBaseShareSingleHeadTableViewCell::layoutSubviews();
    const int row = contentView()->height() - kActionRow;
    const int right = contentView()->width() - 10;
    m_btnMore->setGeometry(right - 36, row + 4, 36, 26);
    m_replyView->setGeometry(right - 40 - kPanelWidth, row + 1, kPanelWidth, 32);
    m_btnFavour->setGeometry(0, 0, kPanelWidth / 2, 32);
    m_btnComment->setGeometry(kPanelWidth / 2, 0, kPanelWidth / 2, 32);
}

bool WeiboHeadCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imageContent() && event->type() == QEvent::MouseButtonPress && m_toolBar)
        m_toolBar->hideWithAnimation(true);
    return PelmoBaseShareSingleHeadTableViewCell::eventFilter(watched, event);
}

bool WeiboHeadCell::isReplyShown() const
{
    return m_replyView->isVisible();
}

void WeiboHeadCell::btnReplyAction()
{
    if (isReplyShown()) {
        hideReply();
        return;
    }
    m_replyView->show();
    m_replyView->raise();
}

void WeiboHeadCell::hideReply()
{
    m_replyView->hide();
}

void WeiboHeadCell::btnCommentAction()
{
    if (PelmoTableViewCellDelegate *target = delegate())
        target->tableViewCell(this, QStringLiteral("reply"), QVariant::fromValue(model()));
    hideReply();
}

void WeiboHeadCell::btnFavourAction()
{
    hideReply();
    if (PelmoTableViewCellDelegate *target = delegate())
        target->tableViewCell(this, QStringLiteral("favour"), QVariant::fromValue(model()));
}

// ---- reply ----

WeiboReplyCell::WeiboReplyCell(QWidget *parent) : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent)
{
    QWidget *root = contentView();
    m_mlogo = new ImageView(root);
    m_mlogo->setObjectName(QStringLiteral("mlogo"));
    m_name = new Label(root);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setTextColor(QColor(0x576B95));
    m_time = new Label(root);
    m_time->setObjectName(QStringLiteral("time"));
    m_time->setTextColor(QColor(0x999999));
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_content = new QVRCoreLabel(root);
    m_content->setNumberOfLines(0);
    m_content->setParserDelegate(TitleOneTextParserHandle::shareHandle());
    m_content->setPreferredMaxLayoutWidth(contentWidth());
    m_content->setStyleSheet(QStringLiteral("background: transparent;"));
    // Taps on the text choose the row (its sheet); links open from the sheet's copy.
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

double WeiboReplyCell::contentWidth()
{
    return 245 + (QVRScreen::width() - 320);
}

float WeiboReplyCell::calculate(const WeiboReplyData &reply)
{
    const auto size = QVRCoreLabelString::calculateSize(reply.content, PelmoShareFeedMetrics::font(14), contentWidth(),
                                                        0, TitleOneTextParserHandle::shareHandle(), reply.context());
    const double height = size ? size->height : 0;
    return float(qMax(20.0, height) + 30);
}

void WeiboReplyCell::prepareForReuse()
{
    QVRCustomSeparatorCell::prepareForReuse();
    m_name->clear();
    m_time->clear();
    m_mlogo->setImage(QImage());
}

void WeiboReplyCell::configuration(const std::shared_ptr<WeiboReplyData> &reply, ViewController *container)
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
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto person = hub && !reply->mid.isEmpty() ? hub->contact(reply->mid, reply->coId()) : std::nullopt;
    m_name->setTextFont(PelmoShareFeedMetrics::font(14));
    m_name->setText(person ? person->displayName : QString());
    auto contact = std::make_shared<ContactData>();
    contact->mid = reply->mid;
    contact->mName = person ? person->displayName : QString();
    contact->setmLogoValue(person ? person->mLogo : QString());
    contact->setCoId(reply->coId());
    AvatarImageView::setMlogo(m_mlogo, contact, container);
    m_time->setTextFont(PelmoShareFeedMetrics::font(12));
    m_time->setText(reply->gmtCreate.isEmpty() ? QString() : QVRTimeUtil::getTimeStrStyle2(reply->gmtCreate.toLongLong()));
    m_content->setTextFont(PelmoShareFeedMetrics::font(14));
    m_content->setText(reply->content, reply->context());
    layoutSubviews();
}

void WeiboReplyCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int width = contentView()->width();
    m_mlogo->setGeometry(10, 8, 35, 35);
    m_name->setGeometry(55, 5, width - 65 - 120, 20);
    m_time->setGeometry(width - 130, 5, 120, 20);
    m_content->setGeometry(55, 25, int(contentWidth()), qMax(0, contentView()->height() - 28));
}

// ---- praise line ----

WeiboDetailFavorTableViewCell::WeiboDetailFavorTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent)
{
    m_icon = new ImageView(PelmoShareFeedImages::image(QStringLiteral("feed_praise")), contentView());
    m_text = new Label(contentView());
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setWordWrap(true);
    m_text->setNumberOfLines(0);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setTextColor(QColor(0x576B95));
}

double WeiboDetailFavorTableViewCell::textWidth()
{
    return 291 + (QVRScreen::width() - 320);
}

float WeiboDetailFavorTableViewCell::calculate(const WeiboReplyData &praiseLine)
{
    const QRectF room(0, 0, textWidth(), 1e6);
    const double height =
        QFontMetricsF(PelmoShareFeedMetrics::font(14)).boundingRect(room, Qt::TextWordWrap, praiseLine.content).height();
    return float(height < 20 ? 30 : height + 18);
}

void WeiboDetailFavorTableViewCell::configuration(const std::shared_ptr<WeiboReplyData> &praiseLine)
{
    m_text->setTextFont(PelmoShareFeedMetrics::font(14));
    m_text->setText(praiseLine ? praiseLine->content : QString());
    m_favourTop = qRound(8 * PelmoShareFeedMetrics::fontSize() / 16.0);
    layoutSubviews();
}

void WeiboDetailFavorTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int top = m_favourTop - 2;
    m_icon->setGeometry(10, top + 2, 14, 14);
    m_text->setGeometry(29, top, int(textWidth()), qMax(0, contentView()->height() - top));
}
