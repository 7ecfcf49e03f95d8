#pragma once

// One root progress entry of a project on the feed cell base: the base
// draws author, text, attachments and the time row; this row adds the place
// line with its map button and, under it, the entry's replies (or the
// failed row of an entry whose upload failed).
// A tap on a reply offers replying and, to those who may, deleting it; the
// owner learns of it through replyAction.

#include "Profession/Share/Feed/PelmoBaseShareTableViewCell.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class Button;
class PlayAudio;
class ProjectProgressData;

class ProjectProgressRootTableViewCell : public PelmoBaseShareTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectProgressRootTableViewCell");
    static constexpr int kFailedRow = 27;

    explicit ProjectProgressRootTableViewCell(QWidget *parent = nullptr);

    // Row height and the reply area's content, from the entry alone.
    static float calculate(const ProjectProgressData &entry);
    static float heightForReply(const ProjectProgressData &entry);
    // Drops the cached text layouts of the entries and their replies.
    static void clearup(const QList<std::shared_ptr<ProjectProgressData>> &entries);

    int smallImageThumbType() const override { return 4; }
    int bigImageThumbType() const override { return 1; }

    PlayAudio *palyaudio = nullptr;
    // Whether replying is offered (a composer to open); set before configuring.
    bool canReply = true;
    // Whether a reply's sheet offers copying its text.
    bool canCopy = false;
    QPointer<QObject> voiceController;
    // A reply was tapped and its sheet answered: "回复" or "删除".
    std::function<void(const std::shared_ptr<ProjectProgressData> &reply, const std::shared_ptr<ProjectProgressData> &root,
                       const QString &action)>
        replyAction;

    std::shared_ptr<ProjectProgressData> entry() const;
    Button *btnPlace() const { return m_btnPlace; }
    // The height the reply area is laid out with (its content + 59).
    int replyAreaConstant() const { return m_replyAreaConstant; }

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void setTableReply(TableView *table) override;
    void customConfiguration(const Post &post) override;
    float rowHeight() const override;
    void layoutSubviews() override;

private:
    Button *m_btnPlace;
    int m_replyAreaConstant = 59;
};
