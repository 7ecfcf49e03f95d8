/*
 * Builds, measures and fills the rows of a post's detail screen. Each kind of row has a static
 * height function that works from the record or its text alone, and a layoutSubviews that places
 * the widgets later. The two share offsets, fonts and wrap widths, so a change to one needs the
 * same change in the other or the text no longer fits its row. Button taps leave the head as named
 * actions to the cell's delegate, together with the post; deletion instead goes through a
 * confirmation to the virtual deletePost.
 */
#include "PelmoShareDetailCells.h"

#include "PelmoShareFeedMetrics.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/BaseData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "UIKit/QVREventBlockAlertView.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/control/attach/AvatarImageView.h"
#include "component/text/CoreLabelLinkHandle.h"
#include "component/text/TitleOneTextParserHandle.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/ViewController.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"
#include "utils/ChosenFontScale.h"

#include <QFontMetricsF>
#include <QtMath>

namespace {

Button *detailPanelButton(const QString &title, QWidget *parent)
{
    auto *button = new Button(title, parent);
    button->setTitleFont(PelmoShareFeedMetrics::font(14));
    button->setTitleColor(Qt::white);
    return button;
}

}  // namespace

// ---- head ----

PelmoShareDetailHeadTableViewCell::PelmoShareDetailHeadTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : PelmoBaseShareSingleHeadTableViewCell(reuseIdentifier, parent)
{
    QWidget *root = contentView();
    m_btnMore = new Button(root);
    m_btnMore->setObjectName(QStringLiteral("btnMore"));
    m_btnMore->setImage(QPixmap::fromImage(PelmoShareFeedImages::image(QStringLiteral("feed_more"))));
    m_btnMore->setAction([this] { btnReplyAction(); });
    m_replyView = new QWidget(root);
    m_replyView->setObjectName(QStringLiteral("replyView"));
    // The style is bound to the object name set above, so the dark background stays on the panel
    // and doesn't spread to the buttons inside it. Renaming the widget would lose the style.
    m_replyView->setStyleSheet(QStringLiteral("#replyView { background: #3E4245; border-radius: 4px; }"));
    m_btnFavour = detailPanelButton(QStringLiteral("赞"), m_replyView);
    m_btnFavour->setObjectName(QStringLiteral("btnFavour"));
    m_btnFavour->setAction([this] { btnFavourAction(); });
    m_btnComment = detailPanelButton(QStringLiteral("评论"), m_replyView);
    m_btnComment->setObjectName(QStringLiteral("btnComment"));
    m_btnComment->setAction([this] { btnCommentAction(); });
    m_replyView->hide();
}

// The action row is added below what the base class measures: a post 200 high gives a row of 235,
// and actionRowTop() then finds 200 again from the bottom of the content view.
float PelmoShareDetailHeadTableViewCell::calculate(const PelmoShareDisplayModelProtocol &post)
{
    return PelmoBaseShareSingleHeadTableViewCell::calculate(post) + kActionRow;
}

Button *PelmoShareDetailHeadTableViewCell::linkButton(const QString &title, QWidget *parent)
{
    auto *button = new Button(title, parent);
    button->setTitleFont(PelmoShareFeedMetrics::font(13));
    button->setTitleColor(QColor(0x576B95));
    return button;
}

// Not virtual: the author's head hides it with its own version and calls this one from there, so a
// subclass has to call the version nearest to it. A null post still reaches configuration(), but
// the praise title stays as it was.
void PelmoShareDetailHeadTableViewCell::configurationDetail(const Post &post)
{
    configuration(post);
    if (post)
        m_btnFavour->setTitle(post->isFavourAlready() ? QStringLiteral("取消") : QStringLiteral("赞"));
}

int PelmoShareDetailHeadTableViewCell::actionRowTop() const
{
    return contentView()->height() - kActionRow;
}

// In a content view 320 wide the right edge is 310: the more button spans 274 to 310 and the panel
// 100 to 270, which leaves 4 between them. The two panel buttons take 85 each.
void PelmoShareDetailHeadTableViewCell::layoutSubviews()
{
    PelmoBaseShareSingleHeadTableViewCell::layoutSubviews();
    const int row = actionRowTop();
    const int right = contentView()->width() - 10;
    m_btnMore->setGeometry(right - 36, row + 4, 36, 26);
    m_replyView->setGeometry(right - 40 - kPanelWidth, row + 1, kPanelWidth, 32);
    m_btnFavour->setGeometry(0, 0, kPanelWidth / 2, 32);
    m_btnComment->setGeometry(kPanelWidth / 2, 0, kPanelWidth / 2, 32);
}

// isVisible() also depends on the ancestors, so an opened panel counts as shown only while the
// cell itself is visible.
bool PelmoShareDetailHeadTableViewCell::isReplyShown() const
{
    return m_replyView->isVisible();
}

void PelmoShareDetailHeadTableViewCell::btnReplyAction()
{
    if (isReplyShown()) {
        hideReply();
        return;
    }
    m_replyView->show();
    // Siblings created later stack above earlier ones, and the author's delete button is created
    // after the panel. Raising the panel keeps it on top where they overlap.
    m_replyView->raise();
}

void PelmoShareDetailHeadTableViewCell::hideReply()
{
    m_replyView->hide();
}

// The panel is closed after the delegate returns, so the delegate must not destroy the cell during
// the call. The praise action closes the panel first.
void PelmoShareDetailHeadTableViewCell::btnCommentAction()
{
    if (PelmoTableViewCellDelegate *target = delegate())
        target->tableViewCell(this, QStringLiteral("reply"), QVariant::fromValue(model()));
    hideReply();
}

void PelmoShareDetailHeadTableViewCell::btnFavourAction()
{
    hideReply();
    if (PelmoTableViewCellDelegate *target = delegate())
        target->tableViewCell(this, QStringLiteral("favour"), QVariant::fromValue(model()));
}

// ---- the author's head ----

PelmoShareAuthorHeadTableViewCell::PelmoShareAuthorHeadTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : PelmoShareDetailHeadTableViewCell(reuseIdentifier, parent)
{
    m_btnDelete = linkButton(QStringLiteral("删除"), contentView());
    m_btnDelete->setObjectName(QStringLiteral("btnDelete"));
    m_btnDelete->setAction([this] { btnDeleteAction(); });
}

void PelmoShareAuthorHeadTableViewCell::configurationDetail(const Post &post)
{
    PelmoShareDetailHeadTableViewCell::configurationDetail(post);
    if (!post)
        return;
    const QString author = post->authorMid();
    // An empty author id is ruled out first, so a post without an author can't match an equally
    // empty current member id and offer deletion.
    m_btnDelete->setVisible(!author.isEmpty() && author == PelmoMainModuleProtocol::currentMid());
}

void PelmoShareAuthorHeadTableViewCell::layoutSubviews()
{
    PelmoShareDetailHeadTableViewCell::layoutSubviews();
    // Lines up with the left edge of the time label, which the base layout has to place first. The
    // width is at least 44 and grows with the title.
    m_btnDelete->setGeometry(int(time()->x()), actionRowTop() + 2, qMax(44, m_btnDelete->sizeHint().width()), 30);
}

void PelmoShareAuthorHeadTableViewCell::btnDeleteAction()
{
    auto *alert = new AlertView(QStringLiteral("确定删除？"), QString(), QStringLiteral("取消"), {QStringLiteral("确定")});
    // The answer comes after this method has returned, and the cell may be gone by then. The
    // guarded pointer turns a late answer into a no-op.
    QPointer<PelmoShareAuthorHeadTableViewCell> self(this);
    // The choice is recognised by its title, not its index, so the text compared here must stay
    // identical to the one given to the alert.
    QVREventBlockAlertView::showWithBlock(alert, [self](int, const QString &chosen) {
        if (self && chosen == QStringLiteral("确定"))
            self->deletePost();
    });
}

// Deletes only the current member's copy; rows stored under another member id stay. The bound
// values follow the order of the placeholders. Without a hub or a database nothing happens.
void PelmoShareAuthorHeadTableViewCell::forgetStored(const QVRRecordClass &table, const QString &msgId)
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    if (QVRDBMapper *db = hub ? hub->dbModule() : nullptr)
        db->deleteWithClass(table, QVRDBWhere(QStringLiteral("userMid=? and msgId=?"),
                                              {PelmoMainModuleProtocol::currentMid(), msgId}));
}

void PelmoShareAuthorHeadTableViewCell::leaveDeleted(const QPointer<ViewController> &screen)
{
    if (!screen)
        return;
    // Fetched before the pop, because the screen may no longer have a navigation controller, or
    // exist at all, afterwards. Once popped, the top controller is the one below, and that one is
    // refreshed.
    NavigationController *navigation = screen->navigationController();
    if (!navigation)
        return;
    navigation->popViewController(true);
    if (ViewController *below = navigation->topViewController())
        UIViewControllerPelmo::update(below);
}

void PelmoShareAuthorHeadTableViewCell::showDeleteFailure(const QString &message)
{
    if (!message.isEmpty())
        ProgressHUD::showToast(Window::keyWindow(), message);
}

// ---- reply ----

PelmoShareDetailReplyTableViewCell::PelmoShareDetailReplyTableViewCell(const QString &reuseIdentifier,
                                                                       const Layout &layout, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent), m_layout(layout)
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
    // The same width, line limit of 0 and parser go into calculate(), so the label wraps as it was
    // measured.
    m_content->setPreferredMaxLayoutWidth(contentWidth());
    m_content->setStyleSheet(QStringLiteral("background: transparent;"));
    // Taps on the text choose the row (its sheet); links open from the sheet's copy.
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

double PelmoShareDetailReplyTableViewCell::contentWidth()
{
    return QVRScreen::width() - 75;
}

// At the standard size a text lower than 17 counts as 17, so the row is 17 + 28 + 5 = 50. A failed
// measurement counts as height 0 and ends at the same minimum.
float PelmoShareDetailReplyTableViewCell::calculate(const PelmoShareReplyModelProtocol &reply, const Layout &layout)
{
    const auto size = QVRCoreLabelString::calculateSize(reply.contentValue(), PelmoShareFeedMetrics::font(14),
                                                        contentWidth(), 0, TitleOneTextParserHandle::shareHandle(),
                                                        reply.context());
    const double height = size ? size->height : 0;
    return float(qMax(layout.minTextHeight, height) + textTop(layout) + 5);
}

int PelmoShareDetailReplyTableViewCell::lineHeight()
{
    return ChosenFontScale::grown(20, 14.0);
}

// Only the growth of the name line is added: with a line of 24 the text starts at 28 + 24 - 20 =
// 32.
int PelmoShareDetailReplyTableViewCell::textTop(const Layout &layout)
{
    return layout.textTop + lineHeight() - 20;
}

void PelmoShareDetailReplyTableViewCell::prepareForReuse()
{
    QVRCustomSeparatorCell::prepareForReuse();
    m_name->setText(QString());
    m_time->setText(QString());
    m_mlogo->setImage(QImage());
}

void PelmoShareDetailReplyTableViewCell::showReply(const PelmoShareReplyModelProtocol *reply, const QString &gmtCreate,
                                                   ViewController *container)
{
    m_name->setText(QString());
    m_time->setText(QString());
    // The replier's ids live in BaseData, not in the reply protocol, hence the cast across. A null
    // reply or a record of another type ends here with name and time blank.
    const auto *record = dynamic_cast<const BaseData *>(reply);
    if (!reply || !record)
        return;
    if (!m_coreLabelHandle) {
        m_coreLabelHandle = CoreLabelLinkHandle::shareHandle();
        m_content->setDelegate(m_coreLabelHandle);
    }
    m_coreLabelHandle->setController(container);
    const QString company = m_anyCompany ? QString() : record->coId();
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    // With no member id the lookup is skipped. An unknown replier gets an empty name, while the
    // avatar still receives the id.
    const auto person = hub && !record->mid.isEmpty() ? hub->contact(record->mid, company) : std::nullopt;
    m_name->setTextFont(PelmoShareFeedMetrics::font(14));
    m_name->setText(person ? person->displayName : QString());
    auto contact = std::make_shared<ContactData>();
    contact->mid = record->mid;
    contact->mName = person ? person->displayName : QString();
    contact->setmLogoValue(person ? person->mLogo : QString());
    contact->setCoId(company);
    AvatarImageView::setMlogo(m_mlogo, contact, container);
    m_time->setTextFont(PelmoShareFeedMetrics::font(12));
    // An empty string would convert to 0 and show as a real time, so it is caught first.
    m_time->setText(gmtCreate.isEmpty() ? QString() : QVRTimeUtil::getTimeStrStyle2(gmtCreate.toLongLong()));
    m_content->setTextFont(PelmoShareFeedMetrics::font(14));
    m_content->setText(reply->contentValue(), reply->context());
    // The widths of name and time depend on the texts and fonts just set, so the layout is redone
    // at once.
    layoutSubviews();
}

void PelmoShareDetailReplyTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int width = contentView()->width();
    m_mlogo->setGeometry(10, 8, 35, 35);
    // The time keeps its 120 points until its text needs more; the name
    // ends 10 before the time's text, wherever that starts.
    const int line = lineHeight();
    const int timeText = UIStyle::textWidth(m_time->font(), m_time->text());
    const int timeWidth = qMax(120, timeText);
    m_time->setGeometry(width - 10 - timeWidth, m_layout.nameTop, timeWidth, line);
    // At width 320 a time text of 60 leaves 185, but the cap of 320 - 185 = 135 wins and the name
    // ends at 190. A time text of 150 leaves 95: the name ends at 150 and the time starts at 160.
    const int nameRoom = timeText > 0 ? width - 10 - timeText - 10 - 55 : width - 65;
    m_name->setGeometry(55, m_layout.nameTop, qMin(width - 65 - 120, nameRoom), line);
    const int top = textTop(m_layout);
    m_content->setGeometry(55, top, int(contentWidth()), qMax(0, contentView()->height() - top - 3));
}

// ---- praise line ----

PelmoShareDetailFavourTableViewCell::PelmoShareDetailFavourTableViewCell(const QString &reuseIdentifier,
                                                                         QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent)
{
    m_icon = new ImageView(PelmoShareFeedImages::image(QStringLiteral("feed_praise")), contentView());
    m_text = new Label(contentView());
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setWordWrap(true);
    m_text->setNumberOfLines(0);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_text->setTextColor(QColor(0x576B95));
}

double PelmoShareDetailFavourTableViewCell::textWidth()
{
    return QVRScreen::width() - 29;
}

// The height of 1e6 leaves wrapping unlimited. Text measuring below 20 gives 30 and ignores the
// margin; text 34 high with a margin of 10 gives 44.
float PelmoShareDetailFavourTableViewCell::calculate(const QString &names, int marginBelow)
{
    const QRectF room(0, 0, textWidth(), 1e6);
    const double height =
        QFontMetricsF(PelmoShareFeedMetrics::font(14)).boundingRect(room, Qt::TextWordWrap, names).height();
    return float(height < 20 ? 30 : height + marginBelow);
}

void PelmoShareDetailFavourTableViewCell::showNames(const QString &names)
{
    m_text->setTextFont(PelmoShareFeedMetrics::font(14));
    m_text->setText(names);
}

// The icon spans 8 to 22, so its middle at 15 matches the centred text of a row 30 high. In taller
// rows it stays at the top. The text width equals textWidth() when the content view is as wide as
// the screen.
void PelmoShareDetailFavourTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    m_icon->setGeometry(8, 8, 14, 14);
    m_text->setGeometry(25, 0, contentView()->width() - 29, contentView()->height());
}
