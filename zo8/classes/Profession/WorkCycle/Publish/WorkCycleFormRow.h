#pragma once

// A 50-point row of the work circle's publishing screens: a caption, an
// optional second line, a value on the right and a checkmark; a tap calls
// the row's action.

#include <QWidget>
#include <functional>

class QLabel;

class WorkCycleFormRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;
    // kHeight grown with the caption's and the detail's lines.
    static int rowHeight();

    explicit WorkCycleFormRow(const QString &caption, QWidget *parent = nullptr);

    QString caption() const;
    QString value() const;
    void setValue(const QString &value);
    QString detail() const;
    void setDetail(const QString &detail);
    bool checked() const { return m_checked; }
    void setChecked(bool checked);
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    // Taps the row as the user would.
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    QLabel *captionLabel() const { return m_caption; }

private:
    void layoutRow();

    QLabel *m_caption = nullptr;
    QLabel *m_detail = nullptr;
    QLabel *m_value = nullptr;
    QLabel *m_check = nullptr;
    bool m_checked = false;
    std::function<void()> m_action;
};
