#pragma once

// An on/off switch drawn like the phone's (51 x 31 points).

#include <QAbstractButton>
#include <QColor>
#include <functional>

class Switch : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(QWidget *parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on) { setChecked(on); }
    void setOnTintColor(const QColor &color);
    // Runs when the user (or setOn) changes the value.
    void setValueChangedHandler(std::function<void(bool on)> handler) { m_handler = std::move(handler); }

    QSize sizeHint() const override { return QSize(51, 31); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_onColor;
    std::function<void(bool)> m_handler;
};
