#pragma once

// The camera picture of the QR scanner: frames of the default video input
// and its torch. QtScanFrameSource uses Qt Multimedia; tests install a fake
// through setFactory().

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

class ScanFrameSource : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<ScanFrameSource *()>;

    explicit ScanFrameSource(QObject *parent = nullptr) : QObject(parent) {}
    ~ScanFrameSource() override;

    // A new source for the default camera (the installed factory's, else
    // Qt Multimedia's); the caller owns it.
    static ScanFrameSource *create();
    static void setFactory(Factory factory);

    // False when there is no camera or access was refused; errorString()
    // then says why.
    virtual bool isAvailable() const = 0;
    virtual QString errorString() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    virtual bool hasTorch() const = 0;
    virtual void setTorchOn(bool on) = 0;

signals:
    // On the main thread, while running.
    void frameReady(const QImage &frame);
};

class QCamera;
class QMediaCaptureSession;
class QVideoSink;

class QtScanFrameSource : public ScanFrameSource {
    Q_OBJECT
public:
    explicit QtScanFrameSource(QObject *parent = nullptr);
    ~QtScanFrameSource() override;

    bool isAvailable() const override { return m_camera; }
    QString errorString() const override { return m_error; }
    void start() override;
    void stop() override;
    bool isRunning() const override;
    bool hasTorch() const override;
    void setTorchOn(bool on) override;

private:
    QCamera *m_camera = nullptr;
    QMediaCaptureSession *m_session = nullptr;
    QVideoSink *m_sink = nullptr;
    QString m_error;
};
