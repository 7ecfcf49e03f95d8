// The settings and the member and status actions of the discussion
// information page.

#include "DiscussEditViewController.h"

#include "DiscussScreenSupport.h"
#include "DiscussTextEditors.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/DiscussRegistration.h"
#include "Profession/Discuss/Model/DiscussData.h"

#include "foundation/Dispatch.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/Switch.h"
#include "ui/TableView.h"

using namespace DiscussScreenSupport;

namespace {

std::shared_ptr<PelmoNetModule> network()
{
    // The module is fetched on each call and not stored in the page, so a request confirmed long
    // after the page opened still asks the main module for its current one.
    return PelmoMainModule::mainModule()->networkModule();
}

void confirm(const QString &title, const QString &message, const QString &ok, std::function<void()> action)
{
    // The alert answers later through this handler, which holds its own copies of ok and action.
    // The button is recognised by its title and not by its index, so ok must differ from "取消", or
    // a cancel would run the action too.
    auto *alert = new AlertView(title, message, QStringLiteral("取消"), {ok},
                                [ok, action](int, const QString &button) {
                                    if (button == ok && action)
                                        action();
                                });
    alert->show();
}

}  // namespace

// Writes one change into the signed-in account's stored copies of the discussion. More than one
// row can match, as the same dId can have a list row and a conversation copy, so the change runs
// on each row found. The record in memory is not touched here: callers set m_discuss or their
// captured record themselves.
void DiscussEditViewController::storeInOwnRows(const std::function<void(DiscussData &)> &change, bool listEntry) const
{
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    if (!db || !m_discuss)
        return;
    const auto module = DiscussRegistration::discussModule();
    // The callback captures the change, the flag and the module but not the page, so it needs
    // nothing from the page if the rows arrive later.
    db->searchCallback(QVRRecordClass::of<DiscussData>(),
                       QVRDBWhere(QStringLiteral("userMid=? and dId=?"), {me(), m_discuss->dId}), QString(), 0, 1000,
                       [change, listEntry, module](const QVRDBMapper::Records &rows) {
                           for (const auto &stored : rows) {
                               const auto row = std::dynamic_pointer_cast<DiscussData>(stored);
                               if (!row)
                                   continue;
                               // The change goes onto the stored row itself, not onto a copy of
                               // m_discuss, so the other values of that row, such as its temp
                               // mark, stay as they were.
                               change(*row);
                               row->updateToStorage();
                               if (listEntry && module)
                                   module->discussHaveEdit(row);
                           }
                       });
}

// --- title and memo

void DiscussEditViewController::editDiscussTitle()
{
    QPointer<DiscussEditViewController> self(this);
    pushScreen(QStringLiteral("DiscussTitleEditViewController"), [self](ViewController *screen) {
        if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen)) {
            comm->setFinishActionCallback([self](const QVariant &text) {
                if (self)
                    self->applyText(QStringLiteral("title"), text.toString());
            });
        }
        // The preparation runs inside pushScreen while the page is alive, so self needs no test
        // here. The finish callback above runs when the user is done, and therefore tests it.
        screen->setProperty("title", self->m_discuss ? self->m_discuss->title : QString());
    });
}

// Shows the new text at once and takes it back if the server refuses. With field "title" and "B"
// over "A", the record and the table show "B", the request carries title=B and edName=title, and a
// refusal restores "A". The stored rows change only after the server agrees.
void DiscussEditViewController::applyText(const QString &field, const QString &text)
{
    if (!m_discuss)
        return;
    // The title or the memo of a record.
    const bool title = field == QLatin1String("title");
    // The explicit reference return matters: without it the lambda would return a copy, and the
    // assignments through it would leave the record unchanged. One selector serves the edit, the
    // stored rows and the way back, so the three can't touch different fields.
    const auto valueOf = [title](DiscussData &row) -> QString & { return title ? row.title : row.content; };
    const QString previous = valueOf(*m_discuss);
    valueOf(*m_discuss) = text;
    m_tableView->reloadData();
    auto param = ServiceParam::param(kEditCode);
    param->put(field, text);
    param->put(QStringLiteral("edName"), field);
    param->put(QStringLiteral("dId"), m_discuss->dId);
    QPointer<DiscussEditViewController> self(this);
    // The shared pointer keeps the record alive until the answer, even if the page is closed
    // meanwhile.
    const auto record = m_discuss;
    network()->baseNetworkTask(
        param,
        [self, text, valueOf, title](const QVRResponsePtr &) {
            // Only a new title shows in the conversation list.
            if (self)
                self->storeInOwnRows([text, valueOf](DiscussData &row) { valueOf(row) = text; }, title);
        },
        [self, record, previous, valueOf](const QVRResponsePtr &error) {
            // The old text goes back before the page is tested, because the record can outlive the
            // page; the toast and the reload need the page itself.
            valueOf(*record) = previous;
            if (!self)
                return;
            toast(self, serverMessage(error));
            self->m_tableView->reloadData();
        });
}

void DiscussEditViewController::editDiscussRemark()
{
    QPointer<DiscussEditViewController> self(this);
    pushScreen(QStringLiteral("DiscussRemarkEditViewController"), [self](ViewController *screen) {
        if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen)) {
            comm->setFinishActionCallback([self](const QVariant &text) {
                if (self)
                    self->applyText(QStringLiteral("content"), text.toString());
            });
        }
        // Despite its name, the property "edit" is set when the user may not edit, or when there
        // is no record. This branch alone remembers the screen, so that loadDiscussDetail can show
        // a newer memo in it; a screen opened for editing is not registered here, and a reload
        // does not replace what is being typed.
        if (!self->m_discuss || !self->m_discuss->couldEdit()) {
            screen->setProperty("edit", QStringLiteral("edit"));
            // The cast gives null for a screen of another type, which loadDiscussDetail tests
            // before it calls showRemark.
            self->m_remarkScreen = qobject_cast<DiscussRemarkEditViewController *>(screen);
            self->m_remarkFollower = self->followerOn(screen);
        }
        screen->setProperty("remark", self->m_discuss ? self->m_discuss->content : QString());
    });
}

// --- the two switches; a refused value goes back on the record and the switch

void DiscussEditViewController::soundChange(bool on)
{
    if (!m_discuss)
        return;
    const QString previous = m_discuss->remind;
    // The record holds the setting as text: "2" for on and "1" for off. The display reads it as
    // "not 1".
    const QString value = on ? QStringLiteral("2") : QStringLiteral("1");
    m_discuss->remind = value;
    auto param = ServiceParam::param(kMuteCode);
    param->put(QStringLiteral("dId"), m_discuss->dId);
    param->put(QStringLiteral("remind"), value);
    QPointer<DiscussEditViewController> self(this);
    const auto record = m_discuss;
    network()->baseNetworkTask(
        param,
        [self, record, value](const QVRResponsePtr &) {
            if (self)
                self->storeInOwnRows([value](DiscussData &row) { row.remind = value; });
            // This stands outside the page test, so the module learns the accepted value even when
            // the page has closed. The dId comes from the captured record for the same reason.
            if (const auto module = DiscussRegistration::discussModule())
                module->changeDiscussRemind(value.toLongLong(), record->dId);
        },
        [self, record, previous](const QVRResponsePtr &error) {
            record->remind = previous;
            if (!self)
                return;
            toast(self, serverMessage(error));
            // Uses the same rule as cellForRow: "2" shows on and "1" off, while an empty value
            // converts to 0 and so also shows on.
            setSwitchQuietly(self->m_switchSound, previous.toLongLong() != 1);
        });
}

void DiscussEditViewController::couldAddManChange(bool on)
{
    if (!m_discuss)
        return;
    const int previous = m_discuss->addMan;
    // Here 1 means allowed and 2 not allowed, the reverse order of the sound setting. Readers test
    // for 1, so an unset value counts as not allowed.
    const int value = on ? 1 : 2;
    m_discuss->addMan = value;
    auto param = ServiceParam::param(kEditCode);
    param->put(QStringLiteral("dId"), m_discuss->dId);
    param->put(QStringLiteral("edName"), QStringLiteral("addMan"));
    param->put(QStringLiteral("addMan"), QString::number(value));
    QPointer<DiscussEditViewController> self(this);
    const auto record = m_discuss;
    network()->baseNetworkTask(
        param,
        [self, value](const QVRResponsePtr &) {
            if (self)
                self->storeInOwnRows([value](DiscussData &row) { row.addMan = value; });
        },
        [self, record, previous](const QVRResponsePtr &error) {
            record->addMan = previous;
            if (!self)
                return;
            toast(self, serverMessage(error));
            // The switch returns to what the restored record says: a previous 1 gives on, a
            // previous 2 gives off.
            setSwitchQuietly(self->m_switchCouldAddMan, previous == 1);
        });
}

// --- members

void DiscussEditViewController::_addContacts(const QList<Person> &people,
                                             const QList<std::shared_ptr<DepartmentData>> &,
                                             NavContactViewController *picker)
{
    // The picker closes before the tests below, so it also goes away when nobody was chosen or no
    // record exists.
    if (picker)
        picker->dismissViewController(true);
    if (!m_discuss || people.isEmpty())
        return;
    QPointer<DiscussEditViewController> self(this);
    addMembers(m_discuss, people, m_contacts, [self](const QVRResponsePtr &failure) {
        // A null failure means success. The notifications go out before the page is tested, so
        // other listeners hear of the new members even if this page has closed.
        if (!failure) {
            DiscussModule::postOnMain(DiscussModule::kReadProgressNotification);
            DiscussModule::postOnMain(DiscussModule::kMsgGroupNotification);
        }
        if (!self)
            return;
        if (failure)
            toast(self, serverMessage(failure));
        // The table reloads after either outcome, as the grid and the count are drawn from
        // m_contacts, which was handed to addMembers.
        self->m_tableView->reloadData();
    });
    m_tableView->reloadData();
}

// Hands the discussion to another member in three steps: pick one person, confirm, send. Unlike
// the switches, nothing changes on the record until the server agrees, so a refusal needs no way
// back.
void DiscussEditViewController::chargeManAction()
{
    if (!m_discuss)
        return;
    auto tool = std::make_shared<SelectSingleContactTool>();
    const auto source = m_discuss->getJoinMansExcludeSelf();
    QPointer<DiscussEditViewController> self(this);
    tool->operate(
        this,
        [source](SelectSingleContactInitObject &options) {
            options.title = QStringLiteral("转交会议管理员");
            options.scope = 4;
            options.selectSource = source;
        },
        [self](const Person &person, NavContactViewController *picker) {
            if (picker)
                picker->dismissViewController(true);
            if (!self || !person || !self->m_discuss)
                return;
            // person is a reference that belongs to this call, while the confirmation and the
            // answer come later, so they capture this copy.
            const Person chosen = person;
            confirm(QStringLiteral("提示"), QStringLiteral("你确定把会议管理员转交给%1吗?").arg(chosen->displayName()),
                    QStringLiteral("转交"), [self, chosen] {
                        // Page and record are tested again, as the page may have closed while the
                        // question was open.
                        if (!self || !self->m_discuss)
                            return;
                        auto param = ServiceParam::param(kHandOverCode);
                        param->put(QStringLiteral("prin"), chosen->mid);
                        param->put(QStringLiteral("dId"), self->m_discuss->dId);
                        const auto record = self->m_discuss;
                        network()->baseNetworkTask(
                            param,
                            [self, record, chosen](const QVRResponsePtr &) {
                                record->prinId = chosen->mid;
                                if (!self)
                                    return;
                                const QString prin = chosen->mid;
                                self->storeInOwnRows([prin](DiscussData &row) { row.prinId = prin; });
                                // This sends no request: it rebuilds the members, the grid's
                                // rights and the rows from m_discuss. The last button then reads
                                // "退出会议" instead of "删除会议", because prinId is no longer the user's
                                // own.
                                self->loadDataFromServer();
                            },
                            [self](const QVRResponsePtr &error) {
                                if (self)
                                    toast(self, serverMessage(error));
                            },
                            self);
                    });
        });
}

// --- status

void DiscussEditViewController::completeDiscuss()
{
    // Status 3 is the value that cellForRow takes as completed, so after success the button offers
    // the restart.
    sendStatus(kCompleteCode, 3, QStringLiteral("是否要结束该会议"));
}

void DiscussEditViewController::reStartDiscuss()
{
    sendStatus(kRestartCode, 2, QStringLiteral("是否要重启该会议"));
}

// Asks, sends and then records a change of status. The server gets just the dId, as the request
// code itself says which change is meant; status is the value written on the record and its stored
// rows once the server agrees.
void DiscussEditViewController::sendStatus(int code, int status, const QString &question)
{
    QPointer<DiscussEditViewController> self(this);
    confirm(question, QString(), QStringLiteral("确定"), [self, code, status] {
        if (!self || !self->m_discuss)
            return;
        auto param = ServiceParam::param(code);
        param->put(QStringLiteral("dId"), self->m_discuss->dId);
        const auto record = self->m_discuss;
        network()->baseNetworkTask(
            param,
            [self, record, status](const QVRResponsePtr &) {
                record->status = status;
                if (!self)
                    return;
                self->storeInOwnRows([status](DiscussData &row) { row.status = status; });
                // The button's title and the action bound to it were both chosen when the cell was
                // filled, so the row must be filled again after the status changes.
                self->m_tableView->reloadData();
            },
            nullptr, self);
    });
}

void DiscussEditViewController::leaveDisscus()
{
    if (!m_discuss)
        return;
    const QString coId = UIViewControllerPelmo::coId(this);
    // Manager and member go through the same deleteDiscuss call. The flag decides the question
    // asked here and whether the screen returned to is refreshed.
    const bool manager = m_discuss->prinId == me();
    const QString question = manager ? QStringLiteral("你确定删除此会议吗？")
                                     : QStringLiteral("退出当前会议后，将不再接收此会议信息");
    QPointer<DiscussEditViewController> self(this);
    confirm(question, QString(), QStringLiteral("确定"), [self, coId, manager] {
        const auto module = DiscussRegistration::discussModule();
        if (!self || !self->m_discuss || !module)
            return;
        const auto record = self->m_discuss;
        module->deleteDiscuss(record, [self, record, coId, manager](bool ok, const auto &answer) {
            if (!self)
                return;
            if (!ok) {
                // The answer may be null on a failure, in which case the toast gets an empty text.
                toast(self, answer ? answer->getErrorObject().toString() : QString());
                return;
            }
            record->mid = me();
            record->setCoId(coId);
            record->deleteToStorage();
            NavigationController *navigation = self->navigationController();
            const QList<ViewController *> stack = navigation ? navigation->viewControllers() : QList<ViewController *>();
            // Leaving skips the screen directly below as well. In a stack of list, conversation
            // and this page the index is 2, so the target is the list at 0. With index 1 there is
            // nothing two levels down and a plain pop is used; a page that is not in the stack
            // gives -1 and takes the same branch.
            const int index = int(stack.indexOf(self.data()));
            if (index < 2) {
                if (navigation)
                    navigation->popViewController(true);
            } else {
                ViewController *target = stack.at(index - 2);
                // A member's leaving refreshes whatever screen is returned to; a manager's
                // deletion refreshes it just when it is the "DiscussViewController".
                const bool refresh = !manager || target->objectName() == QLatin1String("DiscussViewController");
                if (refresh)
                    UIViewControllerPelmo::update(target);
                navigation->popToViewController(target, true);
                // The toast goes to the target, since this page is being popped. The title comes
                // from the captured record, which is still in memory after its row was deleted.
                toast(target, QStringLiteral("你已退出会议“%1”").arg(record->title));
            }
            // Posted after both ways back, but not after a refusal, which returned above.
            DiscussModule::postOnMain(QStringLiteral("PelmoDiscussDeleteGroupNotification"));
        });
    });
}
