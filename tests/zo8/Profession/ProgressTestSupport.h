#pragma once

// What the progress tests of tasks and projects share: the colleagues the
// composers offer for mentions with the window around the screen under
// test, and the rows of the message list an unread banner opens.

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Image/CacheImageView.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Message/MessageCentre/PelmoMessageViewController.h"
#include "Profession/Message/MessageCentre/PelmoMsgCells.h"

#include "UIKit/QVRImageSelectResult.h"

#include "ui/Label.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QImage>
#include <gtest/gtest.h>

#include <memory>

// `Fixture` (a task or project test) with zhangwei, lina and wangqiang in
// the contact store and a contact module that asks the server nothing.
template <class Fixture>
class ProgressPeopleTest : public Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        this->db()->deleteWithClass(QVRRecordClass::of<CompanyContactData>(), QVRDBWhere());
        this->db()->deleteWithClass(QVRRecordClass::of<PelmoMsgSenderModel>(), QVRDBWhere());
        // A number each: a person without one cannot be mentioned.
        const QStringList people[] = {{"10001", "张伟", "13800000001"}, {"10002", "李娜", "13800000002"}, {"10003", "王强", "13912345678"}};
        for (const QStringList &p : people) {
            auto c = std::make_shared<CompanyContactData>();
            c->setUserMid(Fixture::kMid);
            c->mid = p.at(0);
            c->setCoId(Fixture::kCoId);
            c->mName = p.at(1);
            c->setmobileValue(p.at(2));
            c->status = 1;
            ASSERT_TRUE(c->inserToStorage());
        }
        contactStore = std::make_shared<ContactModule>([](const std::shared_ptr<ServiceParam> &) { return nullptr; });
        PelmoMainModule::mainModule()->setContactModule(contactStore);
    }

    void TearDown() override
    {
        window.reset();
        ScreenTestHelpers::settle();
        PelmoMainModule::mainModule()->setContactModule(nullptr);
        contactStore.reset();
        Fixture::TearDown();
    }

    // A phone-size window with an empty screen (`host`) to present from.
    void showHost()
    {
        window = std::make_unique<Window>();
        window->resize(375, 667);
        host = new ViewController;
        window->setRootViewController(host);
        window->makeKeyAndVisible();
    }

    // A picked photo as the attachment sheet hands it on.
    static QVariant pickedPicture(const QString &fileName)
    {
        auto picked = std::make_shared<QVRImageSelectResult>();
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        picked->setImage(image);
        picked->setFilename(fileName);
        return QVariant::fromValue(picked);
    }

    std::unique_ptr<Window> window;
    ViewController *host = nullptr;
    std::shared_ptr<ContactModule> contactStore;
};

// The names and avatar addresses the message list's first `rows` rows show;
// each row's title must be there and visible.
struct ShownSenders {
    QStringList names;
    QStringList avatars;
};

inline ShownSenders shownSenders(PelmoMessageViewController *list, int rows)
{
    ShownSenders shown;
    for (int row = 0; row < rows; ++row) {
        TableViewCell *cell = list->tableView()->cellForRow(IndexPath{0, row});
        if (!cell) {
            ADD_FAILURE() << "no row " << row;
            break;
        }
        Label *title = nullptr;
        ImageView *logo = nullptr;
        if (auto *plain = qobject_cast<PelmoMsgTableViewCell *>(cell)) {
            title = plain->title();
            logo = plain->mlogo();
        } else if (auto *detail = qobject_cast<PelmoMsgWithDetailTableViewCell *>(cell)) {
            title = detail->title();
            logo = detail->mlogo();
        }
        if (!title) {
            ADD_FAILURE() << "row " << row << " has no title";
            break;
        }
        EXPECT_TRUE(title->isVisibleTo(cell)) << row;
        shown.names.append(title->text());
        shown.avatars.append(CacheImageView::currentURL(logo).toString());
    }
    return shown;
}

// An entry and its reply carrying the composer's mention tokens (`sent`):
// both cells show the names (`shown`), the record keeps the tokens, and the
// reply measures as the shown text does.
template <class Entry, class RootCell, class ChildCell>
void expectMentionTokensReadAsNames(const QString &sent, const QString &shown)
{
    auto entry = std::make_shared<Entry>();
    entry->root = true;
    entry->content = sent;
    auto reply = std::make_shared<Entry>();
    reply->content = sent;
    reply->mid = QStringLiteral("10002");
    entry->replys = QList<std::shared_ptr<Entry>>{reply};

    TableView table(TableView::Style::Plain);
    RootCell cell;
    cell.configuration(entry);
    EXPECT_EQ(cell.content()->text(), shown);
    ChildCell child;
    child.configuration(reply);
    EXPECT_EQ(child.content()->text(), shown);
    EXPECT_EQ(entry->content, sent) << "the stored text keeps its tokens";

    // Heights measure the shown text.
    auto plain = std::make_shared<Entry>();
    plain->content = shown;
    plain->mid = reply->mid;
    EXPECT_FLOAT_EQ(ChildCell::calculate(*reply), ChildCell::calculate(*plain));
}
