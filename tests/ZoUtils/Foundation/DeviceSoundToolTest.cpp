#include "Foundation/QVRBaseTool.h"
#include "Foundation/QVRFoundationDevice.h"
#include "Foundation/QVRPlaySoundUtil.h"
#include "Foundation/QVRViewControllerToolOwnerDelegate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/utsname.h>

TEST(QVRFoundationDevice, MarketingNames)
{
    const struct {
        const char *id;
        const char *name;
    } cases[] = {
        {"iPhone3,2", "iphone 4"}, {"iPhone3,3", "iPhone 4"}, {"iPhone8,1", "iPhone 6s"},
        {"iPad2,5", "iPad mini 1G"}, {"iPad5,1", "iPad mini 4"}, {"x86_64", "iPhone Simulator"},
        {"i386", "iPhone Simulator"}, {"iphone8,1", "iphone8,1"}, {"Pixel", "Pixel"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QVRFoundationDevice::detailModel(QString::fromLatin1(c.id)), QString::fromLatin1(c.name)) << c.id;
    struct utsname info {};
    ASSERT_EQ(uname(&info), 0);
    EXPECT_EQ(QVRFoundationDevice::getDeviceVersion(), QString::fromUtf8(info.machine));
}

TEST(QVRPlaySoundUtil, MissingSoundsRegisterNothing)
{
    auto missing = QVRPlaySoundUtil::initForPlayingSoundEffectWith("no-such-sound.wav");
    EXPECT_EQ(missing->soundID(), 0u);
    EXPECT_EQ(missing->type(), 2);
    missing->play();  // plays nothing, raises nothing
    auto escape = QVRPlaySoundUtil::initForPlayingSoundEffectWith("../etc/passwd");
    EXPECT_EQ(escape->soundID(), 0u);
    auto system = QVRPlaySoundUtil::initForPlayingSystemSoundEffectWith("no-such-system-sound", "caf");
    EXPECT_EQ(system->soundID(), 0u);
    EXPECT_EQ(system->type(), 1);
    EXPECT_EQ(QVRPlaySoundUtil::initForPlayingVibrate()->soundID(), QVRPlaySoundUtil::vibrateSoundID);
    QVRPlaySoundUtil::shareForPlayingVibrate().play();
}

TEST(QVRPlaySoundUtil, SharedPlayerKeepsTheFirstFile)
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString path = dir + "/qvr_test_tap.wav";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(64, '\0'));
    file.close();
    QVRPlaySoundUtil &first = QVRPlaySoundUtil::shareForPlayingSoundEffectWith("qvr_test_tap.wav");
    QVRPlaySoundUtil &second = QVRPlaySoundUtil::shareForPlayingSoundEffectWith("other.wav");
    EXPECT_EQ(&first, &second);
    EXPECT_NE(first.soundID(), 0u);
    EXPECT_EQ(second.source().toLocalFile(), path);
    QFile::remove(path);
}

namespace {

class OwnerScreen : public QObject, public QVRViewControllerToolOwnerDelegate {
public:
    std::shared_ptr<QVRViewControllerToolProtocol> controlTool() const override { return tool; }
    void setControlTool(std::shared_ptr<QVRViewControllerToolProtocol> t) override { tool = std::move(t); }
    std::shared_ptr<QVRViewControllerToolProtocol> tool;
};

}  // namespace

TEST(QVRBaseTool, HeldByItsScreenAndForgetsItWhenGone)
{
    auto *screen = new OwnerScreen;
    std::weak_ptr<QVRBaseTool> weakTool;
    bool initCalled = false;
    {
        auto tool = std::make_shared<QVRBaseTool>();
        weakTool = tool;
        tool->operate(screen, [&](QVariantMap &) { initCalled = true; }, [](const QVariant &) {});
        EXPECT_EQ(tool->viewController(), screen);
        EXPECT_TRUE(tool->initCallback());
        EXPECT_TRUE(tool->completeCallback());
    }
    EXPECT_FALSE(initCalled);  // the base calls neither callback
    ASSERT_FALSE(weakTool.expired());  // the screen keeps it alive
    auto tool = weakTool.lock();
    screen->tool.reset();
    delete screen;
    EXPECT_EQ(tool->viewController(), nullptr);

    QObject plain;
    auto other = std::make_shared<QVRBaseTool>();
    other->operate(&plain, {}, {});
    EXPECT_EQ(other->viewController(), &plain);
}
