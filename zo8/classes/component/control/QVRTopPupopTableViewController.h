#pragma once

// The dark panel that drops down below the middle of the navigation bar,
// with an arrow pointing up at the title. It lists sections of entries;
// each section keeps its chosen entry, whose row is marked. Choosing another
// entry closes the panel and runs the entry's action; a tap outside closes
// it and reaches nothing else.
//
// The screen keeps the panel (create it with the screen as parent) and
// toggles it from its title view: hide() when show() is true,
// showInView(view, point) otherwise.

#include "QVRTopPupopSection.h"

#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/ViewController.h"

#include <QPoint>
#include <QPointer>
#include <functional>

class ImageView;
class QVariantAnimation;

class QVRTopPupopTableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kWidth = 140;
    static constexpr int kRowHeight = 35;
    static constexpr int kHeaderHeight = 25;
    static constexpr int kAnimationMs = 250;
    static constexpr double kTitlePoints = 14;
    static constexpr double kHeaderPoints = 12;
    // The row and header heights at the chosen text size (the constants
    // above at the standard size).
    static int rowHeight();
    static int headerHeight();

    explicit QVRTopPupopTableViewController(QWidget *owner = nullptr);
    ~QVRTopPupopTableViewController() override;

    QList<QVRTopPupopSectionPtr> sections() const { return m_sections; }
    void setSections(const QList<QVRTopPupopSectionPtr> &sections) { m_sections = sections; }
    bool show() const { return m_show; }
    QPoint fromPoint() const { return m_fromPoint; }
    QWidget *backView() const { return m_backView; }
    TableView *tableView() const { return m_tableView; }
    ImageView *topView() const { return m_topView; }
    QWidget *backBoardView() const { return m_backBoardView; }
    // Runs at the end of view loading.
    void setViewDidLoadBlock(std::function<void()> block) { m_viewDidLoadBlock = std::move(block); }

    // The height the panel opens to: headers and rows plus 4.
    int contentHeight() const;

    // Nothing while shown. Screens pass the middle of the screen at the top
    // of their view.
    void showInView(QWidget *host, const QPoint &point);
    // Nothing while hidden.
    void hide();
    void tapAction();

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    int heightForFooterInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void animateTo(const QRect &frame, double opacity, std::function<void()> finished);
    void centreArrow();

    QPointer<QWidget> m_owner;
    QList<QVRTopPupopSectionPtr> m_sections;
    bool m_show = false;
    QPoint m_fromPoint;
    QWidget *m_backView;
    TableView *m_tableView;
    ImageView *m_topView;
    QPointer<QWidget> m_backBoardView;
    std::function<void()> m_viewDidLoadBlock;
    QPointer<QVariantAnimation> m_animation;
};
