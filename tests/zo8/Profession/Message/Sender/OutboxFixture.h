/*
 * Gives the outbox tests a module to drive, a gateway that answers one request code, and readers
 * for the two kinds of stored row. SetUp lets the gateway take kCode before the module exists. A
 * test builds a request, an entity and perhaps an attachment set with the static builders, hands
 * over Completions::block(), then compares the completions with rows read back by transport id.
 */
#pragma once

// The outbox against the fake gateway: the transfer fixture's hub, session
// and world, a publishing code answered by GatewayOutbox, a small entity
// record and a recorder of one attempt's completions.

#include "../../FileTransfer/TransferFixture.h"

#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/FileTransfer/Model/FileUploadRequest.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"

#include "GatewayOutbox.h"

#include <QImage>

// What a feature shows while its publication is pending.
class OutboxNote : public BaseData {
    Q_GADGET
    QVR_MODEL(OutboxNote)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
public:
    QString id;
    QString title;
};

struct Completions {
    QList<bool> results;
    QVRResponsePtr last;
    // The closure keeps a pointer to this object, so the Completions must stay in place until the
    // attempt has ended. Results are appended rather than overwritten, so a completion called
    // twice shows as two elements.
    PelmoMsgSenderModule::Complete block()
    {
        return [this](bool ok, const QVRResponsePtr &result) {
            results.append(ok);
            last = result;
        };
    }
};

class OutboxTest : public TransferGatewayTest {
protected:
    static constexpr int kCode = 5101;

    void SetUp() override
    {
        TransferGatewayTest::SetUp();
        QVRRecordClass::of<OutboxNote>();
        outbox.publish(kCode);
        module = std::make_shared<PelmoMsgSenderModule>();
    }

    static std::shared_ptr<ServiceParam> request(const QString &title = QStringLiteral("Plan"))
    {
        auto param = ServiceParam::param(kCode);
        param->put(QStringLiteral("title"), title);
        return param;
    }
    static std::shared_ptr<OutboxNote> note(const QString &title = QStringLiteral("Plan"))
    {
        auto entity = std::make_shared<OutboxNote>();
        entity->title = title;
        // An entry made from this entity stores the same company id; an entry without an entity
        // stores "0".
        entity->setCoId(QStringLiteral("2001"));
        return entity;
    }
    static QVariant picture()
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image;
    }
    static std::shared_ptr<FileUploadRequest> attachments(const QString &field, const QVariantList &items)
    {
        auto set = std::make_shared<FileUploadRequest>();
        set->fileParamName = field;
        set->setFiles(items);
        set->setParam(ServiceParam::param(1000));
        return set;
    }
    // Reads the database, so the result is a separate object from the live entry, and null once
    // the row is gone.
    static PelmoMsgSenderModelPtr stored(qint64 transportId)
    {
        return db()->searchSingle<PelmoMsgSenderModel>(
            QVRDBWhere(QStringLiteral("transportId=?"), {QString::number(transportId)}));
    }
    static std::shared_ptr<FileUploadRequest> storedSet(qint64 transportId)
    {
        return db()->searchSingle<FileUploadRequest>(
            QVRDBWhere(QStringLiteral("transportId=?"), {QString::number(transportId)}));
    }
    int publishCount() const { return gateway.requests(kCode).size(); }

    // Holds a reference to the inherited gateway, which as a base class member is built before it
    // and destroyed after it.
    GatewayOutbox outbox{gateway};
    std::shared_ptr<PelmoMsgSenderModule> module;
};
