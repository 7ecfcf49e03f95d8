#pragma once

// One button of a navigation bar: a title or an icon with an action, or a
// custom view the screen supplies.

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class BarButtonItem : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    explicit BarButtonItem(const QString &title, Action action = {}, QObject *parent = nullptr);
    BarButtonItem(const QIcon &icon, Action action = {}, QObject *parent = nullptr);
    // The item shows the widget as it is (its size hint is kept); the bar takes
    // it over as a child while the item is shown.
    explicit BarButtonItem(QWidget *customView, QObject *parent = nullptr);
    ~BarButtonItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon &icon);
    QWidget *customView() const { return m_customView; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    // Fixed width in points; 0 sizes the item to its content.
    int width() const { return m_width; }
    void setWidth(int width);

    void setAction(Action action) { m_action = std::move(action); }
    // Runs the action, as a tap on the item does.
    void trigger();

signals:
    void changed();
    void triggered();

private:
    QString m_title;
    QIcon m_icon;
    QPointer<QWidget> m_customView;
    Action m_action;
    bool m_enabled = true;
    bool m_hidden = false;
    int m_width = 0;
};
