/*
 * Supplies camera pictures from an installed factory's source or from Qt Multimedia. The Qt source
 * joins camera, capture session and video sink in its constructor, and emits each sink frame as an
 * image. Without a default camera m_camera stays null, and starting, stopping and the torch then
 * do nothing.
 */
#include "ScanFrameSource.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace {
ScanFrameSource::Factory &factory()
{
    static ScanFrameSource::Factory f;
    return f;
}
} // namespace

ScanFrameSource::~ScanFrameSource() = default;

ScanFrameSource *ScanFrameSource::create()
{
    if (factory())
        return factory()();
    return new QtScanFrameSource();
}

// An empty factory makes create() return the Qt source again.
void ScanFrameSource::setFactory(Factory f) { factory() = std::move(f); }

QtScanFrameSource::QtScanFrameSource(QObject *parent) : ScanFrameSource(parent)
{
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) {
        m_error = QStringLiteral("No camera device");
        return;
    }
    m_camera = new QCamera(device, this);
    m_session = new QMediaCaptureSession(this);
    m_sink = new QVideoSink(this);
    m_session->setCamera(m_camera);
    m_session->setVideoSink(m_sink);
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString &text) { m_error = text; });
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        const QImage image = frame.toImage();
        // A frame that cannot be converted yields a null image and is dropped here, so receivers
        // get only usable pictures.
        if (!image.isNull())
            emit frameReady(image);
    });
}

QtScanFrameSource::~QtScanFrameSource()
{
    if (m_camera) {
        // The torch goes off before the camera stops. Camera, session and sink are children of
        // this object and are deleted with it.
        setTorchOn(false);
        m_camera->stop();
    }
}

void QtScanFrameSource::start()
{
    if (m_camera)
        m_camera->start();
}

void QtScanFrameSource::stop()
{
    if (m_camera)
        m_camera->stop();
}

bool QtScanFrameSource::isRunning() const { return m_camera && m_camera->isActive(); }

bool QtScanFrameSource::hasTorch() const { return m_camera && m_camera->isTorchModeSupported(QCamera::TorchOn); }

void QtScanFrameSource::setTorchOn(bool on)
{
    if (hasTorch())
        m_camera->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
}
