/*
 * Keeps a spinner's running flag, step and timer together; isAnimating reads the flag and not the
 * timer, and the size hint is a fixed 20 by 20.
 */
#pragma once

// A small grey spinner (twelve fading bars), hidden while stopped.

#include <QWidget>

class QTimer;

class QVRActivityIndicatorView : public QWidget {
    Q_OBJECT
public:
    explicit QVRActivityIndicatorView(QWidget *parent = nullptr);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }

    QSize sizeHint() const override { return QSize(20, 20); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer;
    int m_step = 0;
    bool m_animating = false;
};
