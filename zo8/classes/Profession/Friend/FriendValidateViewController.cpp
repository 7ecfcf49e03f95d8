/*
 * Shows a one-row form with a reason for the friend request and sends it to the server. The text
 * field is made in viewDidLoad() and moved into the row when the table asks for it. The send
 * button runs publishValidateAction(), which leaves the request to addFriendValidate() and reacts
 * to its completion: a failure is shown as a toast, a success is confirmed and the screen closes
 * after a short delay. That delay goes through a replaceable runner shared by all instances.
 */
#include "FriendValidateViewController.h"

#include "utils/ChosenFontScale.h"

#include "FriendRequests.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"

#include "foundation/Dispatch.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/UIStyle.h"

namespace {

// A static inside the function, made at the first use; while it is empty, runLater() takes the
// main queue.
FriendValidateViewController::Delay &delayRunner()
{
    static FriendValidateViewController::Delay delay;
    return delay;
}

void runLater(int ms, std::function<void()> block)
{
    if (delayRunner())
        delayRunner()(ms, std::move(block));
    else
        DispatchQueue::mainQueue()->after(ms, std::move(block));
}

}  // namespace

FriendValidateViewController::FriendValidateViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setScreenIdentifier(kIdentifier);
}

FriendValidateViewController::~FriendValidateViewController() = default;

TextField *FriendValidateViewController::speakingWho() const
{
    return m_speakingWho;
}

// Affects all screens of this type until it is set again; an empty Delay brings the main queue
// back.
void FriendValidateViewController::setDelay(Delay delay)
{
    delayRunner() = std::move(delay);
}

void FriendValidateViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("朋友验证"));
    m_speakingWho = new TextField(this);
    m_speakingWho->setObjectName(QStringLiteral("speakingWho"));
    PelmoMainModule *h = ContactRowSupport::hub();
    // The name stays empty without a hub or a logged-in user, and the field then starts with "我是"
    // alone.
    const QString name = h && h->loginUser() ? h->loginUser()->mName : QString();
    m_speakingWho->setText(QStringLiteral("我是%1").arg(name));
    m_speakingWho->setClearButtonMode(TextField::ViewMode::WhileEditing);
    // The button's handler may be kept longer than the screen, so it holds a guarded pointer.
    QPointer<FriendValidateViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("发送"), [self] {
        if (self)
            self->publishValidateAction();
    });
    tableView()->reloadData();
}

int FriendValidateViewController::numberOfRowsInSection(TableView *, int section)
{
    return section == 0 ? 1 : 0;
}

TableViewCell *FriendValidateViewController::cellForRow(TableView *, const IndexPath &)
{
    TableViewCell *cell = tableView()->dequeueReusableCell(QStringLiteral("reasonCell"));
    if (!cell) {
        cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("reasonCell"));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    }
    // The field is moved once per row widget; a later call for the same row leaves it alone, so
    // typed text and position are kept.
    if (m_speakingWho && m_speakingWho->parentWidget() != cell->contentView()) {
        // From here on the row's content view owns the field. setParent() hides a widget, hence
        // the show() below.
        m_speakingWho->setParent(cell->contentView());
        // Leaves 15 on both sides: a screen 375 wide gives a field of 345.
        m_speakingWho->setGeometry(15, 0, width() - 30, 44);
        m_speakingWho->show();
    }
    return cell;
}

int FriendValidateViewController::heightForHeaderInSection(TableView *, int)
{
    return 44;
}

QWidget *FriendValidateViewController::viewForHeaderInSection(TableView *, int section)
{
    if (section != 0)
        return nullptr;
    auto *header = new QWidget();
    auto *hint = new Label(header);
    hint->setObjectName(QStringLiteral("hint"));
    hint->setGeometry(15, 9, width() - 30, 30);
    hint->setTextFont(ChosenFontScale::font(13));
    // This constructor ignores the alpha part, so the colour is opaque although the number has
    // none.
    hint->setTextColor(QColor(0x909095));
    hint->setNumberOfLines(0);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hint->setText(QStringLiteral("你需要发送验证申请，等对方通过"));
    return header;
}

// Sends the request and handles its outcome. The completion may come after the screen was
// destroyed, so it tests the guarded pointer before touching anything.
void FriendValidateViewController::publishValidateAction()
{
    QPointer<FriendValidateViewController> self(this);
    addFriendValidate(m_mid, [self](bool success, const QVRResponsePtr &result) {
        if (!self)
            return;
        if (!success) {
            FriendRequests::toast(self, FriendRequests::failureMessage(result));
            return;
        }
        FriendRequests::toast(self, QStringLiteral("已发送"));
        // The wait leaves time to read the toast. The screen can go away meanwhile, so both it and
        // its navigation controller are tested again before closing.
        runLater(kCloseDelayMs, [self] {
            if (self && self->navigationController())
                self->navigationController()->dismissViewController(true);
        });
    });
}

// The completion is called even when the screen is gone, so it has to guard what it uses. Without
// a network module it runs before this method returns, with false and a null result.
void FriendValidateViewController::addFriendValidate(const QString &mid, Completion complete)
{
    auto param = FriendRequests::param(FriendRequests::kAsk);
    param->put(QStringLiteral("friendMemberId"), mid);
    param->put(QStringLiteral("joinReason"), m_speakingWho ? m_speakingWho->text() : QString());
    QPointer<FriendValidateViewController> self(this);
    m_request = FriendRequests::send(
        param, this,
        [self, complete](const QVRResponsePtr &response) {
            if (complete)
                complete(true, response);
            // Comes after the completion, which may have closed the screen; self is therefore
            // tested here and not at the start. A refusal does not reach this callback.
            if (self && self->finishActionCallback())
                self->finishActionCallback()(QVariant());
        },
        [complete](const QVRResponsePtr &error) {
            if (complete)
                complete(false, error);
        });
}
