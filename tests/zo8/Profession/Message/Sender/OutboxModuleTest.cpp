/*
 * Takes publications through whole attempts and compares what the completion got, which statuses
 * were posted, what the rows hold and what the gateway received. An attempt begins at status 1 and
 * ends at 3 when sent or 2 when failed. Attachments are uploaded first, and the publishing request
 * follows once they have succeeded. Checks placed between sendMsg and the first wait see what the
 * call left behind at once; those after the wait see the settled attempt.
 */
#include "OutboxFixture.h"

#include "Core/Model/File/PelmoUploadFileModel.h"

#include <algorithm>

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTest>

TEST_F(OutboxTest, PublishesWithoutAttachmentsAndWithAnEmptyFileListAlike)
{
    for (const bool emptySet : {false, true}) {
        SCOPED_TRACE(emptySet ? "empty file list" : "no file request");
        TransferPosts posts;
        // The status notification follows the insert: the row is there.
        bool storedAtFirstPost = false;
        // Looks at the row from inside the post, because a check after sendMsg could not tell
        // whether the insert or the post came first.
        const auto token = NotificationCenter::defaultCenter().addObserver(
            PelmoTransportNotification::statusName(), [&](const Notification &n) {
                const auto entry = PelmoTransportNotification::recordOf<PelmoMsgSenderModel>(n.object);
                if (entry && entry->transportStatus() == 1)
                    storedAtFirstPost = stored(entry->transportId()) != nullptr;
            });
        Completions done;
        const auto entity = note();
        const auto entry = module->sendMsg(
            request(), entity, [](const PelmoMsgSenderModelPtr &e) { e->msgType = 18; e->belongId = "p1"; },
            emptySet ? attachments(QStringLiteral("fileIds"), {}) : nullptr, done.block());
        // The status 1 post comes within sendMsg, so the observer has done its work here. It
        // refers to a local variable and has to go before an assertion can leave the function.
        NotificationCenter::defaultCenter().removeObserver(token);
        ASSERT_TRUE(entry);
        EXPECT_TRUE(storedAtFirstPost);
        // The entity carries the entry's transport id, which lets a feature match a shown item to
        // its pending publication.
        EXPECT_EQ(entity->relateTransportId, quint64(entry->transportId()));
        EXPECT_TRUE(entity->local);
        // An empty file list counts as no attachments: no upload set is stored for the entry.
        EXPECT_FALSE(storedSet(entry->transportId()));

        ASSERT_TRUE(waitUntil([&] { return !done.results.isEmpty(); }, 20000));
        EXPECT_EQ(done.results, QList<bool>{true});
        // One start and one end, in this order; a repeated status would show as an extra element.
        EXPECT_EQ(posts.statuses(entry->transportId()), (QList<quint64>{1, 3}));
        EXPECT_TRUE(posts.allOnMain());
        // The entity took the server's values and is no longer local.
        EXPECT_EQ(entity->id, outbox.lastServerId());
        EXPECT_FALSE(entity->local);
        EXPECT_EQ(entity->transportStatus, 3u);
        const auto row = stored(entry->transportId());
        ASSERT_TRUE(row);
        EXPECT_EQ(row->transportStatus(), 3u);
        EXPECT_EQ(row->msgType, 18);
        EXPECT_EQ(row->belongId, QStringLiteral("p1"));
        EXPECT_EQ(row->mid, kMid);
        EXPECT_EQ(row->coId(), QStringLiteral("2001"));
        // The stored entity is rewritten with the answer, not just the live object. The key's
        // presence is checked as well, since a missing key would also read as false.
        const QVariantMap storedEntity = QJsonDocument::fromJson(row->entity.toUtf8()).object().toVariantMap();
        EXPECT_EQ(storedEntity.value(QStringLiteral("id")).toString(), outbox.lastServerId());
        EXPECT_FALSE(storedEntity.value(QStringLiteral("local")).toBool());
        EXPECT_TRUE(storedEntity.contains(QStringLiteral("local")));
        EXPECT_EQ(gateway.lastRequest(kCode)->value(QStringLiteral("title")), QStringLiteral("Plan"));
    }
    // Without a request there is nothing to store, and an unknown transport id has no row to
    // resend; both calls return null.
    EXPECT_FALSE(module->sendMsg(nullptr, note(), {}, nullptr, {}));
    EXPECT_FALSE(module->sendMsgRetry(987654321, {}));
}

TEST_F(OutboxTest, AttachmentsGoIntoTheNamedFieldAsAddressesOrIds)
{
    // The field name decides what is sent: "fiUrls" collects the uploaded files' addresses,
    // "fileIds" their ids, joined by commas.
    for (const QString &field : {QStringLiteral("fiUrls"), QStringLiteral("fileIds")}) {
        SCOPED_TRACE(qPrintable(field));
        Completions done;
        const auto set = attachments(field, {picture(), documentCopy(QStringLiteral("notes.txt"))});
        const auto entry = module->sendMsg(request(), note(), {}, set, done.block());
        ASSERT_TRUE(entry);
        // Stored before any upload ended.
        const auto storedRequest = storedSet(entry->transportId());
        ASSERT_TRUE(storedRequest);
        EXPECT_EQ(storedRequest->transportStatus(), 1u);
        EXPECT_EQ(stored(entry->transportId())->transportStatus(), 1u);
        EXPECT_EQ(entry->fileUploadModels().size(), 2);
        ASSERT_TRUE(entry->firstFile());

        ASSERT_TRUE(waitUntil([&] { return !done.results.isEmpty(); }, 30000));
        EXPECT_EQ(done.results, QList<bool>{true});
        EXPECT_EQ(stored(entry->transportId())->transportStatus(), 3u);
        EXPECT_FLOAT_EQ(entry->transportProgress(), 1.0f);
        QStringList expected;
        // Built in the order of the entry's upload records, so the comparison also checks that the
        // files keep their order in the request.
        for (const auto &record : entry->fileUploadModels())
            expected.append(field == QLatin1String("fiUrls") ? record->url : record->id);
        EXPECT_EQ(gateway.lastRequest(kCode)->value(field), expected.join(QLatin1Char(',')));
        // Guards against comparing blanks with blanks. It joins without a comma because two empty
        // values joined with one would give "," and pass.
        EXPECT_FALSE(expected.join(QString()).isEmpty());
    }
}

TEST_F(OutboxTest, AFailedAttachmentFailsTheAttemptOnce)
{
    // File records without address nor id cannot be uploaded; a number is
    // refused outright (no upload record at all).
    const auto unusable = [] { return QVariant::fromValue(std::make_shared<PelmoFileModel>()); };
    // Two unusable records next to a good picture test that two failures still give one
    // completion. The lone number tests an attempt that fails with no upload record to wait for.
    for (const QVariantList &items : {QVariantList{picture(), unusable(), unusable()}, QVariantList{QVariant(3.5)}}) {
        SCOPED_TRACE(items.size());
        TransferPosts posts;
        Completions done;
        const auto entry = module->sendMsg(request(), nullptr, {}, attachments(QStringLiteral("fiUrls"), items),
                                           done.block());
        ASSERT_TRUE(waitUntil([&] { return !done.results.isEmpty(); }, 20000));
        // The attempt may fail while the picture is still uploading. Its late end must neither
        // complete the attempt again nor let the request go out, so the checks wait until every
        // record has settled.
        for (const auto &record : entry->fileUploadModels())
            waitUntil([&] { return storedUpload(record->transportId())->transportStatus() >= 2; }, 30000);
        QTest::qWait(100);
        EXPECT_EQ(done.results, QList<bool>{false});
        EXPECT_EQ(posts.statuses(entry->transportId()), (QList<quint64>{1, 2}));
        EXPECT_EQ(stored(entry->transportId())->transportStatus(), 2u);
        EXPECT_EQ(publishCount(), 0);
    }
}

TEST_F(OutboxTest, ARefusedEntryIsResentWithoutUploadingItsFilesAgain)
{
    outbox.refuse(kCode, -5, QStringLiteral("busy"));
    Completions first;
    const auto set = attachments(QStringLiteral("fiUrls"), {picture(), documentCopy(QStringLiteral("notes.txt"))});
    // Just the id is kept, as a later screen would do; the resend has to find everything else
    // through it.
    const qint64 id = module->sendMsg(request(), note(), {}, set, first.block())->transportId();
    ASSERT_TRUE(waitUntil([&] { return !first.results.isEmpty(); }, 30000));
    EXPECT_EQ(first.results, QList<bool>{false});
    ASSERT_TRUE(stored(id));
    EXPECT_EQ(stored(id)->transportStatus(), 2u);
    const QString firstValue = gateway.lastRequest(kCode)->value(QStringLiteral("fiUrls"));
    // Counted after the refusal: the request goes out after the uploads, so both files have been
    // uploaded by now and any increase would come from the resend.
    const int uploadsBefore = requestsTo(QStringLiteral("fileUpload.do")).size();

    outbox.publish(kCode);
    Completions again;
    auto entry = module->sendMsgRetry(id, again.block());
    ASSERT_TRUE(entry);
    ASSERT_TRUE(waitUntil([&] { return !again.results.isEmpty(); }, 30000));
    EXPECT_EQ(again.results, QList<bool>{true});
    EXPECT_EQ(requestsTo(QStringLiteral("fileUpload.do")).size(), uploadsBefore);
    // The addresses gained in the first attempt are used again, so the second request names the
    // same files.
    EXPECT_EQ(gateway.lastRequest(kCode)->value(QStringLiteral("fiUrls")), firstValue);
    EXPECT_EQ(gateway.lastRequest(kCode)->value(QStringLiteral("title")), QStringLiteral("Plan"));
    EXPECT_EQ(stored(id)->transportStatus(), 3u);
    // The entity was rebuilt from the row or is the live one: either way it
    // now carries the server's id.
    const auto entity = std::dynamic_pointer_cast<OutboxNote>(entry->entityObject());
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->id, outbox.lastServerId());

    // The resent set's files are the upload records themselves; once the
    // attempt is over nothing keeps them (nor the set) alive.
    QList<std::weak_ptr<PelmoUploadFileModel>> files;
    for (const auto &record : entry->fileUploadModels())
        files.append(record);
    ASSERT_EQ(files.size(), 2);
    entry.reset();
    // Polled because the attempt's last references may be let go shortly after its completion has
    // run.
    EXPECT_TRUE(waitUntil([&] {
        return std::all_of(files.cbegin(), files.cend(), [](const auto &file) { return file.expired(); });
    }, 5000));
}

TEST_F(OutboxTest, RefusalsAndTransportFailures)
{
    struct Case {
        const char *name;
        int ret;  // 0: no network
        bool rowKept;
    };
    for (const Case &c : {Case{"system error", -634, false}, Case{"plain refusal", -20, true},
                          Case{"no network", 0, true}}) {
        SCOPED_TRACE(c.name);
        // A zero return code marks the case without network, where the request does not reach the
        // gateway at all.
        if (c.ret)
            outbox.refuse(kCode, c.ret);
        else
            offline();
        Completions done;
        const auto entry = module->sendMsg(request(), note(), {}, nullptr, done.block());
        ASSERT_TRUE(waitUntil([&] { return !done.results.isEmpty(); }, 20000));
        // The network is put back before the checks, so that the next case starts online.
        online();
        EXPECT_EQ(done.results, QList<bool>{false});
        ASSERT_TRUE(done.last);
        // A refusal is an answer and arrives as the gateway's response type; a transport failure
        // arrives as some other response. That is how a completion can tell them apart.
        EXPECT_EQ(bool(std::dynamic_pointer_cast<PelmoResponseModel>(done.last)), c.ret != 0);
        EXPECT_EQ(entry->transportStatus(), 2u);
        // The entry ends failed in all three cases, but the code -634 removes its row, so nothing
        // is left to resend. After -20 or without network the row stays for another try.
        EXPECT_EQ(bool(stored(entry->transportId())), c.rowKept);
    }
}

TEST_F(OutboxTest, AWithdrawnEntryIsNeverReportedSent)
{
    // Withdrawn while its attachments upload: the request never goes out.
    {
        TransferPosts posts;
        Completions done;
        const auto entry = module->sendMsg(request(), note(), {}, attachments(QStringLiteral("fiUrls"), {picture()}),
                                           done.block());
        ASSERT_TRUE(entry);
        module->cancelMsg(entry->transportId());
        // Both rows are gone when cancelMsg returns, while the upload is still running. The
        // completion comes later and is still called, once, with false.
        EXPECT_FALSE(stored(entry->transportId()));
        EXPECT_FALSE(storedSet(entry->transportId()));
        ASSERT_TRUE(waitUntil([&] { return !done.results.isEmpty(); }, 30000));
        // The upload runs to its end after the withdrawal; the wait covers the moment at which a
        // finished upload would normally trigger the request.
        for (const auto &record : entry->fileUploadModels())
            waitUntil([&] { return storedUpload(record->transportId())->transportStatus() >= 2; }, 30000);
        QTest::qWait(100);
        EXPECT_EQ(done.results, QList<bool>{false});
        EXPECT_EQ(publishCount(), 0);
        // No failed status is announced: a list would show the entry again.
        EXPECT_EQ(posts.statuses(entry->transportId()), QList<quint64>{1});
    }
    // Withdrawn while the server holds the request and then takes it: the
    // completion still fails and the answer goes to the withdrawer.
    {
        outbox.hold(kCode);
        Completions done;
        QVRResponsePtr taken;
        const auto entry = module->sendMsg(request(), note(), {}, nullptr, done.block());
        // The request must have reached the gateway before the withdrawal, otherwise this would
        // repeat the case above.
        ASSERT_TRUE(waitUntil([&] { return outbox.heldCount(kCode) == 1; }, 20000));
        module->cancelMsg(entry->transportId(), [&](const QVRResponsePtr &answer) { taken = answer; });
        outbox.release(kCode);
        ASSERT_TRUE(waitUntil([&] { return !done.results.isEmpty(); }, 20000));
        EXPECT_EQ(done.results, QList<bool>{false});
        // The server did make the object. The withdrawer gets the answer with its id, which is
        // what is needed to remove it there.
        ASSERT_TRUE(taken);
        const auto answered = std::dynamic_pointer_cast<OutboxNote>(taken->getSingleObject(&OutboxNote::staticMetaObject));
        ASSERT_TRUE(answered);
        EXPECT_EQ(answered->id, outbox.lastServerId());
        EXPECT_FALSE(stored(entry->transportId()));
        // Status 3 is final and would make lists show the entry as sent, although the member took
        // it back.
        EXPECT_NE(entry->transportStatus(), 3u);
    }
    // An entry that is sent goes on unaffected by another's withdrawal.
    {
        Completions done;
        // Withdrawing an id that has no entry must leave no trace that affects the next send.
        module->cancelMsg(987654321);
        module->sendMsg(request(), note(), {}, nullptr, done.block());
        ASSERT_TRUE(waitUntil([&] { return !done.results.isEmpty(); }, 20000));
        EXPECT_EQ(done.results, QList<bool>{true});
    }
}
