/*
 * Draws a box with a spinner, a progress shape, a custom widget or plain text over a view.
 * layoutContent measures the content and stores the box in m_box; paintEvent walks down the same
 * heights and gaps from its top, so the two have to change together. Hiding a shown box runs
 * through finishHide, which tells the listeners and may then delete the widget. Long tasks run on
 * a background queue and report back on the main thread.
 */
#include "ProgressHUD.h"

#include "UIStyle.h"
#include "foundation/Dispatch.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <QTimer>
#include <QtMath>

static constexpr int kIndicatorSize = 37;
static constexpr int kBarWidth = 120;
static constexpr int kBarHeight = 10;

ProgressHUD::ProgressHUD(QWidget *view) : OverlayView(view)
{
    setDimColor(Qt::transparent);
    m_spin = new QTimer(this);
    m_spin->setInterval(80);
    // Twelve steps of 80 ms make a full turn in 960 ms; just the box is repainted.
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 1) % 12;
        update(m_box);
    });
    // An explicit hide keeps the box from appearing together with its parent when that is shown.
    // The class name is needed because this class's own hide overloads cover the inherited one.
    QWidget::hide();
}

ProgressHUD *ProgressHUD::showHUDAddedTo(QWidget *view, bool animated)
{
    if (!view)
        return nullptr;
    auto *hud = new ProgressHUD(view);
    hud->show(animated);
    return hud;
}

// Direct children, showing or not; a box laid over a nested view is not found.
QList<ProgressHUD *> ProgressHUD::allHUDsForView(QWidget *view)
{
    if (!view)
        return {};
    return view->findChildren<ProgressHUD *>(QString(), Qt::FindDirectChildrenOnly);
}

int ProgressHUD::hideAllHUDsForView(QWidget *view, bool animated)
{
    const auto huds = allHUDsForView(view);
    for (ProgressHUD *hud : huds) {
        hud->setRemoveFromSuperViewOnHide(true);
        hud->hide(animated);
    }
    return huds.size();
}

ProgressHUD *ProgressHUD::showToast(QWidget *view, const QString &text, int durationMs)
{
    if (!view)
        return nullptr;
    auto *hud = new ProgressHUD(view);
    // Set before show, which starts the spinner timer if the mode is still Indeterminate.
    hud->setMode(Mode::Text);
    hud->setLabelText(text);
    hud->setMargin(10);
    hud->show(true);
    // The caller's time can lengthen the stay but not cut it below what the text needs to be read.
    hud->hide(true, qMax(durationMs, toastDuration(text)) / 1000.0);
    return hud;
}

int ProgressHUD::toastDuration(const QString &text)
{
    // A second shown read as a dead tap; past a short line, a reader needs
    // about a tenth of a second per character more.
    constexpr int kShortText = 12;
    constexpr int kBaseMs = 2000;
    constexpr int kPerCharacterMs = 100;
    constexpr int kLongestMs = 6000;
    // A text of 20 characters stays 2000 + 8 * 100 = 2800 ms; from 52 characters on the limit of
    // 6000 ms applies.
    return qMin(kLongestMs, kBaseMs + qMax(0, int(text.size()) - kShortText) * kPerCharacterMs);
}

// On the widget's own thread the change is made at once. From another thread it is queued to the
// main thread, so the setter returns before the value is in place, and the change is dropped if
// the box has gone by then.
void ProgressHUD::onMain(std::function<void()> change)
{
    if (QThread::currentThread() == thread()) {
        change();
        return;
    }
    QPointer<ProgressHUD> guard(this);
    QMetaObject::invokeMethod(qApp, [guard, change] {
        if (guard)
            change();
    }, Qt::QueuedConnection);
}

void ProgressHUD::setMode(Mode mode)
{
    onMain([this, mode] {
        m_mode = mode;
        // The mode decides whether presses pass through, so this follows each change of mode.
        updatePassesPresses();
        if (m_customView)
            m_customView->setVisible(mode == Mode::CustomView);
        layoutContent();
        update();
    });
}

void ProgressHUD::setLabelText(const QString &text)
{
    onMain([this, text] {
        m_label = text;
        layoutContent();
        update();
    });
}

void ProgressHUD::setDetailsLabelText(const QString &text)
{
    onMain([this, text] {
        m_details = text;
        layoutContent();
        update();
    });
}

void ProgressHUD::setProgress(float progress)
{
    onMain([this, progress] {
        // Clamped because the pie, arc and bar are scaled by it directly: 1.7 would draw a bar
        // wider than its frame.
        m_progress = qBound(0.0f, progress, 1.0f);
        update(m_box);
    });
}

void ProgressHUD::setCustomView(QWidget *view)
{
    onMain([this, view] {
        // The box owns the view it is given: a replaced one is deleted, while setting the same one
        // again keeps it.
        if (m_customView && m_customView != view)
            m_customView->deleteLater();
        m_customView = view;
        if (view) {
            view->setParent(this);
            // Presses on the picture go to the box behind it, which swallows them or lets them
            // through according to its mode.
            view->setAttribute(Qt::WA_TransparentForMouseEvents);
            view->setVisible(m_mode == Mode::CustomView);
        }
        layoutContent();
    });
}

// This setter and the ones below up to setMinSize change the widget directly, without onMain, so
// they have to be called on its own thread.
void ProgressHUD::setSquare(bool square) { m_square = square; layoutContent(); }
void ProgressHUD::setMargin(int margin) { m_margin = qMax(0, margin); layoutContent(); }
void ProgressHUD::setYOffset(int offset) { m_yOffset = offset; layoutContent(); }

void ProgressHUD::setDimBackground(bool dim)
{
    m_dim = dim;
    update();
}

void ProgressHUD::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ProgressHUD::setMinSize(const QSize &size)
{
    m_minSize = size;
    layoutContent();
}

// The box appears at once; `animated` has no effect here or in hide.
void ProgressHUD::show(bool animated)
{
    Q_UNUSED(animated)
    m_showing = true;
    // The base constructor cannot reach this class's layoutContent, so a box whose setters were
    // not used gets its first m_box here.
    layoutContent();
    QWidget::show();
    // Puts the box above siblings that were added to the view after it.
    raise();
    if (m_mode == Mode::Indeterminate)
        m_spin->start();
}

// Does nothing unless the box is showing, so listeners hear of one hide for each show, even when a
// timed hide comes after an earlier one.
void ProgressHUD::hide(bool animated)
{
    Q_UNUSED(animated)
    if (!m_showing)
        return;
    finishHide();
}

void ProgressHUD::updatePassesPresses()
{
    // A message that goes by itself (a text, or a picture with its text)
    // is no busy state: the taps around it still reach the screen.
    setAttribute(Qt::WA_TransparentForMouseEvents, m_mode == Mode::Text || m_hidesByItself);
}

void ProgressHUD::hide(bool animated, double delaySeconds)
{
    // With no delay the box is not marked as one that goes by itself, but the hide still waits for
    // the event loop.
    if (delaySeconds > 0) {
        m_hidesByItself = true;
        updatePassesPresses();
    }
    QPointer<ProgressHUD> guard(this);
    QTimer::singleShot(qMax(0, qRound(delaySeconds * 1000)), this, [guard, animated] {
        if (guard)
            guard->hide(animated);
    });
}

void ProgressHUD::finishHide()
{
    // Cleared before listeners run, so a listener that calls hide again returns at once instead of
    // signalling twice.
    m_showing = false;
    m_spin->stop();
    QWidget::hide();
    // A slot or the handler may delete the box, so the guard is tested again before each further
    // use of a member. The signal comes first, then the handler, then the deletion.
    QPointer<ProgressHUD> guard(this);
    emit hudWasHidden(this);
    if (guard && m_hiddenHandler)
        m_hiddenHandler(this);
    if (guard && m_removeOnHide)
        deleteLater();
}

void ProgressHUD::showWhileExecuting(std::function<void()> task, bool animated)
{
    show(animated);
    QPointer<ProgressHUD> guard(this);
    // The task runs off the main thread and so must not touch widgets. It captures no strong hold
    // on the box: it runs to its end even if the box is deleted, and the hide is then skipped.
    DispatchQueue::globalQueue()->async([task, guard, animated] {
        if (task)
            task();
        dispatchMainAsync([guard, animated] {
            if (guard)
                guard->hide(animated);
        });
    });
}

void ProgressHUD::showAnimatedWhileExecutingBlock(std::function<void()> block, std::function<void()> completion)
{
    show(true);
    // The block runs in the background and the completion on the main thread after it. Neither
    // call depends on the box still existing.
    DispatchQueue::globalQueue()->async([block, completion] {
        if (block)
            block();
        dispatchMainAsync([completion] {
            if (completion)
                completion();
        });
    });
}

// Measuring and painting both take their fonts from these two functions; a different font in one
// of them would make the text overflow the box or sit off centre.
static QFont labelFont() { return UIStyle::scaledFont(16, true); }
static QFont detailsFont() { return UIStyle::scaledFont(12, true); }

void ProgressHUD::layoutContent()
{
    // Leaves two margins on each side: a view 400 wide with margin 20 wraps text at 320. The floor
    // of 40 keeps very narrow views from giving a zero or negative width.
    const int maxText = qMax(40, width() - 4 * m_margin);
    QSize indicator;
    switch (m_mode) {
    case Mode::Indeterminate:
    case Mode::Determinate:
    case Mode::AnnularDeterminate: indicator = QSize(kIndicatorSize, kIndicatorSize); break;
    case Mode::DeterminateHorizontalBar: indicator = QSize(kBarWidth, kBarHeight); break;
    case Mode::CustomView: indicator = m_customView ? m_customView->sizeHint() : QSize(); break;
    case Mode::Text: break;
    }
    // The height of 10000 is just room to wrap into; the result is the size the text really takes.
    // An empty text gives a null rectangle, which adds neither height nor gap.
    const QRect labelRect = m_label.isEmpty() ? QRect()
        : QFontMetrics(labelFont()).boundingRect(QRect(0, 0, maxText, 10000), Qt::TextWordWrap | Qt::AlignCenter, m_label);
    const QRect detailsRect = m_details.isEmpty() ? QRect()
        : QFontMetrics(detailsFont()).boundingRect(QRect(0, 0, maxText, 10000), Qt::TextWordWrap | Qt::AlignCenter, m_details);
    int w = qMax(indicator.width(), qMax(labelRect.width(), detailsRect.width()));
    int h = indicator.height();
    // The gap of 4 is added when something stands above. Without an indicator the height is not
    // positive, so the first text gets no gap.
    if (!labelRect.isNull())
        h += (h > 0 ? 4 : 0) + labelRect.height();
    if (!detailsRect.isNull())
        h += (h > 0 ? 4 : 0) + detailsRect.height();
    w += 2 * m_margin;
    h += 2 * m_margin;
    // A spinner with a 60 by 20 label and margin 20 needs 60 + 40 = 100 by 37 + 4 + 20 + 40 = 101,
    // and becomes 101 by 101 when square. The minimum size is applied afterwards, so it can make
    // the box oblong again.
    if (m_square) {
        w = h = qMax(w, h);
    }
    w = qMax(w, m_minSize.width());
    h = qMax(h, m_minSize.height());
    // Centred in the view; a positive offset moves the box down.
    m_box = QRect((width() - w) / 2, (height() - h) / 2 + m_yOffset, w, h);
    if (m_customView && m_mode == Mode::CustomView) {
        // The custom widget starts one margin below the top of the box, where paintEvent begins
        // too, so the texts land right beneath it.
        m_customView->setGeometry(m_box.center().x() - indicator.width() / 2, m_box.top() + m_margin, indicator.width(),
                                  indicator.height());
    }
    update();
}

// Replaces the base handler, so a press does not reach backgroundTapped.
void ProgressHUD::mousePressEvent(QMouseEvent *event)
{
    event->accept();  // the covered view is busy
}

void ProgressHUD::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The base paintEvent is not called, so the dimming comes from this class's own flag and not
    // from the colour given to setDimColor.
    if (m_dim)
        painter.fillRect(rect(), QColor(0, 0, 0, 80));
    QPainterPath box;
    box.addRoundedRect(QRectF(m_box), 10, 10);
    painter.fillPath(box, m_color);

    int y = m_box.top() + m_margin;
    const QPointF centre(m_box.center().x() + 0.5, y + kIndicatorSize / 2.0);
    const QRectF indicatorRect(centre.x() - kIndicatorSize / 2.0, y, kIndicatorSize, kIndicatorSize);
    switch (m_mode) {
    case Mode::Indeterminate:
        for (int i = 0; i < 12; ++i) {
            painter.save();
            painter.translate(centre);
            painter.rotate(i * 30);
            QColor c = Qt::white;
            // Opacity climbs from 0.25 at spoke m_angle round to 1.0 at the spoke just before it:
            // with m_angle 3, spoke 3 is faintest and spoke 2 brightest. Adding 12 keeps the
            // remainder from going negative.
            c.setAlphaF(0.25 + 0.75 * ((i - m_angle + 12) % 12) / 11.0);
            painter.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(0, -9), QPointF(0, -16));
            painter.restore();
        }
        y += kIndicatorSize;
        break;
    case Mode::Determinate:
        painter.setPen(QPen(Qt::white, 2));
        painter.drawEllipse(indicatorRect.adjusted(1, 1, -1, -1));
        painter.setBrush(Qt::white);
        // Qt counts these angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at 90 degrees with a negative span fills clockwise from the top: progress 0.25
        // spans -1440.
        painter.drawPie(indicatorRect.adjusted(4, 4, -4, -4), 90 * 16, -int(m_progress * 360 * 16));
        painter.setBrush(Qt::NoBrush);
        y += kIndicatorSize;
        break;
    case Mode::AnnularDeterminate:
        painter.setPen(QPen(QColor(255, 255, 255, 50), 3));
        painter.drawEllipse(indicatorRect.adjusted(2, 2, -2, -2));
        painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(indicatorRect.adjusted(2, 2, -2, -2), 90 * 16, -int(m_progress * 360 * 16));
        y += kIndicatorSize;
        break;
    case Mode::DeterminateHorizontalBar: {
        const QRectF bar(m_box.center().x() - kBarWidth / 2.0, y, kBarWidth, kBarHeight);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRoundedRect(bar, 5, 5);
        painter.setBrush(Qt::white);
        // The filling sits 2 pixels inside the frame, so at 0.5 it is (120 - 4) * 0.5 = 58 wide.
        painter.drawRoundedRect(QRectF(bar.left() + 2, bar.top() + 2, (bar.width() - 4) * m_progress, bar.height() - 4), 3, 3);
        painter.setBrush(Qt::NoBrush);
        y += kBarHeight;
        break;
    }
    case Mode::CustomView:
        if (m_customView)
            y += m_customView->height();
        break;
    case Mode::Text:
        break;
    }
    const int textWidth = m_box.width() - 2 * m_margin;
    painter.setPen(Qt::white);
    if (!m_label.isEmpty()) {
        // The same gap rule as in layoutContent: y has moved past the top margin if an indicator
        // was drawn above.
        if (y > m_box.top() + m_margin)
            y += 4;
        painter.setFont(labelFont());
        // Measured again at the final box width, which a square or minimum size may have made
        // wider than the text needed.
        const QRect r = painter.fontMetrics().boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap | Qt::AlignCenter, m_label);
        painter.drawText(QRect(m_box.left() + m_margin, y, textWidth, r.height()), Qt::TextWordWrap | Qt::AlignCenter, m_label);
        y += r.height();
    }
    if (!m_details.isEmpty()) {
        if (y > m_box.top() + m_margin)
            y += 4;
        painter.setFont(detailsFont());
        const QRect r = painter.fontMetrics().boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap | Qt::AlignCenter, m_details);
        painter.drawText(QRect(m_box.left() + m_margin, y, textWidth, r.height()), Qt::TextWordWrap | Qt::AlignCenter, m_details);
    }
}
