#pragma once

// Modules of other features as the hub tests see them: they record what the
// hub asks of them.

#include "Core/Hub/ChatModuleProtocol.h"
#include "Core/Hub/ContactModuleProtocol.h"
#include "Core/Hub/DiscussModuleProtocol.h"
#include "Core/Hub/PelmoFileDownloadModuleProtocol.h"
#include "Core/Hub/PelmoFileUploadModuleProtocol.h"
#include "Core/Hub/PelmoMsgReceiveModuleProtocol.h"
#include "Core/Hub/PelmoMsgSenderModuleProtocol.h"
#include "foundation/Dispatch.h"

#include <QHash>
#include <QList>
#include <atomic>

class FakeHandle : public PelmoMessageHandleProtocol {
public:
    explicit FakeHandle(int type) : m_type(type) {}
    int moduleType() const override { return m_type; }
    bool handle(const Message &) override { return false; }

private:
    int m_type;
};

class FakeReceiveModule : public PelmoMsgReceiveModuleProtocol {
public:
    void addHandle(const std::shared_ptr<PelmoMessageHandleProtocol> &handle) override
    {
        if (handle && !handles.contains(handle))
            handles.append(handle);
    }
    void handlesRegistered() override { ++registrationsDone; }
    void loadUnreadMsg(const QString &) override { ++pulls; }
    void didReceiveRemoteNotification(const QVariantMap &) override { ++pulls; }
    int unreadCountAll() const override { return 0; }

    QList<int> moduleTypes() const
    {
        QList<int> types;
        for (const auto &h : handles)
            types.append(h->moduleType());
        return types;
    }

    QList<std::shared_ptr<PelmoMessageHandleProtocol>> handles;
    int pulls = 0;
    int registrationsDone = 0;
};

class FakeSender : public PelmoMsgSenderModuleProtocol {
public:
    void correctionLaunching() override { ++corrections; }
    void autoUploadMsg() override { ++resends; }
    std::shared_ptr<PelmoMsgSenderModel> sendMsg(const std::shared_ptr<ServiceParam> &, const std::shared_ptr<BaseData> &,
                                                 const Setup &, const std::shared_ptr<FileUploadRequest> &,
                                                 Complete) override
    {
        return nullptr;
    }
    std::shared_ptr<PelmoMsgSenderModel> sendMsgRetry(qint64, Complete) override { return nullptr; }
    int corrections = 0;
    int resends = 0;
};

class FakeCorrected : public ChatModuleProtocol,
                      public DiscussModuleProtocol,
                      public PelmoFileUploadModuleProtocol,
                      public PelmoFileDownloadModuleProtocol {
public:
    void readTalks(const QList<std::shared_ptr<PelmoMsgReceivedModel>> &) override {}
    void correctionLaunching() override { ++corrections; }
    void simulateChatMsg(const QString &, const QString &) override {}
    int corrections = 0;
};

class FakeContacts : public ContactModuleProtocol {
public:
    std::optional<PelmoContactSummary> getContact(const QString &mid, const QString &coId) const override
    {
        ++(isMainThread() ? lookupsOnMain : lookupsElsewhere);
        const auto it = people.constFind(mid + QLatin1Char('|') + coId);
        if (it == people.constEnd())
            return std::nullopt;
        return *it;
    }
    void updateCompanyContactsFromServer(Completion, const QString &) override {}
    void updateFriendContactsFromServer(Completion) override {}
    void loadLabels() override {}
    void loadFriendContact(Completion) override {}
    void loadCompanyContact(const std::shared_ptr<CoInfoData> &, Completion) override {}
    void contactRowStored(const ContactData &) override {}
    void contactRowDeleted(const ContactData &) override {}
    void loadLabelFriends(const std::shared_ptr<FriendLabelData> &, const LabelPeopleCallback &) override {}

    QHash<QString, PelmoContactSummary> people;
    mutable std::atomic<int> lookupsOnMain{0};
    mutable std::atomic<int> lookupsElsewhere{0};
};
