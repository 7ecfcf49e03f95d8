#pragma once

// One message the server delivered to the login member (or that chat and
// discussions injected locally, `local` set). The receive engine builds it
// from the pull answer, the handlers complete it, and it is stored in its
// own table: later pulls de-duplicate against it, unread counts and the
// message centre read it, and marking read goes through it.
//
// Key: the send number, "+" and the local flag ("123+0"). A message no
// handler took is stored `parked` so that it is acknowledged without being
// lost: it carries no category, is counted nowhere and is offered to the
// handlers again at the next launch.

#include "Core/Model/BaseData.h"

#include <QString>

class PelmoMessageDisplayProtocol;
class QVRDBMapper;

class PelmoMsgReceivedModel : public BaseData {
    Q_GADGET
    QVR_MODEL(PelmoMsgReceivedModel)
    Q_PROPERTY(int warn_type MEMBER warn_type)
    Q_PROPERTY(QString send_no MEMBER send_no)
    Q_PROPERTY(QString btype MEMBER btype)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(int voiceType MEMBER voiceType)
    Q_PROPERTY(QString gmtCreate MEMBER gmtCreate)
    Q_PROPERTY(QString warn_content MEMBER warn_content)
    Q_PROPERTY(qint64 readed MEMBER readed)
    Q_PROPERTY(QString bt MEMBER bt)
    Q_PROPERTY(QString bId MEMBER bId)
    Q_PROPERTY(bool couldInterMsgCenter MEMBER couldInterMsgCenter)
    Q_PROPERTY(QString alert READ alert WRITE setAlert)
    Q_PROPERTY(bool msgContentFromObject MEMBER msgContentFromObject)
    Q_PROPERTY(int updateType MEMBER updateType)
    Q_PROPERTY(int msgType MEMBER msgType)
    Q_PROPERTY(QString belongId MEMBER belongId)
    Q_PROPERTY(bool parked MEMBER parked)
public:
    // Message-centre categories named in the engine and handlers.
    static constexpr int kCategoryChat = 13;
    static constexpr int kCategoryExterior = 14;
    // The longest text a received message keeps, in UTF-16 units; longer
    // ones are cut on receipt (see cutLongTexts).
    static constexpr qsizetype kTextLimit = 64 * 1024;

    PelmoMsgReceivedModel();
    ~PelmoMsgReceivedModel() override;

    int warn_type = 0;      // 1 alerts and counts as unread, 0 silent
    QString send_no;        // decimal digits; ordered as a 64-bit number
    QString btype;          // message type, e.g. "601"
    QString content;        // JSON of the feature's entity
    int voiceType = 0;      // 1 asks for the new-message sound
    QString gmtCreate;      // milliseconds since 1970 as text
    QString warn_content;   // the server's notification text
    qint64 readed = 0;      // 0 unread, 1 read
    QString bt;             // business type an urge refers to
    QString bId;            // id of that entity
    bool couldInterMsgCenter = false;
    bool msgContentFromObject = false;
    int updateType = 0;     // refresh bits of the taken message
    int msgType = 0;        // message-centre category
    QString belongId;       // entity or conversation the message belongs to
    bool parked = false;    // stored because no handler took it

    // The set text; while unset (null) the server's warn_content, copied in
    // on the first read.
    QString alert() const;
    void setAlert(const QString &value);

    // The send number as a 64-bit number; false in *ok for text that is not one.
    qint64 sendNumber(bool *ok = nullptr) const;

    // Cuts warn_content and every text inside content to kTextLimit (content
    // that is no JSON counts as one text); true when something was cut.
    bool cutLongTexts();

    // send_no "+" local (0 or 1).
    QString createPrimaryKey() const override;

    // The entity of `cls` built from content (its coId set to the message's);
    // null for no class or content that is not a JSON object.
    QVRJsonModelPtr object(const QMetaObject *cls) const;
    // object() with classForEntity(); null when the category has none or
    // the class is not part of this build.
    QVRJsonModelPtr object() const;
    const QMetaObject *classForEntity() const;
    // The stored main record the entity points to (categories 2, 4, 8, 10,
    // 19, 23 to 28); null otherwise or when none is stored.
    QVRRecordPtr objectRedundancy() const;
    // The chat-style creation time, then a space and the category title
    // (category 14: the entity's title, or nothing after the space).
    QString timeString() const;

    // The title a category appends to the time; null for none.
    static QString categoryTitle(int msgType);
    // The entity class name of a category; empty for none.
    static QString entityClassName(int msgType);
    // Marks the given stored messages read with one statement, so opening a
    // long backlog costs one write instead of one per message; the records
    // are updated too. Answers whether the rows were written.
    static bool markRead(QVRDBMapper *db, const QList<std::shared_ptr<PelmoMsgReceivedModel>> &messages);

private:
    mutable QString m_alert;
};
