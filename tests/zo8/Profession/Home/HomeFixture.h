#pragma once

// The conversation tab on the program's hub: the list in a window with a
// navigation stack, rows stored for the login member, and stand-in screens
// for the conversation kinds whose screens are built elsewhere.

#include "../Message/Model/ConversationFixture.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Account/AccountRegistration.h"
#include "Profession/Home/PelmoViewController.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/Model/TalkData.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

// A screen standing in for one that calls its back callback instead of
// leaving, as the chat screens do.
class StandInScreen : public BaseViewController {
public:
    void leave()
    {
        if (const auto callback = backActionCallback())
            callback(QVariant());
    }
};

class HomeTest : public ConversationTest {
protected:
    static void SetUpTestSuite()
    {
        ConversationTest::SetUpTestSuite();
        MessageRegistration::registerScreens();
        for (const char *id : {"TalkViewController", "DiscussProgressViewController", "TaskNewMsgGroupViewController",
                               "AttendRankMsgViewController", "WalletNewMsgViewController"})
            ControllerManager::registerScreen(QString::fromLatin1(id), [] { return new StandInScreen(); });
    }

    void SetUp() override
    {
        ConversationTest::SetUp();
        AccountRegistration::registerUserModule();
        app = std::make_unique<PelmoAppDelegate>(PelmoMainModule::mainModule());
        app->setPelmoBadge(BadgeView::initWithPosition(QPoint(0, 0), nullptr));
        setCompany(QStringLiteral("20001"));
    }

    void TearDown() override
    {
        window.reset();
        ScreenTestHelpers::settle();
        delete app->pelmoBadge();
        app.reset();
        ConversationTest::TearDown();
    }

    static void setCompany(const QString &coId)
    {
        PelmoMainModule::mainModule()->loginUser()->setCoId(coId);
    }

    // A stored row of the login member.
    std::shared_ptr<PelmoMsgGroupData> addRow(quint64 kind, const QString &id, qint64 time, const QString &title = {})
    {
        auto r = row(kind, id);
        r->title = title.isEmpty() ? QStringLiteral("row %1").arg(id) : title;
        r->currentTime = QString::number(1700000000000LL + time);
        r->setUserMid(kMid);
        EXPECT_TRUE(r->inserToStorage());
        return r;
    }

    PelmoViewController *showList()
    {
        list = new PelmoViewController();
        nav = new NavigationController(list);
        window = std::make_unique<Window>();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return list;
    }

    // A chat message from the partner stored as the chat handler stores it:
    // the message, its row brought up to it, and its unread received copy.
    void receiveChat(const QString &partner, const QString &text, qint64 time)
    {
        auto talk = std::make_shared<TalkData>();
        talk->friendId = partner;
        talk->contentType = PelmoIMModel::Text;
        talk->content = text;
        talk->time = QString::number(1700000000000LL + time);
        talk->setUserMid(kMid);
        talk->talkId = QVRDBHelper::shareDBHelper()->newIdforTable(QStringLiteral("TalkData"));
        ASSERT_TRUE(talk->insertNewKeyedToStorage(QStringLiteral("talkId")));
        PelmoMsgGroupData::updateChatRow(talk);
        store(PelmoMsgReceivedModel::kCategoryChat, 0, 1, partner);
    }

    // The rows' ids (partner or entity) in display order.
    QStringList shownIds() const
    {
        QStringList ids;
        for (const auto &r : list->datas())
            ids.append(r->dataType == PelmoMsgGroupData::kTypeChat ? r->friendId : r->entityId);
        return ids;
    }

    std::unique_ptr<PelmoAppDelegate> app;
    std::unique_ptr<Window> window;
    PelmoViewController *list = nullptr;
    NavigationController *nav = nullptr;
};
