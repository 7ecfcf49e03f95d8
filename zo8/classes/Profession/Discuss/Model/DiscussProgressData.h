#pragma once

// One message of a discussion: text, picture, voice, video, file, place,
// link, read notice, red envelope, or a system line the discussion writes
// itself (type 1). JSON-valued fields (files, locusContent, link) are kept
// as JSON text; decode server objects with DiscussJson::decode.

#include "Profession/Message/Model/PelmoIMModel.h"

#include <QVariantList>

class ContactData;
class PelmoAddressModel;
class PelmoResponseModel;
class PelmoURLModel;

class DiscussProgressData : public PelmoIMModel {
    Q_GADGET
    QVR_MODEL(DiscussProgressData)
    Q_PROPERTY(QString dId MEMBER dId)
    Q_PROPERTY(QString rpId MEMBER rpId)
    Q_PROPERTY(QString cDate MEMBER cDate)
    Q_PROPERTY(int type MEMBER type)
    Q_PROPERTY(QString files MEMBER files)
    Q_PROPERTY(QString locusContent MEMBER locusContent)
    Q_PROPERTY(QString link MEMBER link)
    Q_PROPERTY(QString fileId MEMBER fileId)
    Q_PROPERTY(QString atString MEMBER atString)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(QString up_mid MEMBER up_mid)
    Q_PROPERTY(QString upId MEMBER upId)
    Q_PROPERTY(QVariantList images MEMBER images)
public:
    static constexpr int kSystemLine = 1;

    DiscussProgressData();
    ~DiscussProgressData() override;

    QString dId;
    QString rpId;          // the server's id within the discussion; empty until accepted
    QString cDate;         // server time, milliseconds as text
    int type = 0;          // 1 system line
    QString files;         // JSON array of file objects
    QString locusContent;  // JSON object of a place
    QString link;          // JSON object of a link preview
    QString fileId;
    QString atString;
    QString source;
    QString up_mid;
    QString upId;
    QVariantList images;   // never stored

    static QStringList jsonKeys();

    // dId+rpId+temp+talkId.
    QString createPrimaryKey() const override;
    QString remotePrimarykey() const override;
    QString msgMid() const override { return mid; }
    bool couldInsertToDb(const QString &name) const override;

    quint64 displayType() const override { return type == kSystemLine ? 1 : 0; }
    QString displayText() const override;
    QString contentDescription() const override;
    void configureContentType() override;
    void contentForUploadFile(const PelmoUploadFileModel &record) override;
    void uploadFileFinish(const PelmoUploadFileModel &record) override;
    QString smallImageKeyDescription() const override;
    QString bigImageKeyDescription() const override;
    QString soundKeyDescription() const override;

    // The chat rows' hooks: the link and the place lie beside the content.
    QString urlModelText() const override { return link; }
    std::shared_ptr<PelmoAddressModel> address() const override;
    QString vedioScreenshotsKey() const override;
    float getPicRadio() const override;
    // The contact whose avatar the bubble shows.
    std::shared_ptr<ContactData> ownerUser(const QString &coId) const;

    // The send answer was a success: the server id, the conversation entry,
    // and, one request later, the server's time.
    static void uploadComplete(const std::shared_ptr<PelmoResponseModel> &answer,
                               const std::shared_ptr<DiscussProgressData> &talkData);

private:
    void encodeFile(const PelmoFileModel &file);
};
