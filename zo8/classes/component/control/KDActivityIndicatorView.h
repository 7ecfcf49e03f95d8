#pragma once

// A small spinner shown beside work under way (an outgoing chat message);
// when the work ends it turns into a check mark that fades out and hides.

#include "ui/ImageView.h"

#include <QPointer>
#include <QStringList>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QVariantAnimation;

class KDActivityIndicatorView : public ImageView {
    Q_OBJECT
public:
    static constexpr const char *kRotationAnimationKey = "rotationAnimation";
    static constexpr int kTurnMilliseconds = 1000;
    static constexpr int kFadeMilliseconds = 1000;

    // Starts hidden.
    explicit KDActivityIndicatorView(const QRect &frame = QRect(0, 0, 20, 20), QWidget *parent = nullptr);

    // Shows the view at full opacity with the spinning wait image, from any state.
    void startAnimating();
    // Shows the check mark, stops the turn and fades out; hidden at the end.
    void stopAnimating();

    // The running animations by key (the turn under kRotationAnimationKey).
    QStringList animationKeys() const;
    bool isAnimating() const;
    bool isFading() const;
    qreal rotationAngle() const { return m_angle; }
    qreal opacity() const;
    QImage waitImage() const { return m_waitImage; }
    QImage doneImage() const { return m_doneImage; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void removeRotation();
    void cancelFade();

    QImage m_waitImage;
    QImage m_doneImage;
    QGraphicsOpacityEffect *m_opacity;
    QPointer<QVariantAnimation> m_rotation;
    QPointer<QPropertyAnimation> m_fade;
    qreal m_angle = 0;
};
