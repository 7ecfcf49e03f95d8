#pragma once

// The speech bubble of a voice note: its picture stretched with fixed caps
// (left 30, top 30), answering taps.

#include <QWidget>
#include <functional>

class ZTVoiceBubbleView : public QWidget {
    Q_OBJECT
public:
    explicit ZTVoiceBubbleView(QWidget *parent = nullptr);

    void setImageName(const QString &name);
    QString imageName() const { return m_name; }
    // Empty: taps do nothing.
    void setTapHandler(std::function<void()> handler) { m_tap = std::move(handler); }
    bool answersTaps() const { return bool(m_tap); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_name;
    QPixmap m_pixmap;
    std::function<void()> m_tap;
};
