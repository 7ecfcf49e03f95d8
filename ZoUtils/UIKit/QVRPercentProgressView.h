#pragma once

// The progress veil showing a whole percentage ("37%").

#include "QVRBaseProgressView.h"

class QVRPercentProgressView : public QVRBaseProgressView {
    Q_OBJECT
public:
    QVRPercentProgressView(qreal width, qreal height, QWidget *parent = nullptr);

    QLabel *percentLabel() const { return m_percentLabel; }
    // The whole percent, truncated; "0%" for zero, negative values and
    // anything that is not a number (a transfer without announced length).
    void setProgress(float progress) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_percentLabel;
};
