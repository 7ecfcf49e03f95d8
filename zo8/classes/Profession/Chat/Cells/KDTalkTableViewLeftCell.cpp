/*
 * Lays out the received side of a chat, with the avatar at the left, the bubble beside it and, in
 * a discussion, the sender's name above. Configuration sets the vertical positions from the time
 * header and the name's font growth; layout then sizes the bubble around the content and reads
 * back the bubble's y, so it relies on configuration having run. Outside a discussion most of this
 * is left to the base class.
 */
#include "KDTalkTableViewLeftCell.h"

#include "KDTalkBubbleView.h"
#include "KDTalkTableCellDelegate.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Profession/Message/Model/PelmoIMModel.h"
#include "component/control/attach/AvatarImageView.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PressHold.h"
#include "ui/UIStyle.h"

#include <QMouseEvent>

namespace {
// Times a press on the avatar; the avatar's own tap is left alone.
class AvatarLongPress : public QObject {
public:
    // The filter is a child of the watched view and the hold timer a child of the filter, so both
    // go with the avatar and need no delete.
    AvatarLongPress(QWidget *view, std::function<void()> began)
        : QObject(view), m_hold(new PressHold(std::move(began), this))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_hold->start(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        else if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::Leave)
            m_hold->stop();
        // Returning false lets the event go on to the avatar, so its own tap keeps working.
        return false;
    }

private:
    PressHold *m_hold;
};
}  // namespace

KDTalkTableViewLeftCell::KDTalkTableViewLeftCell(const QString &reuseIdentifier, qint64 talkType, QWidget *parent)
    : KDTalkTableViewCell(reuseIdentifier, talkType, parent)
{
    if (isDiscussion()) {
        m_nameLabel = new Label(contentView());
        m_nameLabel->setGeometry(63, 4, 200, 18);
        m_nameLabel->setTextFont(senderNameFont());
        m_nameLabel->setTextColor(QColor(0x76, 0x76, 0x76));
        backView()->setGeometry(55, 20, 30, 25);
    } else {
        backView()->setGeometry(55, 0, 30, 25);
    }
    mLogo()->setGeometry(10, 3, 40, 40);
    backView()->setImageName(QStringLiteral("ReceiverTextNodeBkg"));
    QPointer<KDTalkTableViewLeftCell> self(this);
    // The guarded pointer covers a hold that fires after the row is gone.
    new AvatarLongPress(mLogo(), [self] {
        if (!self)
            return;
        if (auto *screen = self->delegate())
            screen->talkTableCellLongPressMlogo(self, self->talkData());
    });
    timeView()->raise();
}

void KDTalkTableViewLeftCell::setReadView(QWidget *view, Label *back, Label *label)
{
    m_readView = view;
    m_readBackView = back;
    m_readLabel = label;
}

void KDTalkTableViewLeftCell::configuration(const Message &message)
{
    KDTalkTableViewCell::configuration(message);
    if (!message || !isDiscussion())
        return;
    // A size chosen since the row was made applies here: the name's box
    // grows with it and the bubble moves below it.
    const int top = message->showTime ? timeHeaderHeight() + 5 : 4;
    const int grow = senderNameGrowth();
    m_nameLabel->setTextFont(senderNameFont());
    // With a time header of 30 and a growth of 6, top is 35, the name is 24 high and the bubble
    // starts at 35 + 20 + 6 = 61.
    m_nameLabel->setGeometry(m_nameLabel->x(), top, 200, 18 + grow);
    backView()->move(backView()->x(), top + 20 + grow);
    mLogo()->move(mLogo()->x(), top);
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const auto person = hub ? hub->contact(message->mid, message->coId()) : std::nullopt;
    // An unknown contact gives an empty text, which also clears the name left by the row's
    // previous message.
    m_nameLabel->setText(person ? person->displayName : QString());
}

void KDTalkTableViewLeftCell::layout()
{
    if (!isDiscussion()) {
        KDTalkTableViewCell::layout();
        backView()->move(55, backView()->y());
        return;
    }
    if (!talkData() || !content())
        return;
    const int type = talkData()->contentType;
    // The growth is the bubble's margin around the content. A place of 100 x 100 at (14, 6) gets a
    // bubble of 121 x 112, leaving 7 at the right and 6 below. A red envelope's bubble is 2
    // smaller than its content.
    QSize grow(21, 20);
    if (type == PelmoIMModel::Image || type == PelmoIMModel::Place || type == PelmoIMModel::File)
        grow = QSize(21, 12);
    else if (type == PelmoIMModel::RedEnvelope)
        grow = QSize(-2, -2);
    backView()->setGeometry(55, backView()->y(), content()->width() + grow.width(), content()->height() + grow.height());
    // The bubble's y is top + 20 + growth after configuration, so the avatar ends at top + 4.
    mLogo()->move(mLogo()->x(), backView()->y() - 16 - senderNameGrowth());
}

void KDTalkTableViewLeftCell::prepareForReuse()
{
    if (isDiscussion())
        mLogo()->setImage(AvatarImageView::placeholder());
    else
        KDTalkTableViewCell::prepareForReuse();
    mLogo()->setGeometry(10, 4, 40, 40);
    if (content())
        setFrame(content(), QRect(15, 6, 10, 10));
    // In a discussion 24 is the name's top of 4 plus 20, the same place configuration gives a row
    // without a time header.
    backView()->setGeometry(55, isDiscussion() ? 24 + senderNameGrowth() : 4, 30, 25);
}
