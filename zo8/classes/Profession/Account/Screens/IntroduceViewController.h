#pragma once

// The introduction pages shown the first time a new version starts (and on
// demand from the about page): two pictures; a tap on the second, or a drag
// on past it, enters the app. On a desktop the pages also turn with a click
// on the left or right third (or on either side of the page dots), the
// arrow keys and the wheel; turning on past the last page enters the app.

#include "Core/Screens/BaseViewController.h"

#include "UIKit/PagePhotosDataSource.h"

#include <QPair>

class PagePhotosView;

class IntroduceViewController : public BaseViewController, public PagePhotosDataSource {
    Q_OBJECT
    Q_PROPERTY(bool bFromAbout READ bFromAbout WRITE setBFromAbout)
public:
    explicit IntroduceViewController(QWidget *parent = nullptr);
    ~IntroduceViewController() override;

    bool bFromAbout() const { return m_bFromAbout; }
    void setBFromAbout(bool value) { m_bFromAbout = value; }

    // The pictures of pages 0 and 1 for a screen of that size in points.
    static QPair<QString, QString> imageNamesForScreen(const QSize &points);
    // "V" followed by the app's version: the value of "first" once seen.
    static QString seenVersionValue();

    PagePhotosView *pagePhotosView() const { return m_pages; }

    // PagePhotosDataSource.
    int numberOfPages() override { return 2; }
    QWidget *imageAtIndex(int index) override;
    void endScroll() override;

    void enterAction();
    void pushToMain();
    // One page back (-1) or on (+1); on past the last page enters the app.
    void turnPage(int step);

protected:
    void viewDidLoad() override;
    // Opened from the about page, Escape and the back key close the pages.
    void keyPressEvent(QKeyEvent *event) override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A new pager for the screen's size, on that page.
    void makePages(int firstPage);

    bool m_bFromAbout = false;
    PagePhotosView *m_pages = nullptr;
    // Compared by address only: they report events while being destroyed.
    QObject *m_scroll = nullptr;
    QObject *m_viewport = nullptr;
    QPoint m_pressedAt;
};
