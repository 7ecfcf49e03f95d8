/*
 * Fills and lays out the rows of the conversation search, with the keyword coloured in title and
 * preview. Setting the keyword merely stores it, so it has to be set before configuration(), which
 * builds the coloured texts and then lays the row out. The discussion cell runs the base
 * configuration first, then replaces the picture and title and decides whether the preview shows.
 * The identifier worked out from a row's kind has to be one of the names registered on the table.
 */
#include "SearchMsgGroupCells.h"

#include "component/text/MentionText.h"

#include "PelmoMsgGroupCells.h"

#include "Profession/Message/Model/PelmoIMModel.h"
#include "Profession/Message/Model/ConversationDiscussion.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Core/Controls/BadgeView.h"
#include "component/control/attach/QVRGrouplogoImageView.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "utils/ChosenFontScale.h"
#include "utils/ViewUtil.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"

SearchPelmoBaseMsgGroupTableViewCell::SearchPelmoBaseMsgGroupTableViewCell(const QString &reuseIdentifier,
                                                                           QWidget *parent)
    : TableViewCell(CellStyle::Default, reuseIdentifier, parent),
      m_title(new Label(contentView())),
      m_content(new Label(contentView())),
      m_time(new Label(contentView())),
      m_mlogo(new ImageView(contentView())),
      m_unreadView(BadgeView::initWithLayoutOrigin(QPoint(0, 0), contentView()))
{
    setUpMsgGroupViews(m_title, m_content, m_time, m_mlogo, m_unreadView);
}

double SearchPelmoBaseMsgGroupTableViewCell::calculate(const Model &)
{
    // A font factor of 1.25 gives a row of 76.25 points.
    return 61.0 * ChosenFontScale::factor();
}

void SearchPelmoBaseMsgGroupTableViewCell::configuration(const Model &model)
{
    // The same sizes as the conversation list's rows.
    m_title->setTextFont(ChosenFontScale::font(16));
    m_content->setTextFont(ChosenFontScale::font(13));
    m_time->setTextFont(ChosenFontScale::font(12));
    m_model = model;
    // Without a model the fonts are set and the texts, badge and tint stay as they were.
    if (!model)
        return;
    m_unreadView->setBadgeType(model->badgeType());
    m_unreadView->setBadgeValue(model->unReadCountValue());
    m_content->setAttributedText(ViewUtil::attributeStringWithContent(MentionText::shownText(model->lastMessageValue()), m_keyword));
    // A discussion row may have hidden the preview when this cell was last used.
    m_content->show();
    const QString when = model->currentTimeValue();
    // Empty text would read as 0 and show a time at the epoch, so it stays empty.
    m_time->setText(when.isEmpty() ? QString() : QVRTimeUtil::timeString(when.toLongLong()));
    m_title->setAttributedText(ViewUtil::attributeStringWithContent(model->displayTitle(), m_keyword));
    // An empty key leaves the placeholder.
    model->displayImage().showIn(m_mlogo);
    m_contentBackground = model->sortIndexValue() >= 1
                              ? QVRTimeUtil::colorWithIntegerValue(PelmoBaseMsgGroupTableViewCell::kPinnedColor, 1)
                              : QColor(Qt::transparent);
    // The background is filled for a pinned row alone; setting both values on each pass takes the
    // tint off a reused cell.
    contentView()->setAutoFillBackground(m_contentBackground.alpha() > 0);
    QPalette palette = contentView()->palette();
    palette.setColor(QPalette::Window, m_contentBackground);
    contentView()->setPalette(palette);
    // Virtual: for a discussion cell this runs its override, which also places the group picture.
    layoutSubviews();
}

void SearchPelmoBaseMsgGroupTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // As the conversation list's rows: the picture grows with the texts beside it.
    layOutMsgGroupRow(contentView()->size(), ChosenFontScale::rounded(44), m_title, m_content, m_time, m_mlogo,
                      m_unreadView);
}

SearchDiscussMsgGroupTableViewCell::SearchDiscussMsgGroupTableViewCell(QWidget *parent)
    : SearchPelmoBaseMsgGroupTableViewCell(QStringLiteral("SearchDiscussMsgGroupTableViewCell"), parent),
      m_logo(new QVRGrouplogoImageView(QSize(44, 44), contentView()))
{
    m_logo->setObjectName(QStringLiteral("logo"));
    m_logo->hide();
    // The group picture came after the badge: the badge lies over it.
    m_unreadView->raise();
}

void SearchDiscussMsgGroupTableViewCell::configuration(const Model &model)
{
    SearchPelmoBaseMsgGroupTableViewCell::configuration(model);
    // Null for a null model or one of another class; the row then keeps the plain picture and the
    // base title.
    const auto row = std::dynamic_pointer_cast<PelmoMsgGroupData>(model);
    const auto discussion = row ? row->entity() : nullptr;
    m_logo->setVisible(bool(discussion));
    m_mlogo->setVisible(!discussion);
    if (!discussion)
        return;
    m_logo->showIcon(discussion);
    m_title->setAttributedText(ViewUtil::attributeStringWithContent(discussion->getFullTitle(), m_keyword));
    ConversationDiscussionSource *source = ConversationDiscussionSource::current();
    const auto newest = source ? source->newestEntry(discussion->dId()) : std::nullopt;
    // The preview is hidden when the member's own newest message failed to send. With no source or
    // no entry it stays visible.
    m_content->setVisible(!(newest && newest->fromSelf && newest->dataStatu == PelmoIMModel::StatuFailed));
}

void SearchDiscussMsgGroupTableViewCell::layoutSubviews()
{
    SearchPelmoBaseMsgGroupTableViewCell::layoutSubviews();
    // The plain picture may be hidden, but its geometry is still set by the base layout and serves
    // the group picture.
    if (m_logo)
        m_logo->setGeometry(m_mlogo->geometry());
}

QString searchMsgGroupCellIdentifier(quint64 dataType)
{
    return QStringLiteral("Search") + msgGroupCellIdentifier(dataType);
}

void registerSearchMsgGroupCells(TableView *tableView)
{
    // These names have to equal the reuse identifiers that the cells' constructors pass on.
    tableView->registerCell(QStringLiteral("SearchChatMsgGroupTableViewCell"),
                            [] { return new SearchChatMsgGroupTableViewCell(); });
    tableView->registerCell(QStringLiteral("SearchDiscussMsgGroupTableViewCell"),
                            [] { return new SearchDiscussMsgGroupTableViewCell(); });
    tableView->registerCell(QStringLiteral("SearchPelmoMsgGroupTableViewCell"),
                            [] { return new SearchPelmoMsgGroupTableViewCell(); });
}
