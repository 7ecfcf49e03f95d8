// The draft row on the offscreen platform.

#include "CRMVisitFixture.h"

#include "Profession/CRM/Visit/Cells/CRMListTableViewCell.h"

#include "ui/Label.h"

#include <QDateTime>

TEST_F(CRMVisitTest, TheDraftRowShowsItsTimePlaceAndWhetherItIsOnTheServer)
{
    const qint64 firstOfMarch = QDateTime(QDate(2026, 3, 1), QTime(9, 5, 42)).toMSecsSinceEpoch();
    struct Case {
        const char *id;
        const char *state;
    };
    for (const Case &c : {Case{"", "拜访记录，已存为草稿"}, Case{"880001", "拜访记录，已同步"}}) {
        auto draft = std::make_shared<CRMDraftData>();
        draft->id = QString::fromUtf8(c.id);
        draft->Place = QStringLiteral("03-01 09:05 晨光咖啡馆");
        draft->recordDate = QString::number(firstOfMarch);
        CRMListTableViewCell cell;
        cell.resize(375, CRMListTableViewCell::calculate(draft));
        cell.configuration(draft);
        EXPECT_EQ(cell.textLab()->text(), QString::fromUtf8(c.state));
        EXPECT_EQ(cell.visitTimeLab()->text(), QStringLiteral("03-01 09:05"));
        EXPECT_EQ(cell.visitAddLab()->text(), QStringLiteral("03-01 09:05 晨光咖啡馆"));
        EXPECT_EQ(CRMListTableViewCell::calculate(draft), 55);
    }
    // A draft without time or place leaves those labels as they were.
    CRMListTableViewCell reused;
    auto full = std::make_shared<CRMDraftData>();
    full->recordDate = QString::number(firstOfMarch);
    full->Place = QStringLiteral("旧地点");
    reused.configuration(full);
    reused.configuration(std::make_shared<CRMDraftData>());
    EXPECT_EQ(reused.visitAddLab()->text(), QStringLiteral("旧地点"));
    EXPECT_EQ(reused.textLab()->text(), QStringLiteral("拜访记录，已存为草稿"));
}
