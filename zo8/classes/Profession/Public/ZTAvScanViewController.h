#pragma once

// The QR scanner ("ZTAvScanViewController"): reads a code from the camera
// or from an album photo ("相册"), asks the server what it names (2200) and
// opens it: a company (1), a discussion group (2), a member (3, found with
// 1300); any other text opens the first web address in it in the browser,
// else shows it in the "二维码扫描" alert.
//
// Camera frames are read within the drawn scan frame on the serial queue
// "ScanQRCodeQueue", one frame at a time; a burst of reads sends one 2200.

#include "Core/Screens/BaseViewController.h"

#include <QVariantMap>
#include <atomic>
#include <memory>

class DispatchQueue;
class ImageView;
class ScanFrameSource;
class ZTAvScanView;

class ZTAvScanViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit ZTAvScanViewController(QWidget *parent = nullptr);
    ~ZTAvScanViewController() override;

    ScanFrameSource *captureSession() const { return m_source; }
    ZTAvScanView *avScanView();
    bool lastResut() const { return m_lastResut; }
    // The camera picture's region that is read, in view coordinates: the
    // frame the overlay draws.
    QRect cropRect() const;

    void albumImage();
    // A text read from the camera, on the main thread.
    void reportScanResult(const QString &text);
    void AVCodeUrl(const QString &text);
    void AVCodeScanResultAction(const QVariantMap &answer, int sType);
    void AVCodeScanUnFail(const QString &text);
    // The first http or https address in the text; empty for none.
    static QString firstWebAddress(const QString &text);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void frameArrived(const QImage &frame);
    void push(ViewController *screen);

    ScanFrameSource *m_source = nullptr;
    ImageView *m_preview = nullptr;
    ZTAvScanView *m_avScanView = nullptr;
    bool m_lastResut = true;
    std::shared_ptr<DispatchQueue> m_queue;
    std::shared_ptr<std::atomic<bool>> m_decoding;
};
