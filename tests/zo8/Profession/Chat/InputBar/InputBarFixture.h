/*
 * Gives input bar tests the same starting state each time and a bar whose reports can be read
 * back. The database helper and the user defaults are shared, so SetUp() empties the draft table
 * and removes two settings kept under the id it logs in with. A test then calls makeBar() for a
 * bar already tied to the recording delegate.
 */
#pragma once

// The input bar on the offscreen platform: a chat screen's view of a chosen
// size, a logged-in fake hub with the draft table, and a delegate that
// records every report.

#include "../../../Core/Hub/FakeMainModule.h"

#include "Core/Storage/PelmoObjectMemoryModel.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Chat/InputBar/FaceToolBar.h"
#include "Profession/Chat/InputBar/FaceToolBarDelegate.h"
#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QWidget>
#include <memory>

// Reports are split into lists by kind: order is kept within one list, but not between, say, a
// sent text and a height.
class RecordingBarDelegate : public FaceToolBarDelegate {
public:
    QStringList calls;
    QList<int> heights;
    QStringList sent;
    QStringList texts;

    bool sendTextAction(const QString &text) override
    {
        sent << text;
        // Every text is accepted, so a test of a refused text needs another delegate.
        return true;
    }
    void viewHeight(int y) override { heights << y; }
    void toolBarTextChange(FaceToolBar *, const QString &text) override { texts << text; }
    void toolBartakePlace(FaceToolBar *) override { calls << "place"; }
    void toolBartakeVedio(FaceToolBar *) override { calls << "video"; }
    void toolBartakeFile(FaceToolBar *) override { calls << "file"; }
    void toolBartakeImage() override { calls << "image"; }
    void toolbartakeRead(FaceToolBar *) override { calls << "read"; }
    void toolbartakeLink(FaceToolBar *) override { calls << "link"; }
    void toolbarSendEnvelope(FaceToolBar *) override { calls << "envelope"; }
};

class InputBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hub.setDbModule(QVRDBHelper::shareDBHelper());
        hub.login(QStringLiteral("1001"), QStringLiteral("2001"), QStringLiteral("k"));
        // The table has to exist before the delete that clears earlier drafts.
        QVRDBHelper::shareDBHelper()->createTableWithModelClass<PelmoObjectMemoryModel>();
        QVRDBHelper::shareDBHelper()->deleteWithClass(QVRRecordClass::of<PelmoObjectMemoryModel>(), QVRDBWhere());
        setPref(UserDefaultsKeyManager::getEnterSettings(QStringLiteral("1001")), QString());
        setPref(UserDefaultsKeyManager::getShowRedevnKey(QStringLiteral("1001"), QString()), QString());
        screen.resize(375, 667);
    }
    // A null value removes the key, while an empty string that is not null is stored.
    static void setPref(const QString &key, const QString &value)
    {
        if (value.isNull())
            UserDefaults::standardUserDefaults().removeObjectForKey(key);
        else
            UserDefaults::standardUserDefaults().setString(key, value);
    }
    // The caller owns the bar, which holds a plain pointer to the fixture's delegate, so let it go
    // before the fixture ends.
    std::unique_ptr<FaceToolBar> makeBar(unsigned from = 0)
    {
        auto bar = std::make_unique<FaceToolBar>(&screen, from);
        bar->setDelegate(&delegate);
        return bar;
    }

    // Declared first and so destroyed last, after the screen and the delegate.
    FakeMainModule hub;
    QWidget screen;
    RecordingBarDelegate delegate;
};
