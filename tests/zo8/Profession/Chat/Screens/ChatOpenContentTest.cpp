// Taps on bubbles open the screen of their content with its inputs: the
// place map, the browser, the file preview, the read-notice details and the
// forward picker; content that cannot be opened opens nothing.

#include "ChatScreenFixture.h"

#include "Core/Screens/ControllerManager.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"

namespace {

// Records which screen was asked for and what it was given.
struct Opened {
    QString identifier;
    QVariantMap values;
};

// Each registered factory hands out a bare ViewController, so a test sees which screen the chat
// asked for and reads its inputs back by property name, without running the real screens.
class ChatOpenContentTest : public ChatScreenTest {
protected:
    void SetUp() override
    {
        ChatScreenTest::SetUp();
        // A shared pointer and not a plain member: each factory keeps its own reference, so one
        // that runs after the fixture is gone still appends to a live list. A new list per test
        // starts the count at zero.
        opened = std::make_shared<QList<Opened>>();
        for (const char *name : {"ShowPlaceMapViewController", "BrowseViewController", "FilePreviewViewController",
                                 "ChatReadDetailsViewController", "ExteriorShareRootViewController"}) {
            const QString identifier = QString::fromLatin1(name);
            auto log = opened;
            // Runs when a screen is made, not when it is registered, so the log's length is the
            // number of screens created.
            ControllerManager::registerScreen(identifier, [identifier, log] {
                auto *screen = new ViewController;
                screen->setObjectName(identifier);
                log->append({identifier, {}});
                return screen;
            });
        }
    }
    TalkViewController *open() { return openTalk(); }

    // The screen on top of the stack or presented over the chat.
    QObject *shown(TalkViewController *talk) const
    {
        ScreenTestHelpers::settle();
        // A presented screen covers the stack, so it is looked for first, on the chat and then on
        // its navigation controller.
        ViewController *presented = talk->presentedViewController();
        if (!presented)
            presented = nav->presentedViewController();
        if (presented) {
            // A screen may be presented inside its own navigation controller; the caller wants the
            // screen in it, not the wrapper.
            auto *stack = qobject_cast<NavigationController *>(presented);
            return stack ? stack->topViewController() : presented;
        }
        // With the chat itself on top nothing was opened, and null says so.
        return nav->topViewController() == talk ? nullptr : nav->topViewController();
    }

    static std::shared_ptr<TalkData> message(int type, const QString &content)
    {
        auto t = std::make_shared<TalkData>();
        t->friendId = kFriend;
        t->contentType = type;
        t->content = content;
        t->talkId = 77;
        return t;
    }

    // Asks whichever controller does the presenting, in the same order as shown(). The cast gives
    // both branches of the conditional a common pointer type.
    void dismiss(TalkViewController *talk)
    {
        (talk->presentedViewController() ? static_cast<ViewController *>(talk) : nav)->dismissViewController(false);
        ScreenTestHelpers::settle();
    }

    std::shared_ptr<QList<Opened>> opened;
};

TEST_F(ChatOpenContentTest, EachKindOpensItsScreenWithItsInputs)
{
    TalkViewController *talk = open();

    talk->talkTableCellLookPlaceAction(nullptr, message(PelmoIMModel::Place, QStringLiteral(R"({"addr":"文三路","lat":"30.28","lon":"120.13"})")));
    QObject *place = shown(talk);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->objectName(), QStringLiteral("ShowPlaceMapViewController"));
    const auto address = place->property("address").value<PelmoAddressModelPtr>();
    ASSERT_TRUE(address);
    // The "lat" of the message's JSON arrives as pointx.
    EXPECT_EQ(address->pointx, QStringLiteral("30.28"));
    // Back to the chat before the next tap; otherwise shown() could return this screen again.
    nav->popViewController(false);

    auto link = std::make_shared<PelmoURLModel>();
    link->url = QStringLiteral("https://example.org/a");
    talk->talkTableCellLookURLAction(nullptr, link);
    QObject *browser = shown(talk);
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->property("url").toString(), link->url);
    nav->popViewController(false);

    // A file that is not here: the preview screen downloads it.
    talk->talkTableCellLookFileAction(
        nullptr, message(PelmoIMModel::File, QStringLiteral(R"({"name":"plan.pdf","url":"zo/docs/none.pdf","type":"4"})")));
    QObject *preview = shown(talk);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->objectName(), QStringLiteral("FilePreviewViewController"));
    EXPECT_TRUE(preview->property("autoDownLoad").toBool());
    // The numeric talkId 77 set by message() is compared as text.
    EXPECT_EQ(preview->property("talkId").toString(), QStringLiteral("77"));
    nav->popViewController(false);

    talk->talkTableCellLookReadAction(nullptr, QStringLiteral("R9"));
    QObject *read = shown(talk);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->property("readId").toString(), QStringLiteral("R9"));
    dismiss(talk);

    const auto text = message(PelmoIMModel::Text, QStringLiteral("转给别人"));
    talk->talkTableCellForwardMessageAction(nullptr, text);
    QObject *forward = shown(talk);
    ASSERT_TRUE(forward);
    // Shared pointers compare by address: the picker must hold this very message, not an equal
    // copy.
    EXPECT_EQ(forward->property("sendTalkData").value<QVRJsonModelPtr>(), text);
    EXPECT_EQ(forward->property("controller").value<QObject *>(), talk);
    dismiss(talk);
    // Place, browser, file, read notice and forward: one creation each, so no tap made a screen
    // twice.
    EXPECT_EQ(opened->size(), 5);
}

TEST_F(ChatOpenContentTest, ContentThatCannotBeOpenedOpensNothing)
{
    TalkViewController *talk = open();
    // A file message without a file, a picture without its small address.
    talk->talkTableCellLookFileAction(nullptr, message(PelmoIMModel::File, QString()));
    talk->talkTableCellLookImageAction(nullptr, message(PelmoIMModel::Image, QString()), nullptr);
    EXPECT_FALSE(shown(talk));
    // The log also catches a screen that was created but never shown, which shown() alone would
    // miss.
    EXPECT_TRUE(opened->isEmpty());
}

}  // namespace
