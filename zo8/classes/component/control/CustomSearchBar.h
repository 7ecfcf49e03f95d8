#pragma once

// The search field at the top of list screens: the program's colours and
// background, an optional replacement title for the cancel button, and the
// search display controller that works with it.

#include "ui/SearchBar.h"

#include <QPointer>

class CustomSearchDisplayController;

class CustomSearchBar : public SearchBar {
    Q_OBJECT
public:
    explicit CustomSearchBar(QWidget *parent = nullptr);

    CustomSearchDisplayController *displayController() const { return m_displayController; }
    // Kept by the bar (made its child when it has no parent yet).
    void setDisplayController(CustomSearchDisplayController *controller);
    QString cancelText() const { return m_cancelText; }
    // Shown from the next layout on.
    void setCancelText(const QString &text) { m_cancelText = text; }

    // "searchBar_background_375" on a 375-point-wide screen, else
    // "searchBar_background" (images of the application).
    static QString backgroundImageName();
    // The cancel button in the program's blue, with cancelText when set.
    void layoutSubviews();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<CustomSearchDisplayController> m_displayController;
    QString m_cancelText;
    QImage m_background;
};
