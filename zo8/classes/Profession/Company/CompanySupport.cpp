/*
 * Gathers the request, message, navigation and database calls of the company screens into free
 * functions that keep no state of their own. Requests go out through FriendRequests, toasts and
 * pushes through AccountScreenSupport. The functions that touch stored data fetch the hub anew on
 * each call and work for the member it names at that moment; without a hub they do nothing or
 * return an empty list.
 */
#include "CompanySupport.h"

#include "Core/Company/PelmoCompanyLoader.h"
#include "Core/Hub/AccountHooks.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Utils/RegexUtil.h"
#include "Profession/Account/Screens/AccountScreenSupport.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Friend/FriendRequests.h"

#include "Foundation/NSStrUtil.h"
#include "UIKit/DialogUtil.h"
#include "foundation/Log.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QDate>
#include <QPointer>

namespace CompanySupport {

PelmoMainModule *hub()
{
    // The cast gives null when there is no main module or when it is of another type, so callers
    // test the result before using it.
    return dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
}

QVRHttpRequestPtr send(const std::shared_ptr<ServiceParam> &param, QWidget *overlay, Success success,
                       Failure failure)
{
    return FriendRequests::send(param, overlay, std::move(success), std::move(failure));
}

void findByNumber(ViewController *screen, const QString &number,
                  std::function<void(const std::shared_ptr<CoInfoData> &company)> found, std::function<void()> none)
{
    auto param = ServiceParam::param(kByNumber);
    param->put(QStringLiteral("coNo"), number);
    // The answer arrives after this function has returned, and the screen may be closed by then.
    // The QPointer turns null in that case, where a captured raw pointer would dangle.
    QPointer<ViewController> self(screen);
    send(
        param, screen,
        [self, found, none](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto companies = PelmoCompanyLoader::companiesOf(response, PelmoMainModuleProtocol::currentMid());
            // last() needs a non-empty list, so the empty case is split off first. With three
            // companies in the answer, found gets the third.
            if (companies.isEmpty())
                none();
            else
                found(companies.last());
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                toast(self, failureMessage(error));
        });
}

QString failureMessage(const QVRResponsePtr &result)
{
    return AccountScreenSupport::failureMessage(result);
}

void toast(QWidget *view, const QString &text)
{
    // The view test covers toastOnKeyWindow when there is no key window; the text test lets
    // callers pass failureMessage's result on unchecked, even when it is empty.
    if (view && !text.isEmpty())
        AccountScreenSupport::toast(view, text);
}

void toastOnKeyWindow(const QString &text)
{
    toast(Window::keyWindow(), text);
}

void alert(const QString &message)
{
    DialogUtil::showDlgAlert(message);
}

bool nameMatches(const QString &name)
{
    // The raw string leaves the backslashes to the regex engine, and fromUtf8 decodes the Chinese
    // punctuation in the set. The anchors make {2,20} count the whole name: one letter fails, two
    // pass, 21 fail.
    static const QString pattern = QString::fromUtf8(
        R"(^[\u4e00-\u9fa5a-zA-Z_0-9，,。.:; 、_\-“”\s《》()\（\）\[\]\{\}\*\#\&~!@#\$%\^`·￥《》<>|/]{2,20}$)");
    return RegexUtil::regex(pattern, name);
}

bool notEmpty(const QString &text)
{
    return NSStrUtil::notEmptyOrNull(text);
}

void showLogo(ImageView *view, const QString &address, const QString &placeholder)
{
    ContactRowSupport::showThumbnail(view, address, PelmoImage::imageNamed(placeholder));
}

void presentInNavigation(ViewController *from, const QString &identifier)
{
    if (!from)
        return;
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (!screen)
        return;
    // The screen becomes the first controller of the new stack, which is the condition
    // JoinCoViewController::backAction tests to dismiss rather than go back.
    from->presentViewController(new BaseNavViewController(screen), true);
}

void push(ViewController *from, ViewController *screen)
{
    AccountScreenSupport::push(from, screen);
}

QList<std::shared_ptr<CoInfoData>> storedCompanies()
{
    PelmoMainModule *h = hub();
    auto *db = h ? h->dbModule() : nullptr;
    if (!db)
        return {};
    return db->search<CoInfoData>(QVRDBWhere(QStringLiteral("userMid=?"), {h->mid()}), QString(), 0, 1000, true);
}

void deleteStoredCompany(const QString &coId)
{
    PelmoMainModule *h = hub();
    auto *db = h ? h->dbModule() : nullptr;
    // db is set only from a non-null hub, so this one test also covers h->mid(). Both conditions
    // matter: coId alone would also match a row of the same company stored for another member.
    if (db)
        db->deleteWithClass(QVRRecordClass::of<CoInfoData>(),
                            QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {h->mid(), coId}));
}

void clearAttendanceMarks()
{
    PelmoMainModule *h = hub();
    const auto &clear = AccountHooks::shared().clearAttendanceReminderMarks;
    if (!h)
        return;
    if (!clear) {
        Log::info(QStringLiteral("companies: no attendance reminders in this build; their marks stay"));
        return;
    }
    // The marks are picked by today's date and the hub's current coId, so a caller that switches
    // companies has to mind whether it calls this before or after the switch.
    clear(QDate::currentDate(), h->mid() + h->coId());
}

}  // namespace CompanySupport
