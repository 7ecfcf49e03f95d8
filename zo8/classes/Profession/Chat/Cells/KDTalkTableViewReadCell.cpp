#include "KDTalkTableViewReadCell.h"

#include "ChatCellImages.h"
#include "KDTalkBubbleView.h"
#include "KDTalkTableCellDelegate.h"

#include "Core/Screens/PelmoImage.h"
#include "Foundation/NSStrUtil.h"
#include "Profession/Message/Model/PelmoIMModel.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "utils/ChosenFontScale.h"
#include "ui/ViewController.h"

#include <QGraphicsOpacityEffect>

namespace {
// The text ends inside the bubble, clear of its rounded edge and tail.
constexpr int kTextRightPadding = 14;
}  // namespace

KDTalkReadContent::KDTalkReadContent(KDTalkTableViewCell *cell, bool sent) : m_cell(cell), m_sent(sent)
{
    const int width = cell->wideContentWidthInRow();
    const int left = pictureLeft();
    auto *area = new QWidget(cell->backView());
    area->setGeometry(0, 0, width, 60);
    m_contentImageView = new ImageView(area);
    m_contentImageView->setGeometry(left, 10, 60, 60);
    m_contentImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_contentLabel = new Label(area);
    m_contentLabel->setGeometry(left + 65, 10, qMax(0, width - left - 65 - kTextRightPadding), 60);
    m_contentLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_readView = new QWidget(cell->contentView());
    m_readView->setGeometry(tagLeft(), 0, cell->rowWidth(), 30);
    m_readBackView = new Label(m_readView);
    m_readBackView->setGeometry(0, 5, 34, 23);
    m_readBackView->setStyleSheet(QStringLiteral("background-color: rgb(170, 170, 170); border-radius: 3px;"));
    auto *opacity = new QGraphicsOpacityEffect(m_readBackView);
    opacity->setOpacity(0.4);
    m_readBackView->setGraphicsEffect(opacity);
    m_readLabel = new Label(m_readView);
    m_readLabel->setGeometry(0, 5, 34, 23);
    m_readLabel->setTextAlignment(Qt::AlignCenter);
    m_readLabel->setTextColor(Qt::white);
}

int KDTalkReadContent::pictureLeft() const
{
    return m_sent ? 10 : (m_cell->rowWidth() == 414 ? 14 : 17);
}

int KDTalkReadContent::tagLeft() const
{
    return m_sent ? (m_cell->rowWidth() == 414 ? 80 : 50) : 65;
}

void KDTalkReadContent::configure(int offset)
{
    const auto message = m_cell->talkData();
    const int width = m_cell->wideContentWidthInRow();
    const int left = pictureLeft();
    m_contentImageView->move(left, m_contentImageView->y());
    m_contentLabel->setGeometry(left + 65, m_contentLabel->y(), qMax(0, width - left - 65 - kTextRightPadding),
                                m_contentLabel->height());
    m_readView->setGeometry(tagLeft(), m_readView->y(), m_cell->rowWidth(), m_readView->height());
    m_readLabel->setText(QStringLiteral("通告"));
    m_contentLabel->setNumberOfLines(3);
    m_contentLabel->setTextFont(ChosenFontScale::font(16));
    m_readLabel->setTextFont(ChosenFontScale::font(13));
    // The text box and the tag grow with their texts (read when the row is
    // filled: a reused row may have been built at another size).
    const int text = KDTalkTableViewCell::readTextHeight();
    m_contentLabel->resize(m_contentLabel->width(), text);
    const int tag = KDTalkTableViewCell::readTagHeight();
    const QRect tagBox(0, 5, qMax(34, UIStyle::textWidth(m_readLabel->font(), m_readLabel->text()) + 8), tag);
    m_readBackView->setGeometry(tagBox);
    m_readLabel->setGeometry(tagBox);
    m_readView->resize(m_readView->width(), qMax(30, tag + 7));
    m_contentLabel->setTextColor(Qt::black);
    m_contentLabel->setText(message->content);
    m_contentImageView->setImage(ChatCellImages::image(QStringLiteral("image_message_duyixia")));
    PelmoImage::setImageName(m_contentImageView, QStringLiteral("image_message_duyixia"));
    KDTalkTableViewCell::setFrame(m_cell->content(), QRect(0, 0, width, text));
    m_readView->move(m_readView->x(), text + offset);
    m_cell->layout();
}

// ---- received ----

KDTalkTableViewReadLeftCell::KDTalkTableViewReadLeftCell(const QString &reuseIdentifier, qint64 talkType,
                                                         QWidget *parent)
    : KDTalkTableViewLeftCell(reuseIdentifier, talkType, parent),
      m_notice(std::make_unique<KDTalkReadContent>(this, false))
{
    backView()->setImageName(QStringLiteral("ReceiverURLNodeBkg"));
    setContent(m_notice->contentLabel()->parentWidget());
    setReadView(m_notice->readView(), m_notice->readBackView(), m_notice->readLabel());
    addTap(content(), [this] {
        // Without a notice id there is nothing to open.
        const auto message = talkData();
        auto *screen = delegate();
        if (!message || !screen || NSStrUtil::isEmptyOrNull(message->readId))
            return;
        screen->talkTableCellLookReadAction(this, message->readId);
        backView()->setImageName(backViewImageNormal());
    });
}

KDTalkTableViewReadLeftCell::~KDTalkTableViewReadLeftCell() = default;

QString KDTalkTableViewReadLeftCell::backViewImageNormal() const
{
    return QStringLiteral("ReceiverURLNodeBkg");
}

QString KDTalkTableViewReadLeftCell::backViewImageHight() const
{
    return QStringLiteral("ReceiverURLNodeBkg");
}

void KDTalkTableViewReadLeftCell::configuration(const Message &message)
{
    KDTalkTableViewLeftCell::configuration(message);
    if (!message)
        return;
    const bool showTime = message->showTime;
    const int time = timeHeaderHeight();
    if (isDiscussion())
        m_notice->configure((showTime ? time + 43 : 42) + senderNameGrowth());
    else
        m_notice->configure(showTime ? time + 22 : 24);
}

// ---- sent ----

KDTalkTableViewReadRightCell::KDTalkTableViewReadRightCell(const QString &reuseIdentifier, QWidget *parent)
    : KDTalkTableViewRightCell(reuseIdentifier, parent),
      m_notice(std::make_unique<KDTalkReadContent>(this, true))
{
    backView()->setImageName(QStringLiteral("SenderURLNodeBkg"));
    setContent(m_notice->contentLabel()->parentWidget());
    addTap(content(), [this] {
        const auto message = talkData();
        auto *screen = delegate();
        if (!message || !screen)
            return;
        if (NSStrUtil::notEmptyOrNull(message->readId)) {
            screen->talkTableCellLookReadAction(this, message->readId);
            backView()->setImageName(backViewImageNormal());
        } else {
            screen->talkTableCellLookURLAction(this, message->urlModel());
        }
    });
}

KDTalkTableViewReadRightCell::~KDTalkTableViewReadRightCell() = default;

QString KDTalkTableViewReadRightCell::backViewImageNormal() const
{
    return QStringLiteral("SenderURLNodeBkg");
}

QString KDTalkTableViewReadRightCell::backViewImageHight() const
{
    return QStringLiteral("SenderURLNodeBkg");
}

void KDTalkTableViewReadRightCell::configuration(const Message &message)
{
    KDTalkTableViewRightCell::configuration(message);
    if (message)
        m_notice->configure(message->showTime ? timeHeaderHeight() + 20 : 20);
}
