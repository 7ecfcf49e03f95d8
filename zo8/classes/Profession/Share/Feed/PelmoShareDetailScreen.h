/*
 * Fills the base screen's hooks for one concrete kind of post, turning the base's protocol
 * pointers back into Reply and handing typed records to the cells. The base asks shownPost() what
 * to show, builds and measures rows through the row hooks, and takes closures from here to run
 * when a request ends. Those closures hold m_data by value, so they act on the post shown when the
 * request began, even after setData() has put another one in.
 */
#pragma once

// Binds a feature's post record, reply record and detail cells to the
// detail screen. The features' records keep their replies alike: the post
// has `msgId`, `replyRecords()` (praise line first), `addReplyRecord`,
// `deleteReplyRecord` and `insertReplyRecord` (none of them saves) and
// `updateToStorage`; a reply has `replyId`. The records and cells need to
// be complete only in the feature's screen source, where the screen is
// made. Cells are registered and dequeued under their class names.

#include "PelmoShareDetailViewController.h"

#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoResponseModel.h"
#include "ui/TableView.h"

template <class Post, class Reply, class HeadCell, class ReplyCell, class FavourCell>
class PelmoShareDetailScreen : public PelmoShareDetailViewController {
public:
    std::shared_ptr<Post> data() const { return m_data; }
    std::shared_ptr<Reply> replyData() const { return std::dynamic_pointer_cast<Reply>(answeredEntry()); }

protected:
    using PelmoShareDetailViewController::PelmoShareDetailViewController;

    void setData(const std::shared_ptr<Post> &post) { m_data = post; }

    PelmoShareDisplayPtr shownPost() const override { return m_data; }
    QString postId() const override { return m_data ? m_data->msgId : QString(); }
    QString replyIdOf(const PelmoShareReplyPtr &entry) const override
    {
        // The cast gives null for a null entry or another record type; the empty id that follows
        // makes deleteReplyAction() stop.
        const auto reply = std::dynamic_pointer_cast<Reply>(entry);
        return reply ? reply->replyId : QString();
    }

    void registerRows(TableView *table) override
    {
        table->registerCell(rowName<HeadCell>(), [] { return new HeadCell(); });
        table->registerCell(rowName<ReplyCell>(), [] { return new ReplyCell(); });
        table->registerCell(rowName<FavourCell>(), [] { return new FavourCell(); });
    }
    TableViewCell *headRow(TableView *table) override
    {
        // The static_cast relies on registerRows() having tied this name to a HeadCell factory.
        auto *cell = static_cast<HeadCell *>(table->dequeueReusableCell(rowName<HeadCell>()));
        cell->setDelegate(this);
        cell->setContainerViewController(this);
        cell->configurationWith(m_data);
        return cell;
    }
    TableViewCell *entryRow(TableView *table, const PelmoShareReplyPtr &entry) override
    {
        const auto reply = std::dynamic_pointer_cast<Reply>(entry);
        // The praise line shares the list with the replies, so the cell is chosen per entry;
        // entryHeight() has to choose the same way.
        if (reply && reply->isPraiseLine()) {
            auto *cell = static_cast<FavourCell *>(table->dequeueReusableCell(rowName<FavourCell>()));
            cell->configuration(reply);
            return cell;
        }
        auto *cell = static_cast<ReplyCell *>(table->dequeueReusableCell(rowName<ReplyCell>()));
        cell->configuration(reply, this);
        return cell;
    }
    // Needs a post; heightForRow() asks only after checking shownPost().
    float headHeight() const override { return HeadCell::calculate(*m_data); }
    float entryHeight(const PelmoShareReplyPtr &entry) const override
    {
        const auto reply = std::dynamic_pointer_cast<Reply>(entry);
        if (!reply)
            return 0;
        return reply->isPraiseLine() ? FavourCell::calculate(*reply) : ReplyCell::calculate(*reply);
    }

    void removeEntry(const PelmoShareReplyPtr &entry) override
    {
        if (m_data)
            m_data->deleteReplyRecord(std::dynamic_pointer_cast<Reply>(entry));
    }
    Success keepSentReply() const override
    {
        // An answer without a readable reply adds nothing, but the post is still stored.
        return [post = m_data](const std::shared_ptr<PelmoResponseModel> &answer) {
            if (const auto added = answer ? RecordJson::decode<Reply>(answer->object) : nullptr)
                post->addReplyRecord(added);
            post->updateToStorage();
        };
    }
    std::function<void()> storePost() const override
    {
        return [post = m_data] { post->updateToStorage(); };
    }
    std::function<void()> restoreEntry(int index, const PelmoShareReplyPtr &entry) const override
    {
        // Nothing is stored here, since the removal itself is not written until storePost() runs
        // on success.
        return [post = m_data, index, reply = std::dynamic_pointer_cast<Reply>(entry)] {
            post->insertReplyRecord(index, reply);
        };
    }

private:
    template <class Cell>
    static QString rowName()
    {
        // Each cell class needs its own Q_OBJECT: without it the inherited meta-object would give
        // the parent's name, and two cells could claim the same one.
        return QString::fromLatin1(Cell::staticMetaObject.className());
    }

    // Null until setData(); shared with the closures of running requests.
    std::shared_ptr<Post> m_data;
};
