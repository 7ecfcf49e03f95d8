#pragma once

// A cell of the photo grid: the thumbnail (a tap opens the review) and the
// check-mark button. The grid decides what is a tap on the thumbnail (its
// press rules: the item pressed, not moved under the finger) and calls
// imageLook. The cell never changes the wrapper's `selected`: its
// delegate does.

#include "QVRALAsset.h"
#include "ui/CollectionViewCell.h"

#include <atomic>
#include <memory>

class Button;
class ImageView;
class QVRMutiImagePickerAssetCellDelegate;

class QVRMutiImagePickerAssetCell : public CollectionViewCell {
    Q_OBJECT
public:
    static constexpr int kThumbnailSide = 160;

    explicit QVRMutiImagePickerAssetCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    ~QVRMutiImagePickerAssetCell() override;

    ImageView *imageThumbnail() const { return m_imageThumbnail; }
    Button *selectThumbnail() const { return m_selectThumbnail; }
    QVRALAssetPtr asset() const { return m_asset; }
    QVRMutiImagePickerAssetCellDelegate *delegate() const { return m_delegate; }
    // Not owned; must outlive the cell or be cleared.
    void setDelegate(QVRMutiImagePickerAssetCellDelegate *delegate) { m_delegate = delegate; }

    void configuration(const QVRALAssetPtr &asset);
    void imageLook();
    void imageSelect();

    // A square thumbnail of a picture file (kept on disk); null when it
    // does not decode.
    static QImage squareThumbnail(const QString &path, int side);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    ImageView *m_imageThumbnail;
    Button *m_selectThumbnail;
    QVRALAssetPtr m_asset;
    QVRMutiImagePickerAssetCellDelegate *m_delegate = nullptr;
    // Moves on with every configuration: a pending read of an older one
    // sees it and stops.
    std::shared_ptr<std::atomic<quint64>> m_ticket = std::make_shared<std::atomic<quint64>>(0);
};
