#pragma once

// A small pop-up menu with an arrow pointing at the button that opened it,
// laid over the whole window: a tap on an entry closes the menu and runs
// the entry, a tap anywhere else only closes it.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class FileArrowMenu : public QWidget {
    Q_OBJECT
public:
    struct Item {
        QString title;
        std::function<void()> action;
    };

    // Null (nothing shown) without entries or without an anchor.
    static FileArrowMenu *showFrom(QWidget *anchor, const QList<Item> &items);
    // The menu shown in the anchor's window, if any.
    static FileArrowMenu *visibleMenu(QWidget *window);

    QStringList titles() const;
    // Runs the entry of that title as a tap would; false when there is none.
    bool choose(const QString &title);
    void close();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    FileArrowMenu(QWidget *window, QWidget *anchor, const QList<Item> &items);

    QList<Item> m_items;
    QRect m_box;
    QPoint m_tip;
    bool m_arrowUp = false;
};
