#pragma once

// What the navigation bar shows for one screen: its title or title view, the
// items at the left and right, and how the back button looks.

#include "BarButtonItem.h"

#include <QList>
#include <QObject>
#include <QPointer>

class NavigationItem : public QObject {
    Q_OBJECT
public:
    explicit NavigationItem(QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // A widget centred in the bar in place of the title.
    QWidget *titleView() const { return m_titleView; }
    void setTitleView(QWidget *view);

    // Items are owned by the navigation item unless they already have a parent.
    QList<BarButtonItem *> leftBarButtonItems() const;
    void setLeftBarButtonItems(const QList<BarButtonItem *> &items);
    BarButtonItem *leftBarButtonItem() const;
    void setLeftBarButtonItem(BarButtonItem *item);
    QList<BarButtonItem *> rightBarButtonItems() const;
    void setRightBarButtonItems(const QList<BarButtonItem *> &items);
    BarButtonItem *rightBarButtonItem() const;
    void setRightBarButtonItem(BarButtonItem *item);
    // With left items set, the back button is still shown before them.
    bool leftItemsSupplementBackButton() const { return m_supplementBack; }
    void setLeftItemsSupplementBackButton(bool supplement);

    // The title the back button shows on the screen pushed after this one; a
    // null text uses this screen's title, an empty text shows the chevron only.
    QString backBarButtonTitle() const { return m_backTitle; }
    void setBackBarButtonTitle(const QString &title);
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

signals:
    void changed();

private:
    QList<BarButtonItem *> adopt(const QList<BarButtonItem *> &items);

    QString m_title;
    QPointer<QWidget> m_titleView;
    QList<QPointer<BarButtonItem>> m_left;
    QList<QPointer<BarButtonItem>> m_right;
    QString m_backTitle;
    bool m_hidesBackButton = false;
    bool m_supplementBack = false;
};
