// The company screens in use against the gateway's companies: the list
// switches and cancels, the number search and the application with its
// reason, creating, the result screen, the settings' locks and save, and
// quitting and dissolving with the company that becomes current.

#include "CompanyFixture.h"
#include "../../ChosenFontSizeFixture.h"

#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Profession/Company/CoCompleteViewController.h"
#include "Profession/Company/ChangeConNameViewController.h"
#include "Profession/Company/CoInfoDetailViewController.h"
#include "Profession/Company/CompanyInfoViewController.h"
#include "Profession/Company/CompanyListViewController.h"
#include "Profession/Company/JoinCoViewController.h"
#include "Profession/Company/NewCoCompleteViewController.h"
#include "Profession/Company/NewCoViewController.h"
#include "Profession/Company/WorkCompanyListTableViewCell.h"
#include "Core/Model/Account/UserInfoData.h"
#include "Profession/Contact/ContactModule.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/UIStyle.h"

#include <QJsonArray>
#include <QTest>
#include <QJsonObject>

namespace {

// A company's names as the gateway answers them from now on.
void renameCompany(GatewayCompanies &companies, const QString &coId, const QString &name, const QString &fullName)
{
    // The change goes through the gateway's saved state, so later answers carry the new names
    // while everything else in the state is kept. An id that is not in the list changes nothing.
    QJsonObject state = companies.saveState();
    QJsonArray list = state.value(QStringLiteral("list")).toArray();
    for (int i = 0; i < list.size(); ++i) {
        QJsonObject company = list.at(i).toObject();
        if (company.value(QStringLiteral("coId")).toString() != coId)
            continue;
        company.insert(QStringLiteral("coName"), name);
        company.insert(QStringLiteral("fullName"), fullName);
        // QJsonArray::at() and toArray() hand out copies. The edited company must be put back into
        // the list, and the list back into the state, or the rename is lost.
        list.replace(i, company);
    }
    state.insert(QStringLiteral("list"), list);
    companies.restoreState(state);
}

// The widget's box in the window's coordinates.
QRect boxInWindow(const QWidget *widget)
{
    // Widgets with different parents can only be compared in one common coordinate system, so both
    // corner and size are expressed for the top-level window.
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// A label shows its whole text, in a box high enough for its lines, inside the window.
void expectWholeInside(const Label *label, int windowWidth)
{
    // ASSERT_TRUE leaves only this helper, not the calling test. A caller that goes on to use the
    // same label has to check it for null itself.
    ASSERT_TRUE(label);
    SCOPED_TRACE(label->text().toStdString());
    // The qualified call reads the text the base class draws, while text() gives the full text
    // that was set. They differ once the label has shortened its text with an ellipsis.
    EXPECT_EQ(label->QLabel::text(), label->text());
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    const QRect box = boxInWindow(label);
    EXPECT_GE(box.left(), 0);
    // QRect::right() is left + width - 1, so a box that ends exactly at the window's edge has its
    // right at windowWidth - 1.
    EXPECT_LE(box.right(), windowWidth - 1);
}

// Matches the full text exactly and skips hidden labels, so a label on a covered screen is not
// taken for the one on show. Returns null when no visible label has the text.
const Label *labelShowing(QWidget *root, const QString &text)
{
    for (const Label *label : root->findChildren<Label *>())
        if (label->text() == text && label->isVisible())
            return label;
    return nullptr;
}

TEST_F(CompanyScreensTest, TheListSwitchesToAJoinedCompanyAndCancelsAPendingApplication)
{
    auto *list = push<CompanyListViewController>(CompanyListViewController::kIdentifier);
    // The list fills only once the gateway has answered. The index used below depends on the order
    // of that answer, so the status of entry 2 is checked before it is tapped.
    ASSERT_TRUE(waitUntil([&] { return list->coInfos().size() == 3; }, 5000));
    EXPECT_EQ(list->coInfos().at(2)->status, CoInfoData::kStatusApplied);
    ASSERT_TRUE(stored(QStringLiteral("20003")));

    // A pending company is never switched to: the alert offers cancelling.
    list->changeCo(list->coInfos().at(2));
    ASSERT_TRUE(ScreenTestHelpers::visibleAlert(window.get()));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消申请"), window.get()));
    ASSERT_TRUE(requested(GatewayCompanies::kCancelApplication));
    EXPECT_EQ(gateway.lastRequest(GatewayCompanies::kCancelApplication)->value("mCoId"), "20003");
    // Cancelling closes the list and returns to the root. The stored row for 20003 has to be gone
    // by then, and the session has to be on 20001.
    ASSERT_TRUE(waitUntil([&] { return top() == root; }, 5000)) << top()->objectName().toStdString();
    EXPECT_FALSE(stored(QStringLiteral("20003")));
    EXPECT_EQ(hub.loginUser()->coId(), "20001");

    // The first list was popped with the cancellation, so its pointer must not be used again. A
    // new list is pushed and now holds two companies.
    list = push<CompanyListViewController>(CompanyListViewController::kIdentifier);
    ASSERT_TRUE(waitUntil([&] { return list->coInfos().size() == 2; }, 5000));
    list->changeCo(list->coInfos().at(1));
    // The session moves to the new company at once, before any event has run. The request that
    // tells the gateway follows later, which is why it is waited for separately.
    EXPECT_EQ(hub.loginUser()->coId(), "20002");
    // Cancelling moved the session to 20001 first; that switch may still be
    // on its way, so wait for the one this tap sends.
    EXPECT_TRUE(waitUntil([&] {
        // lastRequest() may have nothing to give yet, so it is tested before its value is read.
        const auto last = gateway.lastRequest(GatewayCompanies::kSwitch);
        return last && last->value("mCoId") == QStringLiteral("20002");
    }, 20000));
    EXPECT_TRUE(waitUntil([&] { return top() == root; }, 5000));
}

// Every seeded company's name shows whole beside the check mark or the
// pending tag; a name too long for its row gives way only to the row's
// margin, or to the check mark beside it by the mark's own room. The tag
// holds its text at 9 × the scale. At each phone width and size.
TEST_F(CompanyScreensTest, TheListShowsEachNameWholeOrGivingWayOnlyToItsMarks)
{
    const QString longName = QStringLiteral("浙江杭州华东区数字化转型科技发展有限公司");
    // The short names must come first: the rename changes the gateway's state and holds for the
    // rest of the test.
    for (const bool longNames : {false, true}) {
        if (longNames) {
            // Only 20001 and 20002 get the long name. The pending 20003 keeps its own, so the tag
            // is checked beside a name that must still show whole.
            renameCompany(*companies, QStringLiteral("20001"), longName, QString());
            renameCompany(*companies, QStringLiteral("20002"), longName, QString());
        }
        for (const int width : {320, 375, 414}) {
            for (const FontSizeCase &c : kFontSizes) {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width) + (longNames ? ", long names" : ""));
                // The size and the window's width are set before the screen is pushed, so that the
                // rows are built and laid out for this combination from the start.
                ChosenFontSize chosen(c.size);
                window->resize(width, 667);
                auto *list = push<CompanyListViewController>(CompanyListViewController::kIdentifier);
                ASSERT_TRUE(waitUntil([&] { return list->coInfos().size() == 3; }, 5000));
                ScreenTestHelpers::settle();
                // The checks on marks run only for rows that have one. Counting them keeps the
                // test from passing when no row shows a check mark or a tag.
                int ticked = 0;
                int pending = 0;
                for (TableViewCell *row : list->tableView()->visibleCells()) {
                    auto *cell = qobject_cast<WorkCompanyListTableViewCell *>(row);
                    ASSERT_TRUE(cell);
                    const Label *name = cell->name();
                    const QRect nameBox = boxInWindow(name);
                    EXPECT_EQ(name->font().pixelSize(), ChosenFontScale::rounded(17));
                    // The check mark is looked up by object name and is missing from rows of
                    // companies that are not current. A null result is therefore normal and
                    // selects the other right-hand limit below.
                    const QWidget *check = cell->findChild<QWidget *>(QStringLiteral("checkmark"));
                    if (check) {
                        ++ticked;
                        EXPECT_LT(nameBox.right(), boxInWindow(check).left());
                    }
                    if (name->text() != longName) {
                        // A name that is not the long one must be drawn exactly as set, with no
                        // ellipsis at any width or size.
                        EXPECT_EQ(name->QLabel::text(), name->text()) << "cut: " << name->text().toStdString();
                    } else {
                        EXPECT_TRUE(name->QLabel::text().endsWith(QChar(0x2026)));
                        // right() + 1 is the first column after the name. With a check mark it
                        // must lie exactly 4 before the mark; without one it is the row's margin,
                        // for example 305 in a window of 320.
                        EXPECT_EQ(nameBox.right() + 1, check ? boxInWindow(check).left() - 4 : width - 15);
                    }
                    const ImageView *mark = cell->waitImage();
                    if (mark->isVisible()) {
                        ++pending;
                        const QRect markBox = boxInWindow(mark);
                        // The picture's size in logical pixels must equal its view, so the tag is
                        // drawn at its own size and not stretched. deviceIndependentSize() takes
                        // the screen's pixel ratio out of the comparison.
                        EXPECT_EQ(mark->image().deviceIndependentSize().toSize(), markBox.size());
                        EXPECT_GT(markBox.left(), nameBox.right());
                        EXPECT_LE(markBox.right(), width - 15);
                        // 2 clear of each end of the tag, drawn 1 inside its view.
                        const QFontMetricsF tagText(UIStyle::font(ChosenFontScale::points(9)));
                        // The room beside the text adds up from both ends: 1 for the inset on each
                        // side makes 2, and 2 clear on each side makes 4, so the view needs the
                        // text's width plus 6.
                        EXPECT_GE(markBox.width(), tagText.horizontalAdvance(QStringLiteral("待审核")) + 2 + 4);
                        EXPECT_GE(markBox.height(), qRound(tagText.height()));
                    }
                }
                EXPECT_EQ(ticked, 1);
                EXPECT_EQ(pending, 1);
                // The screen is popped before the next size or width is set. Each round then
                // starts from the root with a list of its own, and screens do not pile up on the
                // stack.
                nav->popToRootViewController(false);
                ScreenTestHelpers::settle();
            }
        }
    }
}

// Joining by number as a hand does, at the narrowest and widest phones: the
// search hint, the company's rows, its join button, the reason dialog and
// the result screen each show their texts whole, at the chosen size, inside
// the window.
TEST_F(CompanyScreensTest, TheJoinScreensShowEveryTextWholeInsideTheWindow)
{
    // The two names differ in length, 20 and 22 characters, so each label can be found by its own
    // text and the longer one puts more strain on its row.
    const QString name = QStringLiteral("浙江杭州华东区数字化转型科技发展有限公司");
    const QString fullName = QStringLiteral("浙江杭州华东区数字化转型科技发展有限责任公司");
    // The rename has to happen before the search, since the detail screen shows the names the
    // gateway answers with.
    renameCompany(*companies, QStringLiteral("20004"), name, fullName);
    for (const int width : {320, 414}) {
        for (const FontSizeCase &c : kFontSizes) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width));
            ChosenFontSize chosen(c.size);
            window->resize(width, 667);
            auto *join = push<JoinCoViewController>(JoinCoViewController::kIdentifier);
            expectWholeInside(labelShowing(join, QStringLiteral("输入企业佩莫号后搜索，或扫描企业二维码")), width);
            // The input is found by its hint text, then typed into and submitted with the return
            // key, so the search bar's own signals are exercised instead of calling the screen's
            // method.
            QWidget *search = ScreenTestHelpers::findTextInput(join, QStringLiteral("输入企业佩莫号"));
            ASSERT_TRUE(search);
            ASSERT_TRUE(ScreenTestHelpers::typeText(search, QStringLiteral("886004")));
            ScreenTestHelpers::pressReturn(search);
            ASSERT_TRUE(waitUntil([&] { return qobject_cast<CoInfoDetailViewController *>(top()) != nullptr; }, 5000));
            auto *detail = qobject_cast<CoInfoDetailViewController *>(top());
            // The company is there when the screen opens, but its administrator comes with a later
            // answer. Measuring before userInfo() is set would check a screen whose rows are not
            // complete.
            ASSERT_TRUE(waitUntil([&] { return detail->userInfo() != nullptr; }, 5000));
            ScreenTestHelpers::settle();

            const Label *full = labelShowing(detail, fullName);
            expectWholeInside(full, width);
            // The helper reports a missing label but lets this test continue, so the pointer is
            // checked again before the row is read.
            if (full) {
                const QWidget *row = full->parentWidget();
                // The label's y is relative to its parent row. A name that wraps must make the row
                // grow with it, or its last line would run out of the row.
                EXPECT_LE(full->y() + full->height(), row->height());
            }
            expectWholeInside(labelShowing(detail, name), width);
            EXPECT_LE(boxInWindow(labelShowing(detail, name)).right() + 1, width - 15);
            QWidget *apply = ScreenTestHelpers::findButton(detail, QStringLiteral("申请加入"));
            ASSERT_TRUE(apply);
            EXPECT_EQ(boxInWindow(apply).left(), 15);
            // The button spans the window between margins of 15: at 320 it runs from 15 up to 305.
            EXPECT_EQ(boxInWindow(apply).right() + 1, width - 15);

            ScreenTestHelpers::click(apply);
            ASSERT_TRUE(detail->dialogShown());
            // The dialog is searched for from the window, as it need not be a child of the detail
            // screen.
            QWidget *dialog = window->findChild<QWidget *>(QStringLiteral("alertview"));
            ASSERT_TRUE(dialog);
            EXPECT_LE(boxInWindow(dialog).right() + 1, width - 20);
            // Each line's box keeps at least the room it leaves its text at the standard size.
            struct Line {
                // The box height and font of the standard size are kept with each text, so the
                // spare room at the chosen size can be compared with the original one.
                QString text;
                int standardBox;
                QFont standardFont;
            };
            for (const Line &line : {Line{QStringLiteral("加入说明"), 22, UIStyle::font(16, true)},
                                     Line{QStringLiteral("请写一句话，让管理员知道你是谁"), 18, UIStyle::font(12)}}) {
                const Label *label = labelShowing(dialog, line.text);
                ASSERT_TRUE(label) << line.text.toStdString();
                EXPECT_EQ(label->QLabel::text(), line.text);
                EXPECT_LE(boxInWindow(label).right() + 1, width - 20);
                // The spare room is the box height less the font height. If the standard 16 bold
                // font measured 19, its box of 22 would leave 3, and the label must leave at least
                // 3 at every larger size as well.
                EXPECT_GE(label->height() - label->fontMetrics().height(),
                          line.standardBox - QFontMetrics(line.standardFont).height());
            }
            TextField *field = detail->textField();
            EXPECT_EQ(field->font().pixelSize(), ChosenFontScale::rounded(12));
            EXPECT_GE(field->height(), QFontMetrics(field->font()).height() + 2);
            // The text starts clear of the rounded border, not under the cursor at its edge.
            EXPECT_GE(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(), 5);
            ASSERT_TRUE(ScreenTestHelpers::typeText(field, QStringLiteral("市场部张伟")));
            ASSERT_TRUE(ScreenTestHelpers::pressButton(dialog, QStringLiteral("确定")));

            ASSERT_TRUE(waitUntil([&] { return qobject_cast<CoCompleteViewController *>(top()) != nullptr; }, 5000));
            auto *done = qobject_cast<CoCompleteViewController *>(top());
            ScreenTestHelpers::settle();
            const Label *wait = done->waitAudit();
            // The result screen names the company by its short name, not by the full one, so 20
            // characters plus the sentence around them have to fit.
            EXPECT_EQ(wait->text(), QStringLiteral("等待“%1”企业审核").arg(name));
            expectWholeInside(wait, width);
            EXPECT_EQ(wait->font().pixelSize(), ChosenFontScale::rounded(14));
            const QWidget *enter = ScreenTestHelpers::findButton(done, QStringLiteral("进入佩莫"));
            ASSERT_TRUE(enter);
            // The button must start below the label's last line, which moves down as the text
            // wraps.
            EXPECT_GT(boxInWindow(enter).top(), boxInWindow(wait).bottom());
            nav->popToRootViewController(false);
            ScreenTestHelpers::settle();
        }
    }
}

TEST_F(CompanyScreensTest, TheNumberSearchOpensTheCompanyWithItsAdministratorOrSaysNoneWasFound)
{
    auto *join = push<JoinCoViewController>(JoinCoViewController::kIdentifier);
    // No company has this number. The search must end in an alert and leave the search screen on
    // top.
    join->searchBar()->setText(QStringLiteral("000000"));
    join->searchBarSearchButtonClicked();
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleAlert(window.get()) != nullptr; }, 5000));
    EXPECT_EQ(top(), join);
    // The alert is dismissed before the second search, so that it does not stand over the screen
    // the next result pushes.
    ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get());

    join->searchBar()->setText(QStringLiteral("886004"));
    join->searchBarSearchButtonClicked();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<CoInfoDetailViewController *>(top()) != nullptr; }, 5000));
    auto *detail = qobject_cast<CoInfoDetailViewController *>(top());
    // The company is already set when the screen appears, while the administrator is only waited
    // for below. The telephone row needs that second answer.
    ASSERT_TRUE(detail->coInfo());
    EXPECT_EQ(detail->coInfo()->coId(), "20004");
    ASSERT_TRUE(waitUntil([&] { return detail->userInfo() != nullptr; }, 5000));
    EXPECT_EQ(detail->userInfo()->mName, QStringLiteral("王强"));
    EXPECT_TRUE(detail->rowTexts().contains(QStringLiteral("企业佩莫号: 886004")));
    EXPECT_TRUE(detail->rowTexts().contains(QStringLiteral("13800000003")));
}

TEST_F(CompanyScreensTest, TheApplicationCarriesAReasonOnlyWhenThereIsOneAndWaitsForApproval)
{
    struct Case {
        QString typed;
        bool sent;
    };
    // Blank text and the literal text null count as no reason. A real reason decides only whether
    // it is sent; it goes out as typed, with its outer spaces.
    for (const Case &c : QList<Case>{{"   ", false}, {"null", false}, {"  市场部张伟  ", true}}) {
        auto *detail = qobject_cast<CoInfoDetailViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(CoInfoDetailViewController::kIdentifier));
        // Only the number is given, and before the push. The screen then has to fetch the company
        // itself, so coInfo() stays null until the gateway has answered.
        detail->setProperty("coNo", QStringLiteral("886004"));
        nav->pushViewController(detail, false);
        ASSERT_TRUE(waitUntil([&] { return detail->coInfo() != nullptr; }, 5000));
        detail->btnAddCoinfo();
        EXPECT_TRUE(detail->dialogShown());
        detail->textField()->setText(c.typed);
        // The requests of earlier rounds are still in the log. Taking the count before confirming
        // makes the wait below look for this round's request: in the second round before is 1 and
        // the wait is for 2.
        const int before = int(gateway.requests(GatewayCompanies::kCreateOrApply).size());
        detail->canButt();
        EXPECT_FALSE(detail->dialogShown());
        ASSERT_TRUE(requested(GatewayCompanies::kCreateOrApply, before + 1));
        // The request is copied, so the checks below do not depend on the gateway's log staying as
        // it is.
        const GatewayRequest sent = *gateway.lastRequest(GatewayCompanies::kCreateOrApply);
        // The key itself must be missing when there is no reason; sending it with an empty value
        // would fail here.
        EXPECT_EQ(sent.pairs.contains("joinReason"), c.sent) << c.typed.toStdString();
        if (c.sent) {
            EXPECT_EQ(sent.value("joinReason"), c.typed);
        }
        EXPECT_EQ(sent.value("coNo"), "886004");
        EXPECT_EQ(sent.value("pushType"), "18");
        ASSERT_TRUE(waitUntil([&] { return qobject_cast<CoCompleteViewController *>(top()) != nullptr; }, 5000));
        auto *done = qobject_cast<CoCompleteViewController *>(top());
        EXPECT_EQ(done->type(), 4);
        EXPECT_EQ(done->waitAudit()->text(), QStringLiteral("等待“示例餐饮管理公司”企业审核"));
        // The detail screen still lies under the result screen, so its pointer is valid. Its own
        // company object must have turned to applied without being loaded again.
        EXPECT_EQ(detail->coInfo()->status, CoInfoData::kStatusApplied);
        nav->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
    // Each of the three rounds reports a join, although all of them apply to the same company. The
    // gateway's membership ends with status 2, which means applied.
    EXPECT_EQ(joined.size(), 3);
    EXPECT_EQ(companies->membership(kMe, "20004").value("status").toInt(), 2);
}

TEST_F(CompanyScreensTest, ANewCompanyIsSentTrimmedAndJoinsOnlyWhenTheDoneScreenIsLeft)
{
    auto *form = push<NewCoViewController>(NewCoViewController::kIdentifier);
    form->etCoName()->setText(QStringLiteral("  新的 公司  "));
    form->btSureClick();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<NewCoCompleteViewController *>(top()) != nullptr; }, 5000));
    // Only the outer spaces are removed for the request, and the one inside the name stays. The
    // done screen below still shows the text as it was typed, outer spaces included.
    EXPECT_EQ(gateway.lastRequest(GatewayCompanies::kCreateOrApply)->value("coName"), QStringLiteral("新的 公司"));
    auto *done = qobject_cast<NewCoCompleteViewController *>(top());
    EXPECT_EQ(done->coName()->text(), QStringLiteral("企业名称:  新的 公司  "));
    // The company already exists at the gateway here, but nothing has been reported as joined. The
    // known companies are counted now so that the increase can be tied to the click that follows.
    EXPECT_TRUE(joined.isEmpty());
    const int known = int(hub.coDics().size());

    done->btCompleteClick();
    ASSERT_EQ(joined.size(), 1);
    EXPECT_EQ(int(hub.coDics().size()), known + 1);
    bool found = false;
    // The new id is chosen by the gateway and not known here, so the company is found by its
    // trimmed name. Its creator must hold role 3 and be a member at once, with no approval to wait
    // for.
    for (const auto &c : hub.coDics())
        if (c->coName == QStringLiteral("新的 公司")) {
            found = true;
            EXPECT_EQ(c->roleId, 3);
            EXPECT_EQ(c->status, CoInfoData::kStatusMember);
        }
    EXPECT_TRUE(found);
}

// The done screen shows a long new name whole, on as many lines as it takes
// at the chosen size, above the complete button.
TEST_F(CompanyScreensTest, TheDoneScreenShowsALongNameWholeAtEverySize)
{
    const QString name = QStringLiteral("杭州西湖区超长新名称科技发展有限责任公司");
    for (const int width : {320, 375}) {
        for (const FontSizeCase &c : kFontSizes) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width));
            ChosenFontSize chosen(c.size);
            window->resize(width, 667);
            auto *done = qobject_cast<NewCoCompleteViewController *>(
                ControllerManager::instantiateViewControllerWithIdentifier(NewCoCompleteViewController::kIdentifier));
            // The name has to be set before the push, so that the screen has it when it builds its
            // label.
            done->setProperty("name", name);
            nav->pushViewController(done, false);
            ScreenTestHelpers::settle();
            const Label *label = done->coName();
            const QString text = QStringLiteral("企业名称:") + name;
            EXPECT_EQ(label->QLabel::text(), text);
            EXPECT_EQ(label->font().pixelSize(), ChosenFontScale::rounded(15));
            const QFontMetrics metrics(label->font());
            // One line is enough only if the text fits the label. At 15 px the 24 full-width
            // characters alone come to about 360, more than a window of 320, so there at least two
            // lines are needed.
            const int lines = metrics.horizontalAdvance(text) > label->width() ? 2 : 1;
            EXPECT_GE(label->height(), lines * metrics.height());
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            EXPECT_LE(label->x() + label->width(), width);
            const QWidget *complete = ScreenTestHelpers::findButton(done, QStringLiteral("完成"));
            ASSERT_TRUE(complete);
            // Button and label may have different parents, so both are mapped to the screen. The
            // button's top must lie below the label's bottom edge, however many lines the label
            // has.
            EXPECT_GT(complete->mapTo(done, QPoint(0, 0)).y(), label->mapTo(done, QPoint(0, label->height())).y());
            nav->popToRootViewController(false);
            ScreenTestHelpers::settle();
        }
    }
}

// The name field lines up with the confirm button under it, both inside the
// screen's side margins.
TEST_F(CompanyScreensTest, TheNewCompanyFieldLinesUpWithItsButton)
{
    auto *form = push<NewCoViewController>(NewCoViewController::kIdentifier);
    ScreenTestHelpers::settle();
    QWidget *field = form->etCoName();
    QWidget *button = ScreenTestHelpers::findButton(form, QStringLiteral("确定"));
    ASSERT_TRUE(button);
    // Both boxes are mapped to the form, as the field and the button need not share a parent.
    // Equal left and right edges then mean equal widths.
    const QRect f(field->mapTo(form, QPoint(0, 0)), field->size());
    const QRect b(button->mapTo(form, QPoint(0, 0)), button->size());
    EXPECT_EQ(f.left(), 15);
    EXPECT_EQ(f.left(), b.left());
    EXPECT_EQ(f.right(), b.right());
}

TEST_F(CompanyScreensTest, TheResultScreenSpeaksForItsTypeAndASessionOpenedByCodeGoesStraightIn)
{
    // For types 2 and 3 the text must take the name from the session's user. The coName property
    // is given a different name below, so a text built from the wrong source would be noticed.
    hub.loginUser()->coName = QStringLiteral("示例科技有限公司");
    struct Case {
        int type;
        QString text;
        bool back;
    };
    for (const Case &c : QList<Case>{{2, "恭喜你，加入了\"示例科技有限公司\"企业！", true},
                                     {3, "恭喜你，成功创建了\"示例科技有限公司\"企业!", true},
                                     {4, "申请成功", false}}) {
        auto *screen = qobject_cast<CoCompleteViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(CoCompleteViewController::kIdentifier));
        screen->setProperty("type", c.type);
        screen->setProperty("coName", QStringLiteral("别的名字"));
        nav->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        EXPECT_EQ(screen->tvSuccess()->text(), c.text);
        EXPECT_EQ(screen->waitAudit()->isVisible(), c.type == 4);
        // The back button is searched for in the navigation controller, since its bar lies outside
        // the screen. Type 4 must offer none, so the user can leave only through the screen's own
        // button.
        EXPECT_EQ(ScreenTestHelpers::findButton(nav, QStringLiteral("返回")) != nullptr, c.back) << c.type;
        nav->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
    logIn(QStringLiteral("20001"), 1, 2);
    auto *screen = push<CoCompleteViewController>(CoCompleteViewController::kIdentifier);
    // The count is taken after the screen has opened, so requests made by the login or the push do
    // not matter. Completing must replace the window's root without sending a single one.
    const int before = gateway.requestCount();
    screen->btCompleteClick();
    ScreenTestHelpers::settle();
    EXPECT_EQ(window->rootViewController()->objectName(), QStringLiteral("MainViewController"));
    EXPECT_EQ(gateway.requestCount(), before);
}

// The values here are the baseline against which the settings tests measure a change. The city
// text in particular must stay equal to the one picked again in the test of unchanged fields.
std::shared_ptr<CoInfoData> shownCompany(const QString &coId, qint64 status, const QString &count = QStringLiteral("0"))
{
    auto c = std::make_shared<CoInfoData>();
    c->setUserMid(QStringLiteral("10001"));
    c->setCoId(coId);
    c->coName = QStringLiteral("示例科技有限公司");
    c->coNo = QStringLiteral("886001");
    c->cityName = QStringLiteral("浙江省杭州市");
    c->setFullName(QStringLiteral("示例科技有限公司"));
    c->mNoCount = count;
    c->status = status;
    return c;
}

TEST_F(CompanyScreensTest, SettingsAreLockedByRoleJoinStatusAndNumberCount)
{
    using R = CompanyInfoViewController::Row;
    struct Case {
        qint64 role, joinStatus;
        QString count;
        QSet<R> locked;
    };
    // These four rows are locked together for anyone who may not edit. Administrator is listed
    // apart, because a join status of 2 or 3 locks the four but leaves it open.
    const QSet<R> editing{R::Logo, R::Name, R::Number, R::City};
    // Roles 1 and 2 lock everything that can be edited, and role 3 locks nothing. Role 4 with a
    // count of 2 loses only the number, while role 3 with a count of 1 keeps it.
    const QList<Case> cases = {
        {1, 1, "0", editing + QSet<R>{R::Administrator}},
        {2, 1, "0", editing + QSet<R>{R::Administrator}},
        {3, 1, "0", {}},
        {4, 1, "2", {R::Number}},
        {3, 1, "1", {}},
        {3, 2, "0", editing},
        {4, 3, "0", editing},
    };
    for (const Case &c : cases) {
        // The role must be in the table before the login, so that the session and the screen
        // opened after it see this case's role.
        roles[QStringLiteral("20001")] = c.role;
        logIn(QStringLiteral("20001"), c.joinStatus);
        auto *info = qobject_cast<CompanyInfoViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(CompanyInfoViewController::kIdentifier));
        // The company's own status is 1 in every case. What varies is the session's join status,
        // so the locks cannot come from the status of the company shown.
        info->setCoIf(shownCompany(QStringLiteral("20001"), 1, c.count));
        nav->pushViewController(info, false);
        ScreenTestHelpers::settle();
        // All rows are checked, not only the locked ones. The QR card, the contact display and the
        // statistics must stay open in every case.
        for (R row : {R::Logo, R::Name, R::Number, R::QrCard, R::Administrator, R::City, R::ContactDisplay, R::Statistics})
            EXPECT_EQ(info->isLocked(row), c.locked.contains(row)) << "role " << c.role << " join " << c.joinStatus
                                                                    << " count " << c.count.toStdString() << " row " << row;
        nav->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

// The company's own answer arrives after the member renamed it: the new
// name stays pending and is what leaving sends.
TEST_F(CompanyScreensTest, AnEditMadeBeforeTheCompanyAnswersIsKept)
{
    auto held = shownCompany(QStringLiteral("20001"), 1);
    // The stored name differs from the one the gateway will answer with, so the arrival of the
    // answer can be recognised by this name disappearing.
    held->coName = QStringLiteral("旧名称");
    held->inserToStorage();
    roles[QStringLiteral("20001")] = 3;
    auto *info = qobject_cast<CompanyInfoViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(CompanyInfoViewController::kIdentifier));
    info->setCoIf(stored(QStringLiteral("20001")));
    nav->pushViewController(info, false);
    // No event has run: the answer is still on its way.
    info->setMName(QStringLiteral("示例科技集团"));
    // Waiting for the old name to go makes sure the answer has been taken in. Only then does the
    // next check show that the pending edit survived it.
    ASSERT_TRUE(waitUntil([&] { return info->coIf()->coName != QStringLiteral("旧名称"); }, 5000));
    EXPECT_EQ(info->changedFields().value(QStringLiteral("coName")).toString(), QStringLiteral("示例科技集团"));
    info->backAction();
    ASSERT_TRUE(requested(GatewayCompanies::kSave));
    EXPECT_EQ(gateway.lastRequest(GatewayCompanies::kSave)->value("coName"), QStringLiteral("示例科技集团"));
}

TEST_F(CompanyScreensTest, LeavingSavesOnlyWhatChangedAndOnlyForAdministrators)
{
    // The screen compares edits with this stored row, so it must exist before the first screen is
    // opened.
    shownCompany(QStringLiteral("20001"), 1)->inserToStorage();
    // Opens the settings for the given role. The role is set before the push, and the stored
    // company is handed over and shown afterwards, so it replaces what the screen started with.
    auto open = [&](qint64 role) {
        roles[QStringLiteral("20001")] = role;
        auto *info = push<CompanyInfoViewController>(CompanyInfoViewController::kIdentifier);
        info->setCoIf(stored(QStringLiteral("20001")));
        info->setCoView(info->coIf());
        return info;
    };
    // A plain member changes nothing on the server.
    auto *info = open(1);
    info->setMName(QStringLiteral("改了名字"));
    info->backAction();
    ScreenTestHelpers::settle();
    // A missing request can only be shown after pending events have run, which is why the screen
    // is left and settled before the log is counted.
    EXPECT_EQ(gateway.requests(GatewayCompanies::kSave).size(), 0);

    // Unchanged, or a city picked with the same text: nothing either.
    info = open(3);
    // The id 87 is passed along with the text the company already has. What counts as a change is
    // the text, so the new id alone must leave changedFields() empty.
    info->changeCityViewController(nullptr, 87, QStringLiteral("浙江省杭州市"));
    EXPECT_TRUE(info->changedFields().isEmpty());
    info->backAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(gateway.requests(GatewayCompanies::kSave).size(), 0);

    info = open(3);
    info->setMName(QStringLiteral("示例科技集团"));
    // An emptied full name is a change too. It travels as a single space, so the field is present
    // and not blank in the request, but it is stored locally as empty.
    info->setFullName(QString());
    info->changeCityViewController(nullptr, 88, QStringLiteral("浙江省宁波市"));
    info->backAction();
    ASSERT_TRUE(requested(GatewayCompanies::kSave));
    const GatewayRequest save = *gateway.lastRequest(GatewayCompanies::kSave);
    EXPECT_EQ(save.value("coName"), QStringLiteral("示例科技集团"));
    EXPECT_EQ(save.value("fullName"), QStringLiteral(" "));
    EXPECT_EQ(save.value("cityId"), "88");
    // Fields that were not touched must be absent from the request, not sent with their old
    // values.
    EXPECT_FALSE(save.pairs.contains("coNo"));
    EXPECT_FALSE(save.pairs.contains("coLogo"));
    // The screen closes after the save has been requested. The stored row and the company held by
    // the hub must both have the new values then, or screens reading either one would disagree.
    ASSERT_TRUE(waitUntil([&] { return top() == root; }, 5000));
    const auto row = stored(QStringLiteral("20001"));
    EXPECT_EQ(row->coName, QStringLiteral("示例科技集团"));
    EXPECT_EQ(row->cityName, QStringLiteral("浙江省宁波市"));
    EXPECT_TRUE(row->fullName().isEmpty());
    EXPECT_EQ(hub.getCoInfoByCoId(QStringLiteral("20001"))->coName, QStringLiteral("示例科技集团"));
}

TEST_F(CompanyScreensTest, AFailedSaveOnLeavingSaysSoOnTheScreenBelow)
{
    shownCompany(QStringLiteral("20001"), 1)->inserToStorage();
    roles[QStringLiteral("20001")] = 3;
    auto *info = push<CompanyInfoViewController>(CompanyInfoViewController::kIdentifier);
    info->setCoIf(stored(QStringLiteral("20001")));
    info->setCoView(info->coIf());
    info->setMName(QStringLiteral("改后的名称"));
    // The gateway stops only after the screen is loaded and the name edited, so it is the save on
    // leaving that gets no answer.
    gateway.stop();
    // The root has no title: the back button reads 设置.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("设置")));
    // A failed save does not hold the user on the screen: it still closes, and the message has to
    // appear over the root.
    ASSERT_TRUE(waitUntil([&] { return top() == root; }, 10000));
    // No answer at all still says the change was not saved.
    EXPECT_TRUE(waitUntil(
        [&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("网络连接异常，请检查网络设置是否正常!"); },
        2000));
    // The stored row is changed only by a save that succeeded, so the old name must still be
    // there.
    EXPECT_NE(stored(QStringLiteral("20001"))->coName, QStringLiteral("改后的名称"));
}

TEST_F(CompanyScreensTest, QuittingAnotherCompanyKeepsTheCurrentOneAndDissolvingItFallsBackPastApplications)
{
    storeServerCompanies();
    auto *info = push<CompanyInfoViewController>(CompanyInfoViewController::kIdentifier);
    info->setCoIf(stored(QStringLiteral("20002")));
    info->btDetailViewClick();
    ASSERT_TRUE(info->menu());
    // The menu depends on the company shown: 20002 offers quitting alone, while 20001, opened
    // further down, has two entries.
    ASSERT_EQ(info->menu()->items().size(), 1);
    EXPECT_EQ(info->menu()->items().first()->title, QStringLiteral("退出当前企业"));
    // The menu is hidden and the action called directly, so no open menu remains over the screens
    // that follow.
    info->menu()->hide();
    info->quitCompnay();
    ASSERT_TRUE(requested(GatewayCompanies::kQuit));
    ASSERT_TRUE(waitUntil([&] { return !stored(QStringLiteral("20002")); }, 5000));
    // 20002 was not the current company, so the session must not move. The membership must be gone
    // at the gateway as well as in local storage.
    EXPECT_EQ(hub.loginUser()->coId(), "20001");
    EXPECT_TRUE(companies->membership(kMe, "20002").isEmpty());

    info = push<CompanyInfoViewController>(CompanyInfoViewController::kIdentifier);
    info->setCoIf(stored(QStringLiteral("20001")));
    info->btDetailViewClick();
    ASSERT_EQ(info->menu()->items().size(), 2);
    info->menu()->hide();
    info->dissolveCompany();
    ASSERT_TRUE(requested(GatewayCompanies::kDissolve));
    // Only the application to 20003 is left: no company becomes current.
    ASSERT_TRUE(waitUntil([&] { return hub.loginUser()->coId().isEmpty(); }, 5000));
    EXPECT_FALSE(stored(QStringLiteral("20001")));
    EXPECT_TRUE(stored(QStringLiteral("20003")));
}

}  // namespace

namespace {

// 企业信息 of a joined company pushed, then its 企业名称 row tapped: the
// name editor on top; null when it did not open.
ChangeConNameViewController *openNameEditor(NavigationController *nav)
{
    // The company is set before the push and comes from shownCompany(), so the editor opens with
    // known names whatever is in storage.
    auto *info = qobject_cast<CompanyInfoViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(CompanyInfoViewController::kIdentifier));
    info->setCoIf(shownCompany(QStringLiteral("20001"), 1));
    nav->pushViewController(info, false);
    ScreenTestHelpers::settle();
    // The wait runs only if the row could be tapped. A row that cannot be found and an editor that
    // does not appear within 3 seconds both give null, so callers must check the result.
    if (!ScreenTestHelpers::tapRow(ScreenTestHelpers::findTable(info), IndexPath{0, 1})
        || !waitUntil([&] { return qobject_cast<ChangeConNameViewController *>(nav->topViewController()) != nullptr; },
                      3000))
        return nullptr;
    ScreenTestHelpers::settle();
    return qobject_cast<ChangeConNameViewController *>(nav->topViewController());
}

// The name editor's captions say which name each field holds: whole at
// every size, beside the text typed, and 80 × 44 at the standard size.
TEST_F(CompanyScreensTest, TheNameEditorsCaptionsShowWholeAtEverySize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size, kMe);
        ChangeConNameViewController *editor = openNameEditor(nav);
        ASSERT_NE(editor, nullptr) << top()->objectName().toStdString();
        for (TextField *field : {editor->nameField(), editor->fullNameField()}) {
            const auto *caption = field->findChild<Label *>(QStringLiteral("caption"));
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->font().pixelSize(), ChosenFontScale::rounded(16));
            // The caption must be drawn without an ellipsis, and its wording must be the same as
            // the field's placeholder.
            EXPECT_EQ(caption->QLabel::text(), field->placeholder());
            // contentsRect() leaves out the label's margins, so this compares the room really
            // available for drawing with the width of the text.
            EXPECT_GE(caption->contentsRect().width(), UIStyle::textWidth(caption->font(), field->placeholder()));
            // The typed text begins after the field's left text margin. That margin has to grow
            // with the caption, or the two would overlap at the larger sizes.
            EXPECT_GE(field->textMargins().left(), caption->width());
            if (c.size == 16) {
                EXPECT_EQ(caption->geometry(), QRect(0, 0, 80, 44));
            }
        }
        nav->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(CompanyScreensTest, TheRolePassesOnlyOnConfirmationAndTheDisplayChoiceIsStoredOnce)
{
    storeServerCompanies();
    auto *info = push<CompanyInfoViewController>(CompanyInfoViewController::kIdentifier);
    info->setCoIf(stored(QStringLiteral("20001")));
    // The transfer is asked for twice. Cancelling the first alert must send nothing, so the
    // request found after the second one can only come from confirming it.
    info->confirmTransfer(QStringLiteral("10003"), QStringLiteral("王强"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), window.get()));
    ScreenTestHelpers::settle();
    EXPECT_EQ(gateway.requests(GatewayCompanies::kTransfer).size(), 0);

    info->confirmTransfer(QStringLiteral("10003"), QStringLiteral("王强"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    ASSERT_TRUE(requested(GatewayCompanies::kTransfer));
    EXPECT_EQ(gateway.lastRequest(GatewayCompanies::kTransfer)->value("memberId"), "10003");
    // The screen shows the new administrator only after the gateway has answered. The membership
    // check that follows confirms that role 3 really passed to that member on the gateway's side.
    ASSERT_TRUE(waitUntil([&] { return info->administratorName() == QStringLiteral("王强"); }, 5000));
    EXPECT_EQ(companies->membership("10003", "20001").value("roleId").toInt(), 3);

    // The contact display: a new choice is stored and shown, the same one is not.
    ContactModule store([](const std::shared_ptr<ServiceParam> &) { return nullptr; });
    // Starting from 0 makes 1 a new choice. The value is read back through this separate module
    // object, which shows that the screen stored it and did not merely remember it.
    store.setCompanyContactDisplayType(0, QStringLiteral("20001"));
    info->setContactDisplay(1);
    EXPECT_EQ(store.companyContactDisplayType(QStringLiteral("20001")), 1u);
    // The setting is put back to 0, so that the choice made here is not left behind in storage.
    store.setCompanyContactDisplayType(0, QStringLiteral("20001"));
}

}  // namespace

namespace {

// The columns of the field's text area, right of its caption and up to its
// right margin, that hold a dark (text) pixel.
QList<int> inkedColumns(TextField *field)
{
    // Draws the field into an image with a fixed pixel format. The result lists widget columns,
    // not image columns, from left to right and each at most once; it is empty when no text was
    // drawn.
    const QImage shot = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = shot.devicePixelRatio();
    const int from = field->textMargins().left();
    const int to = field->width() - field->textMargins().right();
    QList<int> columns;
    for (int x = from; x < to; ++x) {
        // The top and bottom 4 rows are left out, so that a border or line along the field's edge
        // is not taken for text.
        for (int y = 4; y < field->height() - 4; ++y) {
            // The image can have several pixels per widget unit, so the position is scaled first:
            // at a ratio of 2, column 100 is read at pixel 200. A grey value under 128 counts as
            // text.
            if (qGray(shot.pixel(int(x * ratio), int(y * ratio))) < 128) {
                columns.append(x);
                break;
            }
        }
    }
    return columns;
}

}  // namespace

// At 320 and 特大 a long name is longer than its field: the field nobody
// edits shows the name's start with an ellipsis, no glyph cut at either
// side; the field being edited keeps its whole text.
TEST_F(CompanyScreensTest, TheNameEditorShowsALongNamesStartWhereNobodyEdits)
{
    const QString longName = QStringLiteral("浙江杭州华东区数字化转型科技发展有限公司");
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size, kMe);
        window->resize(320, 667);
        ChangeConNameViewController *editor = openNameEditor(nav);
        ASSERT_NE(editor, nullptr);
        TextField *name = editor->nameField();
        TextField *full = editor->fullNameField();
        // The names typed over what the company had.
        for (const auto &[field, typed] : {std::pair{name, longName}, std::pair{full, longName + QStringLiteral("总部")}}) {
            QTest::mouseClick(field, Qt::LeftButton);
            ScreenTestHelpers::settle();
            // Selecting everything first makes the typing replace the company's old name. Without
            // it the new text would be inserted into the old one, and the check on the field's
            // text would fail.
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            ScreenTestHelpers::typeText(field, typed);
            ASSERT_EQ(field->text(), typed);
        }
        // Moving the focus to the full name leaves the name alone, and back.
        for (TextField *edited : {name, full, name}) {
            // The click lands 10 from the right edge, well away from the caption, which covers the
            // left part of the field.
            QTest::mouseClick(edited, Qt::LeftButton, {}, QPoint(edited->width() - 10, edited->height() / 2));
            ScreenTestHelpers::settle();
            ASSERT_TRUE(edited->hasFocus());
            EXPECT_EQ(edited->shownText(), edited->text());
            TextField *alone = edited == name ? full : name;
            const QString shown = alone->shownText();
            ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            // chopped(1) removes the ellipsis, and what remains must be the beginning of the real
            // text. The field's text() itself must stay complete, since shortening affects only
            // what is shown.
            EXPECT_TRUE(alone->text().startsWith(shown.chopped(1))) << shown.toStdString();
            const QList<int> ink = inkedColumns(alone);
            // first() and last() need at least one column, so a field drawn without any text has
            // to stop the test here.
            ASSERT_FALSE(ink.isEmpty());
            // The first glyph stands clear of the caption, the last of the
            // field's right edge.
            EXPECT_GT(ink.first(), alone->textMargins().left() + 1);
            // The last inked column must leave more than 2 free before the text area ends. A glyph
            // cut off at the edge would put ink right up to it.
            EXPECT_LT(ink.last(), alone->width() - alone->textMargins().right() - 2);
        }
        nav->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
    window->resize(375, 667);
}
