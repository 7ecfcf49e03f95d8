/*
 * Shows a picture message as a thumbnail, with one shared content object doing the loading and
 * drawing for the received and the sent row. Configuration starts a load, which sizes the
 * thumbnail from the ratio, tries the memory cache and otherwise asks the downloader. Each picture
 * drawn makes the row lay itself out again and gets a new border. The rows keep only the placing,
 * since the left and right edges differ. A load that failed is remembered and repeated when the
 * connection comes back.
 */
#include "KDTalkTableViewImageCell.h"

#include "ChatCellImages.h"
#include "KDTalkBubbleView.h"
#include "KDTalkTableCellDelegate.h"

#include "Core/Network/ConnectionWatch.h"

#include "Cache/QVRFileCache.h"
#include "Image/NSImageUtil.h"
#include "Image/QVRImageDownloader.h"
#include "Profession/Message/Model/PelmoIMModel.h"
#include "Core/Model/File/PelmoTransportNotification.h"
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "foundation/NotificationCenter.h"
#include "ui/ViewController.h"

#include <QGuiApplication>
#include <QScreen>

// The ratio is width over height: 0.5 gives 75 x 150 and 2 gives 200 x 100. Zero is handled first,
// as it stands for an unknown ratio and would otherwise give a width of 0.
QSizeF KDTalkImageContent::imageSize(float ratio)
{
    if (ratio == 0)
        return QSizeF(50, 50);
    if (ratio <= 1)
        return QSizeF(150.0f * ratio, 150);
    return QSizeF(200, 200.0f / ratio);
}

KDTalkImageContent::KDTalkImageContent(KDTalkTableViewCell *cell, QWidget *thumbnailParent, const QPoint &origin,
                                       bool sent)
    : m_cell(cell), m_thumbnail(new KDTalkMaskedImageView(thumbnailParent)), m_sent(sent)
{
    m_thumbnail->setGeometry(QRect(origin, QSize(50, 50)));
    m_thumbnail->setContentMode(ImageView::ContentMode::ScaleToFill);
    QPointer<KDTalkTableViewCell> alive(cell);
    // The callback captures this, so the destructor has to remove the observer by its token. A row
    // whose last load did not fail, or that holds no message, ignores the notification.
    m_regainedToken = NotificationCenter::defaultCenter().addObserver(
        ConnectionWatch::kRegainedNotification, [this, alive](const Notification &) {
            if (alive && m_loadFailed && m_cell->talkData())
                downLoadImage();
        });
}

KDTalkImageContent::~KDTalkImageContent()
{
    NotificationCenter::defaultCenter().removeObserver(m_regainedToken);
}

namespace {

// The two row classes share no base that offers image(), so each type is tried in turn; another
// kind of cell gives null.
KDTalkImageContent *imageContentOf(KDTalkTableViewCell *cell)
{
    if (auto *left = qobject_cast<KDTalkTableViewImageLeftCell *>(cell))
        return left->image();
    if (auto *right = qobject_cast<KDTalkTableViewImageRightCell *>(cell))
        return right->image();
    return nullptr;
}

}  // namespace

// The row must hold a message: the callers check that before, as it is dereferenced here without a
// test.
void KDTalkImageContent::downLoadImage()
{
    const auto message = m_cell->talkData();
    m_loadFailed = false;
    const float ratio = message->getPicRadio();
    const QSize size = imageSize(ratio).toSize();
    m_thumbnail->resize(size);
    m_cell->layout();
    if (!m_sent) {
        // The placeholder is drawn with canTap false, so a received row does not open the viewer
        // until its real picture is there.
        drawImage(ChatCellImages::image(QStringLiteral("ReceiverImageNodeBkg")), ratio, false, false);
    }
    const QString key = message->smallImageKeyDescription();
    const QVariant cached = key.isEmpty() ? QVariant() : QVRFileCache::shareCache().memoryCachedObject(key);
    if (cached.canConvert<QImage>() && !cached.value<QImage>().isNull()) {
        drawImage(cached.value<QImage>(), ratio, false, true);
        return;
    }
    // A sent row has no placeholder, so the picture left from the row's previous message is
    // cleared while the new one loads.
    if (m_sent)
        m_thumbnail->setImage(QImage());
    if (key.isEmpty())
        return;
    // The answer can come after the row was deleted or given another message, so it holds a
    // guarded pointer and a weak reference instead of this, and keeps neither alive.
    QPointer<KDTalkTableViewCell> cell(m_cell);
    std::weak_ptr<PelmoIMModel> asked = message;
    QVRImageDownloader::shareDownLoader().downloadImageWithURL(
        key, {},
        [cell, asked, ratio](const QImage &image, const QByteArray &, const QVRImageError &error, bool, int,
                             const QString &) {
            // Drawn later on the main thread, and only for the message the
            // row still shows.
            const bool failed = image.isNull() && !error.isNull();
            // The queued call runs in the application object's thread, where widgets may be
            // touched, and all checks on the row are made there.
            QMetaObject::invokeMethod(
                qApp,
                [cell, asked, ratio, image, failed] {
                    const auto message = asked.lock();
                    if (!cell || !message || cell->talkData() != message)
                        return;
                    KDTalkImageContent *content = imageContentOf(cell.data());
                    if (!content)
                        return;
                    // Set only after the message check, so a late failure for an earlier message
                    // does not trigger a reload. An empty image without an error changes nothing.
                    if (failed)
                        content->m_loadFailed = true;
                    else if (!image.isNull())
                        content->drawImage(image, ratio, true, true);
                },
                Qt::QueuedConnection);
        },
        QVRImageCacheDefault);
}

void KDTalkImageContent::drawImage(const QImage &image, float ratio, bool animation, bool canTap)
{
    delete m_border;
    // Copies of a QImage share their cacheKey, so drawing the picture already shown neither sets
    // it again nor repeats the fade.
    if (image.cacheKey() != m_thumbnail->image().cacheKey()) {
        m_thumbnail->setImage(image);
        if (animation)
            m_thumbnail->fadeIn(kFadeMilliseconds);
    }
    m_smallImage = image;
    m_tappable = m_sent || canTap;
    // Without a ratio the thumbnail was 50 x 50 until now; the picture's own size replaces that,
    // held to the limit of 200 x 150. Device independent means that 300 pixels at a pixel ratio of
    // 2 count as 150.
    if (ratio == 0) {
        const QSizeF fitted = NSImageUtil::limitSize(image.deviceIndependentSize(), QSizeF(200, 150));
        m_thumbnail->resize(fitted.toSize());
    }
    // The thumbnail takes its final place before the border is made from its geometry. The old
    // border is already deleted, so the placeBorder call within layout returns early.
    m_cell->layout();
    // The bubble's outline as a border one device pixel wider all round.
    auto *border = new KDTalkBubbleView(m_thumbnail->parentWidget());
    border->setProperty("tag", kBorderTag);
    border->setImageName(m_sent ? QStringLiteral("SenderImageNodeBkg") : QStringLiteral("ReceiverImageNodeBkg"));
    border->show();
    border->lower();
    m_border = border;
    placeBorder();
}

QWidget *KDTalkImageContent::border() const
{
    return m_border;
}

void KDTalkImageContent::placeBorder()
{
    if (!m_border)
        return;
    // One device pixel, at least one point on a widget grid.
    const qreal scale = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1;
    // Pixel ratios of 1, 2 and 3 all give 1, the last through the max, as 1/3 rounds to 0. A
    // thumbnail of 150 x 150 at (55, 20) gets a border of 152 x 152 at (54, 19).
    const int grow = std::max(1, qRound(1 / scale));
    m_border->setGeometry(m_thumbnail->geometry().adjusted(-grow, -grow, grow, grow));
}

void KDTalkImageContent::tap()
{
    const auto message = m_cell->talkData();
    if (!message || message->dataStatu == PelmoIMModel::StatuSending || !m_tappable)
        return;
    if (auto *screen = dynamic_cast<KDTalkTableCellDelegate *>(m_cell->controller()))
        screen->talkTableCellLookImageAction(m_cell, message, m_thumbnail);
}

// ---- received ----

KDTalkTableViewImageLeftCell::KDTalkTableViewImageLeftCell(const QString &reuseIdentifier, qint64 talkType,
                                                           QWidget *parent)
    : KDTalkTableViewLeftCell(reuseIdentifier, talkType, parent),
      m_image(std::make_unique<KDTalkImageContent>(this, contentView(), QPoint(55, 20), false))
{
    setContent(m_image->thumbnail());
    m_image->thumbnail()->setMaskName(QStringLiteral("ReceiverTextNodeBkg"));
    addTap(m_image->thumbnail(), [this] { m_image->tap(); });
    // The border draws the outline here, so the ordinary bubble stays hidden; layout still keeps
    // its geometry equal to the thumbnail's.
    backView()->hide();
    timeView()->raise();
}

KDTalkTableViewImageLeftCell::~KDTalkTableViewImageLeftCell() = default;

void KDTalkTableViewImageLeftCell::configuration(const Message &message)
{
    KDTalkTableViewLeftCell::configuration(message);
    if (message)
        m_image->downLoadImage();
}

void KDTalkTableViewImageLeftCell::layout()
{
    if (!talkData())
        return;
    auto *thumbnail = m_image->thumbnail();
    const bool showTime = talkData()->showTime;
    const int time = showTime ? timeHeaderHeight() : 0;
    const int name = isDiscussion() ? 24 + senderNameGrowth() : 0;
    const int top = time + name;
    thumbnail->move(thumbnail->x(), top);
    backView()->setGeometry(thumbnail->geometry());
    // In a discussion the name growth cancels out: top is time + 24 + growth, so the avatar lands
    // at time + 9 at any font size.
    mLogo()->move(mLogo()->x(), isDiscussion() ? top - 15 - senderNameGrowth() : top + 1);
    m_image->placeBorder();
}

void KDTalkTableViewImageLeftCell::prepareForReuse()
{
    // Passes over the left cell's version, which would put the content at x 15. Layout keeps the
    // thumbnail's x, so it would not return to 55.
    QVRNoneSeparatorCell::prepareForReuse();
}

// ---- sent ----

KDTalkTableViewImageRightCell::KDTalkTableViewImageRightCell(const QString &reuseIdentifier, QWidget *parent)
    : KDTalkTableViewRightCell(reuseIdentifier, parent),
      m_image(std::make_unique<KDTalkImageContent>(this, contentView(), QPoint(rowWidth() - 70, 0), true))
{
    setContent(m_image->thumbnail());
    m_image->thumbnail()->setMaskName(QStringLiteral("SenderTextNodeBkg"));
    addTap(m_image->thumbnail(), [this] { m_image->tap(); });
    backView()->hide();
    timeView()->raise();

    // The upload's state changes redraw the row; its progress is not shown.
    observeTransfers([this](const Notification &note, bool status) {
        // Progress notes and other messages' transfers are dropped; only a state change of this
        // row's own upload goes on.
        const auto record = PelmoTransportNotification::recordOf<PelmoUploadFileModel>(note.object);
        if (!status || !record || !talkData() || quint64(record->transportId()) != talkData()->relateTransportId)
            return;
        configuration(talkData());
    });
}

KDTalkTableViewImageRightCell::~KDTalkTableViewImageRightCell() = default;

void KDTalkTableViewImageRightCell::configuration(const Message &message)
{
    KDTalkTableViewRightCell::configuration(message);
    if (!message)
        return;
    m_image->downLoadImage();
    layout();
}

void KDTalkTableViewImageRightCell::layout()
{
    if (!talkData())
        return;
    auto *thumbnail = m_image->thumbnail();
    const int top = talkData()->showTime ? timeHeaderHeight() : 0;
    // The x is worked out anew from the width each time. In a row of 375, a thumbnail of 150
    // starts at 170 and ends at 320, 5 points before the avatar at 325.
    thumbnail->move(rowWidth() - 55 - thumbnail->width(), top);
    placeStatusMarks(thumbnail->geometry());
    backView()->setGeometry(thumbnail->geometry());
    mLogo()->move(rowWidth() - 50, top + 1);
    m_image->placeBorder();
}

void KDTalkTableViewImageRightCell::prepareForReuse()
{
    QVRNoneSeparatorCell::prepareForReuse();
}
