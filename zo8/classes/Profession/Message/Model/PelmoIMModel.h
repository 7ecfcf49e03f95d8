#pragma once

// The base of every chat message a conversation shows (one-to-one chat and
// discussions): content type, send and receipt status, local id, sender
// side, time and the attachment being sent. The concrete classes fill the
// hooks (preview line, type decoding, attachment content, cache keys).
//
// Send status (dataStatu): 0 done, 5 sending, 6 failed. Receipt status
// (reachStatu): 0 none, 1 delivered, 2 read.

#include "Core/Model/BaseData.h"
#include "Core/Model/PelmoDisplayDataProtocol.h"

#include <QString>
#include <atomic>
#include <memory>

class PelmoAddressModel;
class PelmoFileModel;
class PelmoURLModel;
class PelmoUploadFileModel;

class PelmoIMModel : public BaseData, public PelmoDisplayDataProtocol {
    Q_GADGET
    QVR_MODEL(PelmoIMModel)
    Q_PROPERTY(QString time MEMBER time)
    Q_PROPERTY(QString friendId MEMBER friendId)
    Q_PROPERTY(bool fromSelf MEMBER fromSelf)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(int contentType MEMBER contentType)
    Q_PROPERTY(int dataStatu MEMBER dataStatu)
    Q_PROPERTY(int reachStatu MEMBER reachStatu)
    Q_PROPERTY(int soundStatu MEMBER soundStatu)
    Q_PROPERTY(QString param MEMBER param)
    Q_PROPERTY(float vs MEMBER vs)
    Q_PROPERTY(qint64 talkId MEMBER talkId)
    Q_PROPERTY(bool soundHeard MEMBER soundHeard)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(bool showTime MEMBER showTime)
    Q_PROPERTY(bool readed MEMBER readed)
    Q_PROPERTY(float height MEMBER height)
    Q_PROPERTY(QString itype MEMBER itype)
    Q_PROPERTY(QString universal MEMBER universal)
    Q_PROPERTY(QString isDownload MEMBER isDownload)
    Q_PROPERTY(QString readId MEMBER readId)
    Q_PROPERTY(QString msgType MEMBER msgType)
    Q_PROPERTY(quint64 displayType READ displayType WRITE setDisplayType)
    Q_PROPERTY(QString displayText READ displayText WRITE setDisplayText)
public:
    enum ContentType {
        Text = 0,
        Image = 1,
        Voice = 2,
        Place = 3,
        Video = 4,
        File = 5,
        Link = 6,
        ReadNotice = 7,
        RedEnvelope = 8,
        RedEnvelopeOpened = 9,
        DisplayText = 10,
    };
    enum DataStatu { StatuDone = 0, StatuSending = 5, StatuFailed = 6 };

    static inline const QString kStatuChangeNotification = QStringLiteral("PelmoIMModelStatuChange");
    static inline const QString kReachStatuChangeNotification = QStringLiteral("PelmoIMModelReachStatuChange");

    PelmoIMModel();
    ~PelmoIMModel() override;

    QString time;          // milliseconds since 1970 as text
    QString friendId;      // the conversation partner
    bool fromSelf = false;
    QString content;
    int contentType = Text;
    int dataStatu = StatuDone;
    int reachStatu = 0;
    int soundStatu = 0;
    QString param;         // JSON of the send request, kept for resending
    float vs = 0;          // seconds of voice or video
    qint64 talkId = -1;    // local id; -1 until stored
    bool soundHeard = false;
    bool selected = false;
    bool showTime = false;
    bool readed = false;
    // Kept row height, 0 until measured; dropped through forgetHeight().
    float height = 0;
    QString itype;
    QString universal;
    QString isDownload;    // "1" not downloaded, "2" downloaded
    QString readId;
    QString msgType;

    // The attachment being sent; memory only.
    std::shared_ptr<PelmoFileModel> sendFile;
    // Why the last send failed, as the member is told (the server's refusal
    // or the connection's state); memory only, empty when not known.
    QString failReason;

    // Drops the kept row height, so that the row is measured again.
    void forgetHeight()
    {
        height = 0;
        noteHeightsChanged();
    }
    // Moves on whenever a kept height is dropped or a message goes: a list
    // that keeps its rows' heights beside the messages knows they still hold
    // while it stays the same.
    static quint64 heightsGeneration() { return s_heightsGeneration.load(std::memory_order_relaxed); }

    void setDataStatu(int value) { dataStatu = value; }
    void setReachStatu(int value) { reachStatu = value; }
    // Set, announce on the main thread (queued from other threads), store.
    void setDataStatuWithKVO(int value);
    void setReachStatuWithKVO(int value);

    // Display protocol.
    bool shouldShowTime() const override { return false; }
    qint64 displayTime() const override { return time.toLongLong(); }
    quint64 displayType() const override { return m_displayType; }
    void setDisplayType(quint64 value) override { m_displayType = value; }
    QString displayText() const override { return m_displayText; }
    void setDisplayText(const QString &value) override { m_displayText = value; }

    // Hooks of the concrete classes; empty here.
    virtual QString contentDescription() const { return {}; }
    virtual void configureContentType() {}
    virtual void contentForUploadFile(const PelmoUploadFileModel &record) { (void)record; }
    virtual void uploadFileFinish(const PelmoUploadFileModel &record) { (void)record; }
    virtual QString smallImageKeyDescription() const { return {}; }
    virtual QString bigImageKeyDescription() const { return {}; }
    virtual QString soundKeyDescription() const { return {}; }

    // What the message rows read of an attachment; the concrete classes say
    // where it lies (a discussion keeps its link and place apart).
    virtual float getPicRadio() const { return 0; }
    // Row height of a picture: 150, or 200 / ratio for a landscape one.
    float getImageHeight() const;
    virtual QString vedioScreenshotsKey() const { return {}; }
    // The JSON text of the link record: the content here (a discussion keeps
    // its link apart).
    virtual QString urlModelText() const { return content; }
    // That text as a link record; null when it is not a JSON object.
    std::shared_ptr<PelmoURLModel> urlModel() const;
    // The place; null when the message carries none.
    virtual std::shared_ptr<PelmoAddressModel> address() const { return nullptr; }
    // The content's JSON object as a file record; null when it is not one.
    std::shared_ptr<PelmoFileModel> fileFileModel() const;
    std::shared_ptr<PelmoFileModel> vedioFileModel() const { return fileFileModel(); }

    bool couldInsertToDb(const QString &name) const override;

private:
    void announce(const QString &name);
    static void noteHeightsChanged() { s_heightsGeneration.fetch_add(1, std::memory_order_relaxed); }

    static inline std::atomic<quint64> s_heightsGeneration{0};

    quint64 m_displayType = 0;
    QString m_displayText;
};
