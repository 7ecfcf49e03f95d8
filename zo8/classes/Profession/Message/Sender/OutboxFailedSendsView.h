#pragma once

// The member's sends of one outbox kind that failed (or were cut off by a
// killed process), those resent at the next launch too, on top of the list
// where they belong (new tasks, filed approvals, new projects): one row each, "发送失败", with "重新发送" and
// "删除". A resent row goes at once and comes back when the resend fails
// again; 删除 asks first.

#include <QWidget>

#include <functional>

class QVBoxLayout;

class OutboxFailedSendsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;
    // kRowHeight at the chosen size.
    static int rowHeight();

    // The head of the list goes under the rows.
    // A send of the kind that fails or ends meanwhile shows at once.
    OutboxFailedSendsView(qint64 kind, QWidget *head, QWidget *parent = nullptr);
    ~OutboxFailedSendsView() override;

    // Reads the member's failed sends of the kind again and sizes itself to them;
    // changed runs when the height changed.
    void reload();
    void setChanged(std::function<void()> changed) { m_changed = std::move(changed); }
    // Sends still on their way show too, greyed and marked "发送中", for a
    // list that shows no row of its own for them.
    void setShowsPending(bool shows) { m_showsPending = shows; }
    int rows() const { return m_rows; }

private:
    QVBoxLayout *m_column;
    qint64 m_kind;
    quint64 m_statusToken = 0;
    QWidget *m_head;
    int m_headHeight = 0;
    bool m_showsPending = false;
    int m_rows = 0;
    std::function<void()> m_changed;
};
