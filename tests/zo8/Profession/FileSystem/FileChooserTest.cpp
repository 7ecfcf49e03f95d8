/*
 * Checks the picker that hands remote files back to a caller, and the tool that presents it after
 * asking for a source. A chooser runs in its own navigation stack, whose finish callback stores
 * the result in the fixture's chosen. Folders opened from the chooser push further choosers of the
 * same class, and all the levels tested work on one shared choice. A test must wait for
 * currentPage() to reach 1 before it looks up entries, as the list arrives later than the screen.
 */
#include "FileSystemFixture.h"

#include "Profession/FileSystem/Choosers/RemoteFileSelectViewController.h"
#include "Profession/FileSystem/Choosers/SelectSingleFileTool.h"
#include "Profession/FileSystem/Model/FileSystemFileData.h"

#include "Core/Screens/BaseNavViewController.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/media/QVRMutiImageSelectTool.h"

namespace {

// Keeps the order of files(), so an index found here also serves as an index into files() and as a
// row number.
QStringList chooserNames(const RemoteFileSelectViewController *chooser)
{
    QStringList out;
    for (const auto &entry : chooser->files())
        out.append(entry->name);
    return out;
}

}  // namespace

class FileChooserTest : public FileSystemTest {
protected:
    // The company files' chooser in its own stack, as the tool presents it;
    // `chosen` gets what "确定" hands back.
    RemoteFileSelectViewController *openChooser(qint64 limit)
    {
        auto *chooser = new RemoteFileSelectViewController();
        chooser->ownType = QStringLiteral("2");
        chooser->maxSelectCount = limit;
        UIViewControllerPelmo::setCoId(chooser, kCoId);
        window = std::make_unique<Window>();
        auto *stack = new BaseNavViewController(chooser);
        // The callback writes into the fixture, so a later makeAction() replaces the earlier
        // result.
        stack->setFinishActionCallback([this](const QVariant &value) { chosen = value; });
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return chooser;
    }
    // Returns null when the first page does not arrive in time, so callers assert on the result
    // before using it.
    RemoteFileSelectViewController *listed(RemoteFileSelectViewController *chooser)
    {
        return waitFor([&] { return chooser->currentPage() == 1; }) ? chooser : nullptr;
    }
    // Gives null for a name that is not listed, which toggle() callers must rule out first.
    static RemoteFileSelectViewController::Entry entryNamed(const RemoteFileSelectViewController *chooser,
                                                            const QString &name)
    {
        const qsizetype at = chooserNames(chooser).indexOf(name);
        return at >= 0 ? chooser->files().at(at) : nullptr;
    }
    QStringList chosenNames() const
    {
        QStringList out;
        // Values that are not FileSystemFileData are dropped, so a wrong type shows up as a
        // missing name in the comparison.
        for (const QVariant &value : chosen.toList())
            if (const auto entry = std::dynamic_pointer_cast<FileSystemFileData>(QVRJsonModel::modelFromValue(value)))
                out.append(entry->name);
        return out;
    }

    QVariant chosen;
};

// The default depends on whether an init callback was given: 9 without one, 5 when it ran but left
// the limit's key out, and otherwise the number it set, here 3.
TEST_F(FileChooserTest, TheToolsLimitComesFromItsOptions)
{
    colleagueRecord(1);
    auto *screen = open();
    ASSERT_TRUE(shown(1));
    struct Case {
        const char *name;
        bool options;
        qint64 set;  // < 0: the options lack the key
        qint64 limit;
    } cases[] = {
        {"no options", false, -1, 9},
        {"options without a limit", true, -1, 5},
        {"a limit of three", true, 3, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto tool = std::make_shared<SelectSingleFileTool>();
        QVRViewControllerToolProtocol::InitCallback init;
        if (c.options)
            init = [&c](QVariantMap &options) {
                // The key is left out entirely for -1, which is what separates the second case
                // from an explicit limit.
                if (c.set >= 0)
                    QVRMutiImageSelectTool::setMutiSelectMaxCount(options, c.set);
            };
        bool answered = false;
        tool->operate(screen, init, [&answered](const QVariant &) { answered = true; });
        // Read straight after operate(), so the options must have been evaluated before the source
        // sheet is answered.
        EXPECT_EQ(tool->limit(), c.limit);
        // Cancelling the source sheet answers nothing and opens nothing.
        EXPECT_EQ(ScreenTestHelpers::sheetItemTitles(window.get()), SelectSingleFileTool::sources() + QStringList{"取消"});
        ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), window.get()));
        EXPECT_EQ(topScreen(), screen);
        EXPECT_FALSE(answered);
    }
    // "我的文件" presents the own files' chooser with the tool's limit.
    auto tool = std::make_shared<SelectSingleFileTool>();
    tool->operate(screen, {}, {});
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("我的文件"), window.get()));
    RemoteFileSelectViewController *own = nullptr;
    // The assignment inside the condition is intended: own follows the top screen on each poll and
    // stays null until a chooser is there.
    ASSERT_TRUE(waitFor([&] { return (own = qobject_cast<RemoteFileSelectViewController *>(topScreen())) != nullptr; }));
    EXPECT_EQ(own->ownType, QStringLiteral("1"));
    EXPECT_EQ(own->maxSelectCount, 9);
    EXPECT_EQ(own->title(), QStringLiteral("我的文件"));
    ASSERT_TRUE(listed(own));
    EXPECT_TRUE(chooserNames(own).contains(QStringLiteral("相册")));
}

TEST_F(FileChooserTest, ChoicesAreLimitedRefuseFilesWithoutTheRightAndSpanFolders)
{
    colleagueRecord(1);
    auto *root = listed(openChooser(2));
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->searchBar()) << "the top level searches";
    const auto plan = entryNamed(root, QStringLiteral("plan.pdf"));
    const auto logo = entryNamed(root, QStringLiteral("logo.png"));
    ASSERT_TRUE(plan && logo);

    // Into the projects folder: a file chosen there stays chosen above.
    root->didSelectRow(root->tableView(), {0, int(chooserNames(root).indexOf(QStringLiteral("项目资料")))});
    RemoteFileSelectViewController *folder = nullptr;
    // The root is a chooser too and stays on top until the folder is pushed, so the cast alone
    // would accept it. The page check then waits for the folder's own list.
    ASSERT_TRUE(waitFor([&] {
        folder = qobject_cast<RemoteFileSelectViewController *>(topScreen());
        return folder && folder != root && folder->currentPage() == 1;
    }));
    EXPECT_EQ(folder->title(), QStringLiteral("项目资料"));
    EXPECT_FALSE(folder->searchBar()) << "sub-folders do not search";
    EXPECT_EQ(gateway.requests(1115).last().value("docParentId"), fileSystem->idOf(QStringLiteral("项目资料")));
    ASSERT_TRUE(folder->toggle(entryNamed(folder, QStringLiteral("whiteboard.jpg"))));
    folder->navigationController()->popViewController(false);
    ScreenTestHelpers::settle();
    ASSERT_EQ(topScreen(), root);
    // The file was toggled in the folder's chooser, yet the root counts it, so the limit applies
    // across folders and not to each one.
    EXPECT_EQ(root->choice()->entries.size(), 1);

    // A second file reaches the limit; a third is refused, a chosen one can
    // still be taken back.
    ASSERT_TRUE(root->toggle(plan));
    // With a limit of 2, whiteboard.jpg and plan.pdf fill the choice and logo.png is refused.
    // Toggling plan.pdf again brings the count back to 1, after which logo.png fits.
    EXPECT_FALSE(root->toggle(logo));
    EXPECT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()))
        << "the limit's alert";
    ASSERT_TRUE(root->toggle(plan));
    ASSERT_TRUE(root->toggle(logo));

    // Files of the confidential folder may be seen but not sent on.
    root->choice()->ids.clear();
    // ids and entries describe the same choice, so they are emptied together.
    root->choice()->entries.clear();
    root->didSelectRow(root->tableView(), {0, int(chooserNames(root).indexOf(QStringLiteral("财务报表（保密）")))});
    // Waits for a non-empty list as well, because files().first() is used right after.
    ASSERT_TRUE(waitFor([&] {
        folder = qobject_cast<RemoteFileSelectViewController *>(topScreen());
        return folder && folder != root && folder->currentPage() == 1 && !folder->files().isEmpty();
    }));
    // The choice is empty at this point, so the limit of 2 cannot be the reason for the refusal.
    EXPECT_FALSE(folder->toggle(folder->files().first()));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("没有转发权限"));
    EXPECT_TRUE(folder->choice()->entries.isEmpty());
    folder->navigationController()->popViewController(false);
    ScreenTestHelpers::settle();

    // "确定" hands back the entries in the order chosen, or an empty list.
    root->makeAction();
    EXPECT_TRUE(chosen.toList().isEmpty());
    // Chosen in the reverse of the listing order, so a result sorted by row would fail the check
    // below.
    ASSERT_TRUE(root->toggle(logo));
    ASSERT_TRUE(root->toggle(plan));
    root->makeAction();
    EXPECT_EQ(chosenNames(), (QStringList{"logo.png", "plan.pdf"}));
}

TEST_F(FileChooserTest, TheSearchSendsItsKeywordAndAnEmptyFieldListsTheFolderAgain)
{
    colleagueRecord(1);
    auto *root = listed(openChooser(9));
    ASSERT_TRUE(root);
    const qsizetype before = gateway.requests(1115).size();
    root->searchBar()->setText(QStringLiteral("plan"));
    root->searchTextChanged(QStringLiteral("plan"));
    ASSERT_TRUE(waitFor([&] { return gateway.requests(1115).size() > before; }));
    EXPECT_EQ(gateway.requests(1115).last().value("keyword"), QStringLiteral("plan"));
    // 项目资料 does not match the keyword, so its disappearance shows that the results have replaced
    // the folder's list. Waiting for the request alone would be too early.
    ASSERT_TRUE(waitFor([&] { return !chooserNames(root).contains(QStringLiteral("项目资料")); }));
    // Only the field is cleared here, without calling searchTextChanged(), so emptying it has to
    // start the new listing by itself.
    root->searchBar()->setText(QString());
    ASSERT_TRUE(waitFor([&] { return chooserNames(root).contains(QStringLiteral("项目资料")); }));
    // The key must be absent, not present with an empty value, for this to be the plain folder
    // request.
    EXPECT_FALSE(gateway.requests(1115).last().pairs.contains(QStringLiteral("keyword")));
}
