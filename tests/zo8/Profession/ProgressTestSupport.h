#pragma once

// What the progress tests of tasks and projects share: the colleagues the
// composers offer for mentions and the members tabs show, the window around
// the screen under test, the composer's fixture, and the message list an
// unread banner opens.

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Image/CacheImageView.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Message/MessageCentre/PelmoMessageViewController.h"
#include "Profession/Message/MessageCentre/PelmoMsgCells.h"
#include "Profession/Message/MessageRegistration.h"
#include "Profession/Share/Feed/CellUnreadMsg.h"
#include "component/control/attach/AvatarImageView.h"

#include "Core/Screens/BaseNavViewController.h"
#include "UIKit/QVRImageSelectResult.h"
#include "UIKit/QVRTextView.h"
#include "component/control/attach/QVRAddFileSubView.h"
#include "TestSupport.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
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
        // A number each: a person without one cannot be mentioned. The
        // member lists search the mobile and e-mail too.
        const QStringList people[] = {{"10001", "张伟", "zhangwei@zo8.example", "13800000001"},
                                      {"10002", "李娜", "lina@zo8.example", "13800000002"},
                                      {"10003", "王强", "wangqiang@zo8.example", "13912345678"}};
        for (const QStringList &p : people) {
            auto c = std::make_shared<CompanyContactData>();
            c->setUserMid(Fixture::kMid);
            c->mid = p.at(0);
            c->setCoId(Fixture::kCoId);
            c->mName = p.at(1);
            c->setemailValue(p.at(2));
            c->setmobileValue(p.at(3));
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

    // The message list screens the unread banner opens.
    static void registerMessageScreens()
    {
        static const bool registered = [] {
            MessageRegistration::registerScreens();
            return true;
        }();
        Q_UNUSED(registered)
    }

    // A stored colleague's avatar, by its logo key.
    void giveAvatar(const QString &mid, const QString &logo)
    {
        auto person = this->db()->template searchSingle<CompanyContactData>(QVRDBWhere(QStringLiteral("mid=?"), {mid}));
        ASSERT_NE(person, nullptr);
        person->setmLogoValue(logo);
        ASSERT_TRUE(person->updateToStorage());
    }

    std::unique_ptr<Window> window;
    ViewController *host = nullptr;
    std::shared_ptr<ContactModule> contactStore;
};

// The composer of an entry or a reply presented from `host` as the detail
// does: modal, in its own navigation. `kPublish` is the request it sends,
// `kOutboxKind` the outbox kind it leaves.
template <class Fixture, class Composer, int kPublish, int kOutboxKind>
class ProgressComposerTest : public ProgressPeopleTest<Fixture> {
protected:
    void SetUp() override
    {
        ProgressPeopleTest<Fixture>::SetUp();
        this->showHost();
    }

    // The composer, `prepare`d with what it answers before it shows.
    Composer *present(const std::function<void(Composer *)> &prepare)
    {
        auto *composer = qobject_cast<Composer *>(ControllerManager::instantiateViewControllerWithIdentifier(Composer::kIdentifier));
        EXPECT_TRUE(composer);
        if (!composer)
            return nullptr;
        prepare(composer);
        UIViewControllerPelmo::setCoId(composer, Fixture::kCoId);
        this->host->presentViewController(new BaseNavViewController(composer), false);
        ScreenTestHelpers::settle();
        return composer;
    }
    bool closed(Composer *composer) const
    {
        return !composer || ScreenTestHelpers::topScreen(this->window.get()) != composer;
    }
    // Cancels the composer and waits until it is gone.
    void leave(Composer *composer)
    {
        composer->backAction();
        EXPECT_TRUE(waitUntil([&] { return closed(composer); }));
        ScreenTestHelpers::settle();
    }
    QList<GatewayRequest> published() const { return this->gateway.requests(kPublish); }

    // What a case of the empty checks adds before publishing.
    enum Part { Nothing, PlaceOnly, PictureOnly, TextOnly, TextAndPicture };
    struct EmptyCheck {
        bool reply;
        Part part;
        QString toast;  // empty: sent
    };
    // Each case on a composer `open` gives (for a reply or a new entry),
    // with `place`, `picture` or `text` as its part adds them: refused with
    // its toast, the composer staying and the outbox as it was; or sent,
    // the composer closed and one record more in the outbox.
    void expectEmptyChecks(const QList<EmptyCheck> &cases, const std::function<Composer *(bool reply)> &open,
                           const std::shared_ptr<PelmoAddressModel> &place, const QVariant &picture, const QString &text)
    {
        for (const EmptyCheck &c : cases) {
            SCOPED_TRACE(testing::Message() << "reply " << c.reply << " part " << c.part);
            const qsizetype before = outboxRecords().size();
            Composer *composer = open(c.reply);
            ASSERT_TRUE(composer);
            if (c.part == PlaceOnly)
                composer->shareToolBarSelectPlace(composer->toolBarController(), place);
            if (c.part == PictureOnly || c.part == TextAndPicture)
                composer->addFileView()->addFile(picture);
            if (c.part == TextOnly || c.part == TextAndPicture)
                composer->textView()->setPlainText(text);
            composer->publicAction();
            if (c.toast.isEmpty()) {
                EXPECT_TRUE(waitUntil([&] { return closed(composer); }));
                EXPECT_EQ(outboxRecords().size(), before + 1);
            } else {
                EXPECT_EQ(ScreenTestHelpers::visibleToastText(composer), c.toast);
                EXPECT_FALSE(closed(composer));
                EXPECT_EQ(outboxRecords().size(), before);
                leave(composer);
            }
        }
    }
    static QList<std::shared_ptr<PelmoMsgSenderModel>> outboxRecords()
    {
        return Fixture::db()->template search<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("msgType=?"), {kOutboxKind}));
    }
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

// Taps the unread banner atop `table`, which must read `count`, and checks
// the message list it opens: the first rows' author names and avatars (by
// logo key, empty for the placeholder).
inline void expectBannerOpensSenders(TableView *table, Window *window, const QString &count, const QStringList &names,
                                     const QStringList &logos)
{
    auto *banner = qobject_cast<CellUnreadMsg *>(table->cellForRow(IndexPath{0, 0}));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->msgCount()->text(), count);
    ScreenTestHelpers::click(banner->button());
    ScreenTestHelpers::settle();

    auto *list = qobject_cast<PelmoMessageViewController *>(ScreenTestHelpers::topScreen(window));
    ASSERT_NE(list, nullptr);
    ScreenTestHelpers::settle();
    const auto [shownNames, avatars] = shownSenders(list, int(names.size()));
    ASSERT_EQ(shownNames.size(), names.size());
    EXPECT_EQ(shownNames, names);
    QStringList expected;
    for (const QString &logo : logos) {
        // An avatar is asked for by its address; no logo keeps the placeholder.
        expected.append(logo.isEmpty() ? QString() : AvatarImageView::avatarAddress(logo));
        EXPECT_EQ(expected.last().isEmpty(), logo.isEmpty()) << qPrintable(logo);
    }
    EXPECT_EQ(avatars, expected);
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
