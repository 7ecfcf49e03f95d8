#pragma once

// The picker of this desktop platform. Library: a phone-style grid of the
// album folder. Camera: a capture screen on the first camera device, or,
// with no camera, a file chooser for a picture or a movie. Editing: a
// square move-and-scale screen. Camera access is granted unless the
// preference MediaPicker::cameraAccessPreferenceKey() says otherwise.

#include "MediaPicker.h"

#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"
#include "ui/NavigationController.h"

#include <QHash>
#include <QPointer>
#include <QSet>

class CollectionView;
class ImageView;
class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QMediaRecorder;
class QTimer;
class Button;

class LocalMediaPicker : public MediaPicker {
public:
    bool isSourceTypeAvailable(SourceType type) const override;
    Authorization cameraAuthorizationStatus() const override;
    ViewController *present(ViewController *presenter, const Request &request, Handler handler) override;
};

// The presented picker: a navigation stack that answers once.
class MediaPickerScreen : public NavigationController {
    Q_OBJECT
public:
    MediaPickerScreen(const MediaPicker::Request &request, MediaPicker::Handler handler);
    const MediaPicker::Request &request() const { return m_request; }
    // A chosen picture: to the crop screen when editing is on, else answered.
    void pickImage(const QImage &image);
    void pickMovie(const QString &path);
    void finish(const MediaPicker::Result &result);
    void cancel();

private:
    MediaPicker::Request m_request;
    MediaPicker::Handler m_handler;
    bool m_answered = false;
};

// The library's grid of one folder's pictures or movies.
class MediaLibraryGridScreen : public ViewController, public CollectionViewDataSource, public CollectionViewDelegate {
    Q_OBJECT
public:
    explicit MediaLibraryGridScreen(MediaPickerScreen *picker);
    CollectionView *collectionView() const { return m_collection; }
    QStringList files() const { return m_files; }
    void choose(int index);

    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *collectionView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadThumbnail(const QString &path);

    QPointer<MediaPickerScreen> m_picker;
    CollectionView *m_collection = nullptr;
    QStringList m_files;
    QHash<QString, QImage> m_thumbnails;
    QHash<QString, qint64> m_durations;
    QSet<QString> m_loading;
};

// Square move-and-scale editing of one picture.
class MediaCropScreen : public ViewController {
    Q_OBJECT
public:
    MediaCropScreen(MediaPickerScreen *picker, const QImage &image);
    // The picture under the square, at the picture's own resolution.
    QImage croppedImage() const;
    // Moves the picture by the offset and scales it about the square's centre.
    void moveBy(const QPointF &offset);
    void scaleBy(qreal factor);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QRectF cropFrame() const;
    void clamp();

    QPointer<MediaPickerScreen> m_picker;
    QImage m_image;
    qreal m_scale = 1.0;
    QPointF m_origin;  // the picture's top left in the view
    QPointF m_lastPos;
    bool m_placed = false;
};

// The camera: live picture and shutter, or a file chooser without camera.
class MediaCameraScreen : public ViewController {
    Q_OBJECT
public:
    explicit MediaCameraScreen(MediaPickerScreen *picker);
    ~MediaCameraScreen() override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void startCamera();
    void chooseFile();
    void takeFile(const QString &path);
    void shutter();

    QPointer<MediaPickerScreen> m_picker;
    ImageView *m_preview = nullptr;
    Button *m_shutter = nullptr;
    QCamera *m_camera = nullptr;
    QMediaCaptureSession *m_session = nullptr;
    QImageCapture *m_imageCapture = nullptr;
    QMediaRecorder *m_recorder = nullptr;
    QTimer *m_limit = nullptr;
    // The file chooser that stands in for the camera on a computer without one.
    QPointer<QWidget> m_chooser;
    bool m_choosing = false;
};
