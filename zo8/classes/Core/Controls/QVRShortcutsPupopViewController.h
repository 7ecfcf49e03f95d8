#pragma once

// The dark drop-down menu that opens under the navigation bar at the right
// edge of the screen. Its view is added to a host view (never pushed or
// presented); it closes when an entry is chosen or the user taps anywhere
// outside it (that tap reaches nothing else).
//
// The screen keeps the menu (create it with the screen as parent: while
// hidden the menu stays a hidden child of it) and toggles it: hide() when
// show() is true, showInView() otherwise.

#include "QVRBasePupopItem.h"

#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/ViewController.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <functional>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

class QVRShortcutsPupopViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 44;
    static constexpr int kAnimationMs = 250;

    explicit QVRShortcutsPupopViewController(QWidget *owner = nullptr);
    ~QVRShortcutsPupopViewController() override;

    QList<QVRBasePupopItemPtr> items() const { return m_items; }
    void setItems(const QList<QVRBasePupopItemPtr> &items) { m_items = items; }
    bool show() const { return m_show; }
    QPoint fromPoint() const { return m_fromPoint; }
    TableView *tableView() const { return m_tableView; }
    // Made at the first show, kept for later shows.
    QWidget *backBoardView() const { return m_backBoardView; }
    // Runs during view loading, before the menu's styling.
    void setViewDidLoadBlock(std::function<void()> block) { m_viewDidLoadBlock = std::move(block); }

    // The menu's width for these entries on a screen of that width.
    static int menuWidth(const QList<QVRBasePupopItemPtr> &items, int screenWidth);

    // Nothing while shown. The host's coordinates start at the screen's top.
    void showInView(QWidget *host);
    // Nothing while hidden.
    void hide();
    void tapAction();

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fade(double to, std::function<void()> finished);

    QPointer<QWidget> m_owner;
    QList<QVRBasePupopItemPtr> m_items;
    bool m_show = false;
    QPoint m_fromPoint;
    TableView *m_tableView;
    QPointer<QWidget> m_backBoardView;
    std::function<void()> m_viewDidLoadBlock;
    QGraphicsOpacityEffect *m_opacity;
    QPointer<QPropertyAnimation> m_animation;
};
