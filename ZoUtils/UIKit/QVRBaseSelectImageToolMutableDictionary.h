#pragma once

// Typed access to the options of a photo-picking tool.
//   "selectImageOption": flag 1 full size (else the picture is reduced by
//     NSImageUtil::limitSizeImage), flag 2 offer crop editing and take the
//     edited picture.
//   "defaultCamera": 1 opens the front camera.

#include <QVariantMap>

class QVRBaseSelectImageToolMutableDictionary {
public:
    enum SelectImageOption : quint32 { FullResolution = 1, AllowsEditing = 2 };

    static const QString &selectImageOptionKey();
    static const QString &defaultCameraKey();

    // 0 when absent.
    static quint32 selectImageOption(const QVariantMap &options);
    static void setSelectImageOption(QVariantMap &options, quint32 option);
    static void setDefaultCamera(QVariantMap &options, qint64 camera);
};
