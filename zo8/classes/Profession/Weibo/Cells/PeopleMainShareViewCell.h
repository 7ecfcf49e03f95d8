#pragma once

// A post on a member's personal page. Every row has the same author, so it
// shows no name or avatar: a date column opens each new day, then the text
// (folded to 5 lines, with a fold button when longer), the attachment grid
// or the link box, and the place. A tap on the row belongs to the page.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>
#include <memory>

class Button;
class Label;
class PelmoShareLinkBox;
class QVRCoreLabel;
class QVRShowImageControl;
class TableView;
class ViewController;
class WeiboData;

class PeopleMainShareViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("PeopleMainShareViewCell");
    static constexpr int kFoldLines = 5;

    explicit PeopleMainShareViewCell(QWidget *parent = nullptr);

    // The text's width: 220 on a 320-point screen, wider with the screen.
    static double contentWidth();
    // The row's height; leaves the text layout in the shared cache.
    static float calculate(const WeiboData &post);
    // Drops the cached text layouts of the posts.
    static void clearup(const QList<std::shared_ptr<WeiboData>> &posts);

    void configuration(const std::shared_ptr<WeiboData> &post);
    void stopLoad();
    void limitAction();
    void placeClickAction();
    void urlClick();

    std::shared_ptr<WeiboData> data() const { return m_data; }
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

private:
    void push(ViewController *next);

    std::shared_ptr<WeiboData> m_data;
    bool m_linesLimit = true;
    bool m_laidOut = false;
    int m_layouts = 0;
    int m_textHeight = 0;
    int m_gridHeight = 0;
    QPointer<ViewController> m_container;
    QPointer<TableView> m_tableView;
    QWidget *m_backView;
    QWidget *m_timeview;
    Label *m_timeDay;
    Label *m_timeMonth;
    QVRCoreLabel *m_content;
    Button *m_btnAll;
    QVRShowImageControl *m_imageControl;
    PelmoShareLinkBox *m_urlView;
    Label *m_labelMap;
    Button *m_btnMap;
};
