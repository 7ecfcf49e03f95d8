/*
 * Checks the text a file row builds for live and deleted files, when it asks its edit delegate for
 * swipe buttons, and how a long press reaches its other delegate. Rows are created on the stack
 * without a table, filled by configuration() and read back through their labels. Member names come
 * from the contact store that SetUp() fills.
 */
#include "FileRowRecords.h"
#include "NoticeScreenFixture.h"

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Profession/FileTransfer/Cells/FileEditDelegate.h"
#include "Profession/FileTransfer/Cells/FileSingleTableViewCell.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/Label.h"

QVR_MODEL_DEFINE(DeletedFileRecord)

namespace {

// Plays both delegates and keeps a record of the calls. It is a QObject because setEditDelegate()
// also accepts a plain one, leaving the row to find out whether the button interface is there.
class FileRowLists : public QObject, public FileEditDelegate, public PelmoTableViewCellDelegate {
public:
    QList<TableViewRowAction> rightButtons() override
    {
        ++asked;
        return {TableViewRowAction{QStringLiteral("删除"), QColor(Qt::red), true, {}}};
    }
    void tableViewCell(TableViewCell *, const QString &operation, const QVariant &object) override
    {
        // The variant has to hold a shared_ptr<PelmoFileModel>; a press on a.pdf is noted as
        // "operator a.pdf".
        presses.append(operation + QLatin1Char(' ') + object.value<std::shared_ptr<PelmoFileModel>>()->name);
    }
    int asked = 0;
    QStringList presses;
};

}  // namespace

class FileRowTest : public NoticeScreenTest {
protected:
    void SetUp() override
    {
        NoticeScreenTest::SetUp();
        useContactStore();
    }
};

TEST_F(FileRowTest, TheSizeLineNamesTimeAndMemberAndTheLastRowShowsTheLine)
{
    // 2 * 3600 * 1000 = 7,200,000 ms, two hours back. The expected text comes from the same
    // helper, so the cases check how the line is put together, not the wording of the time.
    const qint64 when = QVRTimeUtil::nowMilliseconds() - 2 * 3600 * 1000;
    const QString ago = QVRTimeUtil::getTimeStrStyle1(when);
    struct Case {
        const char *name;
        bool deleted;
        QString mid;
        QString time;  // cdate, or modifyDate for a deleted row
        bool last;
        QString expected;  // with %1 the size text and %2 the time text
    };
    // 19999 is not in the store: the name stays empty but the blank before it remains. Without a
    // time, its blank goes too.
    const QList<Case> cases{
        {"known creator", false, "10002", QString::number(when), false, "%1 %2 李娜"},
        {"unknown creator", false, "19999", QString::number(when), true, "%1 %2 "},
        {"no time", false, "10002", QString(), false, "%1 李娜"},
        {"deleted", true, "10002", QString::number(when), true, "%1 李娜于%2删除"},
        {"deleted, no time", true, "10002", QString(), false, "%1 李娜删除"},
    };
    for (const Case &c : cases) {
        auto file = std::make_shared<DeletedFileRecord>();
        file->name = QStringLiteral("plan.pdf");
        file->url = QStringLiteral("zo/docs/plan.pdf");
        file->setFileSize(QStringLiteral("24"));
        file->setCoId(kCoId);
        // Only one pair of fields is filled, so a row that reads the creator's fields for a
        // deleted file, or the reverse, shows the wrong line.
        if (c.deleted) {
            file->modifyMid = c.mid;
            file->modifyDate = c.time;
        } else {
            file->mid = c.mid;
            file->cdate = c.time;
        }
        FileSingleTableViewCell row;
        // Has to be set before configuration(), which builds the line from it.
        row.isDeleted = c.deleted;
        row.configuration(file, c.last, 0, 0);
        EXPECT_EQ(row.name()->text(), "plan.pdf") << c.name;
        // Works on a copy, as replace() changes the string in place; a pattern without %2 simply
        // stays as it is.
        const QString expected = QString(c.expected).replace("%1", file->fileSizeDescription()).replace("%2", ago);
        EXPECT_EQ(row.size()->text(), expected) << c.name;
        EXPECT_EQ(row.buttonLine()->isHidden(), !c.last) << c.name;
        if (c.deleted) {
            EXPECT_TRUE(row.rightArrow()->isHidden()) << c.name;
        }
    }
}

TEST_F(FileRowTest, SwipeButtonsComeFromTheEditDelegateAndPressesReportOnce)
{
    FileRowLists list;
    auto file = std::make_shared<PelmoFileModel>();
    file->name = QStringLiteral("a.pdf");
    FileSingleTableViewCell row;
    row.setEditDelegate(&list);
    EXPECT_EQ(list.asked, 1);
    ASSERT_EQ(row.rightUtilityButtons().size(), 1);
    // Neither call asks again: the delegate is the one already set, and the last argument, the
    // owner type, is still 0.
    row.setEditDelegate(&list);
    row.configuration(file, false, 0, 0);
    EXPECT_EQ(list.asked, 1);  // same delegate, same owner type
    row.configuration(file, false, 0, 2);
    EXPECT_EQ(list.asked, 2);  // a new owner type asks again
    EXPECT_EQ(row.ownerType(), 2);

    // A delegate without buttons leaves them as they are.
    QObject plain;
    row.setEditDelegate(&plain);
    // The owner type changes from 2 to 1, which would make the row ask again, but this delegate
    // has no buttons to give.
    row.configuration(file, false, 0, 1);
    EXPECT_EQ(row.rightUtilityButtons().size(), 1);

    // The edit delegate gets no presses. Two presses therefore leave one entry in the list, from
    // the second, after setDelegate().
    row.longPressBegan();  // no delegate: nothing
    row.setDelegate(&list);
    row.longPressBegan();
    EXPECT_EQ(list.presses, QStringList{"operator a.pdf"});
}
