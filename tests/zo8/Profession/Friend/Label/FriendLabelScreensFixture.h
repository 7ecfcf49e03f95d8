/*
 * Prepares the database and screens for label tests and supplies their data. SetUp gives each test
 * an empty label table. Labels then enter by two paths: storedLabel writes rows directly, while
 * labelJson builds entries for a gateway answer. hostPicker puts a screen at the root of a contact
 * stack, and titlesOf and storedTitles reduce what is shown and what is stored to title lists that
 * can be compared.
 */
#pragma once

// The label screens on the friend screens' fixture: the real list, editor
// and picker under their identifiers, the label table emptied, and stored
// labels made to order.

#include "../FriendScreensFixture.h"

#include "Core/Model/Contact/FriendLabelData.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Friend/Label/FriendLabelDetailAndEditViewController.h"
#include "Profession/Friend/Label/FriendLabelListViewController.h"
#include "Profession/Friend/Label/FriendSelectLabelsViewController.h"

#include "ui/ImageView.h"
#include "ui/Label.h"

class FriendLabelScreensTest : public FriendScreensTest {
protected:
    void SetUp() override
    {
        FriendScreensTest::SetUp();
        QVRDBHelper *db = hub.dbModule();
        // The table must exist before it is emptied; the empty condition then matches all its
        // rows.
        db->createTableWithModelClass<FriendLabelData>();
        db->deleteWithClass(QVRRecordClass::of<FriendLabelData>(), QVRDBWhere());
        ControllerManager::registerScreen<FriendLabelListViewController>(FriendLabelListViewController::kIdentifier);
        ControllerManager::registerScreen<FriendSelectLabelsViewController>(FriendSelectLabelsViewController::kIdentifier);
        ControllerManager::registerScreen<FriendLabelDetailAndEditViewController>(
            FriendLabelDetailAndEditViewController::kIdentifier);
    }

    // An empty company id makes a friend label. The default count of 1 matters in pickers, where a
    // label with 0 can't be ticked.
    static FriendLabelDataPtr storedLabel(qint64 lid, const QString &title, const QString &coId = {}, qint64 count = 1)
    {
        auto label = std::make_shared<FriendLabelData>();
        label->setUserMid(kMe);
        label->lid = lid;
        label->title = title;
        label->setCoId(coId);
        label->fCount = count;
        label->inserToStorage();
        return label;
    }
    // Sorted by id, not by insertion, so expected lists must follow the ids.
    QStringList storedTitles(const QVRDBWhere &where = QVRDBWhere(QStringLiteral("userMid=?"), {kMe}))
    {
        QStringList out;
        for (const auto &label : hub.dbModule()->search<FriendLabelData>(where, QStringLiteral("lid")))
            out << label->title;
        return out;
    }
    static QStringList titlesOf(const FriendLabelList &labels)
    {
        QStringList out;
        for (const auto &label : labels)
            out << label->title;
        return out;
    }
    // Without a company the key is left out altogether.
    static QJsonObject labelJson(qint64 lid, const QString &title, const QString &coId = {})
    {
        QJsonObject o{{QStringLiteral("lid"), lid}, {QStringLiteral("title"), title}, {QStringLiteral("fCount"), 1}};
        if (!coId.isEmpty())
            o.insert(QStringLiteral("coId"), coId);
        return o;
    }
    // Compares the whole text and polls for up to five seconds, so it can outlast an earlier
    // toast.
    bool toastShows(const QString &text)
    {
        return waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == text; }, 5000);
    }
    // `screen` as the first page of a contact stack of that type and scope.
    NavContactViewController *hostPicker(ViewController *screen, int type, int scope,
                                         const std::shared_ptr<CoInfoData> &company = nullptr)
    {
        nav = new NavContactViewController(screen, type);
        // Scope, company and delegate are set before the stack becomes the root, so the screen
        // appears with them in place.
        nav->setScope(scope);
        nav->setCurrentCoinfo(company);
        nav->setContactDelegate(&owner);
        window->setRootViewController(nav);
        ScreenTestHelpers::settle();
        return nav;
    }
};
