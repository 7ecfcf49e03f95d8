/*
 * Shows video messages as a masked thumbnail with a play arrow and a length in seconds, and keeps
 * them current while files are transferred. KDTalkVedioContent builds and fills the views for both
 * rows; each row overrides layout() to place the thumbnail and gives the bubble, hidden at
 * construction, the same geometry. Transfer notifications are first matched against the row's
 * current message. A match leads back to configuration(), except for upload progress, which only
 * updates a bar on the thumbnail.
 */
#include "KDTalkTableViewVedioCell.h"

#include "ChatCellImages.h"
#include "KDTalkBubbleView.h"
#include "KDTalkTableCellDelegate.h"

#include "Core/Screens/PelmoImage.h"
#include "Image/CacheImageView.h"
#include "Profession/Message/Model/PelmoIMModel.h"
#include "Profession/FileTransfer/Model/PelmoDownloadFileModel.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Model/File/PelmoTransportNotification.h"
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "component/control/attach/AvatarImageView.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "utils/ChosenFontScale.h"
#include "ui/ViewController.h"

#include <QProgressBar>

QSizeF KDTalkVedioContent::imageSize(float ratio)
{
    if (ratio == 0)
        return QSizeF(112, 150);
    if (ratio <= 1)
        return QSizeF(150.0f * ratio, 150);
    return QSizeF(200, 200.0f / ratio);
}

// The thumbnail hangs on the content view, not on the bubble, so it stays visible when the rows
// hide the bubble. Arrow and length label are its children and move with it.
KDTalkVedioContent::KDTalkVedioContent(KDTalkTableViewCell *cell, const QRect &frame)
    : m_cell(cell), m_thumbnail(new KDTalkMaskedImageView(cell->contentView()))
{
    m_thumbnail->setGeometry(frame);
    m_thumbnail->setContentMode(ImageView::ContentMode::AspectFill);
    m_arrowView = new ImageView(m_thumbnail);
    m_arrowView->setGeometry(0, 0, 30, 30);
    m_arrowView->setImage(ChatCellImages::image(QStringLiteral("vedio_play")));
    PelmoImage::setImageName(m_arrowView, QStringLiteral("vedio_play"));
    m_arrowView->hide();
    m_sizeLabel = new Label(m_thumbnail);
    m_sizeLabel->setTextColor(Qt::white);
    m_sizeLabel->setTextAlignment(Qt::AlignCenter);
    m_sizeLabel->setStyleSheet(QStringLiteral("background: transparent;"));
}

void KDTalkVedioContent::configure(const QRect &frame)
{
    const auto message = m_cell->talkData();
    const QSize size = imageSize(message->getPicRadio()).toSize();
    // Only the frame's top left corner is used; the size follows from the picture's ratio.
    m_thumbnail->setGeometry(QRect(frame.topLeft(), size));
    const int w = size.width(), h = size.height();
    // Both are centred across, with the length below the arrow: on 112 x 150 the arrow goes to
    // (41, 60) and the label's line is based on (0, 95).
    m_arrowView->move(w / 2 - 15, h / 2 - 15);
    m_sizeLabel->setTextFont(ChosenFontScale::font(13));
    m_sizeLabel->setGeometry(KDTalkTableViewCell::grownLine(w / 2 - 56, h / 2 - 10 + 30, 112, 20, 13.0));
    const auto file = message->vedioFileModel();
    // A missing file model or a play time of 0 is shown as one second.
    const int seconds = file && file->playTime != 0 ? file->playTime : 1;
    m_sizeLabel->setText(QStringLiteral("%1秒").arg(seconds));
    // Must follow the resize, because the sent row derives its left edge from the thumbnail's
    // width.
    m_cell->layout();
    if (file && !file->preFileUrl.isEmpty()) {
        m_arrowView->hide();
        // The load may end after the row has been deleted; the QPointer is null by then and the
        // callback does nothing. Until the load has finished the arrow stays hidden.
        QPointer<ImageView> arrow(m_arrowView);
        CacheImageView::setImageWithURL(
            m_thumbnail, message->vedioScreenshotsKey(),
            [arrow](const QImage &, const QByteArray &, const QVRImageError &, bool finished, int, const QString &) {
                if (arrow && finished)
                    arrow->show();
            });
    } else {
        // A late screenshot of the message shown before must not land here.
        CacheImageView::setCurrentURL(m_thumbnail, QVariant());
        m_arrowView->show();
        m_thumbnail->setImage(ChatCellImages::image(QStringLiteral("vedio_play_back.png")));
        PelmoImage::setImageName(m_thumbnail, QStringLiteral("vedio_play_back.png"));
    }
}

void KDTalkVedioContent::tap()
{
    if (auto *screen = dynamic_cast<KDTalkTableCellDelegate *>(m_cell->controller()))
        screen->talkTableCellLookVedioAction(m_cell, m_cell->talkData());
}

// ---- received ----

KDTalkTableViewVedioLeftCell::KDTalkTableViewVedioLeftCell(const QString &reuseIdentifier, qint64 talkType,
                                                           QWidget *parent)
    : KDTalkTableViewLeftCell(reuseIdentifier, talkType, parent),
      m_vedio(std::make_unique<KDTalkVedioContent>(this, QRect(55, 20, 112, 120)))
{
    setContent(m_vedio->thumbnail());
    m_vedio->thumbnail()->setMaskName(QStringLiteral("ReceiverTextNodeBkg"));
    addTap(m_vedio->thumbnail(), [this] { m_vedio->tap(); });
    backView()->hide();
    // The thumbnail was created after the base class's views and would stack above its siblings,
    // so the time is brought to the front again.
    timeView()->raise();
    observeTransfers([this](const Notification &note, bool) { downloadStatuChange(note); });
}

KDTalkTableViewVedioLeftCell::~KDTalkTableViewVedioLeftCell() = default;

void KDTalkTableViewVedioLeftCell::downloadStatuChange(const Notification &notification)
{
    const auto record = PelmoTransportNotification::recordOf<PelmoDownloadFileModel>(notification.object);
    if (!record || !talkData())
        return;
    const auto file = talkData()->vedioFileModel();
    // Downloads are matched by address. The check for an empty one keeps a file without an address
    // from matching a record that has none either.
    if (file && !file->url.isEmpty() && record->url == file->url)
        configuration(talkData());
}

void KDTalkTableViewVedioLeftCell::configuration(const Message &message)
{
    KDTalkTableViewLeftCell::configuration(message);
    if (message)
        m_vedio->configure(QRect(55, 20, 112, 120));
}

void KDTalkTableViewVedioLeftCell::layout()
{
    if (!talkData())
        return;
    auto *thumbnail = m_vedio->thumbnail();
    const bool showTime = talkData()->showTime;
    const int time = showTime ? timeHeaderHeight() : 0;
    const int name = isDiscussion() ? 20 + senderNameGrowth() : 0;
    const int top = time + name;
    thumbnail->move(thumbnail->x(), top);
    backView()->setGeometry(thumbnail->geometry());
    // Both cases put the avatar 1 point below the time header: in a discussion, top already
    // contains the name's 20 points plus growth, and subtracting 19 plus growth leaves 1.
    mLogo()->move(mLogo()->x(), isDiscussion() ? top - 19 - senderNameGrowth() : top + 1);
}

void KDTalkTableViewVedioLeftCell::prepareForReuse()
{
    // Keeps a reused row from showing the previous sender's avatar.
    mLogo()->setImage(AvatarImageView::placeholder());
}

// ---- sent ----

KDTalkTableViewVedioRightCell::KDTalkTableViewVedioRightCell(const QString &reuseIdentifier, QWidget *parent)
    : KDTalkTableViewRightCell(reuseIdentifier, parent),
      m_vedio(std::make_unique<KDTalkVedioContent>(this, QRect(rowWidth() - 150, 0, 130, 120)))
{
    setContent(m_vedio->thumbnail());
    m_vedio->thumbnail()->setMaskName(QStringLiteral("SenderTextNodeBkg"));
    addTap(m_vedio->thumbnail(), [this] { m_vedio->tap(); });
    backView()->hide();
    timeView()->raise();
    // The flag separates a change of status from mere progress; uploadChange() handles the two
    // differently.
    observeTransfers([this](const Notification &note, bool status) { uploadChange(note, status); });
}

KDTalkTableViewVedioRightCell::~KDTalkTableViewVedioRightCell() = default;

QProgressBar *KDTalkTableViewVedioRightCell::progressView() const
{
    // isHidden() tells whether the bar itself was hidden, so a bar that was shown counts even
    // while its window is not on screen.
    return m_progressView && !m_progressView->isHidden() ? m_progressView.data() : nullptr;
}

void KDTalkTableViewVedioRightCell::removeProgress()
{
    // The bar is hidden, not deleted, and uploadChange() shows it again for the next upload.
    if (m_progressView)
        m_progressView->hide();
    m_progressMessage = nullptr;
}

void KDTalkTableViewVedioRightCell::uploadChange(const Notification &notification, bool status)
{
    const auto record = PelmoTransportNotification::recordOf<PelmoUploadFileModel>(notification.object);
    // Uploads are matched by transport id, unlike downloads, which the received row matches by
    // address.
    if (!record || !talkData() || quint64(record->transportId()) != talkData()->relateTransportId)
        return;
    if (status) {
        // Statuses 2 and 3 take the bar away; other statuses leave it. The row is configured again
        // in either case.
        if (record->transportStatus() == 3 || record->transportStatus() == 2)
            removeProgress();
        configuration(talkData());
        return;
    }
    auto *thumbnail = m_vedio->thumbnail();
    if (!m_progressView) {
        m_progressView = new QProgressBar(thumbnail);
        m_progressView->setRange(0, 1000);
        m_progressView->setTextVisible(false);
    }
    // Inside the visible thumbnail, also for a landscape video.
    const int top = std::min(110, thumbnail->height() - 10);
    // On 75 x 150 the bar lies at height 110 and is 65 wide; on 200 x 100 it lies at 90 and is 110
    // wide.
    m_progressView->setGeometry(5, std::max(0, top), std::min(110, thumbnail->width() - 10), 10);
    // Progress is a fraction scaled to the bar's range of 1000, so 0.25 becomes 250.
    m_progressView->setValue(int(record->transportProgress() * 1000));
    m_progressView->show();
    m_progressView->raise();
    // Kept only to compare identity in configuration(); it does not own the message and must not
    // be dereferenced.
    m_progressMessage = talkData().get();
}

void KDTalkTableViewVedioRightCell::configuration(const Message &message)
{
    KDTalkTableViewRightCell::configuration(message);
    if (!message)
        return;
    // The bar belongs to the upload of the message it was shown for.
    if (m_progressMessage && m_progressMessage != message.get())
        removeProgress();
    m_vedio->configure(QRect(rowWidth() - 150, 0, 112, 120));
}

void KDTalkTableViewVedioRightCell::layout()
{
    if (!talkData())
        return;
    auto *thumbnail = m_vedio->thumbnail();
    const int top = talkData()->showTime ? timeHeaderHeight() : 0;
    // The right edge stays 55 points from the row's end whatever the width: in a row of 375, a
    // thumbnail 112 wide starts at 208.
    thumbnail->move(rowWidth() - 55 - thumbnail->width(), top);
    // Marks and bubble take the thumbnail's geometry, so they come after the move.
    placeStatusMarks(thumbnail->geometry());
    backView()->setGeometry(thumbnail->geometry());
    mLogo()->move(rowWidth() - 50, top + 1);
}
