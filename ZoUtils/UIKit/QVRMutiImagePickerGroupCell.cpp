#include "QVRMutiImagePickerGroupCell.h"

#include "QVRMutiImagePickerAssetCell.h"
#include "services/MediaLibrary.h"
#include "ui/ImageView.h"

#include <QFileInfo>
#include <QLabel>

QVRMutiImagePickerGroupCell::QVRMutiImagePickerGroupCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(CellStyle::Default, reuseIdentifier, parent)
{
    m_imageThumbnail = new ImageView(contentView());
    m_imageThumbnail->setContentMode(ImageView::ContentMode::AspectFill);
    m_labelName = new QLabel(contentView());
    m_labelCount = new QLabel(contentView());
    m_labelCount->setStyleSheet(QStringLiteral("color: #888888;"));
}

QStringList QVRMutiImagePickerGroupCell::pictureFiles(const QString &folder)
{
    // Every asset of the album counts, videos too.
    return MediaLibrary::mediaFiles(folder);
}

void QVRMutiImagePickerGroupCell::setGroup(const QString &folder)
{
    m_group = folder;
    configuration();
}

void QVRMutiImagePickerGroupCell::configuration()
{
    const QStringList files = pictureFiles(m_group);
    m_labelCount->setText(QString::number(files.size()));
    m_labelName->setText(m_group.isEmpty() ? QString() : QFileInfo(m_group).fileName());
    if (m_shownGroup != m_group || m_imageThumbnail->image().isNull()) {
        m_shownGroup = m_group;
        // The poster: the album's last photo, as the photo library shows it.
        m_imageThumbnail->setImage(files.isEmpty() ? QImage()
                                                   : QVRMutiImagePickerAssetCell::squareThumbnail(files.last(), 120));
    }
}

void QVRMutiImagePickerGroupCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int h = contentView()->height();
    m_imageThumbnail->setGeometry(10, 5, std::max(0, h - 10), std::max(0, h - 10));
    m_labelName->setGeometry(h + 10, 0, std::max(0, contentView()->width() - h - 80), h);
    m_labelCount->setGeometry(contentView()->width() - 70, 0, 60, h);
    m_labelCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    configuration();
}
