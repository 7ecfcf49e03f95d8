/*
 * Test suites derive from one class that separates work done once per process from work done
 * before each test. Registration and the engine's handler sit behind static guards, while the
 * notice table, the module and the recording client are renewed in SetUp. The static helpers build
 * a notice and read back what was stored for kMid, so tests must store under that user.
 */
#pragma once

// Wallet notices on the chat fixture's hub: the wallet registered, its
// module on the hub, its handler on the receive engine, the notice table
// and the conversation rows emptied, and the red-packet platform recorded.

#include "../Chat/ChatFixture.h"

#include "Profession/Wallet/Model/WalletRefundData.h"
#include "Profession/Wallet/MyWalletMoudle.h"
#include "Profession/Wallet/MyWalletMsgHandle.h"
#include "Profession/Wallet/WalletRegistration.h"

#include "FakeRedPacketClient.h"

class WalletTest : public ChatTest {
protected:
    static void SetUpTestSuite()
    {
        // A local static runs its initialiser once per process, so a second suite derived from
        // this class does not register again.
        static bool once = [] {
            WalletRegistration::registerWithHub();
            WalletRegistration::registerScreens();
            return true;
        }();
        Q_UNUSED(once)
        ChatTest::SetUpTestSuite();
        static bool handler = [] {
            engine()->addHandle(std::make_shared<MyWalletMsgHandle>());
            return true;
        }();
        Q_UNUSED(handler)
    }

    void SetUp() override
    {
        ChatTest::SetUp();
        PelmoMainModule::mainModule()->setWalletMoudle(std::make_shared<MyWalletMoudle>());
        // A test may leave this trigger behind; dropped here, it cannot refuse the inserts of the
        // next one.
        db()->executeSQL(QStringLiteral("drop trigger if exists refuse_wallet"), {}, QStringLiteral("WalletRefundData"));
        db()->deleteWithClass(QVRRecordClass::of<WalletRefundData>(), QVRDBWhere());
        client = std::make_shared<FakeRedPacketClient>();
        RedPacketClient::setShared(client);
    }

    void TearDown() override
    {
        RedPacketClient::setShared(nullptr);
        ChatTest::TearDown();
    }

    static QString noticeJson(const QVariantMap &fields)
    {
        return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(fields)).toJson(QJsonDocument::Compact));
    }

    static Messages::value_type notice(int type, const QString &sendNo, const QString &content,
                                       const QString &warn = QStringLiteral("提现通知"))
    {
        auto m = received(QString::number(type), sendNo, content);
        m->warn_content = warn;
        return m;
    }

    // creatTime is text; adding 0 makes SQLite order it by number, so 9 comes before 10, and
    // primaryKey settles ties.
    static QList<std::shared_ptr<WalletRefundData>> notices()
    {
        return db()->search<WalletRefundData>(QVRDBWhere(QStringLiteral("userMid=?"), {kMid}),
                                              QStringLiteral("creatTime+0, primaryKey"));
    }

    static std::shared_ptr<PelmoMsgGroupData> walletRow()
    {
        return db()->searchSingle<PelmoMsgGroupData>(
            QVRDBWhere(QStringLiteral("userMid=? and dataType=?"), {kMid, PelmoMsgGroupData::kTypeWallet}));
    }

    std::shared_ptr<FakeRedPacketClient> client;
};
