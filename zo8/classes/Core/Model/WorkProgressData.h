#pragma once

// Common shape of one progress entry of a work item's timeline: text,
// mentions, attachments, a voice note and a place. The message centre shows
// the entry of a progress notice through its display answers.

#include "Core/Model/BaseData.h"
#include "Core/Model/Message/PelmoMessageDisplayProtocol.h"
#include "Core/Model/PelmoShareDisplayModelProtocol.h"

#include <memory>

class PelmoAddressModel;
class PelmoMsgSenderModel;

class WorkProgressData : public BaseData, public PelmoMessageDisplayProtocol, public PelmoShareDisplayModelProtocol {
    Q_GADGET
    QVR_MODEL(WorkProgressData)
    Q_PROPERTY(QString upId MEMBER upId)
    Q_PROPERTY(QString cDate MEMBER cDate)
    Q_PROPERTY(QString atmans MEMBER atmans)
    Q_PROPERTY(QString rpId MEMBER rpId)
    Q_PROPERTY(QString pjId MEMBER pjId)
    Q_PROPERTY(QString prId MEMBER prId)
    Q_PROPERTY(qint64 type MEMBER type)
    Q_PROPERTY(QString addr MEMBER addr)
    Q_PROPERTY(QString adName MEMBER adName)
    Q_PROPERTY(QString prov MEMBER prov)
    Q_PROPERTY(QString city MEMBER city)
    Q_PROPERTY(QString dist MEMBER dist)
    Q_PROPERTY(QString street MEMBER street)
    Q_PROPERTY(QString stNum MEMBER stNum)
    Q_PROPERTY(QString px MEMBER px)
    Q_PROPERTY(QString py MEMBER py)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString files MEMBER files)
    Q_PROPERTY(double playTime MEMBER playTime)
    Q_PROPERTY(int soundStatu MEMBER soundStatu)
public:
    static constexpr qint64 kSystemLineType = 1;
    static constexpr qint64 kNamelessType = 100;

    QString upId;     // entry this one answers
    QString cDate;    // creation, milliseconds as text
    QString atmans;   // mentioned members, JSON text
    QString rpId;     // the entry's own id
    QString pjId;     // project
    QString prId;     // root entry a child reply hangs under
    qint64 type = 0;  // 1 system line, 100 shown without the author's name
    QString addr;
    QString adName;
    QString prov;
    QString city;
    QString dist;
    QString street;
    QString stNum;
    QString px;       // latitude
    QString py;       // longitude
    QString content;
    QString files;    // attachments, a JSON array of file dictionaries
    double playTime = 0;
    int soundStatu = 0;  // kept by the voice cells

    // Kept as given; the display answers below do not read them.
    qint64 storedDisplayType = 0;
    QString storedDisplayText;
    void setDisplayType(qint64 value) { storedDisplayType = value; }
    void setDisplayText(const QString &value) { storedDisplayText = value; }

    // The author's contact display name; null when none.
    QString displayTitle() const override;
    // The author's avatar (source 0, his mLogo); an empty key when the
    // contact store has none.
    PelmoImageStruct displayImage() const override;
    QString displayContent() const override;
    // The attachments as file dictionaries.
    QVariantList displayFiles() const override;
    QString displayMainKey() const override;
    // The root's id for a child reply, else the entry's own id.
    QString displayChildKey() const override;
    virtual qint64 displayTime() const;
    virtual bool shouldShowTime() const;
    // 1 (a centred system line) for type 1, else 0.
    virtual qint64 displayType() const;
    // The author's name right before the content, unless the author is
    // unknown or the entry is nameless.
    virtual QString displayText() const;
    // Address of the last voice attachment; null when there is none.
    QString voiceKeyFilesDescription() const override;

    // The member a reply answers; empty for a plain entry. The task and
    // project entries keep it in their own fields.
    virtual QString upMid() const { return {}; }
    // The title context of a reply's row (its author and the member replied
    // to); invalid for a root entry and for an entry that keeps none.
    virtual QVariant context() const { return {}; }
    // The replies hanging under a root entry, as far as they are known.
    virtual QList<std::shared_ptr<WorkProgressData>> childEntries() const { return {}; }
    // The place (adName, addr, px, py) when addr is set, else null.
    std::shared_ptr<PelmoAddressModel> address() const override;
    // The stored outbox record tied to the entry (relateTransportId); null
    // when there is none.
    virtual std::shared_ptr<PelmoMsgSenderModel> uploadMsg() const;
    // The one-line text of the entry: its text, else the kind of its first
    // attachment ("[图片]", "[语音]", "[视频]", "[文件]"), after the name of
    // `speaker` when the contact store knows him; null for anything else.
    QString summaryText(const QString &speaker) const;
    // The outbox status of a local entry (1 sending, 2 failed, 3 sent); 0
    // for an entry the server has, or without an outbox record.
    quint64 outboxStatus() const;
    // The author is the login member.
    bool isOwn() const;
    // The login member may delete the entry in that company: a role above
    // 1 there (no company counts as 1), or the author. A client-side rule
    // the server enforces again.
    bool couldDeleteIn(const QString &company) const;

    // As a feed post.
    QString filesValue() const override { return files; }
    QString contentValue() const override { return content; }
    // Entries carry no replies of their own; the task and project entries
    // list their children.
    QList<PelmoShareReplyPtr> replys() const override { return {}; }
    std::shared_ptr<ContactData> contact() const override;
    QString timeString() const override;
    bool isOpen() const override { return true; }
    // Local, and its outbox record failed. The setter serves the records'
    // property lists; the state is read from the outbox.
    bool uploadFailed() const override { return outboxStatus() == 2; }
    void setUploadFailed(bool) {}
    // In the entry's own company.
    bool couldDelete() const override { return couldDeleteIn(coId()); }
    bool linesLimit() const override { return m_linesLimit; }
    void setLinesLimit(bool limit) override { m_linesLimit = limit; }

private:
    bool m_linesLimit = true;
};
