// The gateway program's state file: writes asked for by requests come in
// bursts and are written together, and none asked for is lost at the end.

#include "GatewayStateFile.h"
#include "TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

namespace {

int storedValue(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return QJsonDocument::fromJson(file.readAll()).object().value("counter").toObject().value("n").toInt(-1);
}

}  // namespace

TEST(GatewayStateFile, ABurstOfWritesAskedForIsWrittenTogetherAndTheLastIsKeptAtTheEnd)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("state.json");
    std::atomic<int> value{0};
    std::atomic<int> writes{0};
    {
        GatewayStateFile state(path);
        state.add("counter",
                  [&] {
                      ++writes;
                      return QJsonObject{{"n", value.load()}};
                  },
                  nullptr);
        for (int i = 1; i <= 200; ++i) {
            value = i;
            state.saveSoon();
        }
        ASSERT_TRUE(waitUntil([&] { return storedValue(path) == 200; }, 10000));
        EXPECT_LE(writes.load(), 3) << "one write for the burst, not one a request";

        // Asked for just before the end: written all the same.
        value = 201;
        state.saveSoon();
    }
    EXPECT_EQ(storedValue(path), 201);

    int restored = -1;
    GatewayStateFile again(path);
    again.add("counter", nullptr, [&](const QJsonObject &o) { restored = o.value("n").toInt(); });
    ASSERT_TRUE(again.restore());
    EXPECT_EQ(restored, 201);
}
