/*
 * Each test gets its own gateway, while the hub, the modules and the tables are set up once and
 * shared by the whole program. SetUp starts the gateway, loads the world and then writes
 * process-wide state (user defaults, network override, login user), which TearDown takes back. A
 * test passes `UploadResult::block()` to an upload, waits until `calls` rises, and then compares
 * the result, the stored row and the requests the gateway received.
 */
#pragma once

// The transfer modules against the fake gateway and its seeded world: the
// program's hub with the transfer layer plugged in, the private-server choice
// pointing at the gateway, zhangwei's session, and a recorder of the
// transfer notifications.

#include "TransferPosts.h"
#include "TransferTables.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Network/NetworkUtil.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Account/AccountRegistration.h"
#include "Profession/FileTransfer/FileTransferRegistration.h"
#include "Core/Model/File/PelmoTransportNotification.h"
#include "Profession/FileTransfer/PelmoFileDownloadModule.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"

#include "FakeGateway.h"
#include "TestSupport.h"

#include "foundation/AppFolders.h"
#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "SourceTree.h"

#include <gtest/gtest.h>

#include <QFile>

// What one single-upload completion reported.
struct UploadResult {
    int calls = 0;
    bool ok = false;
    bool onMain = false;
    PelmoFileModelPtr file;
    QVRResponsePtr response;
    // The returned callback holds a bare `this`, so the UploadResult must stay alive and in place
    // until the upload has reported. `calls` counts completions rather than noting that one came,
    // so a double report shows up as 2.
    PelmoFileUploadModule::Complete block()
    {
        return [this](bool success, const PelmoFileModelPtr &f, const QVRResponsePtr &r) {
            ++calls;
            ok = success;
            onMain = isMainThread();
            file = f;
            response = r;
        };
    }
};

class TransferGatewayTest : public ::testing::Test {
protected:
    static inline const QString kMid = QStringLiteral("10001");
    static inline const QString kSessionKey = QStringLiteral("5f1d0c0a3b6e4a2f9c1e7d8b2a4c6e10");

    static void SetUpTestSuite()
    {
        // A function-local static runs its initialiser once, so further suites built on this
        // fixture do not register the modules a second time.
        static bool once = [] {
            // Video stills: the GStreamer backend hangs on the offscreen
            // platform; the FFmpeg one does not.
            if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
                qputenv("QT_MEDIA_BACKEND", "ffmpeg");
            FileTransferRegistration::registerWithHub();
            AccountRegistration::registerUserModule();
            PelmoMainModule::mainModule()->nobusinessConfig();
            ensureTransferTables();
            return true;
        }();
        Q_UNUSED(once)
    }

    void SetUp() override
    {
        // A failed ASSERT here skips the test body, but gtest still calls TearDown, which
        // therefore has to cope with a half-finished setup.
        ASSERT_TRUE(gateway.start());
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << qPrintable(error);
        // The gateway and the login user below get the same mid and key, so requests sent for this
        // user match the session the gateway knows.
        gateway.setSessionKey(kMid, kSessionKey);
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.setBool(UserDefaultsKeyManager::getServerSelectkey(), true);
        defaults.setString(UserDefaultsKeyManager::getPriviteServerkey(), gateway.baseUrl());
        NetworkUtil::setStatusOverride([] { return true; });
        auto user = std::make_shared<LoginUserData>();
        user->mid = kMid;
        user->key = kSessionKey;
        PelmoMainModule::mainModule()->setLoginUser(user);
    }

    void TearDown() override
    {
        // The override, the login user and the two defaults outlive the fixture object; left in
        // place they would carry over into the next test.
        NetworkUtil::setStatusOverride({});
        PelmoMainModule::mainModule()->setLoginUser(nullptr);
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.removeObjectForKey(UserDefaultsKeyManager::getServerSelectkey());
        defaults.removeObjectForKey(UserDefaultsKeyManager::getPriviteServerkey());
        gateway.stop();
    }

    static std::shared_ptr<PelmoFileUploadModule> uploads() { return FileTransferRegistration::uploadModule(); }
    static std::shared_ptr<PelmoFileDownloadModule> downloads() { return FileTransferRegistration::downloadModule(); }
    static QVRDBHelper *db() { return PelmoMainModule::mainModule()->dbModule(); }

    static void offline() { NetworkUtil::setStatusOverride([] { return false; }); }
    static void online() { NetworkUtil::setStatusOverride([] { return true; }); }

    // A copy of one of the world's files inside the documents folder (the
    // file cache registers only files there).
    static QString documentCopy(const QString &worldFile, const QString &name = QString())
    {
        // An empty `name` keeps the world's file name: `documentCopy("plan.pdf")` ends in
        // `picked/plan.pdf`.
        const QString target = AppFolders::documentsSubfolder(QStringLiteral("picked")) + QLatin1Char('/')
            + (name.isEmpty() ? worldFile : name);
        // QFile::copy does not overwrite an existing file, so the copy left by an earlier call
        // with the same name goes first. The result of the copy is not checked here.
        QFile::remove(target);
        QFile::copy(testingFile(QStringLiteral("files/")) + worldFile, target);
        return target;
    }

    static PelmoUploadFileModelPtr storedUpload(qint64 id)
    {
        // Reads the row instead of handing back the live record, so a test sees what was really
        // written; null when there is no such row.
        return db()->searchSingle<PelmoUploadFileModel>(QVRDBWhere(QStringLiteral("transportId=?"), {id}));
    }

    QList<GatewayRequest> requestsTo(const QString &endpoint) const
    {
        QList<GatewayRequest> out;
        for (const GatewayRequest &r : gateway.requests()) {
            if (r.endpoint == endpoint)
                out.append(r);
        }
        return out;
    }

    // The pointer leads into `r.parts`, so the request must outlive it. The first part of that
    // name wins; without one the result is null.
    static const GatewayUploadPart *part(const GatewayRequest &r, const QString &name)
    {
        for (const GatewayUploadPart &p : r.parts) {
            if (p.name == name)
                return &p;
        }
        return nullptr;
    }

    FakeGateway gateway;
};
