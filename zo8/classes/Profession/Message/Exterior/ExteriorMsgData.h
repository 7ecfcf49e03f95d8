#pragma once

// The entity of an external message (type 3001): a title or a sending
// member, a text, a picture and an address the message centre opens. It
// has no table: it lives in the received message's content.

#include "Core/Model/BaseData.h"
#include "Core/Model/Message/PelmoMessageDisplayProtocol.h"

#include <QString>

class ExteriorMsgData : public BaseData, public PelmoMessageDisplayProtocol {
    Q_GADGET
    QVR_MODEL(ExteriorMsgData)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString cono MEMBER cono)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString fromId MEMBER fromId)
    Q_PROPERTY(QString clickUrl MEMBER clickUrl)
public:
    ExteriorMsgData();
    ~ExteriorMsgData() override;

    QString content;   // the text
    QString cono;      // server image key of the picture
    QString title;
    QString fromId;    // sending member, when a member sent it
    QString clickUrl;  // opened in the in-app browser

    // The sender: fromId.
    QString msgMid() const override;

    // The sender's display name in the entity's company when fromId is set
    // (the title while the contact store does not know him), else title.
    QString displayTitle() const override;
    PelmoImageStruct displayImage() const override;
    QString displayContent() const override { return content; }
    QVariantList displayFiles() const override { return {}; }
    QString displayChildKey() const override { return {}; }
    QString displayMainKey() const override { return {}; }
};
