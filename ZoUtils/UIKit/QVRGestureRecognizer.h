#pragma once

// A tap recogniser on a view: recognises a single click, or a double
// click when two taps are required. The view owns it.

#include <QObject>
#include <QPointer>

class QWidget;

class QVRGestureRecognizer : public QObject {
    Q_OBJECT
public:
    QVRGestureRecognizer(QWidget *view, int numberOfTapsRequired = 1);

    QWidget *view() const { return m_view; }
    int numberOfTapsRequired() const { return m_taps; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Recognises a tap as the user's would be (for code and tests).
    void recognize();

signals:
    void recognized();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_view;
    int m_taps;
    bool m_enabled = true;
};
