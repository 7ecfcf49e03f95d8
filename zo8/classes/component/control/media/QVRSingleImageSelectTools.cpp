/*
 * Runs a one-photo pick from the camera or the album and answers with a single image result. Each
 * operate() lets the base class take the screen and callbacks first, then builds a request from
 * the options in object() and passes it to the shared showPicker(). There the picker's result is
 * copied, the picker is closed, and the completion is called as the closing step's follow-up.
 */
#include "QVRSingleImageSelectTools.h"

#include "MediaToolSupport.h"

#include "Image/NSImageUtil.h"
#include "Image/QVRPhotoAlbum.h"
#include "UIKit/QVRBaseSelectImageToolMutableDictionary.h"
#include "UIKit/QVRImageSelectResult.h"

#include "ui/ViewController.h"

using Options = QVRBaseSelectImageToolMutableDictionary;

void QVRSingleImageSelectTool::showPicker(const MediaPicker::Request &request)
{
    ViewController *presenter = MediaToolSupport::presenterOf(*this);
    // The pending pick holds the tool, so its answer arrives even when the
    // screen has let the tool go.
    auto self = MediaToolSupport::heldTool(this);
    if (!presenter || !self)
        return;
    // The option bits are copied when the picker opens, so the answer uses the same bits as the
    // request even if the options change meanwhile.
    const quint32 option = Options::selectImageOption(object());
    MediaPicker::shared()->present(presenter, request, [self, option](const MediaPicker::Result &result,
                                                                      ViewController *picker) {
        const QImage photo = (option & Options::AllowsEditing) ? result.editedImage : result.originalImage;
        const bool cancelled = result.cancelled;
        // The photo and the cancel flag are captured by value because this closure is handed on to
        // closePicker(), and the result reference belongs to the picker's callback.
        auto answer = [self, option, photo, cancelled] {
            const CompleteCallback complete = self->completeCallback();
            if (!complete)
                return;
            if (cancelled) {
                complete(QVariant());
                return;
            }
            auto picked = std::make_shared<QVRImageSelectResult>();
            // With AllowsEditing alone the cropped photo still passes through the limiter; adding
            // FullResolution hands over the crop as it is.
            picked->setImage((option & Options::FullResolution) ? photo : NSImageUtil::limitSizeImage(photo, 0));
            complete(QVariant::fromValue(picked));
        };
        MediaToolSupport::closePicker(picker, true, answer);
    });
}

void QVRSingleImageSelectFromCameraTool::operate(QObject *viewController, InitCallback initCallback,
                                                 CompleteCallback completeCallback)
{
    QVRSingleImageSelectTool::operate(viewController, std::move(initCallback), std::move(completeCallback));
    selectFromCamera();
}

void QVRSingleImageSelectFromCameraTool::selectFromCamera()
{
    // When the camera may not open, the method returns before any picker is shown and the
    // completion is not called.
    if (!MediaToolSupport::cameraMayOpen(QStringLiteral("该设备不能拍照")))
        return;
    MediaPicker::Request request;
    request.sourceType = MediaPicker::SourceType::Camera;
    request.allowsEditing = Options::selectImageOption(object()) & Options::AllowsEditing;
    // An absent key converts to 0 and so selects the rear camera; 1 is the one value that selects
    // the front.
    request.cameraDevice = object().value(Options::defaultCameraKey()).toLongLong() == 1 ? MediaPicker::CameraDevice::Front
                                                                                        : MediaPicker::CameraDevice::Rear;
    request.fullScreen = true;
    request.libraryFolder = QVRPhotoAlbum::path();
    showPicker(request);
}

void QVRSingleImageSelectFromLibraryTool::operate(QObject *viewController, InitCallback initCallback,
                                                  CompleteCallback completeCallback)
{
    QVRSingleImageSelectTool::operate(viewController, std::move(initCallback), std::move(completeCallback));
    selectFromLibrary();
}

void QVRSingleImageSelectFromLibraryTool::selectFromLibrary()
{
    // The camera device and the full-screen flag are left at the request's defaults, as they are
    // set for the camera source alone.
    MediaPicker::Request request;
    request.sourceType = MediaPicker::SourceType::PhotoLibrary;
    request.allowsEditing = Options::selectImageOption(object()) & Options::AllowsEditing;
    request.libraryFolder = QVRPhotoAlbum::path();
    showPicker(request);
}
