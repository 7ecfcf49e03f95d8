#pragma once

// Feed cells on the offscreen platform: a 375-point key window, a hub with
// the login member and roles, small post and reply records, a screen that
// records every report of the cells, and a host table listing posts as the
// feed screens will.

#include "../../../Core/Hub/FakeMainModule.h"

#include "Core/Model/BaseData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/PelmoShareDisplayModelProtocol.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Profession/Share/Feed/PelmoBaseShareReplyTableViewCell.h"
#include "Profession/Share/Feed/PelmoShareCellDelegate.h"
#include "Profession/Share/Feed/PelmoShareWithFavourTableViewCell.h"
#include "component/text/TextTitleParserContext.h"
#include "foundation/UserDefaults.h"

#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QDir>
#include <QElapsedTimer>
#include <QVBoxLayout>
#include <QtMath>
#include <gtest/gtest.h>

class FixtureReply : public BaseData, public PelmoShareReplyModelProtocol {
public:
    QString text;
    quint64 kind = 0;
    QString fromName;
    QString toName;

    QVariant context() const override
    {
        if (fromName.isEmpty())
            return {};
        std::optional<ContactNameEntry> to;
        if (!toName.isEmpty())
            to = ContactNameEntry{QStringLiteral("to"), toName, 1};
        return TextTitleParserContext::context(ContactNameEntry{mid, fromName, 1}, to);
    }
    QString contentValue() const override { return text; }
    quint64 typeValue() const override { return kind; }
    void setTypeValue(quint64 value) override { kind = value; }
};

class FixturePost : public BaseData, public PelmoShareDisplayModelProtocol {
public:
    QString files;
    QString text;
    QList<PelmoShareReplyPtr> replies;
    std::shared_ptr<ContactData> author;
    QString time = QStringLiteral("10分钟前");
    bool failed = false;
    bool deletable = false;
    std::shared_ptr<PelmoAddressModel> place;
    bool folded = true;
    bool praised = false;
    // Answers the link members at all, and is a link.
    bool linkAnswers = false;
    bool link = false;
    std::shared_ptr<PelmoURLModel> url;

    QString filesValue() const override { return files; }
    QString contentValue() const override { return text; }
    QList<PelmoShareReplyPtr> replys() const override { return replies; }
    std::shared_ptr<ContactData> contact() const override { return author; }
    QString timeString() const override { return time; }
    bool isOpen() const override { return true; }
    bool uploadFailed() const override { return local && failed; }
    bool couldDelete() const override { return deletable; }
    std::shared_ptr<PelmoAddressModel> address() const override { return place; }
    bool linesLimit() const override { return folded; }
    void setLinesLimit(bool limit) override { folded = limit; }
    bool answersFavour() const override { return true; }
    bool isFavourAlready() const override { return praised; }
    bool answersURL() const override { return linkAnswers; }
    bool isURLType() const override { return link; }
    std::shared_ptr<PelmoURLModel> urlModel() const override { return url; }
};

inline std::shared_ptr<ContactData> person(const QString &mid, const QString &name)
{
    auto contact = std::make_shared<ContactData>();
    contact->mid = mid;
    contact->mName = name;
    return contact;
}

inline std::shared_ptr<FixturePost> post(const QString &text, const QString &author = QStringLiteral("li"))
{
    auto record = std::make_shared<FixturePost>();
    record->mid = author;
    record->text = text;
    record->author = person(author, author == QStringLiteral("me") ? QStringLiteral("王伟") : QStringLiteral("李娜"));
    return record;
}

inline std::shared_ptr<FixtureReply> reply(const QString &text, const QString &author = QStringLiteral("li"),
                                           const QString &toName = QString())
{
    auto record = std::make_shared<FixtureReply>();
    record->mid = author;
    record->text = text;
    record->fromName = author == QStringLiteral("me") ? QStringLiteral("王伟") : QStringLiteral("李娜");
    record->toName = toName;
    return record;
}

inline std::shared_ptr<FixtureReply> praiseLine(const QString &names)
{
    auto record = std::make_shared<FixtureReply>();
    record->text = names;
    record->kind = PelmoShareReplyModelProtocol::kPraiseType;
    return record;
}

inline std::shared_ptr<PelmoAddressModel> place(const QString &name)
{
    auto address = std::make_shared<PelmoAddressModel>();
    address->adName = name;
    address->addr = QStringLiteral("建国门外大街1号");
    return address;
}

inline const QString kOnePicture =
    QStringLiteral(R"([{"id":"1","url":"https://f.example/a.jpg","type":"1","picRadio":1.5}])");
inline const QString kThreePictures = QStringLiteral(
    R"([{"id":"1","url":"https://f.example/a.jpg","type":"1"},{"id":"2","url":"https://f.example/b.jpg","type":"1"},)"
    R"({"id":"3","url":"https://f.example/c.jpg","type":"1"}])");

// A text of the given number of lines at the post width: lines of one
// repeated character, each as wide as the width allows.
QString linesOfText(int lines);

// Everything the cells report, in order.
class RecordingScreen : public ViewController, public PelmoShareCellDelegate, public PelmoTableViewCellDelegate {
public:
    QStringList calls;
    PelmoShareDisplayPtr lastPost;
    PelmoShareReplyPtr lastReply;
    QVariant lastObject;

    void shareCellReplyForShare(PelmoBaseShareTableViewCell *, const Post &p) override { note("replyForShare", p); }
    void shareCellReplyForReply(PelmoBaseShareTableViewCell *, const Reply &r, const Post &p) override
    {
        lastReply = r;
        note("replyForReply", p);
    }
    void shareCellDeleteShare(PelmoBaseShareTableViewCell *, const Post &p) override { note("deleteShare", p); }
    void shareCellDeleteReply(PelmoBaseShareTableViewCell *, const Reply &r, const Post &p) override
    {
        lastReply = r;
        note("deleteReply", p);
    }
    void shareCellFailedToResend(PelmoBaseShareTableViewCell *, const Post &p) override { note("resend", p); }
    void shareCellHideTool(PelmoBaseShareTableViewCell *) override { calls << QStringLiteral("hideTool"); }
    void shareCellFavour(PelmoBaseShareTableViewCell *, const Post &p) override { note("favour", p); }
    void shareCellLookURLAction(PelmoBaseShareTableViewCell *, const std::shared_ptr<PelmoURLModel> &link) override
    {
        lastObject = QVariant::fromValue(link);
        calls << QStringLiteral("lookURL");
    }
    void shareCellTapEmptyAction(PelmoBaseShareTableViewCell *, const Post &p) override { note("tapEmpty", p); }
    void tableViewCell(TableViewCell *, const QString &operation, const QVariant &object) override
    {
        lastObject = object;
        calls << operation;
    }

private:
    void note(const char *name, const Post &p)
    {
        calls << QString::fromLatin1(name);
        lastPost = p;
    }
};

// A feed: one praise cell per post, the heights from the cell's rule.
class FeedHostScreen : public RecordingScreen, public TableViewDataSource, public TableViewDelegate {
public:
    explicit FeedHostScreen(QList<PelmoShareDisplayPtr> posts) : posts(std::move(posts))
    {
        table = new TableView(TableView::Style::Plain, this);
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->registerCell(QStringLiteral("post"), [] { return new PelmoShareWithFavourTableViewCell(QStringLiteral("post")); });
        table->setDataSource(this);
        table->setDelegate(this);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(table);
    }
    ~FeedHostScreen() override
    {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }

    int numberOfRowsInSection(TableView *, int) override { return posts.size(); }
    int heightForRow(TableView *, const IndexPath &path) override
    {
        return qCeil(PelmoShareWithFavourTableViewCell::calculate(*posts.at(path.row)));
    }
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &path) override
    {
        auto *cell = static_cast<PelmoShareWithFavourTableViewCell *>(tableView->dequeueReusableCell(QStringLiteral("post")));
        ++cellsMade;
        cell->setContainerViewController(this);
        cell->setTableView(tableView);
        cell->setDelegate(this);
        cell->configuration(posts.at(path.row));
        return cell;
    }
    PelmoShareWithFavourTableViewCell *cellAt(int row) const
    {
        return qobject_cast<PelmoShareWithFavourTableViewCell *>(table->cellForRow(IndexPath{0, row}));
    }

    QList<PelmoShareDisplayPtr> posts;
    TableView *table;
    int cellsMade = 0;
};

class FeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hub.login(QStringLiteral("me"), QStringLiteral("co1"), QStringLiteral("key"));
        setFontSize(0);
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
    }

    void TearDown() override
    {
        setFontSize(0);
        window.reset();
        ScreenTestHelpers::settle();
    }

    // The member's chosen text size; 0 clears it.
    static void setFontSize(int size)
    {
        const QString key = UserDefaultsKeyManager::getFontSelect(QStringLiteral("me"), QString());
        if (size == 0)
            UserDefaults::standardUserDefaults().setObject(key, QVariant());
        else
            UserDefaults::standardUserDefaults().setString(key, QString::number(size));
    }

    // Runs the event loop for that long (animations run on timers).
    static void wait(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            ScreenTestHelpers::settle();
    }

    FeedHostScreen *showFeed(const QList<PelmoShareDisplayPtr> &posts, int height = 667)
    {
        auto *host = new FeedHostScreen(posts);
        window->setRootViewController(host);
        window->resize(375, height);
        ScreenTestHelpers::settle();
        host->table->reloadData();
        ScreenTestHelpers::settle();
        return host;
    }

    // The screen as root, the window as tall as the table's rows.
    void showWhole(ViewController *host, TableView *table)
    {
        window->setRootViewController(host);
        table->reloadData();
        window->resize(375, table->contentHeight());
        ScreenTestHelpers::settle();
        table->reloadData();
        ScreenTestHelpers::settle();
    }

    static void saveScreenshot(QWidget *view, const QString &name)
    {
        if (const QString folder = qEnvironmentVariable("ZO_SCREENSHOT_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            view->grab().save(QDir(folder).filePath(name));
        }
    }

    FakeMainModule hub;
    std::unique_ptr<Window> window;
};
