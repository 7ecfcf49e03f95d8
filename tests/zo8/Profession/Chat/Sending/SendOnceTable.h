#pragma once

// The table shared by both conversation kinds: a message of each kind, its
// send cut one way, then what follows; the other members get it exactly
// once and the sender's row ends sent with the server's number. The client
// talks to the gateway through a stand-in that cuts, stalls or refuses on
// cue; a kind's fixture says how it sends, resends, relaunches and counts.

#include "CuttingProxy.h"

#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Chat/PelmoIMModule.h"
#include "Profession/Message/Model/PelmoIMModel.h"

#include "FakeGateway.h"
#include "GatewayRequest.h"
#include "GatewayResponse.h"
#include "TestSupport.h"

#include "foundation/UserDefaults.h"

#include <QJsonObject>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>

namespace SendOnce {

struct Kind {
    const char *name;
    int contentType;
};

inline const Kind kKinds[] = {
    {"text", PelmoIMModel::Text}, {"picture", PelmoIMModel::Image}, {"voice", PelmoIMModel::Voice},
    {"file", PelmoIMModel::File}, {"place", PelmoIMModel::Place},
};

enum class Cut {
    AnswerLost,           // the server took it; the answer never came
    AnswerAndLookUpLost,  // the same, and the look-up after it was cut too
    CrashAfterTaken,      // the process ended while the server had it
    CrashBeforeTaken,     // the process ended before the server handled it
    Refused,              // the gateway was away
};

enum class Then {
    Nothing,       // what the client does by itself
    Resend,        // one 重发
    ResendThrice,  // 重发 three times in a row
    Relaunch,      // the next launch, then 重发 when it is offered
};

struct Row {
    const char *id;
    const char *what;
    Cut cut;
    Then then;
};

inline const Row kRows[] = {
    {"AnswerLost", "answer lost, looked up by itself", Cut::AnswerLost, Then::Nothing},
    {"AnswerAndLookUpLostResend", "answer and look-up lost, 重发", Cut::AnswerAndLookUpLost, Then::Resend},
    {"AnswerAndLookUpLostResendThrice", "answer and look-up lost, 重发 three times", Cut::AnswerAndLookUpLost,
     Then::ResendThrice},
    {"CrashAfterTaken", "crash after the server took it, relaunch", Cut::CrashAfterTaken, Then::Relaunch},
    {"CrashBeforeTaken", "crash before the server took it, relaunch and 重发", Cut::CrashBeforeTaken, Then::Relaunch},
    {"GatewayAwayResendThrice", "gateway away, back, 重发 three times", Cut::Refused, Then::ResendThrice},
};

using Param = std::tuple<Row, Kind>;

inline std::string caseName(const ::testing::TestParamInfo<Param> &info)
{
    return std::string(std::get<0>(info.param).id) + "_" + std::get<1>(info.param).name;
}

inline bool withFile(const Kind &kind)
{
    return kind.contentType != PelmoIMModel::Text && kind.contentType != PelmoIMModel::Place;
}

template <class Base>
class Table : public Base, public ::testing::WithParamInterface<Param> {
protected:
    using Message = std::shared_ptr<PelmoIMModel>;

    void SetUp() override
    {
        Base::SetUp();
        proxy = std::make_unique<CuttingProxy>(this->gateway.port());
        ASSERT_TRUE(proxy->listen());
        UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getPriviteServerkey(),
                                                       proxy->baseUrl());
    }

    void TearDown() override
    {
        release = true;
        this->gateway.notifyWaiters();
        proxy.reset();
        Base::TearDown();
    }

    // The kind's hooks.
    virtual int sendCode() const = 0;
    virtual int lookUpCode() const = 0;
    virtual PelmoIMModule &sender() = 0;
    // A new message of the kind, filled by `compose`, sent the way the
    // conversation screen sends it.
    virtual Message send(const Kind &kind, const QString &label) = 0;
    virtual void setPlace(PelmoIMModel &message, const QString &placeJson) const = 0;
    virtual Message stored(qint64 talkId) const = 0;
    // A new module over the same store, after its launch correction.
    virtual std::shared_ptr<PelmoIMModule> relaunch() = 0;
    // The server's copies from the sender made since `mark()`, each
    // delivered to the other members once.
    virtual void mark() = 0;
    virtual QList<QJsonObject> copies() const = 0;
    // The row holds the server's copy: its number, its echo known as own.
    virtual void expectSentAs(const PelmoIMModel &row, const QJsonObject &copy) const = 0;
    // Whether the send the ended process left at the gateway is handled
    // after all, once the member has resent it: only a request that
    // carries the client's id can be told for a repeat then.
    virtual bool firstHandledLate() const { return true; }

    // Fills the message of the kind; answers its attachment (none: invalid).
    QVariant compose(PelmoIMModel &message, const Kind &kind, const QString &label) const
    {
        switch (kind.contentType) {
        case PelmoIMModel::Image:
            return Base::picture();
        case PelmoIMModel::Voice:
            message.vs = 2.5f;
            return Base::documentCopy(QStringLiteral("voice.amr"));
        case PelmoIMModel::File:
            return Base::documentCopy(QStringLiteral("plan.pdf"));
        case PelmoIMModel::Place:
            setPlace(message, QStringLiteral(R"({"addr":"%1","lat":"30.27","lon":"120.15"})").arg(label));
            return {};
        default:
            message.content = label;
            return {};
        }
    }

    int uploads() const
    {
        int count = 0;
        for (const GatewayRequest &r : this->gateway.requests())
            count += r.endpoint == QLatin1String("fileUpload.do");
        return count;
    }

    // Every answer from the first send taken on is cut (the network layer
    // sends a request again by itself once when its connection drops before
    // any answer), until the client asks for the history; with `lookUpToo`
    // that answer is cut as well.
    void cutAfterTaken(bool lookUpToo)
    {
        proxy->cutWhen([this, lookUpToo] {
            if (this->gateway.requests(sendCode()).isEmpty() || lookUpCut)
                return false;
            if (this->gateway.requests(lookUpCode()).isEmpty())
                return true;
            lookUpCut = true;
            return lookUpToo;
        });
    }

    // The first send waits at the gateway until `release`, before it is
    // handled: the server does not have it meanwhile.
    void holdFirstBeforeTaking()
    {
        const auto handler = this->gateway.rawHandler(sendCode());
        this->gateway.onRaw(sendCode(), [this, handler](const GatewayRequest &r) {
            const bool first = held++ == 0;
            if (first)
                this->gateway.waitFor(60000, [this] { return release.load(); });
            if (first && !firstHandledLate()) {
                firstHandled = true;
                GatewayResponse lost;
                lost.status = 503;
                return lost;
            }
            GatewayResponse out = handler(r);
            if (first)
                firstHandled = true;
            return out;
        });
    }

    void runRow()
    {
        const Row row = std::get<0>(GetParam());
        const Kind kind = std::get<1>(GetParam());
        mark();
        this->gateway.clearRequests();
        const QString label = QStringLiteral("%1 %2").arg(QString::fromLatin1(kind.name), QString::fromUtf8(row.what));
        const auto lookUps = [this] { return this->gateway.requests(lookUpCode()).size(); };

        Message talk;
        std::shared_ptr<PelmoIMModule> relaunched;
        switch (row.cut) {
        case Cut::AnswerLost:
            cutAfterTaken(false);
            talk = send(kind, label);
            break;
        case Cut::AnswerAndLookUpLost:
            cutAfterTaken(true);
            talk = send(kind, label);
            ASSERT_TRUE(waitUntil([&] { return lookUpCut && talk->dataStatu == 6; }, 30000));
            waitUntil([] { return false; }, 100);
            EXPECT_EQ(stored(talk->talkId)->dataStatu, 6);  // nothing known: the member resends
            break;
        case Cut::CrashAfterTaken: {
            std::atomic<int> stalls{1};
            proxy->stallWhen([&] { return !this->gateway.requests(sendCode()).isEmpty() && stalls-- > 0; });
            talk = send(kind, label);
            ASSERT_TRUE(waitUntil([&] { return stalls <= 0; }, 30000));
            EXPECT_EQ(stored(talk->talkId)->dataStatu, 5);
            relaunched = relaunch();
            // Only the relaunch could settle it: the first send still waits.
            ASSERT_TRUE(waitUntil([&] { return stored(talk->talkId)->dataStatu == 0; }, 30000));
            EXPECT_EQ(talk->dataStatu, 5);
            proxy->clearStall();
            ASSERT_TRUE(waitUntil([&] { return talk->dataStatu == 0; }, 30000));
            break;
        }
        case Cut::CrashBeforeTaken:
            holdFirstBeforeTaking();
            talk = send(kind, label);
            ASSERT_TRUE(waitUntil([&] { return held > 0; }, 30000));
            relaunched = relaunch();
            ASSERT_TRUE(waitUntil([&] { return lookUps() == 1; }, 30000));
            waitUntil([] { return false; }, 300);
            // The ended process's connection goes, and nothing more of it.
            proxy->refuse(true);
            proxy->dropClients();
            ASSERT_TRUE(waitUntil([&] { return talk->dataStatu == 6; }, 30000));
            proxy->refuse(false);
            break;
        case Cut::Refused:
            proxy->refuse(true);
            talk = send(kind, label);
            ASSERT_TRUE(waitUntil([&] { return talk->dataStatu == 6; }, 30000));
            EXPECT_TRUE(this->gateway.requests(sendCode()).isEmpty());
            proxy->refuse(false);
            break;
        }

        // What follows.
        if (row.cut == Cut::CrashBeforeTaken) {
            // The server lacks it: failed, for the member to resend from
            // the row read back.
            const auto shown = stored(talk->talkId);
            EXPECT_EQ(shown->dataStatu, 6);
            relaunched->sendMessageRetry(shown);
            ASSERT_TRUE(waitUntil([&] { return shown->dataStatu == 0; }, 30000));
            // The first send, handled at last, makes no second copy (or is
            // dropped unhandled, see firstHandledLate).
            release = true;
            this->gateway.notifyWaiters();
            ASSERT_TRUE(waitUntil([&] { return firstHandled.load(); }, 30000));
        } else if (row.then == Then::Resend || row.then == Then::ResendThrice) {
            const int taps = row.then == Then::ResendThrice ? 3 : 1;
            for (int i = 0; i < taps; ++i)
                sender().sendMessageRetry(talk);
            ASSERT_TRUE(waitUntil([&] { return talk->dataStatu == 0; }, 30000));
        } else {
            ASSERT_TRUE(waitUntil([&] { return talk->dataStatu == 0; }, 30000));
        }
        waitUntil([] { return false; }, 300);  // late copies would have come by now

        const auto made = copies();
        ASSERT_EQ(made.size(), 1);
        const auto row_ = stored(talk->talkId);
        ASSERT_TRUE(row_);
        EXPECT_EQ(row_->dataStatu, 0);
        expectSentAs(*row_, made.first());
        if (withFile(kind)) {
            EXPECT_EQ(uploads(), 1);
        }
    }

    std::unique_ptr<CuttingProxy> proxy;
    std::atomic<bool> lookUpCut{false};
    std::atomic<int> held{0};
    std::atomic<bool> release{false};
    std::atomic<bool> firstHandled{false};
};

}  // namespace SendOnce
