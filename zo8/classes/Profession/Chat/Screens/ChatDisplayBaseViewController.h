#pragma once

// The base of every screen showing one conversation as bubbles: the message
// list (oldest first, one row each), the time headers, the row heights kept
// in the messages, the kept position when older rows are put on top, and
// the chat background. Conversation screens supply the rest.

#include "Core/Screens/QVRHeadPageRefreshBaseViewController.h"
#include "Profession/Chat/Cells/KDTalkTableCellDelegate.h"

#include <QImage>
#include <QList>
#include <functional>
#include <memory>

class ImageView;
class PelmoIMModel;

class ChatDisplayBaseViewController : public QVRHeadPageRefreshBaseViewController, public KDTalkTableCellDelegate {
    Q_OBJECT
public:
    // A gap larger than this between neighbours gives the later a time header.
    static constexpr qint64 kTimeHeaderGap = 300000;

    explicit ChatDisplayBaseViewController(QWidget *parent = nullptr);
    ~ChatDisplayBaseViewController() override;

    QList<Message> chatArray;
    // Derived by _reloadData, oldest first.
    QList<Message> imageTalks;
    QList<Message> soundTalks;
    // Handed to received bubbles: 0 one-to-one, 1 discussion.
    qint64 talkType = 0;
    // The last envelope opened, until the platform reports it opened.
    QString senderMid;
    QString redEntity;

    ImageView *backView() const { return m_backView; }

    // Time headers and the derived lists; the table is left alone.
    void _reloadData();
    // After `count` rows were put on top: reloads and keeps the rows in view
    // where they were (0 after appending at the bottom).
    void reloadData(int count);
    void insertIndexPaths(const QList<IndexPath> &paths);
    // The row height of a message, measured once and kept in the message.
    static int rowHeight(PelmoIMModel &message, qint64 talkType);

    // Drops the text layouts of the shown messages and the list.
    void clear();

    virtual bool couldDeleteForData(const Message &message) const;
    // The background for all conversations; conversation screens override.
    virtual void setupBackground();

    // Own background pictures live in this documents subfolder; the stored
    // value names the file.
    static inline const QString kBackgroundFolder = QStringLiteral("TalkBackground");
    // The login user's stored background of a conversation, else the one for
    // all conversations (a null friend asks for the latter only); empty when none.
    static QString storedBackground(const QString &friendMid);
    // The picture of a stored value: an own picture file, else a preset
    // identifier, else (also for an unknown name) the default preset.
    static QImage backgroundImage(const QString &value);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    void showBackground(const QString &value);
    // Our pictures and the preset list (the library is static).
    static void registerResources();

private:
    // Rows went on top: the offset grows by their heights, or the list
    // shows its bottom when it is shorter than that.
    void keepPosition(int count, const std::function<void()> &update);

    ImageView *m_backView = nullptr;
};
