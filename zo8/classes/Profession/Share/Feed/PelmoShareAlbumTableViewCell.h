#pragma once

// One post on a page of one member's posts (a colleague's page, one's own
// album). Every row has the same author, so it shows no name or avatar: a
// date column opens each new day, then the text (folded to 5 lines, with a
// fold button when longer), the attachment grid or the link box, and the
// place, which opens the map on a tap. A tap on the row belongs to the page.

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Core/Model/PelmoShareDisplayModelProtocol.h"

#include <QPoint>
#include <QPointer>

class Button;
class Label;
class PelmoShareLinkBox;
class QVRCoreLabel;
class QVRShowImageControl;
class TableView;
class ViewController;

class PelmoShareAlbumTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static constexpr int kFoldLines = 5;

    // Whose page the row is on: the colleague's page and the work-circle
    // album place the date column and draw the text a little differently.
    // Both follow the member's chosen text size.
    enum class Look { ColleaguePage, WorkCircle };
    // What a row shows of its post, read by the feature.
    struct Row {
        qint64 id = 0;
        QString content;
        QString files;
        // The place line, and its text.
        bool hasPlace = false;
        QString place;
        QString gmtCreate;
        bool showTime = false;
        bool linesLimit = true;
        bool link = false;
        // Everything the layout depends on besides the id and fold state.
        QString state;
    };

    // The text's width in a row `rowWidth` wide (0: across the screen): 220
    // in a 320-point row, wider with the row.
    static double contentWidth(int rowWidth = 0);
    // The table's width the row lays out across; without a table, the
    // screen's.
    int rowWidth() const;

    void limitAction();
    void placeClickAction();
    void urlClick();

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
    PelmoShareAlbumTableViewCell(const QString &reuseIdentifier, Look look, QWidget *parent);

    // The row of a post record of the features (their records name these
    // fields alike); the id and whether the place line shows are theirs.
    template <class Post>
    static Row rowOf(const Post &post)
    {
        Row row;
        row.content = post.content;
        row.files = post.files;
        row.place = post.addr;
        row.gmtCreate = post.gmtCreate;
        row.showTime = post.showTime;
        row.linesLimit = post.linesLimit();
        row.link = post.isURLType();
        const QChar gap(0x1F);
        row.state = post.content + gap + post.files + gap + post.addr + gap + post.adName + gap + post.link + gap
            + post.gmtCreate + gap + QString::number(post.type) + gap + (post.showTime ? QLatin1Char('1') : QLatin1Char('0'));
        return row;
    }
    // The row's height in a row `rowWidth` wide (0: across the screen);
    // leaves the text layout in the shared cache.
    static float calculate(const Row &row, Look look, int rowWidth = 0);
    // Drops the cached text layout of a row.
    static void clearup(const Row &row, Look look, int rowWidth = 0);
    // Shows the post; false when the row already showed it as it is.
    bool showRow(const PelmoShareDisplayPtr &post, const Row &row);
    // The next post is laid out anew.
    void forgetLayout() { m_laidOut = false; }

    void layoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A row whose table turned lays its post out again across the new width.
    void resizeEvent(QResizeEvent *event) override;

private:
    void push(ViewController *next);

    Look m_look;
    PelmoShareDisplayPtr m_post;
    Row m_row;
    bool m_laidOut = false;
    int m_laidOutWidth = 0;
    double m_laidOutFactor = 0;  // the chosen size's scale it was laid out at
    int m_layouts = 0;
    int m_textHeight = 0;
    int m_gridHeight = 0;
    QPoint m_placePress;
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
};
