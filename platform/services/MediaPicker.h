#pragma once

// The platform's one-shot picker: one photo or one movie, from the camera
// or the library, with optional square crop editing. The picker presents
// its own screen over the caller's and leaves it on screen when it
// answers: the receiver dismisses it. The local picker is LocalMediaPicker;
// tests install a fake.

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class ViewController;

class MediaPicker {
public:
    enum class SourceType { PhotoLibrary, Camera };
    enum class MediaType { Image, Movie };
    enum class CameraDevice { Rear, Front };
    // The platform's camera authorisation values.
    enum class Authorization { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

    struct Request {
        SourceType sourceType = SourceType::PhotoLibrary;
        MediaType mediaType = MediaType::Image;
        bool allowsEditing = false;
        CameraDevice cameraDevice = CameraDevice::Rear;
        // Recording stops there; 0 for no limit.
        double videoMaximumDuration = 0;
        bool fullScreen = false;
        // Where the library's pictures and movies are.
        QString libraryFolder;
    };
    struct Result {
        bool cancelled = true;
        QImage originalImage;
        // Set when editing was on.
        QImage editedImage;
        // A picked or recorded movie file.
        QString mediaPath;
    };
    using Handler = std::function<void(const Result &result, ViewController *picker)>;

    // The preference that takes camera access away: "denied" or "restricted".
    static const QString &cameraAccessPreferenceKey();

    virtual ~MediaPicker();

    static std::shared_ptr<MediaPicker> shared();
    static void setShared(std::shared_ptr<MediaPicker> picker);

    virtual bool isSourceTypeAvailable(SourceType type) const = 0;
    virtual Authorization cameraAuthorizationStatus() const = 0;
    // Presents the picker over the screen (animated) and answers once, on
    // the main thread. Returns the picker screen.
    virtual ViewController *present(ViewController *presenter, const Request &request, Handler handler) = 0;
};
