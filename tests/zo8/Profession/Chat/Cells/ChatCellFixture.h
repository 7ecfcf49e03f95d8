/*
 * Lets a test build message rows at a known width and see what they report back. The fixture puts
 * up the window first, because rows take their width from it, and then makes a recording screen. A
 * row given that screen as its controller calls the delegate methods, which append a short name to
 * a list and keep the last argument. Messages come from talk() for one-to-one chats and from
 * FakeDiscussMessage for discussions.
 */
#pragma once

// Message rows on the offscreen platform: a key window of a chosen width
// (the rows read the screen width from it), a fake chat screen that records
// every delegate call, and messages of each kind. FakeDiscussMessage stands
// in for the discussion record: its link and place lie in their own fields.

#include "Profession/Chat/Cells/KDTalkTableCellDelegate.h"
#include "Profession/Message/Model/TalkData.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"

#include "ui/ScreenTestHelpers.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

class FakeTalkScreen : public ViewController, public KDTalkTableCellDelegate {
public:
    // Names in the order the calls arrived, so a test can check both which actions ran and how
    // often.
    QStringList calls;
    Message lastMessage;
    QString lastReadId;
    std::shared_ptr<PelmoURLModel> lastLink;
    // Borrowed from the row that made the call. It is not valid once that row is gone.
    ImageView *lastImageView = nullptr;

    // Shared by the calls that carry a message. The url and read calls bypass it, so lastMessage
    // still holds the value from an earlier call after them.
    void record(const QString &name, const Message &message)
    {
        calls << name;
        lastMessage = message;
    }
    void talkTableCellDeleteAction(KDTalkTableViewCell *, const Message &m) override { record("delete", m); }
    void talkTableCellLookPlaceAction(KDTalkTableViewCell *, const Message &m) override { record("place", m); }
    void talkTableCellLookFileAction(KDTalkTableViewCell *, const Message &m) override { record("file", m); }
    void talkTableCellLookVedioAction(KDTalkTableViewCell *, const Message &m) override { record("vedio", m); }
    void talkTableCellLookImageAction(KDTalkTableViewCell *, const Message &m, ImageView *view) override
    {
        record("image", m);
        lastImageView = view;
    }
    void talkTableCellForwardMessageAction(KDTalkTableViewCell *, const Message &m) override { record("forward", m); }
    void talkTableCellCreateTaskFor(KDTalkTableViewCell *, const Message &m) override { record("task", m); }
    void talkTableCellSendRetry(KDTalkTableViewCell *, const Message &m) override { record("retry", m); }
    void talkTableCellLongPressMlogo(KDTalkTableViewCell *, const Message &m) override { record("mlogo", m); }
    void talkTableCellLookURLAction(KDTalkTableViewCell *, const std::shared_ptr<PelmoURLModel> &link) override
    {
        calls << "url";
        lastLink = link;
    }
    void talkTableCellLookReadAction(KDTalkTableViewCell *, const QString &readId) override
    {
        calls << "read";
        lastReadId = readId;
    }
    void talkTableCellChehuiAction(KDTalkTableViewCell *, const Message &m) override { record("withdraw", m); }
};

class FakeDiscussMessage : public PelmoIMModel {
public:
    QString link;
    QString locusContent;
    float picRadio = 0;

    QString urlModelText() const override { return link; }
    std::shared_ptr<PelmoAddressModel> address() const override
    {
        const QJsonDocument json = QJsonDocument::fromJson(locusContent.toUtf8());
        // Empty text parses to a null document, which is not an object, so a message without a
        // place gives null here. The same goes for an array or broken text.
        if (!json.isObject())
            return nullptr;
        auto place = std::make_shared<PelmoAddressModel>();
        place->initWithDictionary(json.object().toVariantMap());
        return place;
    }
    float getPicRadio() const override { return picRadio; }
    // The thumbnail key is the content with "&th=3" added. An image put in the cache for a
    // discussion row has to be stored under exactly this text. Without content there is no key.
    QString smallImageKeyDescription() const override { return content.isEmpty() ? QString() : content + "&th=3"; }
};

inline QString jsonText(const QVariantMap &map)
{
    // QVariantMap sorts its keys, so the text lists them alphabetically and not in the order the
    // caller wrote them.
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

inline std::shared_ptr<TalkData> talk(int contentType, bool fromSelf, const QString &content = {})
{
    auto message = std::make_shared<TalkData>();
    message->contentType = contentType;
    message->fromSelf = fromSelf;
    message->content = content;
    // A fixed time in milliseconds, kept as text, so rows do not depend on when the test runs.
    message->time = QStringLiteral("1700000000000");
    return message;
}

class ChatCellTest : public ::testing::Test {
protected:
    // The rows read the screen width from the key window.
    void screenWidth(int width)
    {
        // A second call replaces the window, so widgets belonging to the former one must not be
        // used afterwards.
        window = std::make_unique<Window>();
        window->resize(width, 667);
        // Being visible is not enough: the width is read from the key window, so this must happen
        // before a row is measured.
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
    }

    void SetUp() override
    {
        screenWidth(375);
        screen = new FakeTalkScreen;
    }

    void TearDown() override
    {
        // Deleted before the window. If a test has placed the screen inside it, Qt detaches the
        // screen here; the other way round, the window would already have deleted it as a child
        // and this would delete it twice.
        delete screen;
        window.reset();
        ScreenTestHelpers::settle();
    }

    std::unique_ptr<Window> window;
    FakeTalkScreen *screen = nullptr;
};
