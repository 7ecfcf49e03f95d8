#pragma once

// The 49-point bar at the bottom of a tab screen: one button per tab with its
// icon, title and red rounded badge.

#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class TabBarItem;

class TabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 49;

    explicit TabBar(QWidget *parent = nullptr);

    void setItems(const QList<TabBarItem *> &items);
    QList<TabBarItem *> items() const;
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    // Called when the user taps a tab (not for setSelectedIndex).
    void setTapHandler(std::function<void(int)> handler) { m_tapHandler = std::move(handler); }
    // The rectangle of a tab, for tests that tap it.
    QRect tabRect(int index) const;
    // Where a tab's title is drawn inside its rectangle.
    QRect titleRect(const QRect &tab) const;

    QSize sizeHint() const override { return QSize(320, m_barHeight); }
    // The bar's height (kHeight unless set) and the font of the tab titles.
    int barHeight() const { return m_barHeight; }
    void setBarHeight(int height);
    QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont &font);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QList<QPointer<TabBarItem>> m_items;
    int m_selected = -1;
    std::function<void(int)> m_tapHandler;
    int m_barHeight = kHeight;
    QFont m_titleFont;
};
