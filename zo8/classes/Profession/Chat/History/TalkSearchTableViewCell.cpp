/*
 * Shows one search hit. configuration() fills in the avatar, name and time and keeps the message
 * text; layoutSubviews() places the parts and has showContent() cut the text to one line.
 * m_shownWidth links the two: it holds the width the text was last fitted to, so a layout at the
 * same width skips the repeated measuring.
 */
#include "TalkSearchTableViewCell.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Profession/Message/Model/PelmoIMModel.h"
#include "Core/Model/Contact/ContactData.h"
#include "UIKit/RichText/MatchParser.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "component/control/attach/AvatarImageView.h"
#include "component/text/BaseTextParserHandle.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

TalkSearchTableViewCell::TalkSearchTableViewCell(QWidget *parent)
    : TableViewCell(CellStyle::Default, kReuseIdentifier, parent),
      m_mlogo(new ImageView(contentView())),
      m_name(new Label(contentView())),
      m_content(new QVRCoreLabel(contentView())),
      m_time(new Label(contentView()))
{
    m_mlogo->setObjectName(QStringLiteral("mlogo"));
    m_mlogo->setContentMode(ImageView::ContentMode::AspectFill);
    m_mlogo->setCornerRadius(4);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setTextFont(UIStyle::font(15));
    m_name->setTextColor(QColor(0x33, 0x33, 0x33));
    m_content->setObjectName(QStringLiteral("content"));
    m_content->setNumberOfLines(1);
    m_content->setParserDelegate(BaseTextParserHandle::shareHandle());
    m_content->setTextFont(UIStyle::font(13));
    m_time->setObjectName(QStringLiteral("time"));
    m_time->setTextFont(UIStyle::font(12));
    m_time->setTextColor(QColor(0xAA, 0xAA, 0xAA));
    m_time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Rows have one fixed height, so the message is not looked at and may be null.
int TalkSearchTableViewCell::calculate(const std::shared_ptr<PelmoIMModel> &)
{
    return kHeight;
}

void TalkSearchTableViewCell::configuration(const std::shared_ptr<PelmoIMModel> &message)
{
    if (!message)
        return;
    const QString person = message->fromSelf ? PelmoMainModuleProtocol::currentMid() : message->friendId;
    const auto contact = ContactData::getContact(person);
    AvatarImageView::setImageWithString(m_mlogo, contact ? contact->mLogoValue() : QString(),
                                        AvatarImageView::placeholder());
    m_name->setText(contact ? contact->displayName() : QString());
    m_text = message->content;
    // Widths are never below 0, so -1 differs from any of them and the layout below fits the new
    // text even if the row's width is unchanged.
    m_shownWidth = -1;
    m_time->setText(QVRTimeUtil::getTimeStrStyle2(message->time.toLongLong()));
    layoutSubviews();
}

void TalkSearchTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    m_mlogo->setGeometry(10, 10, 40, 40);
    // In a row 320 wide the name runs from 60 to 190, the time from 190 to 310 and the text from
    // 60 to 310. qMax keeps sizes from going negative while the row is still narrow.
    m_name->setGeometry(60, 10, qMax(0, w - 60 - 130), 20);
    m_time->setGeometry(qMax(60, w - 130), 10, 120, 20);
    const int width = qMax(0, w - 70);
    if (width != m_shownWidth) {
        m_shownWidth = width;
        // The wrapping width must be set before showContent(), which counts lines at that width.
        m_content->setPreferredMaxLayoutWidth(width);
        showContent();
    }
    m_content->setGeometry(60, 32, width, 20);
}

void TalkSearchTableViewCell::showContent()
{
    const auto oneLine = [this] {
        const auto match = m_content->match();
        return !match || match->numberOfTotalLines() <= 1;
    };
    m_content->setText(m_text);
    if (oneLine() || m_shownWidth <= 0)
        return;
    // The longest beginning that fits on the line with "…" after it.
    const QString more = QStringLiteral("…");
    // Halves the gap between a length that fits and one that does not. For 8 characters of which 5
    // fit, it tries 4, 6 and 5 and stops at 5.
    qsizetype fits = 0;
    qsizetype over = m_text.size();
    while (over - fits > 1) {
        const qsizetype mid = (fits + over) / 2;
        m_content->setText(m_text.left(mid) + more);
        (oneLine() ? fits : over) = mid;
    }
    // A character outside the 16-bit range takes two units. If the cut falls between them, the
    // first half is dropped too, so no broken character shows.
    if (fits > 0 && m_text.at(fits - 1).isHighSurrogate())
        --fits;
    // The last length tried may have been too long, so the result is set once more.
    m_content->setText(m_text.left(fits) + more);
}
