#include "Core/Hub/PelmoRecordChange.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include <thread>

using Kind = PelmoRecordChange::Kind;

namespace {

void turn()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(PelmoRecordChange, AShownScreenReloadsOnceForItsOwnRecordsOnly)
{
    QWidget screen;
    screen.resize(375, 667);
    screen.show();
    int reloads = 0;
    PelmoRecordChangeFollower follower(
        &screen, {Kind::Task}, [](Kind, const QString &id) { return id == QStringLiteral("t1"); },
        [&] { ++reloads; });

    PelmoRecordChange::announce(Kind::Task, QStringLiteral("t1"));
    PelmoRecordChange::announce(Kind::Task, QStringLiteral("t1"));
    PelmoRecordChange::announce(Kind::Task, QStringLiteral("t2"));
    PelmoRecordChange::announce(Kind::Project, QStringLiteral("t1"));
    turn();
    EXPECT_EQ(reloads, 1);
}

TEST(PelmoRecordChange, AHiddenScreenFollowsWhenItShowsAgain)
{
    QWidget screen;
    screen.resize(375, 667);
    int reloads = 0;
    PelmoRecordChangeFollower follower(&screen, {Kind::Approval}, {}, [&] { ++reloads; });

    PelmoRecordChange::announce(Kind::Approval, QStringLiteral("a1"));
    turn();
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(follower.isPending());
    screen.show();
    turn();
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(follower.isPending());
    screen.hide();
    screen.show();
    turn();
    EXPECT_EQ(reloads, 1);
}

TEST(PelmoRecordChange, AnAnnouncementFromAnotherThreadReachesTheMainThread)
{
    QWidget screen;
    screen.show();
    Qt::HANDLE reloadedOn = nullptr;
    PelmoRecordChangeFollower follower(&screen, {Kind::Discussion}, {},
                                       [&] { reloadedOn = QThread::currentThreadId(); });
    std::thread worker([] { PelmoRecordChange::announce(Kind::Discussion, QStringLiteral("d1")); });
    worker.join();
    for (int i = 0; i < 20 && !reloadedOn; ++i)
        turn();
    EXPECT_EQ(reloadedOn, QThread::currentThreadId());
}

TEST(PelmoRecordChange, AFollowerGoneBeforeItsTurnReloadsNothing)
{
    QWidget screen;
    screen.show();
    int reloads = 0;
    {
        PelmoRecordChangeFollower follower(&screen, {Kind::Notice}, {}, [&] { ++reloads; });
        PelmoRecordChange::announce(Kind::Notice);
    }
    turn();
    EXPECT_EQ(reloads, 0);
}

TEST(PelmoRecordChange, TheIdsChangedSinceTheLastReloadAreHandedOnceEach)
{
    QWidget screen;
    screen.resize(375, 667);
    QList<QStringList> handed;
    PelmoRecordChangeFollower follower(&screen, {Kind::Task}, {},
                                       PelmoRecordChangeFollower::ReloadIds([&](const QStringList &ids) { handed.append(ids); }));
    // Hidden: gathered until the screen shows.
    PelmoRecordChange::announce(Kind::Task, QStringLiteral("t1"));
    PelmoRecordChange::announce(Kind::Task, QStringLiteral("t2"));
    PelmoRecordChange::announce(Kind::Task, QStringLiteral("t1"));
    turn();
    EXPECT_TRUE(handed.isEmpty());
    screen.show();
    turn();
    PelmoRecordChange::announce(Kind::Task, QStringLiteral("t3"));
    turn();
    ASSERT_EQ(handed.size(), 2);
    EXPECT_EQ(handed.at(0), (QStringList{QStringLiteral("t1"), QStringLiteral("t2")}));
    EXPECT_EQ(handed.at(1), QStringList{QStringLiteral("t3")});
}

TEST(PelmoRecordChange, AFollowerOfOneRecordGetsItsIdOrAnEmptyIdForSeveral)
{
    QWidget screen;
    screen.resize(375, 667);
    screen.show();
    QStringList followed;
    const auto follower = PelmoRecordChangeFollower::followingOne(&screen, {Kind::Task},
                                                                  [&](const QString &id) { followed.append(id); });
    PelmoRecordChange::announce(Kind::Task, QStringLiteral("t1"));
    PelmoRecordChange::announce(Kind::Task, QStringLiteral("t1"));
    turn();
    PelmoRecordChange::announce(Kind::Task, QStringLiteral("t2"));
    PelmoRecordChange::announce(Kind::Task, QStringLiteral("t3"));
    turn();
    PelmoRecordChange::announce(Kind::Task);
    turn();
    PelmoRecordChange::announce(Kind::Project, QStringLiteral("p1"));
    turn();
    EXPECT_EQ(followed, (QStringList{QStringLiteral("t1"), QString(), QString()}));
}
