#pragma once

// The base of every screen showing one conversation as bubbles: the message
// list (oldest first, one row each), the time headers, the row heights kept
// in the messages, the kept position when older rows are put on top, and
// the chat background. Conversation screens supply the rest.

#include "Core/Screens/QVRHeadPageRefreshBaseViewController.h"
#include "Profession/Chat/Cells/KDTalkTableCellDelegate.h"
#include "Profession/Voice/PlayAudioDelegate.h"

#include <QImage>
#include <QList>
#include <functional>
#include <memory>
#include <vector>

class ImageView;
class PelmoIMModel;
class PlayAudio;

class ChatDisplayBaseViewController : public QVRHeadPageRefreshBaseViewController,
                                      public KDTalkTableCellDelegate,
                                      public PlayAudioDelegate {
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
    // The time of the stored message just before the first one shown, when
    // the screen knows it (-1 otherwise): the first one's header compares
    // with it, so a page loaded above later joins without a header.
    qint64 timeBeforeFirst = -1;
    // Handed to received bubbles: 0 one-to-one, 1 discussion.
    qint64 talkType = 0;
    // The last envelope opened, until the platform reports it opened.
    QString senderMid;
    QString redEntity;
    // The voice note playing; null when none.
    Message playData;
    // Continuous playback: after a note ends, the next unheard received one.
    bool isSound = false;
    // Playing a received note the first time reports it heard (one-to-one).
    bool isRecord = false;
    // Continuous playback waits this long between notes.
    static constexpr int kNextVoiceDelayMs = 1000;

    // The screen's voice player, made when the view loads.
    PlayAudio *palyaudio() const { return m_palyaudio; }
    // Tests hand in a player over fake audio; owned by the screen.
    void setPalyaudio(PlayAudio *player);

    ImageView *backView() const { return m_backView; }

    // Time headers and the derived lists; the table is left alone.
    void _reloadData();
    // After `count` rows were put on top: reloads and keeps the rows in view
    // where they were (0 after appending at the bottom).
    void reloadData(int count);
    void insertIndexPaths(const QList<IndexPath> &paths);
    // The row height of a message, measured once and kept in the message.
    static int rowHeight(PelmoIMModel &message, qint64 talkType);
    // Rows read back from storage keep the height measured when they were
    // stored (another font size, width or rule): they are measured again.
    template <class List>
    static void measureAgain(const List &rows)
    {
        for (const auto &row : rows)
            if (row)
                row->forgetHeight();
    }

    // Drops the text layouts of the shown messages and the list.
    void clear();

    virtual bool couldDeleteForData(const Message &message) const;
    // The background for all conversations; conversation screens override.
    virtual void setupBackground();

    // Voice playback asked for by the rows.
    void talkTableCellPalySoundAction(KDTalkTableViewCell *cell, const Message &message,
                                      std::function<void(bool ready)> readyCallback) override;
    void talkTableCellStopPalySoundAction(KDTalkTableViewCell *cell, const Message &message) override;
    void PlayStatus(int status) override;
    // The next unheard received note after the one that ended, if still due.
    void UpDataAction();

    // Opening what a row shows.
    void talkTableCellLookPlaceAction(KDTalkTableViewCell *cell, const Message &message) override;
    void talkTableCellLookURLAction(KDTalkTableViewCell *cell, const std::shared_ptr<PelmoURLModel> &link) override;
    void talkTableCellLookReadAction(KDTalkTableViewCell *cell, const QString &readId) override;
    void talkTableCellForwardMessageAction(KDTalkTableViewCell *cell, const Message &message) override;
    void talkTableCellLookFileAction(KDTalkTableViewCell *cell, const Message &message) override;
    void talkTableCellLookVedioAction(KDTalkTableViewCell *cell, const Message &message) override;
    void talkTableCellLookImageAction(KDTalkTableViewCell *cell, const Message &message, ImageView *imageView) override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    // A manual stop: no note follows.
    void stopSound();
    void resizeEvent(QResizeEvent *event) override;
    // Shows the picture of a stored value (TalkBackgroundStore).
    void showBackground(const QString &value);

private:
    // The unheard received note after the one playing; null when none.
    Message nextUnheardSound() const;
    // Heard, stored, and reported to the partner of a one-to-one chat.
    void markSoundHeard(const Message &message);
    void pushIdentifier(const QString &identifier, const QVariantMap &values);
    void presentIdentifier(const QString &identifier, const QVariantMap &values);
    // Rows went on top: the offset grows by their heights, or the list
    // shows its bottom when it is shorter than that.
    void keepPosition(int count, const std::function<void()> &update);

    ImageView *m_backView = nullptr;
    PlayAudio *m_palyaudio = nullptr;
    // The height the last layout gave each row, beside the message it came
    // from: while no kept height was dropped and no message went, a layout
    // reads them here side by side, not from messages spread over memory.
    struct LaidOutRow {
        const PelmoIMModel *message = nullptr;
        int height = 0;
    };
    std::vector<LaidOutRow> m_laidOut;
    quint64 m_laidOutGeneration = 0;
    // The table's width the kept heights were measured at: texts wrap anew
    // when the window turns.
    int m_measuredWidth = 0;
};
