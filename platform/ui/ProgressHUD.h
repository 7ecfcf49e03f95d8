#pragma once

// The progress and toast overlay: a dark rounded box centred over a view
// (usually the window) with a spinner, a progress pie, ring or bar, a custom
// view, or text only. Mode, labels and progress may be set from any thread;
// everything else belongs to the main thread. A text-only overlay lets taps
// through; the others block the view they cover.

#include "OverlayView.h"

#include <QPointer>
#include <QSize>
#include <functional>

class QTimer;

class ProgressHUD : public OverlayView {
    Q_OBJECT
public:
    enum class Mode { Indeterminate, Determinate, AnnularDeterminate, DeterminateHorizontalBar, CustomView, Text };

    // Covers the view; call show() to bring it up.
    explicit ProgressHUD(QWidget *view);

    // Creates, adds and shows in one step.
    static ProgressHUD *showHUDAddedTo(QWidget *view, bool animated = true);
    // Hides every overlay of the view; returns how many.
    static int hideAllHUDsForView(QWidget *view, bool animated = true);
    static QList<ProgressHUD *> allHUDsForView(QWidget *view);
    // A text-only box (margin 10) hidden and removed after the duration, but
    // never before its text can be read (toastDuration).
    static ProgressHUD *showToast(QWidget *view, const QString &text, int durationMs = 0);
    // How long a toast of this text stays: about two seconds, longer for a
    // long text.
    static int toastDuration(const QString &text);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    QString labelText() const { return m_label; }
    void setLabelText(const QString &text);
    QString detailsLabelText() const { return m_details; }
    void setDetailsLabelText(const QString &text);
    float progress() const { return m_progress; }
    void setProgress(float progress);
    // The view shown in CustomView mode; the overlay takes it over.
    void setCustomView(QWidget *view);
    void setSquare(bool square);
    void setMargin(int margin);
    void setYOffset(int offset);
    void setDimBackground(bool dim);
    void setColor(const QColor &color);
    void setMinSize(const QSize &size);
    void setRemoveFromSuperViewOnHide(bool remove) { m_removeOnHide = remove; }

    void show(bool animated = true);
    void hide(bool animated = true);
    // Hidden after the delay; meanwhile presses pass through to the screen.
    void hide(bool animated, double delaySeconds);
    // Shows, runs the task on the shared background queue, hides on the main
    // thread when it returns.
    void showWhileExecuting(std::function<void()> task, bool animated = true);
    // Shows, runs the block in the background, then runs the completion on
    // the main thread (the completion decides when to hide).
    void showAnimatedWhileExecutingBlock(std::function<void()> block, std::function<void()> completion);
    bool isShowing() const { return m_showing; }

    // Told once the overlay has finished hiding (the delegate's hudWasHidden).
    void setHiddenHandler(std::function<void(ProgressHUD *)> handler) { m_hiddenHandler = std::move(handler); }
    // The rectangle of the dark box, for layout checks.
    QRect boxRect() const { return m_box; }

signals:
    void hudWasHidden(ProgressHUD *hud);

protected:
    void layoutContent() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void updatePassesPresses();
    void onMain(std::function<void()> change);
    void finishHide();

    Mode m_mode = Mode::Indeterminate;
    QString m_label;
    QString m_details;
    float m_progress = 0;
    QPointer<QWidget> m_customView;
    bool m_square = false;
    int m_margin = 20;
    int m_yOffset = 0;
    bool m_dim = false;
    QColor m_color = QColor(0, 0, 0, 204);
    QSize m_minSize;
    bool m_removeOnHide = true;
    bool m_hidesByItself = false;
    bool m_showing = false;
    int m_angle = 0;
    QTimer *m_spin;
    QRect m_box;
    std::function<void(ProgressHUD *)> m_hiddenHandler;
};
