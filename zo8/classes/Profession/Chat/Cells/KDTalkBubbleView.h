#pragma once

// The two picture views of the message rows: the bubble background (a named
// bubble picture stretched with its caps) and a thumbnail cut to a bubble's
// outline (pictures and videos take the bubble's shape, tail included).

#include "ui/ImageView.h"

#include <QImage>
#include <QString>
#include <QWidget>

class QVariantAnimation;

class KDTalkBubbleView : public QWidget {
    Q_OBJECT
public:
    explicit KDTalkBubbleView(QWidget *parent = nullptr);

    QString imageName() const { return m_name; }
    void setImageName(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    QImage m_image;
};

class KDTalkMaskedImageView : public ImageView {
    Q_OBJECT
public:
    explicit KDTalkMaskedImageView(QWidget *parent = nullptr);

    // The bubble picture whose outline cuts the image; empty: no cut.
    QString maskName() const { return m_maskName; }
    void setMaskName(const QString &name);
    // Fades the view in from transparent.
    void fadeIn(int milliseconds);
    bool isFading() const;
    qreal alpha() const { return m_alpha; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_maskName;
    QImage m_mask;
    qreal m_alpha = 1;
    QVariantAnimation *m_fade = nullptr;
};
