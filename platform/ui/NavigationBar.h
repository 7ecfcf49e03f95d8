#pragma once

// The 44-point bar at the top of a navigation stack: title (or title view)
// centred, bar buttons at its sides, a back button with a chevron.

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

class Button;
class NavigationItem;
class QLabel;

class NavigationBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 44;

    explicit NavigationBar(QWidget *parent = nullptr);

    void setBarTintColor(const QColor &color);
    QColor barTintColor() const { return m_barColor; }
    // Stretched over the bar, above the tint colour.
    void setBackgroundImage(const QPixmap &image);
    // Colour of the bar buttons and the back button.
    void setTintColor(const QColor &color);
    QColor tintColor() const { return m_tintColor; }
    void setTitleTextAttributes(const QFont &font, const QColor &color);
    QFont titleFont() const { return m_titleFont; }
    QColor titleColor() const { return m_titleColor; }

    // Shows the item; a null back title hides the back button.
    void setItem(NavigationItem *item, const QString &backTitle);
    NavigationItem *item() const { return m_item; }
    void setBackAction(std::function<void()> action) { m_backAction = std::move(action); }

    // What the bar shows now (tests and screenshots read these).
    QString titleText() const;
    // The title as drawn, cut to the room the items leave.
    QString shownTitleText() const;
    Button *backButton() const { return m_backButton; }
    bool isBackButtonShown() const;
    QList<QWidget *> leftItemWidgets() const { return m_leftWidgets; }
    QList<QWidget *> rightItemWidgets() const { return m_rightWidgets; }

    QSize sizeHint() const override { return QSize(320, kHeight); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void relayout();
    void clearItemWidgets();
    QWidget *widgetFor(class BarButtonItem *item);

    QPointer<NavigationItem> m_item;
    QString m_backTitle;
    bool m_showBack = false;
    std::function<void()> m_backAction;
    QColor m_barColor;
    QPixmap m_background;
    QColor m_tintColor = Qt::white;
    QFont m_titleFont;
    QColor m_titleColor = Qt::white;
    Button *m_backButton;
    QLabel *m_titleLabel;
    QPointer<QWidget> m_titleView;
    QList<QWidget *> m_leftWidgets;
    QList<QWidget *> m_rightWidgets;
    QList<QPointer<QWidget>> m_borrowed;
};
