#pragma once

// "选择背景图": the preset chat backgrounds as thumbnails, three a row, the
// one in use marked; a choice is stored under the conversation's background
// key ("friendMid": a friend's member id or a discussion id), or under the
// key of all chats when there is none. Conversation choices keep taking
// precedence over the one for all chats.
//
// Presets are keyed by text (the chat screens' preset list, whose "default"
// is a key itself). A stored own picture marks no preset.

#include "Core/Screens/BaseTableViewController.h"
#include "ui/TableViewCell.h"

#include <QList>

class ImageView;

// One row of three slots (tags 101 to 103), each a thumbnail (201) and a
// mark (202). A tap on a slot reports "select" with its number, 1 to 3.
class TalkBackgroundViewCell : public TableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("backgroundCell");
    using Delegate = std::function<void(TalkBackgroundViewCell *cell, const QString &operation, const QVariant &object)>;

    explicit TalkBackgroundViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    QWidget *slot(int number) const;  // 1 to 3
    ImageView *thumbnail(int number) const;
    QWidget *mark(int number) const;
    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }
    void tapAction(QWidget *slotView);

private:
    QList<QWidget *> m_slots;
    Delegate m_delegate;
};

class TalkBackgroundViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QString friendMid MEMBER friendMid)
public:
    static inline const QString kIdentifier = QStringLiteral("TalkBackgroundViewController");
    static constexpr int kRowHeight = 110;

    struct Entry {
        QString thumb;
        QString key;
    };

    explicit TalkBackgroundViewController(QWidget *parent = nullptr);
    ~TalkBackgroundViewController() override;

    QString friendMid;
    QList<Entry> imageArray;
    // The preset in use; empty when none (an own picture, or a key the
    // list lacks).
    QString selectKey;

    // The presets in the list's order and the default key.
    static QList<Entry> presets(QString *defaultKey = nullptr);
    // The preset a stored value marks: the value when it is a preset key,
    // else none.
    static QString presetFor(const QString &stored, const QList<Entry> &entries);

    void tableViewCell(TalkBackgroundViewCell *cell, const QString &operation, const QVariant &object);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QString conversation() const;
};
