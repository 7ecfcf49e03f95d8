#pragma once

// The new tasks whose send failed (or was cut off by a killed process), on
// top of the task list: one row each, "发送失败", with "重新发送" and "删除".
// A row goes as soon as it is chosen; a resend that fails again comes back.

#include <QWidget>

#include <functional>

class QVBoxLayout;

class TaskFailedSendsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;

    // The head of the list goes under the rows.
    TaskFailedSendsView(QWidget *head, QWidget *parent = nullptr);

    // Reads the member's failed new tasks again and sizes itself to them;
    // changed runs when the height changed.
    void reload();
    void setChanged(std::function<void()> changed) { m_changed = std::move(changed); }
    int rows() const { return m_rows; }

private:
    QVBoxLayout *m_column;
    QWidget *m_head;
    int m_rows = 0;
    std::function<void()> m_changed;
};
