/*
 * Draws a dimmed layer with a clear square in it, moves a line down that square and switches the
 * torch from a bar near the bottom. Each resize runs buildParts, which makes the child widgets the
 * first time and after that only places them. The timer calls show_ for each step of the line, and
 * the show and hide events start and stop it. paintEvent takes its square from scanFrame, while
 * the line works out the same top edge for itself.
 */
#include "ZTAvScanView.h"

#include "PublicImages.h"

#include "services/ScanFrameSource.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

ZTAvScanView::ZTAvScanView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_timer = new QTimer(this);
    m_timer->setInterval(kLineStepMs);
    connect(m_timer, &QTimer::timeout, this, &ZTAvScanView::show_);
}

ZTAvScanView::~ZTAvScanView() = default;

// The square's centre sits 20 above the view's middle: in a 375 x 667 view it starts at (87, 213)
// and ends at y 413. ZTAvScanViewController::cropRect, buildParts and show_ repeat these numbers,
// so a change here must be made there too.
QRect ZTAvScanView::scanFrame() const { return QRect(width() / 2 - 100, height() / 2 - 120, 200, 200); }

void ZTAvScanView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    buildParts();
}

void ZTAvScanView::buildParts()
{
    const int w = width();
    const int h = height();
    if (!m_built) {
        m_built = true;
        m_hint = new Label(this);
        m_hint->setText(QStringLiteral("将取景框对准二维码\n即可自动扫描"));
        m_hint->setTextAlignment(Qt::AlignCenter);
        m_hint->setNumberOfLines(2);
        QFont font = m_hint->font();
        font.setPixelSize(15);
        m_hint->setTextFont(font);
        m_hint->setTextColor(Qt::white);
        m_sgdBackview = new QWidget(this);
        m_sgdBackview->setAutoFillBackground(true);
        QPalette black = m_sgdBackview->palette();
        black.setColor(QPalette::Window, Qt::black);
        m_sgdBackview->setPalette(black);
        m_sgdLab = new Label(m_sgdBackview);
        m_sgdLab->setText(QStringLiteral("开启闪光灯"));
        m_sgdLab->setTextColor(Qt::white);
        m_sgdImage = new ImageView(m_sgdBackview);
        m_sgdImageName = QStringLiteral("icon_sgd");
        m_sgdImage->setImage(publicImage(m_sgdImageName));
        m_sgdBackview->installEventFilter(this);
        m_qrLine = new ImageView(this);
        m_qrLine->setImage(publicImage(QStringLiteral("qr_scan_line")));
        m_qrLineY = h / 2 - 120;
        // The show event and the first layout can come in either order. showEvent starts nothing
        // before the parts exist, so a layout that comes second starts the timer here.
        if (isVisible())
            m_timer->start();
    }
    // A later layout only moves the parts.
    m_hint->setGeometry(w / 2 - 70, h / 2 - 200, 150, 40);
    m_sgdBackview->setGeometry(0, h - 108, w, 44);
    m_sgdLab->setGeometry(w / 2 - 20, 12, 900, 20);
    m_sgdImage->setGeometry(w / 2 - 50, 12, 20, 20);
    m_qrLine->setGeometry(w / 2 - 100, int(m_qrLineY), 200, 2);
}

void ZTAvScanView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_built)
        m_timer->start();
}

void ZTAvScanView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

void ZTAvScanView::show_()
{
    if (!m_qrLine)
        return;
    // Draws first, then advances. In a view 667 high the line runs from 213 to 410, where the test
    // against 409 sends it back, and the next pass starts at 214. At 20 ms a step one pass takes
    // about four seconds.
    m_qrLine->move(m_qrLine->x(), int(m_qrLineY));
    if (m_qrLineY > height() / 2 + 76)
        m_qrLineY = height() / 2 - 120;
    m_qrLineY += 1;
}

bool ZTAvScanView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sgdBackview && event->type() == QEvent::MouseButtonRelease) {
        tapAction();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ZTAvScanView::tapAction()
{
    m_sgdTap = !m_sgdTap;
    if (m_device && m_device->hasTorch())
        m_device->setTorchOn(m_sgdTap);
    // The words name what the next tap does, so they read "关闭" while the flag is on.
    m_sgdLab->setText(m_sgdTap ? QStringLiteral("关闭闪光灯") : QStringLiteral("开启闪光灯"));
    m_sgdImageName = m_sgdTap ? QStringLiteral("icon_sgd_sel") : QStringLiteral("icon_sgd");
    m_sgdImage->setImage(publicImage(m_sgdImageName));
}

void ZTAvScanView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect frame = scanFrame();
    // Everything but the frame is dimmed; the frame shows the picture as it is.
    QPainterPath mask;
    mask.addRect(rect());
    mask.addRect(frame);
    // A point inside the frame lies in both rectangles, an even count, and stays unpainted; a
    // point outside lies in one and gets the half-transparent grey.
    mask.setFillRule(Qt::OddEvenFill);
    painter.fillPath(mask, QColor(40, 40, 40, 128));
    painter.setPen(QPen(Qt::white, 0.8));
    painter.drawRect(QRectF(frame));
    painter.setPen(QPen(QColor(83, 239, 111), 2));
    const double x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    // Each row holds the two strokes of one corner, set 0.7 inside the edge. The count given to
    // drawLines must match this array.
    const QLineF corners[] = {
        {x + 0.7, y, x + 0.7, y + 15}, {x, y + 0.7, x + 15, y + 0.7},
        {x + 0.7, y + h - 15, x + 0.7, y + h}, {x, y + h - 0.7, x + 15.7, y + h - 0.7},
        {x + w - 0.7, y, x + w - 0.7, y + 15.7}, {x + w - 15, y + 0.7, x + w, y + 0.7},
        {x + w - 0.7, y + h - 15, x + w - 0.7, y + h}, {x + w - 15, y + h - 0.7, x + w, y + h - 0.7},
    };
    painter.drawLines(corners, 8);
}
