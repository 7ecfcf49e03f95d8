#include "QVRShowFileCells.h"

#include "Core/Screens/PelmoImage.h"
#include "Foundation/NSStrUtil.h"
#include "Image/CacheImageView.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "UIKit/QVRActivityIndicatorView.h"
#include "ui/ImageView.h"

#include <QLabel>
#include <QMouseEvent>

static void initAttachResources()
{
    // The library is static: its resources register only when asked.
    static const bool done = [] {
        Q_INIT_RESOURCE(attach);
        return true;
    }();
    Q_UNUSED(done);
}

QImage AttachImages::image(const QString &name)
{
    initAttachResources();
    return PelmoImage::imageNamed(name);
}

QVRBaseShowFileCell::QVRBaseShowFileCell(QWidget *parent) : QWidget(parent) {}

void QVRBaseShowFileCell::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()))
        tap();
}

void QVRBaseShowFileCell::resizeEvent(QResizeEvent *)
{
    layoutCell();
}

QVRShowImageCell::QVRShowImageCell(QWidget *parent)
    : QVRBaseShowFileCell(parent), m_imageView(new ImageView(this)), m_indicator(new QVRActivityIndicatorView(this))
{
    m_imageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_indicator->hide();
}

void QVRShowImageCell::layoutCell()
{
    m_imageView->setGeometry(rect());
    m_indicator->setGeometry(width() / 2 - 10, height() / 2 - 10, 20, 20);
}

void QVRShowImageCell::configuration(const std::shared_ptr<PelmoFileModel> &file)
{
    // Same address: the load under way or the picture shown stays.
    if (url && file && url->url == file->url)
        return;
    const QImage loading = AttachImages::image(QStringLiteral("img_loading_for_talk"));
    m_imageView->setImage(loading);
    url = file;
    m_address = (file && NSStrUtil::notEmptyOrNull(file->url))
                    ? QStringLiteral("%1&th=%2").arg(file->url).arg(smallTag)
                    : QString();
    m_indicator->show();
    m_indicator->startAnimating();
    QPointer<QVRActivityIndicatorView> indicator = m_indicator;
    CacheImageView::setImageWithURL(
        m_imageView, m_address.isEmpty() ? QVariant() : QVariant(m_address), loading, QVRImageCacheDefault,
        QVRImageOptionLowPriority,
        [indicator](const QImage &, const QByteArray &, const QVRImageError &, bool, int, const QString &) {
            if (indicator) {
                indicator->stopAnimating();
                indicator->hide();
            }
        },
        true);
    if (m_address.isEmpty()) {
        m_indicator->stopAnimating();
        m_indicator->hide();
    }
}

void QVRShowImageCell::cancelCurrentImageLoad()
{
    url.reset();
    CacheImageView::cancelCurrentImageLoad(m_imageView);
}

void QVRShowImageCell::tap()
{
    if (url && delegate)
        delegate->showFileCell(this, url);
}

QVRShowVideoCell::QVRShowVideoCell(QWidget *parent)
    : QVRBaseShowFileCell(parent), m_imageView(new ImageView(this)), m_play(new ImageView(this))
{
    m_imageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_play->setContentMode(ImageView::ContentMode::AspectFit);
    m_play->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_play->setImage(AttachImages::image(QStringLiteral("vedio_play_icon")));
}

void QVRShowVideoCell::layoutCell()
{
    m_imageView->setGeometry(rect());
    const int side = qMin(width(), height()) / 2;
    m_play->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
}

void QVRShowVideoCell::configuration(const std::shared_ptr<PelmoFileModel> &file)
{
    url = file;
    const QImage back = AttachImages::image(QStringLiteral("vedio_play_back.png"));
    if (file && NSStrUtil::notEmptyOrNull(file->preFileUrl)) {
        CacheImageView::setImageWithURL(m_imageView, QStringLiteral("%1&th=%2").arg(file->preFileUrl).arg(smallTag),
                                        back);
    } else {
        CacheImageView::cancelCurrentImageLoad(m_imageView);
        m_imageView->setImage(back);
    }
}

void QVRShowVideoCell::tap()
{
    if (url && delegate)
        delegate->showFileCellLookVideo(this, url);
}

QVRShowFileCell::QVRShowFileCell(QWidget *parent)
    : QVRBaseShowFileCell(parent), m_icon(new ImageView(this)), m_countImage(new ImageView(this)),
      m_count(new QLabel(this))
{
    m_icon->setContentMode(ImageView::ContentMode::AspectFit);
    m_icon->setImage(AttachImages::image(QStringLiteral("attach_files")));
    m_countImage->setBackgroundColor(QColor(0xF2, 0x5B, 0x4B));
    m_countImage->setCornerRadius(9);
    m_count->setAlignment(Qt::AlignCenter);
    m_count->setStyleSheet(QStringLiteral("color: white; font-size: 11px; background: transparent;"));
    for (QWidget *w : {static_cast<QWidget *>(m_icon), static_cast<QWidget *>(m_countImage),
                       static_cast<QWidget *>(m_count)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QVRShowFileCell::layoutCell()
{
    m_icon->setGeometry(0, 4, width() - 12, height() - 8);
    m_countImage->setGeometry(width() - 22, 0, 20, 18);
    m_count->setGeometry(m_countImage->geometry());
}

void QVRShowFileCell::configurationList(const QList<std::shared_ptr<PelmoFileModel>> &files)
{
    m_attachments = files;
    m_hasList = true;
    m_count->setText(QString::number(files.size()));
}

void QVRShowFileCell::updateAnimatin()
{
    m_count->setText(QString::number(m_attachments.size()));
}

void QVRShowFileCell::tap()
{
    if (m_hasList && delegate)
        delegate->showFileCellLookAttachments(this, m_attachments);
}
