#pragma once

// The message centre of a module: the received messages its opener hands
// over under "datas" (it loads nothing itself). Each row shows the message
// and, for some, the record it refers to; voice of progress entries plays
// inline; a long press deletes one message, "清空" deletes all; a tap opens
// the screen of the message's category.
//
// External messages open in the browser. Only http and https addresses
// open, and the service's ticket (request 364) is added only for the
// service's own host and the company's web applications.

#include "Core/Screens/BaseTableViewController.h"
#include "Profession/Voice/PlayAudioDelegate.h"
#include "Profession/Voice/ZTVoicePlayDelete.h"
#include "foundation/NotificationCenter.h"

#include <QList>
#include <QSet>
#include <QVariant>
#include <memory>

class PelmoMsgGroupData;
class PelmoMsgReceivedModel;
class PlayAudio;
class WorkProgressData;

class PelmoMessageViewController : public BaseTableViewController, public PlayAudioDelegate, public ZTVoicePlayDelete {
    Q_OBJECT
    Q_PROPERTY(QVariant datas READ datasValue WRITE setDatasValue)
    Q_PROPERTY(QVariant msgGroup READ msgGroupValue WRITE setMsgGroupValue)
public:
    using Message = std::shared_ptr<PelmoMsgReceivedModel>;
    static constexpr qint64 kTicketRequest = 364;

    explicit PelmoMessageViewController(QWidget *parent = nullptr);
    ~PelmoMessageViewController() override;

    QList<Message> datas() const { return m_datas; }
    void setDatas(const QList<Message> &messages) { m_datas = messages; }
    // "datas" by key: a list of messages (QVariantList of QVRJsonModelPtr).
    QVariant datasValue() const;
    void setDatasValue(const QVariant &value);
    // "msgGroup" by key: the conversation row the messages are of. With
    // one, the shown centre lists what arrives for it while it is open.
    QVariant msgGroupValue() const;
    void setMsgGroupValue(const QVariant &value);

    std::shared_ptr<WorkProgressData> playData() const { return m_playData; }
    void setPlayData(std::shared_ptr<WorkProgressData> data) { m_playData = std::move(data); }
    // The player; the shared one unless a test gives another.
    PlayAudio *player() const { return m_player; }
    void setPlayer(PlayAudio *player) { m_player = player; }

    // Asks, then deletes every message and calls the finish callback.
    void clearAction();
    // The long press of the row showing this message: asks, then deletes it.
    void longPressBegan(const Message &message);

    // The address an external message opens: null unless http or https;
    // the ticket joined ("&" after a query, else "?") only for a trusted
    // host; blanks and line breaks trimmed.
    static QString externalAddress(const QString &clickUrl, const QString &ticket, const QSet<QString> &trustedHosts);
    // The service's host and the hosts of the current company's web
    // applications (lower case).
    static QSet<QString> trustedHosts();
    static bool isTrusted(const QString &clickUrl, const QSet<QString> &trustedHosts);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    // A held row asks what to do with its message.
    bool pressHeldOnRow(TableView *tableView, const IndexPath &indexPath) override;

    // PlayAudioDelegate and ZTVoicePlayDelete.
    void PlayStatus(int status) override;
    void voicePlayViewPalySoundAction(QWidget *view, const std::shared_ptr<WorkProgressData> &data,
                                      ReadyCallback readyCallback) override;
    void voicePlayViewStopPalySoundAction(QWidget *view, const std::shared_ptr<WorkProgressData> &data) override;
    void voicePlayViewPlayModeChange(QWidget *view, const std::shared_ptr<WorkProgressData> &data) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void openMessage(const Message &message);
    void openExternal(const Message &message);
    void push(ViewController *screen);
    void deleteMessage(const Message &message);
    // The row's messages read again; shown and marked read when new ones came.
    void followArrivals();
    template <class Cell>
    Cell *dequeueCell(TableView *table, const QString &identifier, const Message &message);

    QList<Message> m_datas;
    std::shared_ptr<PelmoMsgGroupData> m_msgGroup;
    QList<NotificationCenter::Token> m_tokens;
    std::shared_ptr<WorkProgressData> m_playData;
    PlayAudio *m_player = nullptr;
};
