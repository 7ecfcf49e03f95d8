#pragma once

// A dark veil with a centred white label over the content it covers; shows
// no progress itself (subclasses do).

#include <QWidget>

class QLabel;

class QVRBaseProgressView : public QWidget {
    Q_OBJECT
public:
    QVRBaseProgressView(qreal width, qreal height, QWidget *parent = nullptr);

    QLabel *progressLabel() const { return m_progressLabel; }
    QWidget *veil() const { return m_veil; }
    // Does nothing here.
    virtual void setProgress(float progress);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_veil;
    QLabel *m_progressLabel;
};
