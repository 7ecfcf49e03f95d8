#include "QVRMutiImagePickerGroupCell.h"

#include "QVRMutiImagePickerAssetCell.h"
#include "services/MediaLibrary.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QThreadPool>

QVRMutiImagePickerGroupCell::QVRMutiImagePickerGroupCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(CellStyle::Default, reuseIdentifier, parent)
{
    m_imageThumbnail = new ImageView(contentView());
    m_imageThumbnail->setContentMode(ImageView::ContentMode::AspectFill);
    // The name and count take the member's text size (15 at the standard one).
    m_labelName = new Label(contentView());
    m_labelName->setTextFont(UIStyle::scaledFont(15));
    m_labelCount = new QLabel(contentView());
    m_labelCount->setFont(UIStyle::scaledFont(15));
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
    // Every layout pass shows the album as it is now, so a photo added or
    // removed shows; a folder's listing changes only with its time stamp.
    const qint64 stamp = m_group.isEmpty() ? -1 : QFileInfo(m_group).lastModified().toMSecsSinceEpoch();
    if (m_group != m_listedGroup || stamp != m_listedStamp) {
        m_files = m_group.isEmpty() ? QStringList() : pictureFiles(m_group);
        m_listedGroup = m_group;
        m_listedStamp = stamp;
    }
    m_labelCount->setText(QString::number(m_files.size()));
    m_labelName->setText(m_group.isEmpty() ? QString() : QFileInfo(m_group).fileName());

    // The poster: the album's last photo, as the photo library shows it. A
    // photo replaced under its name has another size or time.
    const QString poster = m_files.isEmpty() ? QString() : m_files.last();
    QString key;
    if (!poster.isEmpty()) {
        const QFileInfo info(poster);
        key = poster + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|')
              + QString::number(info.lastModified().toMSecsSinceEpoch());
    }
    if (key == m_posterKey)
        return;
    m_posterKey = key;
    m_imageThumbnail->setImage(QImage());
    const quint64 mine = ++*m_ticket;
    if (poster.isEmpty())
        return;
    // Decoding a photo not yet kept takes tens of milliseconds: off the main
    // thread, and only the latest poster asked for lands.
    QPointer<QVRMutiImagePickerGroupCell> self(this);
    const std::shared_ptr<std::atomic<quint64>> ticket = m_ticket;
    QThreadPool::globalInstance()->start([self, poster, ticket, mine] {
        if (ticket->load() != mine)
            return;
        const QImage image = QVRMutiImagePickerAssetCell::squareThumbnail(poster, 120);
        QMetaObject::invokeMethod(
            qApp,
            [self, ticket, mine, image] {
                if (self && ticket->load() == mine)
                    self->m_imageThumbnail->setImage(image);
            },
            Qt::QueuedConnection);
    });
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
