#pragma once

// Progress rows on the offscreen platform: a 375-point key window, a hub
// with the login member, contacts and roles, a screen that records every
// delegate call, and entries whose reply target and outbox record the test
// sets (as the task and project entries will answer them).

#include "../../../Core/Hub/FakeMainModule.h"

#include "Core/Model/WorkProgressData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Profession/Chat/WorkTalk/WorkTalkCell.h"
#include "Profession/Chat/WorkTalk/WorkTalkCellDelegate.h"

#include "ui/ScreenTestHelpers.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

class FakeProgress : public WorkProgressData {
public:
    QString up_mid;
    std::shared_ptr<PelmoMsgSenderModel> outbox;

    QString upMid() const override { return up_mid; }
    std::shared_ptr<PelmoMsgSenderModel> uploadMsg() const override { return outbox; }
};

class FakeProgressScreen : public ViewController, public WorkTalkCellDelegate {
public:
    QStringList calls;
    Progress last;

    void record(const QString &name, const Progress &entry)
    {
        calls << name;
        last = entry;
    }
    void workTalkCellDeleteAction(WorkTalkCell *, const Progress &e) override { record("delete", e); }
    void workTalkCellReplyAction(WorkTalkCell *, const Progress &e) override { record("reply", e); }
    void workTalkCellFailedReplyAction(WorkTalkCell *, const Progress &e) override { record("resend", e); }
};

inline std::shared_ptr<FakeProgress> entry(const QString &author, const QString &text = QStringLiteral("今天完成了接口联调"))
{
    auto progress = std::make_shared<FakeProgress>();
    progress->mid = author;
    progress->setCoId(QStringLiteral("co1"));
    progress->content = text;
    progress->cDate = QStringLiteral("1700000000000");
    return progress;
}

// An own entry still in the outbox with the given status (1 sending, 2 failed, 3 sent).
inline std::shared_ptr<FakeProgress> pending(quint64 status)
{
    auto progress = entry(QStringLiteral("me"));
    progress->local = true;
    progress->outbox = std::make_shared<PelmoMsgSenderModel>();
    progress->outbox->setTransportStatus(status);
    return progress;
}

class WorkTalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hub.login(QStringLiteral("me"), QStringLiteral("co1"), QStringLiteral("key"));
        hub.addContact(QStringLiteral("me"), QStringLiteral("co1"), QStringLiteral("王伟"));
        hub.addContact(QStringLiteral("li"), QStringLiteral("co1"), QStringLiteral("李娜"));
        hub.addContact(QStringLiteral("zhang"), QStringLiteral("co1"), QStringLiteral("张强"));
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->makeKeyAndVisible();
        screen = new FakeProgressScreen;
        ScreenTestHelpers::settle();
    }

    void TearDown() override
    {
        delete screen;
        window.reset();
        ScreenTestHelpers::settle();
    }

    // Sets the row up as an owner screen does and shows the entry.
    template <typename Cell>
    void show(Cell *cell, const std::shared_ptr<WorkProgressData> &progress, const QString &company = QStringLiteral("co1"))
    {
        cell->setContainerViewController(screen);
        cell->setDelegate(screen);
        cell->setProgress(progress);
        cell->setCoId(company);
        cell->configuration(progress);
    }

    FakeMainModule hub;
    std::unique_ptr<Window> window;
    FakeProgressScreen *screen = nullptr;
};
