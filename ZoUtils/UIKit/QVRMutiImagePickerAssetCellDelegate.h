#pragma once

// The photo grid screen, as a grid cell sees it.

#include "QVRALAsset.h"

class QVRMutiImagePickerAssetCell;

class QVRMutiImagePickerAssetCellDelegate {
public:
    virtual ~QVRMutiImagePickerAssetCellDelegate() = default;
    virtual void selectAsset(const QVRALAssetPtr &asset, QVRMutiImagePickerAssetCell *cell) = 0;
    virtual void unSelectAsset(const QVRALAssetPtr &asset, QVRMutiImagePickerAssetCell *cell) = 0;
    // false refuses the tick (for example at the maximum count).
    virtual bool coundSelectAsset(const QVRALAssetPtr &asset, QVRMutiImagePickerAssetCell *cell)
    {
        Q_UNUSED(asset) Q_UNUSED(cell)
        return true;
    }
    // The thumbnail was tapped.
    virtual void lookImageWithAsset(const QVRALAssetPtr &asset, QVRMutiImagePickerAssetCell *cell)
    {
        Q_UNUSED(asset) Q_UNUSED(cell)
    }
};
