#pragma once

// A day chooser that pops up at the bottom of a host view over a dimmed
// background. Confirming hands back the chosen day's local midnight as
// decimal milliseconds; cancelling or a tap on the dimmed area closes it
// without an answer. The owner keeps one and sets the handler before each
// showing; the wheel keeps the last day between showings.

#include <QPointer>
#include <QWidget>
#include <functional>

class DatePicker;

class VNDatePicker : public QWidget {
    Q_OBJECT
public:
    using FinishCallBack = std::function<void(const QString &day)>;

    static VNDatePicker *newDatePicker();
    explicit VNDatePicker(QWidget *parent = nullptr);
    ~VNDatePicker() override;

    void setFinishCallBack(FinishCallBack callback) { m_finishCallBack = std::move(callback); }
    void showInView(QWidget *host);
    void confirmAction();
    void cannelAction();

    DatePicker *datePicker() const { return m_datePicker; }
    QWidget *dimView() const { return m_dimView; }

private:
    DatePicker *m_datePicker = nullptr;
    QPointer<QWidget> m_dimView;
    FinishCallBack m_finishCallBack;
};
