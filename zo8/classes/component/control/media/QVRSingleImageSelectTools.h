#pragma once

// One photo from the camera or from the album, through the platform picker.
// The result is a QVRImageSelectResult holding only `image`: reduced by the
// size limiter unless option bit 1 keeps it as taken; with bit 2 the picker
// crops and the cropped photo is taken. Backing out answers an invalid
// result.

#include "UIKit/QVRBaseSelectImageTool.h"

#include "services/MediaPicker.h"

class QVRSingleImageSelectTool : public QVRBaseSelectImageTool {
public:
    explicit QVRSingleImageSelectTool(bool bLintColor = true) : m_bLintColor(bLintColor) {}
    bool bLintColor() const { return m_bLintColor; }

protected:
    void showPicker(const MediaPicker::Request &request);

private:
    bool m_bLintColor;
};

class QVRSingleImageSelectFromCameraTool : public QVRSingleImageSelectTool {
public:
    using QVRSingleImageSelectTool::QVRSingleImageSelectTool;
    void operate(QObject *viewController, InitCallback initCallback, CompleteCallback completeCallback) override;
    void selectFromCamera();
};

class QVRSingleImageSelectFromLibraryTool : public QVRSingleImageSelectTool {
public:
    using QVRSingleImageSelectTool::QVRSingleImageSelectTool;
    void operate(QObject *viewController, InitCallback initCallback, CompleteCallback completeCallback) override;
    void selectFromLibrary();
};
