#pragma once

// One-to-one chat message as stored on the device and exchanged with the
// server. Its dictionary form (toDictionary) is the JSON object the server
// carries: the content of a send request (601), of every pushed chat message
// and of locally injected lines.
//
// Who sent it depends on the source: composed here, friend_id is the login
// member and me_id the partner; pushed (and injected), friend_id is the
// partner unless it is the login member (own message from another device,
// partner me_id); history (610), me_id is the login member for own messages.

#include "Profession/Message/Model/PelmoIMModel.h"

class PelmoResponseModel;

class TalkData : public PelmoIMModel {
    Q_GADGET
    QVR_MODEL(TalkData)
    Q_PROPERTY(QString friend_id MEMBER friend_id)
    Q_PROPERTY(QString me_id MEMBER me_id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString pic MEMBER pic)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(QString who MEMBER who)
    Q_PROPERTY(QString is_time_show MEMBER is_time_show)
    Q_PROPERTY(QString send_status MEMBER send_status)
    Q_PROPERTY(QString globalMsgId MEMBER globalMsgId)
    Q_PROPERTY(QString sendNo MEMBER sendNo)
    Q_PROPERTY(QString sendTime MEMBER sendTime)
    Q_PROPERTY(QString picRadio MEMBER picRadio)
public:
    static inline const QString kUpgradeNotice = QStringLiteral("当前版本不支持，请升级");
    // Preference holding the download page appended to the upgrade notice.
    static inline const QString kDownloadPageKey = QStringLiteral("zo8.appDownloadPage");

    TalkData();
    ~TalkData() override;

    QString friend_id;
    QString me_id;
    QString title;
    QString pic;
    QString type;          // the server's type code
    QString who;
    QString is_time_show;  // second send number; empty or "0" for none
    QString send_status;
    QString globalMsgId;
    QString sendNo;
    QString sendTime;
    QString picRadio;      // width / height, six decimals

    // Server type code <-> content type; codes 3 and 4 are crossed (video,
    // place). typeCode is null for content types without a code.
    static int contentTypeForCode(const QString &code, bool *known = nullptr);
    static QString typeCode(int contentType);
    // The download page (setting; default the service address + "/d.htm").
    static QString downloadPageAddress();

    // Chat messages are drawn from their content type only.
    quint64 displayType() const override { return 0; }
    QString displayText() const override;
    bool shouldShowTime() const override { return showTime; }
    qint64 displayTime() const override { return time.toLongLong(); }

    QString contentDescription() const override;
    void configureContentType() override;
    void contentForUploadFile(const PelmoUploadFileModel &record) override;
    void uploadFileFinish(const PelmoUploadFileModel &record) override;
    QString smallImageKeyDescription() const override;
    QString bigImageKeyDescription() const override;
    QString soundKeyDescription() const override { return content; }

    // The key: talkId in decimal.
    QString createPrimaryKey() const override;

    // The dictionary form: exactly the fifteen server keys.
    QVariantMap toDictionary() const;
    QString toJSONText(bool indented = false) const;

    // The send answer's object: server send number and time, delivered, done;
    // stored and the conversation row updated. No object: nothing.
    static void uploadComplete(const std::shared_ptr<PelmoResponseModel> &answer,
                               const std::shared_ptr<TalkData> &talk);
    // Whether the partner's read report of this own message (by its send
    // number) was received already.
    static bool readReportKept(const TalkData &talk);

    // Place content: "addr", "adName", "lat" as pointx, "lon" as pointy.
    std::shared_ptr<PelmoAddressModel> address() const override;
    // Content parsed as a JSON object (link preview, file record); empty
    // when it is not one.
    QVariantMap contentObject() const;
    float getPicRadio() const override;
    QString vedioScreenshotsKey() const override;
    // The sender's member id: the login member for own messages.
    QString ownerUser() const;

private:
    void setContentFromUpload(const PelmoUploadFileModel &record);
};

// A message read from the server's history (610); kept apart from the live
// conversation in its own table.
class RemoteTalkData : public TalkData {
    Q_GADGET
    QVR_MODEL(RemoteTalkData)
    Q_PROPERTY(QString msgId MEMBER msgId)
public:
    QString msgId;
    bool inserToStorage() override;
};
