#pragma once

// A date chooser that slides up from the bottom of the window: date wheels
// and "确定" on a grey panel over a light shade. "确定" hands the date to the
// callback once and closes; a tap on the shade closes without a result.
// Create it, set the callback and show(); the window holds it until it
// closes.

#include "ui/OverlayView.h"

#include <QDateTime>
#include <QRect>
#include <functional>

class Button;
class DatePicker;

class ZTDatePickCustomView : public OverlayView {
    Q_OBJECT
public:
    // The picker panel every wheel of the program slides up: a bar holding
    // "确定" at its right end, the wheel below it, neither drawn over the other.
    static constexpr int kBarHeight = 40;
    static constexpr int kWheelHeight = 216;
    // This panel shows the wheel's upper 200 points.
    static constexpr int kPanelHeight = 240;
    static QRect wheelFrame(int width) { return QRect(0, kBarHeight, width, kWheelHeight); }
    static QRect confirmFrame(int width) { return QRect(width - 70, 0, 60, kBarHeight); }
    static constexpr int kShowMilliseconds = 300;
    static constexpr int kDismissMilliseconds = 200;

    ZTDatePickCustomView();

    QWidget *pickerView() const { return m_pickerView; }
    DatePicker *datePick() const { return m_datePick; }
    Button *confirmButton() const { return m_confirmButton; }
    void setCustomDatePickBlock(std::function<void(const QDateTime &date)> block) { m_block = std::move(block); }

    // Adds the view to the window (default: the key window) and raises the panel.
    void show(QWidget *host = nullptr);
    // Lowers the panel, then removes and deletes the view.
    void dissmiss();
    // "确定".
    void selectAddressProvince();
    // A tap on the shade above the panel.
    void handleSingleTapFrom();

    bool isDismissing() const { return m_dismissing; }

protected:
    void layoutContent() override;
    void backgroundTapped() override;

private:
    QWidget *m_pickerView;
    DatePicker *m_datePick;
    Button *m_confirmButton;
    std::function<void(const QDateTime &)> m_block;
    bool m_shown = false;
    bool m_dismissing = false;
};
