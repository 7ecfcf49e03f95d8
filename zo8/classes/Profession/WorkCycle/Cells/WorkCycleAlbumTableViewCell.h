#pragma once

// One post in a member's work-circle album. Every row has the same author,
// so it shows no name or avatar: a day column opens each new day, then the
// text (folded to 5 lines, with a fold button when longer), the attachment
// grid or the link box, and the place. A tap on the row belongs to the
// album; on one's own album a long press offers deletion.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPoint>
#include <QPointer>
#include <functional>
#include <memory>

class Button;
class Label;
class PelmoShareLinkBox;
class QTimer;
class QVRCoreLabel;
class QVRShowImageControl;
class TableView;
class ViewController;
class WorkCycleData;

class WorkCycleAlbumTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("WorkCycleAlbumTableViewCell");
    static constexpr int kFoldLines = 5;
    static constexpr int kLongPressMs = 500;

    explicit WorkCycleAlbumTableViewCell(QWidget *parent = nullptr);
    ~WorkCycleAlbumTableViewCell() override;

    // Screen width − 100.
    static double contentWidth();
    // The row's height; leaves the text layout in the shared cache.
    static float calculate(const WorkCycleData &post);
    // Drops the cached text layouts of the posts.
    static void clearup(const QList<std::shared_ptr<WorkCycleData>> &posts);

    void configuration(const std::shared_ptr<WorkCycleData> &post);
    // Also done when the list takes the row off the screen.
    void cancelAllImageLoad();
    void limitAction();
    void placeClickAction();
    void urlClick();

    // Null: the row has no long press. The handler gets the post the row
    // shows when the press is held.
    using LongPress = std::function<void(const std::shared_ptr<WorkCycleData> &post)>;
    void setLongPressAction(LongPress action) { m_longPress = std::move(action); }
    bool hasLongPressAction() const { return bool(m_longPress); }
    // The list watches its rows' presses and keeps them: called once the
    // list has taken the row, this puts the row's own watch first again.
    void watchPressesFirst();
    // Whether the last press was held long; asking clears it.
    bool takeLongPress();
    void longPressAction();

    std::shared_ptr<WorkCycleData> data() const { return m_data; }
    void setContainerViewController(ViewController *screen) { m_container = screen; }
    void setTableView(TableView *table) { m_tableView = table; }
    // How often the row was laid out (a reload of an unchanged row is free).
    int layouts() const { return m_layouts; }

    QWidget *timeview() const { return m_timeview; }
    Label *timeDay() const { return m_timeDay; }
    Label *timeMonth() const { return m_timeMonth; }
    QVRCoreLabel *content() const { return m_content; }
    Button *btnAll() const { return m_btnAll; }
    QVRShowImageControl *imageControl() const { return m_imageControl; }
    PelmoShareLinkBox *urlView() const { return m_urlView; }
    Label *labelMap() const { return m_labelMap; }

protected:
    void layoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void push(ViewController *next);
    // What the layout depends on besides the id and fold state.
    static QString shownState(const WorkCycleData &post);

    std::shared_ptr<WorkCycleData> m_data;
    QString m_shownState;
    bool m_linesLimit = true;
    bool m_laidOut = false;
    int m_layouts = 0;
    int m_textHeight = 0;
    int m_gridHeight = 0;
    QPointer<ViewController> m_container;
    QPointer<TableView> m_tableView;
    LongPress m_longPress;
    QTimer *m_pressTimer;
    bool m_longPressed = false;
    QPoint m_placePress;
    QWidget *m_backView;
    QWidget *m_timeview;
    Label *m_timeDay;
    Label *m_timeMonth;
    QVRCoreLabel *m_content;
    Button *m_btnAll;
    QVRShowImageControl *m_imageControl;
    PelmoShareLinkBox *m_urlView;
    Label *m_labelMap;
};
