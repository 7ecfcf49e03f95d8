#include "QVRMutiImagePickerAssetCell.h"

#include "QVRMutiImagePickerAssetCellDelegate.h"
#include "services/ThumbnailStore.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QThreadPool>

QVRMutiImagePickerAssetCell::QVRMutiImagePickerAssetCell(const QString &reuseIdentifier, QWidget *parent)
    : CollectionViewCell(reuseIdentifier, parent)
{
    m_imageThumbnail = new ImageView(contentView());
    m_imageThumbnail->setContentMode(ImageView::ContentMode::AspectFill);
    m_selectThumbnail = new Button(contentView());
    m_selectThumbnail->resize(40, 40);
    connect(m_selectThumbnail, &Button::clicked, this, [this] { imageSelect(); });
}

void QVRMutiImagePickerAssetCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    m_imageThumbnail->setGeometry(contentView()->rect());
    m_selectThumbnail->move(contentView()->width() - 40, 0);
}

QVRMutiImagePickerAssetCell::~QVRMutiImagePickerAssetCell()
{
    ++*m_ticket;
}

void QVRMutiImagePickerAssetCell::hideEvent(QHideEvent *event)
{
    CollectionViewCell::hideEvent(event);
    // Hidden itself, not with its screen: the grid put it back for reuse.
    if (isHidden())
        ++*m_ticket;
}

QImage QVRMutiImagePickerAssetCell::squareThumbnail(const QString &path, int side)
{
    // The kept thumbnail, else scaled decoding (the first frame for videos).
    return ThumbnailStore::thumbnail(path, side);
}

void QVRMutiImagePickerAssetCell::configuration(const QVRALAssetPtr &asset)
{
    m_asset = asset;
    m_selectThumbnail->setSelected(asset && asset->selected());
    m_imageThumbnail->setImage(QImage());
    // Names the photo: a reload that puts another one here is no longer
    // the item pressed, while its thumbnail arriving changes nothing.
    setAccessibleName(asset ? QFileInfo(asset->asset()).fileName() : QString());
    if (!asset) {
        ++*m_ticket;
        return;
    }
    // Decoded off the main thread: a screen of camera photos took about a
    // second to open, and scrolling stalled on every new row. A reused
    // cell takes only the picture of the asset it shows by then, and a
    // photo it no longer shows when its turn comes is not read at all, so
    // scrolling through a big album does not queue every photo passed.
    QPointer<QVRMutiImagePickerAssetCell> self(this);
    const QString path = asset->asset();
    const std::shared_ptr<std::atomic<quint64>> ticket = m_ticket;
    const quint64 mine = ++*ticket;
    QThreadPool::globalInstance()->start([self, asset, path, ticket, mine] {
        if (ticket->load() != mine)
            return;
        const QImage thumbnail = squareThumbnail(path, kThumbnailSide);
        QMetaObject::invokeMethod(
            qApp,
            [self, asset, thumbnail] {
                if (self && self->m_asset == asset)
                    self->m_imageThumbnail->setImage(thumbnail);
            },
            Qt::QueuedConnection);
    });
}

void QVRMutiImagePickerAssetCell::imageLook()
{
    if (m_delegate)
        m_delegate->lookImageWithAsset(m_asset, this);
}

void QVRMutiImagePickerAssetCell::imageSelect()
{
    if (m_selectThumbnail->isSelected()) {
        m_selectThumbnail->setSelected(false);
        if (m_delegate)
            m_delegate->unSelectAsset(m_asset, this);
        return;
    }
    if (m_delegate && !m_delegate->coundSelectAsset(m_asset, this))
        return;
    m_selectThumbnail->setSelected(true);
    // A small bounce of the check mark.
    const QPoint origin = m_selectThumbnail->pos();
    auto *bounce = new QSequentialAnimationGroup(m_selectThumbnail);
    auto *grow = new QPropertyAnimation(m_selectThumbnail, "geometry");
    grow->setDuration(100);
    grow->setEndValue(QRect(origin.x() - 1, origin.y() - 1, 42, 42));
    auto *shrink = new QPropertyAnimation(m_selectThumbnail, "geometry");
    shrink->setDuration(100);
    shrink->setEndValue(QRect(origin.x() + 1, origin.y() + 1, 38, 38));
    bounce->addAnimation(grow);
    bounce->addAnimation(shrink);
    QPointer<Button> button = m_selectThumbnail;
    connect(bounce, &QAbstractAnimation::finished, m_selectThumbnail, [button, origin] {
        if (button)
            button->setGeometry(origin.x(), origin.y(), 40, 40);
    });
    bounce->start(QAbstractAnimation::DeleteWhenStopped);
    if (m_delegate)
        m_delegate->selectAsset(m_asset, this);
}
