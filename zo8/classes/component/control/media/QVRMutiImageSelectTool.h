#pragma once

// Several photos from the album picker, handed back as ready-made images in
// the order the user ticked them: a QList<QVRImageSelectResultPtr>, or an
// invalid result when the user cancelled.
//   "QVRMutiSelectMaxCount": most photos (0 or less: no limit; 5 when
//     absent; 9 when the caller gives no init callback at all).
//   "selectImageOption" bit 1: photos start with the full-resolution flag.

#include "QVRMutiImagePickerViewController.h"

#include "UIKit/QVRBaseSelectImageTool.h"
#include "UIKit/QVRImageSelectResult.h"

#include <QList>
#include <QSize>

class QVRMutiImageSelectTool : public QVRBaseSelectImageTool, public QVRMutiImagePickerViewControllerDelegate {
public:
    static const QString &mutiSelectMaxCountKey();
    static qint64 mutiSelectMaxCount(const QVariantMap &options);
    static void setMutiSelectMaxCount(QVariantMap &options, qint64 count);

    // One result per asset, in the given order; one full-size picture in
    // memory at a time, the untouched file of a full-resolution photo stored
    // in the file cache. Full-screen pictures fit the bounds. Any thread.
    static QList<QVRImageSelectResultPtr> resultsForAssets(const QList<QVRALAssetPtr> &assets,
                                                           const QSize &fullScreenBounds);
    // Twice the window's size.
    static QSize fullScreenBounds();

    void operate(QObject *viewController, InitCallback initCallback, CompleteCallback completeCallback) override;
    void selectFromLibrary();
    void selectFromLibrary(int unused) { Q_UNUSED(unused) selectFromLibrary(); }

    void didFinishPickingAssets(QVRMutiImagePickerViewController *picker, const QList<QVRALAssetPtr> &assets) override;
    void didCancelPickingAssets(QVRMutiImagePickerViewController *picker) override;

private:
    bool m_hasObject = false;
    bool m_answered = false;
};

Q_DECLARE_METATYPE(QList<QVRImageSelectResultPtr>)
