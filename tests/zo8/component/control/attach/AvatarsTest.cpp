/*
 * Covers the rounded avatars, picture rotation and the person avatars that open a page when
 * tapped. The rounded tests answer loads by hand and wait for the result, since rounding and
 * caching finish after the answer. The shared file cache is cleared around each of them, because a
 * cached picture would change which callbacks arrive. The tap tests run a real navigation
 * controller over empty named screens, then read the opened screen's name and properties to see
 * where the tap led and what it passed on.
 */
#include "AttachFakes.h"

#include "component/control/attach/AvatarImageView.h"

#include "Core/Screens/ControllerManager.h"
#include "Image/CacheImageView.h"
#include "TestSupport.h"

#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/ViewController.h"

#include <QFile>
#include <gtest/gtest.h>

QVR_MODEL_DEFINE(TestPerson)

namespace {

// A view without a picture yields an invalid colour, which differs from every real one. A wait for
// "no longer blue" would therefore also end on a cleared view, so the caller checks for a null
// image as well.
QColor centre(const ImageView *view)
{
    const QImage image = view->image();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

class RoundedAvatarTest : public ::testing::Test {
protected:
    void SetUp() override { QVRFileCache::shareCache().clearCache(); }
    void TearDown() override { QVRFileCache::shareCache().clearCache(); }

    // Makes the rounded default avatar once.
    static void cacheDefault()
    {
        // Shared ownership keeps the counter alive for a callback that arrives after this helper
        // has returned.
        auto calls = std::make_shared<int>(0);
        // Tests that count callbacks or completions run this first, so the default's extra second
        // callback does not arrive among their own.
        RadiusImageView::roundImage(QString(), [calls](const QImage &, bool, const QString &) { ++*calls; }, QString());
        // Once at once, once more when the default is made.
        ASSERT_TRUE(waitUntil([calls] { return *calls == 2; }));
    }

    FakeAvatarLoader loader;
};

}  // namespace

TEST_F(RoundedAvatarTest, ShortAddressesUseTheDefaultAndLoadNothing)
{
    cacheDefault();
    struct Answer {
        QImage image;
        bool finished;
    };
    QList<Answer> answers;
    auto record = [&](const QImage &image, bool finished, const QString &) { answers.append({image, finished}); };
    // Six characters are still too short to be an address and get the default as the final answer;
    // the seven characters used further down are loaded.
    RadiusImageView::roundImage(QStringLiteral("abcdef"), record, QStringLiteral("k"));
    ASSERT_EQ(answers.size(), 1);
    EXPECT_TRUE(answers[0].finished);
    EXPECT_FALSE(answers[0].image.isNull());
    EXPECT_TRUE(loader.asked.isEmpty());

    answers.clear();
    RadiusImageView::roundImage(QStringLiteral("abcdefg"), record, QStringLiteral("k"));
    ASSERT_EQ(answers.size(), 1);
    EXPECT_FALSE(answers[0].finished);  // the default while it loads
    EXPECT_EQ(loader.asked, QStringList{QStringLiteral("abcdefg")});
    loader.answer(QStringLiteral("abcdefg"), FakeAvatarLoader::square(Qt::red));
    // The loader has already answered, but the rounded picture is delivered later, so the test has
    // to wait for the second callback.
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
    EXPECT_TRUE(answers[1].finished);
    // Rounded: the corner is clear, the middle keeps the picture.
    EXPECT_EQ(answers[1].image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(answers[1].image.pixelColor(20, 20), QColor(Qt::red));

    // The second request is answered from the cache, at once, finished.
    answers.clear();
    RadiusImageView::roundImage(QStringLiteral("abcdefg"), record, QStringLiteral("k"));
    ASSERT_EQ(answers.size(), 1);
    EXPECT_TRUE(answers[0].finished);
    EXPECT_EQ(loader.asked.size(), 1);
    // Kept as PNG so the clear corners survive a restart.
    ASSERT_TRUE(waitUntil([] { return QVRFileCache::shareCache().fileCached(QStringLiteral("abcdefg__round")); }));
    // The rounded picture is kept under the address plus "__round". The bytes compared are the
    // start of the PNG signature.
    EXPECT_TRUE(QVRFileCache::shareCache().getDataFromDisk(QStringLiteral("abcdefg__round")).startsWith("\x89PNG"));
}

TEST_F(RoundedAvatarTest, AViewKeepsItsPictureUntilTheDefaultIsReady)
{
    ImageView view;
    view.setImage(FakeAvatarLoader::square(Qt::blue));
    int completions = 0;
    // cacheDefault is left out on purpose: with an empty cache the default does not exist yet, and
    // that is the moment under test.
    RadiusImageView::setRoundedImage(&view, QString(), [&] { ++completions; });
    // The default is still being made: nothing cleared the view.
    EXPECT_EQ(centre(&view), QColor(Qt::blue));
    // No address: finished at once; the rounded default follows.
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(waitUntil([&] { return centre(&view) != QColor(Qt::blue); }));
    EXPECT_FALSE(view.image().isNull());
    // The late default changes the picture but does not run the completion again, unlike the plain
    // roundImage callback, which is called twice.
    EXPECT_EQ(completions, 1);
}

TEST_F(RoundedAvatarTest, AReusedViewShowsOnlyItsLastAddress)
{
    cacheDefault();
    ImageView view;
    QStringList completed;
    RadiusImageView::setRoundedImage(&view, QStringLiteral("http://a/first"), [&] { completed << "first"; });
    // The second call makes its address the view's current key, and a result for any other address
    // is then dropped.
    RadiusImageView::setRoundedImage(&view, QStringLiteral("http://a/second"), [&] { completed << "second"; });
    loader.answer(QStringLiteral("http://a/second"), FakeAvatarLoader::square(Qt::green));
    ASSERT_TRUE(waitUntil([&] { return completed.contains("second"); }));
    // The first address answers late and is not shown.
    loader.answer(QStringLiteral("http://a/first"), FakeAvatarLoader::square(Qt::red));
    // Waits until the first picture has been rounded and cached, then lets pending events run.
    // Checking the view earlier could pass simply because the late result had not arrived yet.
    ASSERT_TRUE(waitUntil([] { return !RadiusImageView::roundImage(QStringLiteral("http://a/first")).isNull(); }));
    ScreenTestHelpers::settle();
    EXPECT_EQ(centre(&view), QColor(Qt::green));
    // The first request's completion is dropped along with its picture.
    EXPECT_EQ(completed, QStringList{"second"});
    EXPECT_EQ(RadiusImageView::updateKey(&view), QStringLiteral("http://a/second"));
}

TEST(ImageRotation, KeepsThePixelSize)
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 20; ++y)
        image.setPixelColor(0, y, Qt::red);  // the left edge
    image.setDevicePixelRatio(2);
    const QImage same = imageRotatedByDegrees(image, 0);
    EXPECT_EQ(same.size(), QSize(40, 20));
    // The result has the same pixel count but a ratio of 1, although the source was set to 2.
    EXPECT_EQ(same.devicePixelRatio(), 1.0);
    EXPECT_EQ(same.pixelColor(0, 10), QColor(Qt::red));
    // The content becomes 20 wide and 40 high, centred on the unchanged 40 by 20 canvas. It covers
    // x from 10 to 30 and would reach from y = -10 to 30, so the red edge falls above the canvas,
    // the top middle is white and the sides stay transparent.
    const QImage turned = imageRotatedByDegrees(image, 90);
    EXPECT_EQ(turned.size(), QSize(40, 20));
    // Clockwise: the left edge goes to the top, outside the canvas here.
    EXPECT_EQ(turned.pixelColor(20, 0).alpha(), 255);
    EXPECT_NE(turned.pixelColor(20, 0), QColor(Qt::red));
    EXPECT_EQ(turned.pixelColor(0, 10).alpha(), 0);  // cut at the sides
}

namespace {

class PersonAvatarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Registration is static, so once for the suite is enough. These names must match the
        // targets the avatar code opens.
        registerNamedScreens({"ContactInfoViewController", "FriendDetailInfoViewController",
                              "CRMVisitRegisterViewController", "WorkCycleAlbumViewController",
                              "PeopleMainShareViewController"});
    }
    void SetUp() override
    {
        root = new ViewController();
        nav = new NavigationController(root);
        nav->resize(375, 667);
    }
    void TearDown() override { delete nav; }

    // Returns null when the tap opened nothing, that is, when the root is still on top. Settling
    // first lets a push take effect before the top is read.
    ViewController *tapAndTop(ImageView *view)
    {
        AvatarImageView::tapAction(view);
        ScreenTestHelpers::settle();
        ViewController *top = nav->topViewController();
        return top == root ? nullptr : top;
    }

    ViewController *root = nullptr;
    NavigationController *nav = nullptr;
};

}  // namespace

TEST_F(PersonAvatarTest, ShowsThePlaceholderOrTheSizedAddress)
{
    ImageView view;
    AvatarImageView::setMlogo(&view, TestPerson::make(QStringLiteral("1"), QString()));
    EXPECT_EQ(view.image(), AvatarImageView::placeholder());
    EXPECT_FALSE(CacheImageView::currentURL(&view).isValid());

    AvatarImageView::setMlogo(&view, TestPerson::make(QStringLiteral("1"), QStringLiteral("logo/10001")));
    // The shown address is the person's logo with "&th=4" appended.
    EXPECT_EQ(CacheImageView::absoluteString(CacheImageView::currentURL(&view)), QStringLiteral("logo/10001&th=4"));

    PelmoImageStruct ref = PelmoImageStruct::imageStruct(0, QStringLiteral("logo/10002"));
    ref.showIn(&view);
    EXPECT_EQ(CacheImageView::absoluteString(CacheImageView::currentURL(&view)), QStringLiteral("logo/10002&th=4"));
    // With 1 as the first argument the text is not loaded as an address, and the placeholder
    // appears instead.
    PelmoImageStruct::imageStruct(1, QStringLiteral("people.png")).showIn(&view);
    EXPECT_EQ(view.image(), AvatarImageView::placeholder());

    // An empty address leaves the view as it was.
    view.setImage(FakeAvatarLoader::square(Qt::blue));
    AvatarImageView::setImageWithString(&view, QString(), AvatarImageView::placeholder());
    EXPECT_EQ(centre(&view), QColor(Qt::blue));
}

TEST_F(PersonAvatarTest, TapsOpenThePersonsPage)
{
    struct Case {
        const char *name;
        quint32 source;
        quint32 status;
        QString target;  // null: by the contact's source
        QString screenMid;
        QString opened;
        const char *key;
    };
    // Without a target the page follows the contact: source 1 with status 0 opens the contact
    // page, and status 2 or source 0 opens the friend page. The visit register is skipped when the
    // current screen already shows this person: its mid "77" equals the person's, so the contact
    // page opens.
    const Case cases[] = {
        {"colleague", 1, 0, QString(), QString(), "ContactInfoViewController", "friendMid"},
        {"removed colleague", 1, 2, QString(), QString(), "FriendDetailInfoViewController", "friendMid"},
        {"friend", 0, 0, QString(), QString(), "FriendDetailInfoViewController", "friendMid"},
        {"album", 0, 0, "WorkCycleAlbumViewController", QString(), "WorkCycleAlbumViewController", "mid"},
        {"visit register", 1, 0, "CRMVisitRegisterViewController", "9", "CRMVisitRegisterViewController", "mid"},
        {"own visit register", 1, 0, "CRMVisitRegisterViewController", "77", "ContactInfoViewController",
         "friendMid"},
        {"unknown page", 1, 0, "SomethingElse", QString(), QString(), nullptr},
    };
    for (const Case &c : cases) {
        nav->popToRootViewController(false);
        // Set on each pass, even to an empty value, because root is shared and a "77" from an
        // earlier row would change where the visit register leads.
        root->setProperty("mid", c.screenMid);
        ImageView view;
        auto person = TestPerson::make(QStringLiteral("77"), QStringLiteral("logo/77"), c.source, c.status);
        if (c.target.isNull())
            AvatarImageView::setMlogo(&view, person, root);
        else
            AvatarImageView::setMlogo(&view, person, root, c.target);
        ViewController *top = tapAndTop(&view);
        // This branch has to come before the property check, as the row that opens nothing has a
        // null key.
        if (c.opened.isEmpty()) {
            EXPECT_EQ(top, nullptr) << c.name;
            continue;
        }
        ASSERT_TRUE(top) << c.name;
        EXPECT_EQ(top->objectName(), c.opened) << c.name;
        EXPECT_EQ(top->property(c.key).toString(), QStringLiteral("77")) << c.name;
        if (c.opened == QLatin1String("ContactInfoViewController")) {
            EXPECT_EQ(top->property("coId").toString(), QStringLiteral("1001")) << c.name;
        }
    }
}

TEST_F(PersonAvatarTest, NoPersonRemovesTheTapButKeepsTheRest)
{
    ImageView view;
    AvatarImageView::setMlogo(&view, TestPerson::make(QStringLiteral("5"), QString(), 1), root);
    AvatarImageView::setMlogo(&view, TestPerson::make(QStringLiteral("6"), QString(), 1), root);
    EXPECT_TRUE(AvatarImageView::tappable(&view));
    // One tap filter however often the view was set up.
    EXPECT_EQ(view.findChildren<QObject *>(QStringLiteral("zo_avatarTap")).size(), 1);
    AvatarImageView::setMlogo(&view, nullptr, root, QStringLiteral("FriendDetailInfoViewController"));
    EXPECT_FALSE(AvatarImageView::tappable(&view));
    EXPECT_EQ(AvatarImageView::person(&view), nullptr);
    // The call without a person did not store its own target: the value is still the page derived
    // from source 1 in the calls before.
    EXPECT_EQ(AvatarImageView::target(&view), QStringLiteral("ContactInfoViewController"));
}
