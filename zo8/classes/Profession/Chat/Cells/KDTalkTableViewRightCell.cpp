#include "KDTalkTableViewRightCell.h"

#include "ChatCellImages.h"
#include "KDTalkBubbleView.h"
#include "KDTalkTableCellDelegate.h"

#include "Core/Screens/PelmoImage.h"
#include "Profession/Message/Model/TalkData.h"
#include "component/control/KDActivityIndicatorView.h"

#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Window.h"

namespace {
void showNamed(ImageView *view, const QString &name)
{
    view->setImage(ChatCellImages::image(name));
    PelmoImage::setImageName(view, name);
}
}  // namespace

KDTalkTableViewRightCell::KDTalkTableViewRightCell(const QString &reuseIdentifier, QWidget *parent)
    : KDTalkTableViewCell(reuseIdentifier, 0, parent)
{
    const int width = rowWidth();
    mLogo()->setGeometry(width - 50, 0, 40, 40);
    backView()->setGeometry(width - 70, 0, 30, 25);
    backView()->setImageName(QStringLiteral("SenderTextNodeBkg"));

    m_receiptView = new ImageView(contentView());
    m_receiptView->setGeometry(0, 0, 27, 15);
    m_indicator = new KDActivityIndicatorView(QRect(0, 0, 15, 15), contentView());
    m_btnFailed = new Button(contentView());
    m_btnFailed->setGeometry(0, 0, 25, 25);
    m_btnFailed->setImage(QPixmap::fromImage(ChatCellImages::image(QStringLiteral("msg_state_fail_resend.png"))));
    m_btnFailed->setImage(QPixmap::fromImage(ChatCellImages::image(QStringLiteral("msg_state_fail_resend_pressed.png"))),
                          Button::Highlighted);
    m_btnFailed->setAction([this] { upLoadContent(); });
    m_receiptView->hide();
    m_indicator->hide();
    m_btnFailed->hide();
    timeView()->raise();
}

void KDTalkTableViewRightCell::configuration(const Message &message)
{
    KDTalkTableViewCell::configuration(message);
    if (!message)
        return;
    switch (message->dataStatu) {
    case PelmoIMModel::StatuSending:
        m_receiptView->hide();
        m_indicator->startAnimating();
        m_btnFailed->hide();
        break;
    case PelmoIMModel::StatuDone:
        m_indicator->hide();
        m_btnFailed->hide();
        if (message->reachStatu == 2) {
            showNamed(m_receiptView, QStringLiteral("yidu.png"));
            m_receiptView->show();
        } else if (message->reachStatu == 1
                   || (dynamic_cast<const TalkData *>(message.get()) && message->talkId > 0)) {
            showNamed(m_receiptView, QStringLiteral("fachu.png"));
            m_receiptView->show();
        }
        break;
    case PelmoIMModel::StatuFailed:
        m_receiptView->hide();
        m_indicator->hide();
        m_btnFailed->show();
        break;
    default:
        break;
    }
}

void KDTalkTableViewRightCell::layout()
{
    KDTalkTableViewCell::layout();
    backView()->move(rowWidth() - 55 - backView()->width(), backView()->y());
    placeStatusMarks(backView()->geometry());
}

void KDTalkTableViewRightCell::placeStatusMarks(const QRect &beside)
{
    auto place = [&beside](QWidget *mark, int w, int h) {
        if (!mark->isHidden())
            mark->setGeometry(beside.x() - w - 5, beside.y() + (beside.height() - h) / 2, w, h);
    };
    place(m_receiptView, 27, 15);
    place(m_btnFailed, 25, 25);
    place(m_indicator, 15, 15);
}

void KDTalkTableViewRightCell::prepareForReuse()
{
    KDTalkTableViewCell::prepareForReuse();
    const int width = rowWidth();
    mLogo()->setGeometry(width - 50, 10, 40, 40);
    backView()->setGeometry(width - 70, 0, 30, 25);
    if (content())
        setFrame(content(), QRect(6, 6, 10, 10));
    m_receiptView->hide();
    m_indicator->hide();
    m_btnFailed->hide();
}

void KDTalkTableViewRightCell::upLoadContent()
{
    QPointer<KDTalkTableViewRightCell> self(this);
    // The sheet says why the send failed, when that is known.
    const QString why = talkData() ? talkData()->failReason : QString();
    auto *sheet = new ActionSheet(why, QStringLiteral("取消"), QString(),
                                  {QStringLiteral("重发"), QStringLiteral("删除")}, [self](int, const QString &title) {
                                      if (self)
                                          self->failedSheetClicked(title);
                                  });
    sheet->show(Window::keyWindow());
}

void KDTalkTableViewRightCell::failedSheetClicked(const QString &title)
{
    if (title == QStringLiteral("重发")) {
        if (!talkData() || talkData()->dataStatu == PelmoIMModel::StatuSending)
            return;
        if (auto *screen = delegate())
            screen->talkTableCellSendRetry(this, talkData());
    } else if (title == QStringLiteral("删除")) {
        deleteMessage();
    }
}
