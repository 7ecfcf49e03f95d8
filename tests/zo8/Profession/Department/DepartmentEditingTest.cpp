// Shaping departments offscreen against a scripted gateway: the name
// editor, creating a department with and without parent and members, and
// what a refusal leaves.

#include "DepartmentFixture.h"

#include "Core/Controls/CustomTypeButton.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Department/DepartmentCreateViewController.h"
#include "Profession/Department/DepartmentNameEditViewController.h"

#include "ui/NavigationController.h"
#include "ui/TextField.h"

namespace {

// Wraps an object the way the gateway answers a success: ret 0 and the payload under "object".
// Without an argument the payload is an empty object.
QJsonObject accepted(const QJsonObject &object = {})
{
    return QJsonObject{{QStringLiteral("ret"), 0}, {QStringLiteral("object"), object}};
}

// A refusal is ret -1 plus msg. The screen shows msg as its toast, so the refused-creation test
// waits for this same text.
QJsonObject refusal(const QString &msg)
{
    return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), msg}};
}

}  // namespace

// Each test starts from one department, 研发 with id 1, holding m1. m2 and m3 have no department,
// which leaves them free to be added to a new one.
class DepartmentEditingTest : public DepartmentTest {
protected:
    void SetUp() override
    {
        // The base comes first: it installs the user module and the role lookup and registers the
        // screens before a row is stored or a screen opened.
        DepartmentTest::SetUp();
        department(1, 0, QStringLiteral("研发"), 1);
        // A colleague's row carries both the department's id and a copy of its name, so the two
        // are given together.
        member(QStringLiteral("m1"), 1, QStringLiteral("研发"));
        member(QStringLiteral("m2"), 0);
        member(QStringLiteral("m3"), 0);
        myRole(3);
    }

    // A screen of that identifier on a browsing stack over a bottom page.
    template <class Screen>
    Screen *push(const QString &identifier, const std::function<void(Screen *)> &prepare = {})
    {
        // The bottom page gives the pushed screen something to return to. Tests tell that a screen
        // has left by the top page no longer being that screen.
        auto *bottom = new ViewController();
        nav = new NavContactViewController(bottom, 0);
        window->setRootViewController(nav);
        // The cast gives null when the identifier yields no screen of the asked class. Callers
        // therefore assert the result before they use it.
        auto *screen = qobject_cast<Screen *>(ControllerManager::instantiateViewControllerWithIdentifier(identifier));
        if (!screen)
            return nullptr;
        // Company and prepared properties go in before the push, so they are in place when the
        // screen first appears. A callback set in prepare is likewise there before any action can
        // fire it.
        UIViewControllerPelmo::setCoId(screen, kCompany);
        if (prepare)
            prepare(screen);
        nav->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }
    // Picks cached colleagues by mid. A mid without a cached colleague is skipped, and a mid given
    // twice comes out twice.
    static QList<DepartmentCreateViewController::Person> people(const QStringList &mids)
    {
        // In the order asked, as a picker hands them over.
        const QList<DepartmentTree::Colleague> all = cachedColleagues();
        QList<DepartmentCreateViewController::Person> out;
        // The outer loop runs over the mids, so {"m3", "m2"} gives m3 then m2 whatever order the
        // cached list has.
        for (const QString &mid : mids)
            for (const auto &c : all)
                if (c->mid == mid)
                    out.append(c);
        return out;
    }
    // Reads the row from the database, not from the cached list, so it shows what was really
    // written. Null when there is no such row in the company.
    std::shared_ptr<CompanyContactData> storedMember(const QString &mid)
    {
        const auto rows = hub.dbModule()->search<CompanyContactData>(
            QVRDBWhere(QStringLiteral("mid=? and coId=?"), {mid, kCompany}), QString(), 0, 1);
        return rows.isEmpty() ? nullptr : rows.first();
    }
};

TEST_F(DepartmentEditingTest, TheNameEditorHandsBackOnlyANameThatIsNotBlank)
{
    // Stays an invalid QVariant until the callback runs, so isValid() tells whether the editor
    // handed anything back.
    QVariant handed;
    auto *editor = push<DepartmentNameEditViewController>(
        DepartmentNameEditViewController::kIdentifier, [&handed](DepartmentNameEditViewController *screen) {
            screen->setProperty("departmentName", QStringLiteral("研发"));
            screen->setFinishActionCallback([&handed](const QVariant &text) { handed = text; });
        });
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->textField()->text(), QStringLiteral("研发"));
    CustomTypeButton *done = UIViewControllerPelmo::rightBtn(editor);
    ASSERT_TRUE(done);
    // The name given before the push is not blank, so the button is usable without any typing.
    EXPECT_TRUE(done->isEnabled());
    for (const QString &blank : {QString(), QStringLiteral("   ")}) {
        editor->textField()->setText(blank);
        EXPECT_FALSE(done->isEnabled());
        // Called directly, past the disabled button: the action itself must refuse a blank text,
        // hand nothing back and leave the editor on top.
        editor->finishAction();
        EXPECT_FALSE(handed.isValid());
        EXPECT_EQ(nav->topViewController(), editor);
    }
    // The leading space must survive. Trimming decides only whether the name is blank; what is
    // handed back is the text as typed.
    editor->textField()->setText(QStringLiteral(" 研发中心"));
    EXPECT_TRUE(done->isEnabled());
    editor->finishAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(handed.toString(), QStringLiteral(" 研发中心"));
    EXPECT_NE(nav->topViewController(), editor);
}

TEST_F(DepartmentEditingTest, TheNameEditorsTextKeepsItsInsetOnceLaidOutAndWhileEdited)
{
    auto *editor = push<DepartmentNameEditViewController>(
        DepartmentNameEditViewController::kIdentifier,
        [](DepartmentNameEditViewController *screen) { screen->setProperty("departmentName", QStringLiteral("研发")); });
    ASSERT_TRUE(editor);
    TextField *field = editor->textField();
    // One pixel more width forces a resize, and with it a layout pass. The margins are checked
    // after that and not just as first set.
    field->resize(field->width() + 1, field->height());
    ScreenTestHelpers::settle();
    EXPECT_GE(field->textMargins().left(), 15);
    EXPECT_GE(field->textMargins().right(), 15);
    // Starting to edit is a second moment at which the margins could be reset, so both sides are
    // measured again.
    field->becomeFirstResponder();
    ScreenTestHelpers::settle();
    EXPECT_GE(field->textMargins().left(), 15);
    EXPECT_GE(field->textMargins().right(), 15);
}

TEST_F(DepartmentEditingTest, TheNameEditorsFieldStandsOutFromThePage)
{
    // No name is handed in, so the field holds no text that could colour the sampled pixel.
    auto *editor = push<DepartmentNameEditViewController>(DepartmentNameEditViewController::kIdentifier);
    ASSERT_TRUE(editor);
    TextField *field = editor->textField();
    ASSERT_TRUE(field->isVisible());
    EXPECT_GE(field->width(), editor->width() - 30);
    // Beside the placeholder, and below the field, as the eye sees them.
    const QImage shown = editor->grab().toImage();
    // Brings the field's rectangle into the editor's coordinates, which are those of the grabbed
    // picture.
    const QRect box(field->mapTo(editor, QPoint(0, 0)), field->size());
    // Sampled 25 pixels inside the right edge at half height; the page colour is taken 40 pixels
    // below the field's lower edge.
    const QColor inField = shown.pixelColor(box.right() - 25, box.center().y());
    const QColor page = shown.pixelColor(box.center().x(), box.bottom() + 40);
    EXPECT_EQ(inField, QColor(Qt::white));
    EXPECT_NE(inField, page);
}

TEST_F(DepartmentEditingTest, CreatingSendsNameParentAndMembersAndStoresWhatTheServerAnswered)
{
    struct Case {
        const char *name;
        bool withParent;
        QStringList mids;
    };
    // The second case names m3 before m2, so a list sent in sorted order would be told apart from
    // one sent in the order of addition.
    const Case cases[] = {{"top level, nobody", false, {}}, {"under 研发, two members", true, {QStringLiteral("m3"), QStringLiteral("m2")}}};
    // The first case gets id 50 and the second 51. A row left by the first pass cannot pass for
    // the result of the second.
    qint64 nextId = 50;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = nextId++;
        // The reply trims the name, " 平台组 " to "平台组", so the stored name shows whether the answer
        // or the typed input was kept. id and c are captured by value because the handler outlives
        // this pass of the loop.
        gateway.on(366, [id, c](const GatewayRequest &r) {
            return accepted(QJsonObject{{QStringLiteral("departmentId"), id},
                                        {QStringLiteral("departmentName"), r.value(QStringLiteral("departmentName")).trimmed()},
                                        {QStringLiteral("parentId"), c.withParent ? 1 : 0}});
        });
        QVariant made;
        auto *screen = push<DepartmentCreateViewController>(
            DepartmentCreateViewController::kIdentifier, [&made, c](DepartmentCreateViewController *s) {
                // Without this property the screen creates a top-level department.
                if (c.withParent)
                    s->setProperty("fatherDepart", QVariant::fromValue(DepartmentData::departmentDataWithDpId(1)));
                s->setFinishActionCallback([&made](const QVariant &d) { made = d; });
            });
        ASSERT_TRUE(screen);
        // Written straight into the screen's department, without going through the name editor.
        screen->department()->departmentName = QStringLiteral(" 平台组 ");
        screen->_addContacts(people(c.mids), nullptr);
        screen->subitAction();
        // The answer comes back asynchronously. The request and the rows are looked at only once
        // the finish callback has run.
        ASSERT_TRUE(waitUntil([&made] { return made.isValid(); }, 5000));
        const auto request = gateway.lastRequest(366);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->value(QStringLiteral("departmentName")), QStringLiteral(" 平台组 "));
        // At top level the request value is empty and not "0". The 0 in the stored row comes from
        // the answer.
        EXPECT_EQ(request->value(QStringLiteral("parentId")), c.withParent ? QStringLiteral("1") : QString());
        // In the order of addition; none: no field.
        EXPECT_EQ(request->value(QStringLiteral("mids")), c.mids.join(QLatin1Char(',')));
        const auto stored = DepartmentData::departmentDataWithDpId(id);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->departmentName, QStringLiteral("平台组"));
        EXPECT_EQ(stored->parentId, c.withParent ? 1 : 0);
        // The answer carries no status, so the 1 is set on the client's side.
        EXPECT_EQ(stored->status, 1);
        for (const QString &mid : c.mids) {
            // The members' own rows follow: new id, and the name as the server trimmed it. In the
            // first case there is nobody to check.
            EXPECT_EQ(storedMember(mid)->departmentId, id) << qPrintable(mid);
            EXPECT_EQ(storedMember(mid)->departmentName, QStringLiteral("平台组"));
        }
        // Nobody else moved in the cached list.
        for (const auto &colleague : cachedColleagues())
            if (!c.mids.contains(colleague->mid)) {
                EXPECT_NE(colleague->departmentId, id) << qPrintable(colleague->mid);
            }
        // Leaving the screen may still be under way when the callback runs, so the top page is
        // checked after settling.
        ScreenTestHelpers::settle();
        EXPECT_NE(nav->topViewController(), screen);
    }
}

TEST_F(DepartmentEditingTest, ARefusedCreationShowsTheMessageStoresNothingAndKeepsTheInput)
{
    gateway.on(366, [](const GatewayRequest &) { return refusal(QStringLiteral("没有权限")); });
    bool told = false;
    auto *screen = push<DepartmentCreateViewController>(DepartmentCreateViewController::kIdentifier,
                                                        [&told](DepartmentCreateViewController *s) {
                                                            // Must stay silent: the callback is the sign of
                                                            // success to whoever opened the screen.
                                                            s->setFinishActionCallback([&told](const QVariant &) { told = true; });
                                                        });
    ASSERT_TRUE(screen);
    screen->department()->departmentName = QStringLiteral("平台组");
    // After both additions the list is m2, m3, m2, since adding does not drop a repeated member.
    screen->_addContacts(people({QStringLiteral("m2"), QStringLiteral("m3")}), nullptr);
    screen->_addContacts(people({QStringLiteral("m2")}), nullptr);
    // The same member twice: removing him takes the first entry only.
    screen->_deleteContact(people({QStringLiteral("m2")}).first());
    // The first m2 is gone, which leaves m3, m2. An implementation removing both would leave one
    // entry.
    ASSERT_EQ(screen->contacts().size(), 2);
    EXPECT_EQ(screen->contacts().first()->mid, QStringLiteral("m3"));
    screen->subitAction();
    // The toast proves that the refusal has arrived. Without this wait the checks for "nothing
    // stored" would pass before there was an answer to react to.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("没有权限"); }, 5000));
    EXPECT_FALSE(told);
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_EQ(screen->department()->departmentName, QStringLiteral("平台组"));
    EXPECT_EQ(screen->contacts().size(), 2);
    // Counted by name, because a refused creation has no id to look for.
    EXPECT_EQ(hub.dbModule()->rowCount<DepartmentData>(QVRDBWhere(QStringLiteral("departmentName='平台组'"))), 0);
    EXPECT_EQ(storedMember(QStringLiteral("m2"))->departmentId, 0);
}
