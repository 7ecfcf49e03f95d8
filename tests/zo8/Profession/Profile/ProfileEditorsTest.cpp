// The editors' checks and results, and the province and city picker on the
// bundled region database.

#include "ProfileFixture.h"
#include "../../ChosenFontSizeFixture.h"

#include "Profession/Profile/ProfileEditors.h"
#include "Profession/Profile/RegionPickers.h"

#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"

#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/UIStyle.h"

#include <QTest>
#include <QTextCursor>

namespace {

// The patterns and messages are taken from the classes under test, so the tables below follow a
// changed wording. The member number's error text comes from ProfileFieldRules, the other five
// from UserInfoViewController.
const QString kName = UserInfoViewController::kNameRegex;
const QString kNameError = UserInfoViewController::kNameError;
const QString kNameEmpty = UserInfoViewController::kNameEmpty;
const QString kNo = UserInfoViewController::kPelmoNoRegex;
const QString kNoError = ProfileFieldRules::kPelmoNoError;
const QString kNoEmpty = UserInfoViewController::kPelmoNoEmpty;

// Records what the picker and the address editor report.
class AddressReceiver : public QObject, public InputAdressDelegate {
public:
    // Both delegate calls are flattened to one string each, so a single comparison covers the
    // arguments, the number of calls and their order. Id 5 with the text 北京市 is kept as
    // "city:5:北京市".
    void changeCityViewController(ViewController *, int id, const QString &text) override
    {
        calls << QStringLiteral("city:%1:%2").arg(id).arg(text);
    }
    // The city id is written before the province id, in the order of the parameters.
    void inputDetailAdress(ViewController *, int cityId, int provId, const QString &address) override
    {
        calls << QStringLiteral("address:%1:%2:%3").arg(cityId).arg(provId).arg(address);
    }
    // RegionPickerTest also appends its finish callback here, so the list shows whether the
    // delegate or the callback was told first.
    QStringList calls;
};

}  // namespace

TEST(ProfileFieldRulesTest, NamesAndMemberNumbers)
{
    // An empty alert means the text is accepted; otherwise it is the message check() has to return
    // for that text.
    struct Case {
        QString text, pattern, error, empty, alert;
    };
    // The rows pin the limits from both sides: names of 2 and 20 characters pass while 1 and 21
    // fail, and numbers of 4 and 10 pass while 3 and 11 fail. For names a wrong length is reported
    // before a wrong character. The lone face is two UTF-16 units but counts as one character, so
    // it gets the length message. The name ending in a newline guards the end of the pattern,
    // since a plain $ also matches just before a final newline.
    const QList<Case> cases = {
        {QStringLiteral("张伟"), kName, kNameError, kNameEmpty, QString()},
        {QStringLiteral("Li_Na.2-x"), kName, kNameError, kNameEmpty, QString()},
        {QStringLiteral("王小明abc"), kName, kNameError, kNameEmpty, QString()},
        {QStringLiteral("张"), kName, kNameError, kNameEmpty, kNameError},
        {QString(21, QLatin1Char('a')), kName, kNameError, kNameEmpty, kNameError},
        {QString(20, QChar(0x4e00)), kName, kNameError, kNameEmpty, QString()},
        // The right length with a character a name may not hold: the alert says so.
        {QStringLiteral("张 伟"), kName, kNameError, kNameEmpty, ProfileFieldRules::kNameCharactersError},
        {QStringLiteral("张伟\n"), kName, kNameError, kNameEmpty, ProfileFieldRules::kNameCharactersError},
        {QStringLiteral("ㄅㄆ"), kName, kNameError, kNameEmpty, ProfileFieldRules::kNameCharactersError},
        {QStringLiteral("张伟伟😀"), kName, kNameError, kNameEmpty, ProfileFieldRules::kNameCharactersError},
        {QStringLiteral("😀"), kName, kNameError, kNameEmpty, kNameError},
        {QString(20, QChar(0x4e00)) + QStringLiteral("😀"), kName, kNameError, kNameEmpty, kNameError},
        {QString(), kName, kNameError, kNameEmpty, kNameEmpty},
        {QStringLiteral("1234"), kNo, kNoError, kNoEmpty, QString()},
        {QStringLiteral("1234567890"), kNo, kNoError, kNoEmpty, QString()},
        {QStringLiteral("12345678901"), kNo, kNoError, kNoEmpty, kNoError},  // the general pattern would pass it
        {QStringLiteral("123"), kNo, kNoError, kNoEmpty, kNoError},
        {QStringLiteral("abcd"), kNo, kNoError, kNoEmpty, QString()},
        {QStringLiteral("_abcd"), kNo, kNoError, kNoEmpty, QString()},
        {QStringLiteral("1abc"), kNo, kNoError, kNoEmpty, QString()},
        {QStringLiteral("abc"), kNo, kNoError, kNoEmpty, kNoError},
        {QStringLiteral("ab cd"), kNo, kNoError, kNoEmpty, kNoError},
        {QStringLiteral("佩莫用户"), kNo, kNoError, kNoEmpty, QString()},  // \w takes any script's letters
        {QString(), kNo, kNoError, kNoEmpty, kNoEmpty},
    };
    // EXPECT lets the remaining rows run after a failure, and the printed text tells which row it
    // was.
    for (const Case &c : cases)
        EXPECT_EQ(ProfileFieldRules::check(c.text, c.pattern, c.error, c.empty), c.alert) << qPrintable(c.text);
}

TEST(ProfileFieldRulesTest, SignatureCutAndEmptyValues)
{
    // The limit is 30 UTF-16 units: 40 letters are cut to 30, and exactly 30 come back at their
    // full length.
    EXPECT_EQ(ProfileFieldRules::cutSignature(QString(40, QLatin1Char('x'))), QString(30, QLatin1Char('x')));
    EXPECT_EQ(ProfileFieldRules::cutSignature(QString(30, QLatin1Char('x'))).size(), 30);
    // A face across the 30th unit is dropped whole rather than split.
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The face takes two units, here the 30th and 31st. A plain cut at 30 would leave half a
    // surrogate pair, so the result stops at 29.
    const QString text = QString(29, QLatin1Char('x')) + face + QStringLiteral("yy");
    EXPECT_EQ(ProfileFieldRules::cutSignature(text), QString(29, QLatin1Char('x')));
    // Here the face ends exactly on the 30th unit, 28 + 2, so it is kept and only the trailing
    // letter goes.
    const QString fits = QString(28, QLatin1Char('x')) + face + QStringLiteral("y");
    EXPECT_EQ(ProfileFieldRules::cutSignature(fits), QString(28, QLatin1Char('x')) + face);
    // Empty text, blanks and the literal word "null" all become two spaces, the value the editors
    // hand back for a cleared field.
    for (const QString &empty : {QString(), QString(), QStringLiteral(" "), QStringLiteral("  \n"), QStringLiteral("null")})
        EXPECT_EQ(ProfileFieldRules::returnedValue(empty), QStringLiteral("  ")) << qPrintable(empty);
    EXPECT_EQ(ProfileFieldRules::returnedValue(QStringLiteral("ab12")), QStringLiteral("ab12"));
}

// Runs the editor once with a text its rules refuse and once with one they accept, and compares
// what the callback heard and which screen is on top.
TEST_F(ProfileTest, GenericEditorAlertsAndStaysOrReturnsTheText)
{
    auto *editor = new ChangeViewController();
    // The editor knows nothing about names by itself: the start text, the pattern and both
    // messages are handed over through its public members before it is pushed.
    editor->string = QStringLiteral("张伟");
    editor->regexstring = kName;
    editor->errorstring = kNameError;
    editor->emptyString = kNameEmpty;
    QVariantList returned;
    editor->setFinishActionCallback([&](const QVariant &v) { returned << v; });
    nav->pushViewController(editor, false);
    ScreenTestHelpers::settle();
    EXPECT_EQ(editor->fieldstring()->text(), QStringLiteral("张伟"));
    // A face comes from the input method, not from key presses.
    editor->fieldstring()->setText(QStringLiteral("张伟伟😀"));
    // The text is four characters long, which a name may be, so the alert checked below is the one
    // about characters and not the one about length.
    ASSERT_TRUE(press(QStringLiteral("rightBtn")));
    ASSERT_TRUE(waitForAlert(QStringLiteral("提示")));
    EXPECT_EQ(ScreenTestHelpers::visibleAlert(window.get())->message(), ProfileFieldRules::kNameCharactersError);
    ScreenTestHelpers::visibleAlert(window.get())->clickButton(0);
    EXPECT_EQ(nav->topViewController(), editor);
    // A refused text must not reach the callback, or the caller would send it on to the server.
    EXPECT_TRUE(returned.isEmpty());
    editor->fieldstring()->setText(QStringLiteral("张大伟"));
    editor->saveAction();
    ScreenTestHelpers::settle();
    // Comparing the whole list also proves that the refused attempt added nothing and that the
    // accepted one reported once.
    EXPECT_EQ(returned, QVariantList{QStringLiteral("张大伟")});
    EXPECT_NE(nav->topViewController(), editor);
}

TEST_F(ProfileTest, SignatureKeepsThirtyUnitsAndCounts)
{
    auto *editor = new ChangeSignViewController();
    editor->sign = QStringLiteral("你好");
    nav->pushViewController(editor, false);
    ScreenTestHelpers::settle();
    EXPECT_EQ(editor->title(), QStringLiteral("更改个性签名"));
    // The label counts what is left, not what is used: 30 - 2 = 28.
    EXPECT_EQ(editor->detail()->text(), QStringLiteral("28"));
    editor->textviewsign()->clear();
    // The text arrives in one insertion of 40 units, so the limit has to hold for the result and
    // not just for single key presses. The 30 units that stay leave a count of 0.
    editor->textviewsign()->insertPlainText(QString(40, QLatin1Char('a')));  // a paste
    EXPECT_EQ(editor->textviewsign()->text(), QString(30, QLatin1Char('a')));
    EXPECT_EQ(editor->detail()->text(), QStringLiteral("0"));
    editor->textviewsign()->setPlainText(QStringLiteral("abc"));
    // Replacing the text from code updates the count as well: 30 - 3 = 27.
    EXPECT_EQ(editor->detail()->text(), QStringLiteral("27"));
}

// The signature shows and takes what is typed at 16 points times the chosen
// size, as the name editor does; the box grows by what its lines grow.
TEST_F(ProfileTest, TheSignatureTakesTheChosenSize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Set before the editor is built, so the editor comes up under this size, and held until
        // the end of the round.
        ChosenFontSize chosen(c.size);
        auto *editor = new ChangeSignViewController();
        editor->sign = QStringLiteral("春眠不觉晓");
        nav->pushViewController(editor, false);
        ScreenTestHelpers::settle();
        TextView *text = editor->textviewsign();
        ASSERT_TRUE(text->isVisible());
        // The click gives the box the focus but may put the cursor in the middle of the text, so
        // it is moved to the end before typing.
        QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, text->viewport()->rect().center());
        text->moveCursor(QTextCursor::End);
        QTest::keyClicks(text->viewport(), QStringLiteral(" go"));
        EXPECT_EQ(text->text(), QStringLiteral("春眠不觉晓 go"));
        // Five characters were there and three were typed, the blank included: 30 - 8 = 22.
        EXPECT_EQ(editor->detail()->text(), QStringLiteral("22"));
        // The document's default font is what lays the text out, and the widget carries a font of
        // its own. Both are checked, as they could differ. QFontInfo gives the size really in use
        // instead of the one asked for.
        const QFontInfo shown(text->document()->defaultFont());
        EXPECT_EQ(shown.pixelSize(), QFontInfo(ChosenFontScale::font(16)).pixelSize());
        EXPECT_EQ(QFontInfo(text->font()).pixelSize(), shown.pixelSize());
        // The box starts from 110 points and grows with a line of 16-point text.
        EXPECT_EQ(text->height(), ChosenFontScale::grown(110, 16.0));
        // At the standard size scaling must change nothing, which also ties the scaled values
        // above to fixed ones.
        if (c.size == 16) {
            EXPECT_EQ(shown.pixelSize(), QFontInfo(UIStyle::font(16)).pixelSize());
            EXPECT_EQ(text->height(), 110);
        }
        // Each round has to start from the root alone, so that the next editor is built under the
        // next size.
        nav->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(ProfileTest, SignatureAndShortNumberReportBeforePopOrAfterDismissal)
{
    // Pushed: the value first, then the pop.
    auto *code = new ChangeShortCodeViewController();
    // The start value differs from the one saved later, so the callback can only pass by carrying
    // the new text.
    code->shortCode = QStringLiteral("x1");
    QStringList order;
    code->setFinishActionCallback([&](const QVariant &v) {
        // The class of the top screen is noted at the moment of the call. If the pop came first,
        // the entry would end in the root's class name instead of the editor's.
        order << QStringLiteral("value:") + v.toString() + QStringLiteral(":top=")
                     + QString::fromLatin1(nav->topViewController()->metaObject()->className());
    });
    nav->pushViewController(code, false);
    ScreenTestHelpers::settle();
    code->shortCodeTextField()->setText(QStringLiteral("Ab-9"));
    code->saveAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(order, QStringList{QStringLiteral("value:Ab-9:top=ChangeShortCodeViewController")});
    // Only the root is left, so the pop did follow the callback.
    EXPECT_EQ(nav->viewControllers().size(), 1);

    // Presented alone: dismissed first, the value once the dismissal finished.
    auto *sign = new ChangeSignViewController();
    // The editor is the only screen of its own stack, so there is nothing to pop to and saving has
    // to dismiss the whole stack.
    auto *modal = new BaseNavViewController(sign);
    nav->topViewController()->presentViewController(modal, false);
    ScreenTestHelpers::settle();
    QVariantList values;
    // Starts as true, so the final check fails unless the callback really ran and saw the screen
    // gone.
    bool presentedAtCall = true;
    sign->setFinishActionCallback([&](const QVariant &v) {
        values << v;
        presentedAtCall = nav->topViewController()->presentedViewController() != nullptr;
    });
    sign->saveAction();
    // The value comes only after the dismissal, so the test waits for it instead of reading it
    // right after saveAction().
    ASSERT_TRUE(waitUntil([&] { return !values.isEmpty(); }));
    // No signature was set or typed, so the empty text comes back as two spaces.
    EXPECT_EQ(values, QVariantList{QStringLiteral("  ")});
    EXPECT_FALSE(presentedAtCall);
}

TEST_F(ProfileTest, SexPickerMarksTheCurrentValueAndAnswersANumber)
{
    auto *picker = new ChangeSexViewController();
    picker->sex = QStringLiteral("女");
    QVariantList returned;
    picker->setFinishActionCallback([&](const QVariant &v) { returned << v; });
    nav->pushViewController(picker, false);
    ScreenTestHelpers::settle();
    // The order of the rows matters to the taps in this file and in the profile screen's tests:
    // row 0 is 男 and row 1 is 女.
    EXPECT_EQ(ScreenTestHelpers::tableRowTexts(picker->tableView()), (QStringList{QStringLiteral("男"), QStringLiteral("女")}));
    EXPECT_EQ(picker->tableView()->cellForRow(IndexPath(0, 0))->accessoryType(), TableViewCell::AccessoryType::None);
    EXPECT_EQ(picker->tableView()->cellForRow(IndexPath(0, 1))->accessoryType(), TableViewCell::AccessoryType::Checkmark);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(picker->tableView(), IndexPath(0, 0)));
    ScreenTestHelpers::settle();
    // The picker takes the current value as text but answers with a number, 1 for 男. One tap both
    // reports and closes; there is no separate save.
    EXPECT_EQ(returned, QVariantList{1});
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

// --- province and city

class RegionPickerTest : public ProfileTest {
protected:
    // The picker presented over the root, as the profile screen presents it.
    NavigationController *present(bool withAddress)
    {
        // Made by identifier, not with new, so the lookup is tested too. A result of another
        // class, or none, ends in a null return.
        auto *provinces = qobject_cast<ChangeProvinceViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ChangeProvinceViewController")));
        if (!provinces)
            return nullptr;
        // The delegate is passed as a plain QObject through a property, which is why
        // AddressReceiver derives from QObject besides the delegate interface.
        if (withDelegate)
            provinces->setProperty("delegate", QVariant::fromValue<QObject *>(&receiver));
        provinces->shouldInputDetailAddress = withAddress;
        // The callback writes to the same list as the delegate, which makes their order visible.
        if (withCallback)
            provinces->setFinishActionCallback([this](const QVariant &id) { receiver.calls << QStringLiteral("finish:%1").arg(id.toInt()); });
        auto *stack = new BaseNavViewController(provinces);
        nav->topViewController()->presentViewController(stack, false);
        ScreenTestHelpers::settle();
        return stack;
    }
    // Taps the province of that name, then the city at `row`.
    bool choose(NavigationController *stack, const QString &province, int row)
    {
        // Works only while the province list is on top of the stack, so it has to follow present()
        // directly; anything else gives false.
        auto *list = qobject_cast<ChangeProvinceViewController *>(stack->topViewController());
        if (!list)
            return false;
        // The row is looked up by name, so the tests do not depend on the order of the provinces
        // in the database.
        for (int i = 0; i < list->rows().size(); ++i) {
            if (list->rows()[i].toMap().value(QStringLiteral("name")) == province) {
                ScreenTestHelpers::tapRow(list->tableView(), IndexPath(0, i));
                ScreenTestHelpers::settle();
                auto *cities = qobject_cast<ChangeCityViewController *>(stack->topViewController());
                if (!cities)
                    return false;
                // Id and name are read before the tap, because the tap may close the picker and
                // take its lists with it. A row past the end reads as id 0 and an empty name.
                chosenId = cities->rows().value(row).toMap().value(QStringLiteral("id")).toInt();
                chosenName = cities->rows().value(row).toMap().value(QStringLiteral("name")).toString();
                ScreenTestHelpers::tapRow(cities->tableView(), IndexPath(0, row));
                ScreenTestHelpers::settle();
                return true;
            }
        }
        return false;
    }
    // The dismissal may still be running when the choice has been reported, so this waits instead
    // of looking once.
    bool closed() { return waitUntil([&] { return nav->topViewController()->presentedViewController() == nullptr; }); }

    AddressReceiver receiver;
    // Both switches are read by present(), so a test has to set them before calling it.
    bool withDelegate = true;
    bool withCallback = true;
    // Filled by choose(), so the expected strings are built from the database's own id and name
    // and not from numbers written into the tests.
    int chosenId = 0;
    QString chosenName;
};

// Covers both forms of the reported text and, in each, that the delegate hears before the
// callback.
TEST_F(RegionPickerTest, OneCityGivesTheProvinceAndSeveralJoinTheNames)
{
    NavigationController *stack = present(false);
    ASSERT_NE(stack, nullptr);
    auto *provinces = qobject_cast<ChangeProvinceViewController *>(stack->topViewController());
    ASSERT_EQ(provinces->rows().size(), 31);
    EXPECT_EQ(provinces->rows().first().toMap().value(QStringLiteral("name")), QStringLiteral("北京市"));
    // 北京市 has a single city, so the text is the province's name alone, while the id is still that
    // of the city.
    ASSERT_TRUE(choose(stack, QStringLiteral("北京市"), 0));
    EXPECT_EQ(receiver.calls, (QStringList{QStringLiteral("city:%1:北京市").arg(chosenId), QStringLiteral("finish:%1").arg(chosenId)}));
    EXPECT_TRUE(closed());

    // The list is emptied and a new picker presented, so the second half sees only its own calls.
    receiver.calls.clear();
    stack = present(false);
    ASSERT_TRUE(choose(stack, QStringLiteral("广东省"), 2));
    // With several cities the names are joined without a separator, province first. Row 2 is the
    // third city of the list.
    EXPECT_EQ(receiver.calls.value(0), QStringLiteral("city:%1:广东省%2").arg(chosenId).arg(chosenName));
    EXPECT_EQ(receiver.calls.value(1), QStringLiteral("finish:%1").arg(chosenId));
    EXPECT_TRUE(closed());
}

TEST_F(RegionPickerTest, CallbackAloneOrDelegateAloneStillHearTheCity)
{
    // Neither way of listening may depend on the other: first only the callback is set, then only
    // the delegate, and the list must hold that one entry.
    withDelegate = false;
    ASSERT_TRUE(choose(present(false), QStringLiteral("浙江省"), 0));
    EXPECT_EQ(receiver.calls, QStringList{QStringLiteral("finish:%1").arg(chosenId)});
    // The first picker has to be gone before the same root screen presents the next one.
    ASSERT_TRUE(closed());
    receiver.calls.clear();
    withDelegate = true;
    withCallback = false;
    ASSERT_TRUE(choose(present(false), QStringLiteral("浙江省"), 0));
    EXPECT_EQ(receiver.calls, QStringList{QStringLiteral("city:%1:浙江省%2").arg(chosenId).arg(chosenName)});
}

TEST_F(RegionPickerTest, AddressVariantAsksForTheStreetThenCloses)
{
    NavigationController *stack = present(true);
    ASSERT_TRUE(choose(stack, QStringLiteral("浙江省"), 0));
    auto *editor = qobject_cast<InputDetailAdressViewController *>(stack->topViewController());
    ASSERT_NE(editor, nullptr);
    // In this variant choosing a city only leads on to the street editor; nothing is reported
    // until that is saved.
    EXPECT_TRUE(receiver.calls.isEmpty());
    EXPECT_EQ(editor->city()->text(), QStringLiteral("浙江省") + chosenName);
    // Saving without a street shows the alert and leaves the editor usable, as the second save()
    // below shows.
    editor->save();
    ASSERT_TRUE(waitForAlert(QStringLiteral("提示")));
    EXPECT_EQ(ScreenTestHelpers::visibleAlert(window.get())->message(), InputDetailAdressViewController::kEmptyAlert);
    ScreenTestHelpers::visibleAlert(window.get())->clickButton(0);
    editor->adress()->setText(QStringLiteral("文三路90号"));
    editor->save();
    // Province, city and street are joined to one text, with the two ids beside it. The finish
    // callback is set here as well but is not called, since the list holds the address alone.
    EXPECT_EQ(receiver.calls, QStringList{QStringLiteral("address:%1:%2:浙江省%3文三路90号")
                                              .arg(chosenId)
                                              .arg(editor->provId)
                                              .arg(chosenName)});
    EXPECT_TRUE(closed());
}

TEST_F(ProfileTest, DetailedAddressWithoutACityIsTheStreetAlone)
{
    AddressReceiver receiver;
    auto *editor = new InputDetailAdressViewController();
    // No city name and no ids are handed over, so both ids are reported as 0 and nothing is put in
    // front of the street.
    editor->cityFullName = QString();
    editor->setDelegateObject(&receiver);
    nav->topViewController()->presentViewController(new BaseNavViewController(editor), false);
    ScreenTestHelpers::settle();
    editor->adress()->setText(QStringLiteral("东城区"));
    editor->save();
    EXPECT_EQ(receiver.calls, QStringList{QStringLiteral("address:0:0:东城区")});
}
