#pragma once

// What the tab bar shows for one tab: icon, title and a badge.

#include <QIcon>
#include <QObject>

class TabBarItem : public QObject {
    Q_OBJECT
public:
    explicit TabBarItem(QObject *parent = nullptr) : QObject(parent) {}

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QIcon image() const { return m_image; }
    void setImage(const QIcon &image);
    // Shown while the tab is selected; the plain image tinted when unset.
    QIcon selectedImage() const { return m_selectedImage; }
    void setSelectedImage(const QIcon &image);
    // A null or empty text shows no badge.
    QString badgeValue() const { return m_badgeValue; }
    void setBadgeValue(const QString &value);

signals:
    void changed();

private:
    QString m_title;
    QIcon m_image;
    QIcon m_selectedImage;
    QString m_badgeValue;
};
