/*
 * Gives the administration screens one path for requests and answers. A request goes out through
 * send, and its answer is read by listOf on success or errorText on failure; loadRange joins these
 * with rangeOf and toast. The functions keep no state of their own, and company, member and login
 * come from the hub at each call.
 */
#include "AttendAdminRequests.h"

#include "Core/Hub/AccountHooks.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRScreen.h"

#include "ui/ProgressHUD.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

namespace AttendAdminRequests {

// On false neither callback will run, so a caller that waits for one has to check the result.
bool send(const std::shared_ptr<ServiceParam> &param, Answer ok, Answer failed)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return false;
    network->baseNetworkTask(param, std::move(ok), std::move(failed));
    return true;
}

QVariantList listOf(const QVRResponsePtr &response)
{
    const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
    if (!answer)
        return {};
    QVariantList raw;
    if (answer->list.typeId() == QMetaType::QVariantList) {
        raw = answer->list.toList();
    } else {
        // Text that is not a JSON array gives an empty list. Entries that are not dictionaries are
        // dropped below, so [{"did":5},7] yields one entry.
        const QJsonDocument document = QJsonDocument::fromJson(answer->list.toString().toUtf8());
        raw = document.isArray() ? document.array().toVariantList() : QVariantList();
    }
    QVariantList out;
    for (const QVariant &entry : raw)
        if (entry.typeId() == QMetaType::QVariantMap)
            out.append(entry);
    return out;
}

QString errorText(const QVRResponsePtr &response)
{
    return response ? response->getErrorObject().toString() : QString();
}

void toast(QWidget *view, const QString &text)
{
    if (view && !text.isEmpty())
        ProgressHUD::showToast(view, text);
}

void adoptCompany(ViewController *screen)
{
    if (screen && UIViewControllerPelmo::coId(screen).isEmpty())
        UIViewControllerPelmo::setCoId(screen, PelmoMainModule::mainModule()->coId());
}

int pageSize()
{
    // The width must be exactly 414; a window 428 wide still gets 14.
    return QVRScreen::width() == 414 ? 20 : 14;
}

std::optional<qint64> ownRole(const QString &coId)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto &lookup = AccountHooks::shared().companyContactRole;
    const std::optional<qint64> stored = lookup ? lookup(hub->mid(), coId) : std::nullopt;
    // A stored role of 0 or less counts as unknown and falls through to the login. If the login
    // cannot help either, the stored value is returned as it was, so a caller can receive 0 as
    // well as nullopt.
    if (stored.value_or(0) > 0)
        return stored;
    // Colleague rows from the list sync carry no role; the login knows the
    // member's role in his current company.
    const auto user = hub->loginUser();
    if (user && user->coId() == coId && user->roleId > 0)
        return user->roleId;
    return stored;
}

Range rangeOf(const QVariantList &entries)
{
    Range range;
    // Tells an answered but empty range apart from a Range that was never filled.
    range.loaded = true;
    // One type 3 entry alone sets this flag. With a department entry beside it, wholeCompany is
    // still set and the department is still collected, but this stays false.
    range.soleWholeCompany =
        entries.size() == 1 && entries.first().toMap().value(QStringLiteral("type")).toInt() == 3;
    for (const QVariant &value : entries) {
        const QVariantMap entry = value.toMap();
        if (entry.value(QStringLiteral("type")).toInt() == 3) {
            range.wholeCompany = true;
            continue;
        }
        const QVariant did = entry.value(QStringLiteral("did"));
        // Checked before the conversion because toLongLong would turn a missing or empty id into
        // 0. A real 0 passes and is kept as "0".
        if (!did.isValid() || did.isNull() || did.toString().isEmpty())
            continue;
        range.departments.append(QString::number(did.toLongLong()));
    }
    return range;
}

void loadRange(const QString &coId, QWidget *view, std::function<void(const Range &range)> done,
               std::function<void()> failed)
{
    // Once the view is gone neither callback runs, so they may use the screen that owns it.
    QPointer<QWidget> shown(view);
    send(
        ServiceParam::param(2128, coId),
        [shown, done](const QVRResponsePtr &response) {
            if (shown && done)
                done(rangeOf(listOf(response)));
        },
        [shown, failed](const QVRResponsePtr &response) {
            if (!shown)
                return;
            toast(shown, errorText(response));
            if (failed)
                failed();
        });
}

}  // namespace AttendAdminRequests
