#pragma once

// The cells of a conversation list: one row's title, preview, time, avatar
// and unread badge, the pinned tint and the row's swipe buttons. The chat
// cell adds the mute mark and the newest chat message (with its send-failed
// mark), the discussion cell the group logo, the full title and the newest
// message's failed mark, the general cell the task and project marks.
//
// Sizes follow the member's chosen font size: s = size / 16, title 16 s,
// preview 13 s, time 12 s, avatar 44 s and row 61 s points.

#include "ui/TableViewCell.h"
#include "ui/TableViewRowAction.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class BadgeView;
class ImageView;
class Label;
class PelmoMessageGroupDisplayProtocol;
class QVRGrouplogoImageView;
class ViewController;

class PelmoBaseMsgGroupTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    using Model = std::shared_ptr<PelmoMessageGroupDisplayProtocol>;

    static constexpr quint32 kPinnedColor = 0xF8F7FB;
    static constexpr quint32 kMarkColor = 0x189AEC;

    explicit PelmoBaseMsgGroupTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    virtual void configuration(const Model &model);
    // 61 s points.
    static double calculate(const Model &model);
    // The member's font size / 16.
    static double fontScale();

    // The swipe buttons of the row's titles, made once per list of titles.
    QList<TableViewRowAction> rightButtons(const Model &model);
    // What the last configuration set (the table reveals them).
    QList<TableViewRowAction> rightUtilityButtons() const { return m_rightButtons; }

    Model model() const { return m_model; }
    Label *title() const { return m_title; }
    Label *content() const { return m_content; }
    Label *time() const { return m_time; }
    ImageView *mlogo() const { return m_mlogo; }
    BadgeView *unreadView() const { return m_unreadView; }
    QColor contentBackground() const { return m_contentBackground; }

    ViewController *containerViewController() const;
    void setContainerViewController(ViewController *screen);

protected:
    void layoutSubviews() override;
    // The avatar's side in points.
    int logoSide() const { return m_logoSide; }
    // Places a mark at the right of the preview line.
    ImageView *addMark(const QString &imageName);

    Model m_model;
    Label *m_title;
    Label *m_content;
    Label *m_time;
    ImageView *m_mlogo;
    BadgeView *m_unreadView;

private:
    QHash<QString, QList<TableViewRowAction>> m_dic;
    QList<TableViewRowAction> m_rightButtons;
    QColor m_contentBackground;
    int m_logoSide = 44;
    QPointer<ViewController> m_container;
};

// Summary rows of the conversation tab and the rows of the module lists.
class PelmoMsgGroupTableViewCell : public PelmoBaseMsgGroupTableViewCell {
    Q_OBJECT
public:
    explicit PelmoMsgGroupTableViewCell(QWidget *parent = nullptr);
    void configuration(const Model &model) override;

    ImageView *muteView() const { return m_muteView; }
    ImageView *imageJinji() const { return m_imageJinji; }

protected:
    void layoutSubviews() override;

private:
    ImageView *m_muteView;
    ImageView *m_imageJinji;
};

// Chat rows: the preview comes from the newest stored chat message, read
// off the main thread; an answer for a row the cell no longer shows is
// dropped.
class ChatMsgGroupTableViewCell : public PelmoBaseMsgGroupTableViewCell {
    Q_OBJECT
public:
    explicit ChatMsgGroupTableViewCell(QWidget *parent = nullptr);
    void configuration(const Model &model) override;

    ImageView *muteView() const { return m_muteView; }
    ImageView *failedView() const { return m_failedView; }
    Label *contentFailed() const { return m_contentFailed; }
    // Whether the newest-message lookup of the last configuration answered.
    bool newestApplied() const { return m_newestApplied; }

protected:
    void layoutSubviews() override;

private:
    void applyNewest(quint64 generation, const QString &preview, bool ownFailed, qint64 time = 0);

    ImageView *m_muteView;
    ImageView *m_failedView;
    Label *m_contentFailed;
    quint64 m_generation = 0;
    bool m_newestApplied = false;
};

// Discussion rows.
class DiscussMsgGroupTableViewCell : public PelmoBaseMsgGroupTableViewCell {
    Q_OBJECT
public:
    explicit DiscussMsgGroupTableViewCell(QWidget *parent = nullptr);
    void configuration(const Model &model) override;

    ImageView *muteView() const { return m_muteView; }
    ImageView *failedView() const { return m_failedView; }
    Label *contentFailed() const { return m_contentFailed; }
    QVRGrouplogoImageView *logo() const { return m_logo; }

protected:
    void layoutSubviews() override;

private:
    ImageView *m_muteView;
    ImageView *m_failedView;
    Label *m_contentFailed;
    QVRGrouplogoImageView *m_logo = nullptr;
};

// The cell of a row by kind: 1 chat, 3 discussion, else the general cell.
QString msgGroupCellIdentifier(quint64 dataType);
// Names and styles the views every list and search cell has.
void setUpMsgGroupViews(Label *title, Label *content, Label *time, ImageView *mlogo, BadgeView *unreadView);
// The row's layout at the chosen size: the picture `side` points square on
// the left, its badge at its corner, title and time above the middle, the
// preview below it.
void layOutMsgGroupRow(const QSize &row, int side, Label *title, Label *content, Label *time, ImageView *mlogo,
                       BadgeView *unreadView);
// Registers the three cells on a table under their identifiers.
class TableView;
void registerMsgGroupCells(TableView *tableView);
// The swipe buttons of a shown row, each calling `trigger` with the row and
// the button's index.
QList<TableViewRowAction> msgGroupSwipeActions(TableView *tableView, const IndexPath &indexPath,
                                               std::function<void(const IndexPath &, int)> trigger);
