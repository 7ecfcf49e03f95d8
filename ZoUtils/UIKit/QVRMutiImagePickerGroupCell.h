#pragma once

// A row of the album list: the album's poster picture, its name and its
// number of photos. An album is a folder of the photo album.

#include "ui/TableViewCell.h"

#include <atomic>
#include <memory>

class ImageView;
class Label;
class QLabel;

class QVRMutiImagePickerGroupCell : public TableViewCell {
    Q_OBJECT
public:
    explicit QVRMutiImagePickerGroupCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    // The whole name; a long one shows cut with an ellipsis.
    Label *labelName() const { return m_labelName; }
    QLabel *labelCount() const { return m_labelCount; }
    ImageView *imageThumbnail() const { return m_imageThumbnail; }
    QString group() const { return m_group; }
    void setGroup(const QString &folder);

    // Shows the group's poster, count and name (after every layout pass).
    // The folder is listed again only when it changed, and the poster is
    // read off the main thread: it lands a moment later.
    void configuration();

    // The picture and video files of an album folder, by name.
    static QStringList pictureFiles(const QString &folder);

protected:
    void layoutSubviews() override;

private:
    Label *m_labelName;
    QLabel *m_labelCount;
    ImageView *m_imageThumbnail;
    QString m_group;
    // What the last listing and poster read were made from.
    QString m_listedGroup;
    qint64 m_listedStamp = -1;
    QStringList m_files;
    QString m_posterKey;
    std::shared_ptr<std::atomic<quint64>> m_ticket = std::make_shared<std::atomic<quint64>>(0);
};
