#pragma once

// The wheel pane of the attendance screens: a dark backdrop over the whole
// window (a tap closes the pane without a change) and a white panel sliding
// up from below in 0.3 s: a bar with "确定" at its right end over a wheel
// 216 points high. Made anew at each opening; closing removes it all at once.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class Button;
class OptionPicker;
class QWidget;

class AttendPickerPane : public QObject {
    Q_OBJECT
public:

    explicit AttendPickerPane(QObject *parent = nullptr);
    ~AttendPickerPane() override;

    void show(QWidget *host, const QList<QStringList> &columns, std::function<void()> confirm);
    void close();
    bool isShown() const { return m_backView != nullptr; }
    OptionPicker *picker() const;

private:
    QPointer<QWidget> m_backView;
    QPointer<QWidget> m_panel;
    QPointer<OptionPicker> m_picker;
    QPointer<Button> m_confirm;
};
