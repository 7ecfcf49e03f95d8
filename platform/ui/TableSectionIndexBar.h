#pragma once

// The column of section index titles at a table's right edge.

#include <QStringList>
#include <QWidget>
#include <functional>

class TableSectionIndexBar : public QWidget {
    Q_OBJECT
public:
    explicit TableSectionIndexBar(QWidget *parent = nullptr);

    void setTitles(const QStringList &titles);
    QStringList titles() const { return m_titles; }
    void setHandler(std::function<void(int index, const QString &title)> handler) { m_handler = std::move(handler); }
    // Chooses a title as a tap on it would.
    void choose(int index);

    QSize sizeHint() const override { return QSize(16, 200); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    int indexAt(const QPoint &pos) const;
    QRect titlesRect() const;

    QStringList m_titles;
    int m_last = -1;
    std::function<void(int, const QString &)> m_handler;
};
