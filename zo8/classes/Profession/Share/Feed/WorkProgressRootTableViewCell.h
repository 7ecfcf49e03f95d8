#pragma once

// One root progress entry of a task or a project on the feed cell base: the
// base draws author, text, attachments and the time row; this row adds the
// place line with its map button and, under it, the entry's replies (or the
// failed row of an entry whose upload failed). A tap on a reply offers
// replying and, to those who may, deleting it; the owner learns of it
// through replyAction. The task and project rows are this cell under their
// own identifiers, with what their entries add.

#include "Profession/Share/Feed/PelmoBaseShareTableViewCell.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class Button;
class PlayAudio;
class WorkProgressChildTableViewCell;
class WorkProgressData;

class WorkProgressRootTableViewCell : public PelmoBaseShareTableViewCell {
    Q_OBJECT
public:
    static constexpr int kFailedRow = 27;
    using WorkEntry = std::shared_ptr<WorkProgressData>;
    using MakeChild = std::function<WorkProgressChildTableViewCell *()>;

    // The reply rows are made by `makeChild` under `childIdentifier`.
    WorkProgressRootTableViewCell(const QString &identifier, const QString &childIdentifier, MakeChild makeChild,
                                  QWidget *parent);

    // Row height and the reply area's content, from the entry alone.
    static float calculate(const WorkProgressData &entry);
    static float heightForReply(const WorkProgressData &entry);
    // Drops the cached text layouts of the entries and their replies.
    static void clearup(const QList<WorkEntry> &entries);
    template <class Entry>
    static void clearup(const QList<std::shared_ptr<Entry>> &entries)
    {
        clearup(QList<WorkEntry>(entries.cbegin(), entries.cend()));
    }

    int smallImageThumbType() const override { return 4; }
    int bigImageThumbType() const override { return 1; }

    PlayAudio *palyaudio = nullptr;
    // Whether replying is offered (a composer to open); set before configuring.
    bool canReply = true;
    QPointer<QObject> voiceController;
    // A reply was tapped and its sheet answered: "回复" or "删除".
    std::function<void(const WorkEntry &reply, const WorkEntry &root, const QString &action)> replyAction;

    WorkEntry workEntry() const;
    Button *btnPlace() const { return m_btnPlace; }
    // The height the reply area is laid out with (its content + 59).
    int replyAreaConstant() const { return m_replyAreaConstant; }

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void setTableReply(TableView *table) override;
    void prepareImageContent(const Post &post) override;
    void customConfiguration(const Post &post) override;
    float rowHeight() const override;
    void layoutSubviews() override;
    // What a reply's sheet offers after "回复", and what a choice of those does.
    virtual QStringList moreReplyTitles() const { return {}; }
    virtual void moreReplyAction(const WorkEntry &reply, const QString &title);

private:
    QString m_childIdentifier;
    MakeChild m_makeChild;
    Button *m_btnPlace;
    int m_replyAreaConstant = 59;
};
