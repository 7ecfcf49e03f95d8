// The discussion labels screen against the fake gateway: labels added,
// renamed, deleted with and without discussions, and chosen.

#include "DiscussListFixture.h"

#include "Profession/Discuss/List/DiscussLabelViewController.h"
#include "component/control/CustomAlertViewController.h"

#include "UIKit/QVRAutoRefreshFootControl.h"

#include "ui/AlertView.h"
#include "ui/ProgressHUD.h"

namespace {

QStringList labelNames(const DiscussLabelViewController::Labels &labels)
{
    QStringList out;
    for (const auto &l : labels)
        out.append(l->classifyName);
    return out;
}

int labelRow(const DiscussLabelViewController::Labels &labels, const QString &name)
{
    for (int i = 0; i < labels.size(); ++i)
        if (labels.at(i)->classifyName == name)
            return i;
    return -1;
}

}  // namespace

class DiscussLabelScreenTest : public DiscussListTest {
protected:
    DiscussLabelViewController *openLabels(const QString &dId)
    {
        auto *labels = host<DiscussLabelViewController>(DiscussLabelViewController::kIdentifier,
                                                        [dId](DiscussLabelViewController *l) { l->setProperty("dId", dId); });
        if (!labels)
            return nullptr;
        return waitUntil([labels] { return labels->datas().size() == 3; }) ? labels : nullptr;
    }
    void type(DiscussLabelViewController *labels, const QString &text)
    {
        CustomAlertViewController *input = labels->inputAlert();
        ASSERT_TRUE(input);
        labels->AlertViewConfirmWithMsssage(input, text);
    }
};

TEST_F(DiscussLabelScreenTest, LabelsAreAddedRenamedAndDeleted)
{
    DiscussLabelViewController *labels = openLabels(QStringLiteral("30101"));
    ASSERT_TRUE(labels);
    EXPECT_EQ(labelNames(labels->datas()), (QStringList{"项目", "客户", "内部"}));
    EXPECT_EQ(gateway.lastRequest(946)->value("dcType"), QStringLiteral("1"));
    EXPECT_EQ(gateway.lastRequest(946)->value("page"), QStringLiteral("1"));

    // A blank name never leaves the screen; spaces around a name are kept.
    labels->addDiscussLabel();
    ASSERT_TRUE(labels->inputAlert());
    EXPECT_EQ(labels->inputAlert()->alertTitle(), QStringLiteral("添加会议标签"));
    type(labels, QStringLiteral("   "));
    EXPECT_FALSE(labels->inputAlert());
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("会议标签不能为空～"));
    EXPECT_FALSE(gateway.lastRequest(942));
    labels->addDiscussLabel();
    type(labels, QStringLiteral(" 周会 "));
    ASSERT_TRUE(waitUntil([&] { return labels->datas().size() == 4; }));
    EXPECT_EQ(gateway.lastRequest(942)->value("classifyName"), QStringLiteral(" 周会 "));

    const int added = labelRow(labels->datas(), QStringLiteral(" 周会 "));
    ASSERT_GE(added, 0);
    labels->swipeButton(added, 0);
    EXPECT_EQ(labels->inputAlert()->alertTitle(), QStringLiteral("编辑会议标签"));
    type(labels, QStringLiteral("例会"));
    ASSERT_TRUE(waitUntil([&] { return labelRow(labels->datas(), QStringLiteral("例会")) >= 0; }));
    EXPECT_EQ(gateway.lastRequest(944)->value("classifyId"), labels->editData()->classifyId);

    // Without discussions it goes at once.
    EXPECT_EQ(labels->swipeButton(labelRow(labels->datas(), QStringLiteral("例会")), 1), nullptr);
    ASSERT_TRUE(waitUntil([&] { return labels->datas().size() == 3; }));

    // With discussions the member is asked first.
    const int project = labelRow(labels->datas(), QStringLiteral("项目"));
    AlertView *ask = labels->swipeButton(project, 1);
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->message(), QStringLiteral("该标签下还有微会议存在，删除后微会议将默认未分组"));
    ask->clickButton(0);
    ScreenTestHelpers::settle();
    EXPECT_EQ(gateway.requests(943).size(), 1);
    labels->swipeButton(project, 1)->clickButton(1);
    ASSERT_TRUE(waitUntil([&] { return labelRow(labels->datas(), QStringLiteral("项目")) < 0; }));
    EXPECT_EQ(gateway.lastRequest(943)->value("classifyId"), QStringLiteral("41001"));
    EXPECT_TRUE(listGateway->labelOf(kMid, QStringLiteral("30101")).isEmpty());

    // A short first page ends the paging; a failed next page is asked again.
    EXPECT_FALSE(labels->footView()->hasMore());
    gateway.on(946, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("服务繁忙")}}; });
    labels->refreshControlBeginLoad(labels->footView());
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("服务繁忙"); }));
    EXPECT_EQ(gateway.lastRequest(946)->value("page"), QStringLiteral("2"));
    EXPECT_EQ(labels->currentPage(), 1);
    EXPECT_EQ(labels->datas().size(), 2);
}

TEST_F(DiscussLabelScreenTest, ChoosingFilesTheDiscussionAndClosesOnlyOnSuccess)
{
    DiscussLabelViewController *labels = openLabels(QStringLiteral("30999"));
    ASSERT_TRUE(labels);
    int finished = 0;
    labels->setFinishActionCallback([&finished](const QVariant &) { ++finished; });
    labels->chooseLabel(labelRow(labels->datas(), QStringLiteral("客户")));
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("会议已不存在"); }));
    EXPECT_EQ(finished, 0);

    labels->setDId(QStringLiteral("30101"));
    labels->chooseLabel(labelRow(labels->datas(), QStringLiteral("客户")));
    ASSERT_TRUE(waitUntil([&] { return listGateway->labelOf(kMid, QStringLiteral("30101")) == QStringLiteral("41002"); }));
    // "设置成功" under its tick picture, no empty line in the tick's place.
    ASSERT_TRUE(waitUntil([&] { return !ProgressHUD::allHUDsForView(window.get()).isEmpty(); }));
    const ProgressHUD *done = ProgressHUD::allHUDsForView(window.get()).last();
    EXPECT_EQ(done->labelText(), QStringLiteral("设置成功"));
    EXPECT_EQ(done->mode(), ProgressHUD::Mode::CustomView);
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }, 6000));
    EXPECT_EQ(gateway.lastRequest(945)->value("classifyId"), QStringLiteral("41002"));
}
