#pragma once

// The scanner's overlay: darkens all but the 200-point scan frame, draws
// its white edge and green corners, runs the scan line down through it,
// shows the aiming hint and carries the torch bar. The parts are built once,
// at the first layout; the scan line's timer runs only while the overlay is
// in a shown window.

#include <QRect>
#include <QWidget>

class ImageView;
class Label;
class QTimer;
class ScanFrameSource;

class ZTAvScanView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLineStepMs = 20;

    explicit ZTAvScanView(QWidget *parent = nullptr);
    ~ZTAvScanView() override;

    // The camera whose torch the bar switches (null: none).
    void setDevice(ScanFrameSource *device) { m_device = device; }
    // The drawn scan frame, in the overlay's coordinates.
    QRect scanFrame() const;

    QWidget *sgdBackview() const { return m_sgdBackview; }
    Label *sgdLab() const { return m_sgdLab; }
    bool sgdTap() const { return m_sgdTap; }
    QString sgdImageName() const { return m_sgdImageName; }
    double qrLineY() const { return m_qrLineY; }
    QTimer *lineTimer() const { return m_timer; }

    void show_();  // one step of the scan line
    void tapAction();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildParts();

    ScanFrameSource *m_device = nullptr;
    bool m_built = false;
    Label *m_hint = nullptr;
    QWidget *m_sgdBackview = nullptr;
    Label *m_sgdLab = nullptr;
    ImageView *m_sgdImage = nullptr;
    QString m_sgdImageName;
    bool m_sgdTap = false;
    ImageView *m_qrLine = nullptr;
    double m_qrLineY = 0;
    QTimer *m_timer = nullptr;
};
