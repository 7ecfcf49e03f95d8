#pragma once

// The base of every message bubble row of the one-to-one and discussion chat
// screens: the avatar, the bubble background, the time header, the row
// height of any message without building a row, the long-press menu and the
// status marks' refresh. Rows never talk to the server: every action goes
// to the screen through KDTalkTableCellDelegate (the screen set as
// controller). The received and sent bases place the bubble on its side;
// one pair of rows per content type derives from them.
//
// Conversation types (talkType): 0 one-to-one chat, 1 discussion.

#include "component/control/QVRNoneSeparatorCell.h"

#include "foundation/NotificationCenter.h"

#include <QPointer>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ImageView;
class KDTalkBubbleView;
class KDTalkTableCellDelegate;
class Label;
class PelmoIMModel;
class PressHold;
class QFont;
class TableView;
class ViewController;

class KDTalkTableViewCell : public QVRNoneSeparatorCell {
    Q_OBJECT
public:
    using Message = std::shared_ptr<PelmoIMModel>;

    static constexpr int kWithdrawLimitSeconds = 120;

    KDTalkTableViewCell(const QString &reuseIdentifier, qint64 talkType = 0, QWidget *parent = nullptr);
    ~KDTalkTableViewCell() override;

    // Shows the message; content rows call their base first, then fill their
    // content and run layout().
    virtual void configuration(const Message &message);
    // The row height of a message, from the message alone.
    static float calculate(const PelmoIMModel &message);
    // Drops the cached text layouts of the text messages.
    static void clearup(const QList<Message> &messages);

    // Width of the wide bubbles (links, files, read notices) in a row
    // `rowWidth` wide; without one, across the screen.
    static int wideContentWidth(int rowWidth);
    static int wideContentWidth();
    // The width the row lays out across: its table's, else the screen's.
    int rowWidth() const;
    int wideContentWidthInRow() const { return wideContentWidth(rowWidth()); }
    // The font of message texts: the size the member chose.
    static QFont messageFont();
    // The time line over a message and a discussion sender's name, in the
    // chosen size (12 points at the standard size).
    static QFont timeFont();
    static QFont senderNameFont();
    // The space the time line takes above a message: 35 points up to the
    // standard size, more where a larger time needs a taller box.
    static int timeHeaderHeight();
    // The points a discussion sender's name needs beyond its 18 (0 up to
    // the standard size); the bubble below moves down by as much.
    static int senderNameGrowth();
    // A one-line box designed `standard` points high at `top` for a text of
    // `points`: higher by what that line grows at the chosen size, on the
    // same middle.
    static QRect grownLine(int left, int top, int width, int standard, double points);
    // A file bubble's name (two lines of 14 points, 40 high at the standard
    // size) over its size line (12 points, 20 high); 60 in all at the
    // standard size.
    static int fileNameHeight();
    static int fileSizeHeight();
    static int fileContentHeight() { return fileNameHeight() + fileSizeHeight(); }
    // A read notice's text box (three lines of 16 points, 60 high at the
    // standard size) and its 通告 tag (13 points, 23 high).
    static int readTextHeight();
    static int readTagHeight();
    // What a red envelope's three lines (16, 12 and 10 points, 20 high each
    // at the standard size) grow in all at the chosen size.
    static int envelopeGrowth();
    // A link card's title (17 points at the standard size) and summary (14).
    static QFont linkTitleFont();
    static QFont linkSummaryFont();
    // The heights a link card's title (at most two lines) and summary (at
    // most four) take in a card `width` wide, each line whole.
    static int linkTitleHeight(const QString &title, int width);
    static int linkSummaryHeight(const QString &summary, int width);
    // Layout width of message texts: 190 + W - 320.
    static double messageTextWidth();
    // The height of a plain word-wrapped text in a box (at most the box's
    // height), kept in the shared rich-text height cache.
    static double plainTextHeight(const QString &text, const QFont &font, const QSizeF &box);
    // The same measure, width and height.
    static QSizeF plainTextSize(const QString &text, const QFont &font, const QSizeF &box);

    Message talkData() const { return m_talkData; }
    qint64 talkType() const { return m_talkType; }
    bool couldDelete() const { return m_couldDelete; }
    void setCouldDelete(bool value) { m_couldDelete = value; }
    bool actionState() const { return m_actionState; }

    // The chat screen; it answers the delegate when it adopts it. Not owned.
    ViewController *controller() const;
    void setController(ViewController *screen);
    TableView *tableView() const;
    void setTableView(TableView *table);
    ViewController *containerViewController() const;
    void setContainerViewController(ViewController *screen);

    ImageView *mLogo() const { return m_mLogo; }
    KDTalkBubbleView *backView() const { return m_backView; }
    QWidget *content() const { return m_content; }
    QWidget *timeView() const { return m_timeView; }
    Label *timeLabel() const { return m_timeLabel; }
    Label *timeBackView() const { return m_timeBackView; }

    // Frames a view whatever size limits it carries (rich-text labels fix
    // their own height).
    static void setFrame(QWidget *view, const QRect &frame);
    // Sizes the bubble around the content and aligns the avatar with it.
    virtual void layout();
    // Fills and centres the time header (milliseconds as text).
    void setTime(const QString &time);
    virtual QString backViewImageNormal() const;
    virtual QString backViewImageHight() const;

    void prepareForReuse() override;
    void clear();
    virtual void clearContent() {}

    // The menu of a long press (recogniser state 1 began); the voice rows
    // replace it.
    virtual void longPressAction(int state);
    // The menu's answer, by the chosen item's title.
    void actionSheetClicked(const QString &title);
    // The items the menu offers for the message (empty: no menu).
    QStringList menuItems() const;

    void copyMessage();
    void deleteMessage();
    void forwardMessage();
    void createTask();
    void shareMessageToWeibo();
    void shareToAction();

protected:
    // The screen as delegate; null when it has none.
    KDTalkTableCellDelegate *delegate() const;
    // The content slot: the subclass's content view.
    void setContent(QWidget *view) { m_content = view; }
    // Calls action on a tap (press and release inside) on the view.
    void addTap(QWidget *view, std::function<void()> action);
    // The avatar picture survives a redraw after a status change.
    void statuChange(const Notification &notification);
    void reachStatuChange(const Notification &notification);
    void reconfigureInPlace();
    // Hears both transfer notifications (status: true for a state change)
    // from now until the row goes; the handler runs only while it exists.
    void observeTransfers(std::function<void(const Notification &, bool status)> handler);
    bool isOwnMessage(const Notification &notification) const;
    void setActionState(bool value) { m_actionState = value; }
    // The bubble top with and without a time header.
    void placeBelowTime(bool showTime);

    // A press inside the bubble shows its pressed picture and times the
    // long press; the end of the touch puts the normal picture back unless a
    // menu was handled since.
    void touchesBegan(const QPoint &pointInContentView);
    void touchesEnded();
    // The bubble's presses are watched on their way up to the row, since the
    // table takes them there; a right click on the bubble opens the menu too.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // A row whose table changed width (the window turned) lays itself out
    // again across the new width.
    void resizeEvent(QResizeEvent *event) override;

    qint64 m_talkType = 0;

private:
    Message m_talkData;
    QPointer<ViewController> m_controller;
    QPointer<TableView> m_tableView;
    QPointer<ViewController> m_container;
    ImageView *m_mLogo = nullptr;
    KDTalkBubbleView *m_backView = nullptr;
    QWidget *m_content = nullptr;
    QWidget *m_timeView = nullptr;
    Label *m_timeLabel = nullptr;
    Label *m_timeBackView = nullptr;
    PressHold *m_longPress = nullptr;
    QPoint m_pressGlobal;
    // The long press of the current touch opened the menu: its release is
    // no tap.
    bool m_longPressed = false;
    bool m_couldDelete = true;
    bool m_actionState = false;
    // The width the shown message was laid out across.
    int m_laidOutWidth = 0;
    NotificationCenter::Token m_statuToken = 0;
    NotificationCenter::Token m_reachToken = 0;
    NotificationCenter::Token m_regainedToken = 0;
    QList<NotificationCenter::Token> m_transferTokens;
};
