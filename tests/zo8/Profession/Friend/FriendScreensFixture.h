/*
 * Sets the stage for a friend-screen test and takes it down again. A test writes its records with
 * storedFriend(), scripts the server with answer(), and only then calls open(), since the screen
 * may send its requests as soon as it is pushed. After that it acts on the screen, waits with
 * sent() and reads the outcome back with readFriend() or from the recorders. The composer and the
 * delay hook are shared beyond the single test, so TearDown() has to put them back.
 */
#pragma once

// The friend screens on the contact screens' fixture: the real friend
// screens under their identifiers, stand-ins for the screens they open,
// the tables of new friends and the phone book, a chat module that keeps
// the lines it is given, and a text composer that only records.

#include "../Contact/Screens/ContactScreensFixture.h"

#include "Core/Hub/ChatModuleProtocol.h"
#include "Profession/Contact/Model/LocalPhoneContactData.h"
#include "Profession/Friend/FriendRegistration.h"
#include "Profession/Friend/FriendValidateViewController.h"
#include "component/control/MessageComposer.h"

#include "ui/NavigationController.h"

class RecordingChat : public ChatModuleProtocol {
public:
    void readTalks(const QList<std::shared_ptr<PelmoMsgReceivedModel>> &) override {}
    void correctionLaunching() override {}
    // Kept as friend first and text second, the reverse of the parameters.
    void simulateChatMsg(const QString &text, const QString &friendId) override { lines.append({friendId, text}); }
    QList<QPair<QString, QString>> lines;
};

// Stands in for the shared composer. `can` lets a test play a device that cannot send texts.
class RecordingComposer : public MessageComposer {
public:
    bool canSendText() const override { return can; }
    // The callback is dropped, so whatever a screen does once the composer has finished does not
    // run here.
    void present(ViewController *, const QStringList &recipients, const QString &body, Finished) override
    {
        opened.append({recipients, body});
    }
    bool can = true;
    QList<QPair<QStringList, QString>> opened;
};

class FriendScreensTest : public ContactScreensTest {
protected:
    static inline const QString kPal = QStringLiteral("f0000000000000000000000000000001");

    // The base comes first, because it prepares the hub whose database is used here. The two
    // tables are emptied as well as created, so that rows from an earlier test cannot show up.
    void SetUp() override
    {
        ContactScreensTest::SetUp();
        QVRDBHelper *db = hub.dbModule();
        db->createTableWithModelClass<NewFriendData>();
        db->createTableWithModelClass<LocalPhoneContactData>();
        db->deleteWithClass(QVRRecordClass::of<NewFriendData>(), QVRDBWhere());
        db->deleteWithClass(QVRRecordClass::of<LocalPhoneContactData>(), QVRDBWhere());
        FriendRegistration::registerScreens();
        for (const char *id : {"TalkViewController", "FriendSelectLabelsViewController", "ContactEmployeeInfoViewController",
                               "FriendLabelListViewController", "InviteEntry"})
            ControllerManager::registerScreen(QString::fromLatin1(id), [id] {
                auto *screen = new ViewController();
                screen->setObjectName(QString::fromLatin1(id));
                return screen;
            });
        chat = std::make_shared<RecordingChat>();
        hub.setChatModule(chat);
        composer = std::make_shared<RecordingComposer>();
        MessageComposer::setShared(composer);
        // Nothing is run after the delay: the block is kept, and the test calls it when it wants
        // the time to have passed. delays[i] belongs to delayed[i].
        FriendValidateViewController::setDelay([this](int ms, std::function<void()> block) {
            delays.append(ms);
            delayed.append(std::move(block));
        });
    }
    // The delay hook holds `this`, so it must be gone before the fixture is; a later call would
    // reach a destroyed object.
    void TearDown() override
    {
        FriendValidateViewController::setDelay({});
        MessageComposer::setShared(nullptr);
        ContactScreensTest::TearDown();
    }

    // Stores a friend and returns the same object, so a test can hand it to a screen and watch it
    // change. The number, remark and signature stay unset, which lets tests recognise them as
    // coming from an answer.
    static std::shared_ptr<FriendContactData> storedFriend(const QString &mid, const QString &name, const QString &pinyin,
                                                           quint64 status = 1)
    {
        auto f = std::make_shared<FriendContactData>();
        // readFriend() searches by owner and mid; without the owner the row would not be found.
        f->setUserMid(kMe);
        f->mid = mid;
        f->fmid = mid;
        f->mName = name;
        f->setpinyinValue(pinyin);
        f->status = status;
        f->setmobileValue(QStringLiteral("13900000009"));
        f->inserToStorage();
        return f;
    }
    // Searches the database on each call and gives null when no row matches, so a deletion can be
    // waited for.
    std::shared_ptr<FriendContactData> readFriend(const QString &mid)
    {
        return hub.dbModule()->searchSingle<FriendContactData>(QVRDBWhere(QStringLiteral("userMid=? and mid=?"), {kMe, mid}));
    }
    // `screen` pushed over a stand-in first page of a browsing stack.
    template <class Screen>
    Screen *open(const QString &identifier, const std::function<void(Screen *)> &prepare = {})
    {
        auto *root = new ViewController();
        root->setObjectName(QStringLiteral("root"));
        host(root, 0);
        auto *screen = qobject_cast<Screen *>(ControllerManager::instantiateViewControllerWithIdentifier(identifier));
        // Runs before the push, so the screen has its data when it first appears.
        if (prepare)
            prepare(screen);
        nav->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }
    // Answers `code` with success, or with the refusal `message` when set.
    void answer(int code, const QJsonObject &fields = {}, const QString &message = {})
    {
        // Captured by value, since the handler runs long after answer() has returned.
        gateway.on(code, [fields, message](const GatewayRequest &) {
            if (!message.isEmpty())
                return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), message}};
            QJsonObject out = fields;
            out.insert(QStringLiteral("ret"), 0);
            out.insert(QStringLiteral("msg"), QString());
            return out;
        });
    }
    // Waits for at least `count` requests in total, counted since they were last cleared, not
    // since the previous call.
    bool sent(int code, qsizetype count = 1, int ms = 5000)
    {
        return waitUntil([&] { return gateway.requests(code).size() >= count; }, ms);
    }

    std::shared_ptr<RecordingChat> chat;
    std::shared_ptr<RecordingComposer> composer;
    QList<int> delays;
    QList<std::function<void()>> delayed;
};
