/*
 * Creates the approval detail screen by its identifier and fills it through named properties, so
 * the screen's class need not be known here. The caller gets a screen not yet shown and must push
 * or delete it.
 */
#include "ApprovalDetailOpening.h"

#include "Profession/Approval/Model/ApprovalData.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "foundation/Log.h"

#include "ui/ViewController.h"

namespace {
ViewController *make()
{
    ViewController *detail = ControllerManager::instantiateViewControllerWithIdentifier(ApprovalDetailOpening::kIdentifier);
    if (!detail)
        Log::info(QStringLiteral("the approval detail screen is not part of this build; nothing opens"));
    return detail;
}
}  // namespace

ViewController *ApprovalDetailOpening::detailFor(const std::shared_ptr<ApprovalData> &approval)
{
    // A null approval skips make(), so the log line about the screen is not written for it.
    ViewController *detail = approval ? make() : nullptr;
    if (detail) {
        // The variant holds the base pointer type, so a reader takes out a QVRJsonModelPtr and
        // casts it down.
        detail->setProperty("data", QVariant::fromValue(QVRJsonModelPtr(approval)));
        UIViewControllerPelmo::setCoId(detail, approval->coId());
    }
    return detail;
}

ViewController *ApprovalDetailOpening::detailFor(const QString &aId, const QString &coId)
{
    ViewController *detail = make();
    if (detail) {
        detail->setProperty("aId", aId);
        UIViewControllerPelmo::setCoId(detail, coId);
    }
    return detail;
}
