#pragma once

// A row of the album list: the album's poster picture, its name and its
// number of photos. An album is a folder of the photo album.

#include "ui/TableViewCell.h"

class ImageView;
class QLabel;

class QVRMutiImagePickerGroupCell : public TableViewCell {
    Q_OBJECT
public:
    explicit QVRMutiImagePickerGroupCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QLabel *labelName() const { return m_labelName; }
    QLabel *labelCount() const { return m_labelCount; }
    ImageView *imageThumbnail() const { return m_imageThumbnail; }
    QString group() const { return m_group; }
    void setGroup(const QString &folder);

    // Shows the group's poster, count and name (after every layout pass).
    void configuration();

    // The picture and video files of an album folder, by name.
    static QStringList pictureFiles(const QString &folder);

protected:
    void layoutSubviews() override;

private:
    QLabel *m_labelName;
    QLabel *m_labelCount;
    ImageView *m_imageThumbnail;
    QString m_group;
    QString m_shownGroup;
};
