/*
 * Loads approvals page by page and keeps them in one list. Refresh and load-more share load(),
 * which sends the request and hands a successful answer to take(); that replaces or extends the
 * list and writes the approvals still waiting for a decision to the database. The request holds
 * the list only weakly, so a screen may drop it while an answer is on its way. On failure the held
 * records stay as they were.
 */
#include "ApprovalArray.h"

#include "ApprovalData.h"
#include "ApprovalStore.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/NetErrorHandle.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Network/QVRNetErrorModel.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"
#include "ui/Window.h"

namespace {

void toastOnKeyWindow(const QString &text)
{
    DialogUtil::sharedInstance()->showDlgTextOnly(Window::keyWindow(), text);
}

// A function-local static, so the default toast is in place on first use, whatever the order of
// static initialisation.
ApprovalArray::ShowText &showText()
{
    static ApprovalArray::ShowText show = toastOnKeyWindow;
    return show;
}

}  // namespace

ApprovalArray::ApprovalArray() = default;
ApprovalArray::~ApprovalArray() = default;

std::shared_ptr<ApprovalArray> ApprovalArray::newApprovalArrayWithownerType(quint64 type)
{
    // The list has to be owned by a shared_ptr: load() relies on weak_from_this(), which would be
    // empty otherwise, and its answers would then be dropped.
    auto list = std::make_shared<ApprovalArray>();
    list->root = true;
    list->ownerType = type;
    return list;
}

QString ApprovalArray::mTypeOf(quint64 type)
{
    switch (type) {
    case kMine: return QStringLiteral("1");
    case kToApprove: return QStringLiteral("2");
    default: return QStringLiteral("3");
    }
}

int ApprovalArray::defaultPageSize()
{
    return QVRScreen::width() == 414 ? 20 : 14;
}

void ApprovalArray::setShowText(ShowText show)
{
    showText() = show ? std::move(show) : ApprovalArray::ShowText(toastOnKeyWindow);
}

void ApprovalArray::addObject(const QVariant &object)
{
    // A value that decodes to another model type becomes null in the cast, and the other overload
    // ignores null.
    addObject(std::dynamic_pointer_cast<ApprovalData>(QVRJsonModel::modelFromValue(object)));
}

void ApprovalArray::addObject(const std::shared_ptr<ApprovalData> &approval)
{
    if (approval)
        m_datas.append(approval);
}

void ApprovalArray::refreshRootApprovalsFromServer(Completion complete, const QString &coId, const QVariant &count)
{
    load(true, std::move(complete), coId, count);
}

void ApprovalArray::loadRootApprovalsFromServer(Completion complete, const QString &coId, const QVariant &count)
{
    load(false, std::move(complete), coId, count);
}

void ApprovalArray::load(bool refresh, Completion complete, const QString &coId, const QVariant &count)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    // Here the completion runs before the method returns, so callers must be ready for a
    // synchronous call.
    if (!network) {
        if (complete)
            complete(false);
        return;
    }
    auto param = ServiceParam::param(kListRequest, coId);
    // Remembered at sending time, because take() must know whether this request asked for a first
    // page even if records were added meanwhile.
    const bool wasEmpty = m_datas.isEmpty();
    // The last held record is the paging cursor: its id and both statuses go along. A refresh or
    // an empty list sends none of them and so asks for the first page.
    if (!refresh && !wasEmpty) {
        const auto &last = m_datas.last();
        // Ids are 64-bit: paging continues past 2^31.
        param->setNextId(last->aId.toLongLong());
        param->put(QStringLiteral("aStatus"), QString::number(last->aStatus));
        param->put(QStringLiteral("dStatus"), QString::number(last->dStatus));
    }
    // An invalid, zero or negative count falls back to the default, so 0 gives 14 or 20 depending
    // on the screen width.
    const int size = count.isValid() && count.toInt() > 0 ? count.toInt() : defaultPageSize();
    param->setSize(size);
    param->put(QStringLiteral("mType"), mTypeOf(ownerType));
    const std::weak_ptr<ApprovalArray> weak = weak_from_this();
    network->baseNetworkTask(
        param,
        [weak, complete, refresh, wasEmpty, coId](const QVRResponsePtr &response) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const QVariant list = answer ? answer->list : QVariant();
            int got = 0;
            // If the list is gone, nothing is stored and got stays 0, but the completion still
            // runs.
            if (const auto self = weak.lock()) {
                self->lastLoadFailed = false;
                got = self->take(refresh, wasEmpty, list, coId);
            }
            // False also means an empty page; lastLoadFailed tells that apart from a failed
            // request.
            if (complete)
                complete(got > 0);
        },
        [weak, complete](const QVRResponsePtr &error) {
            if (const auto self = weak.lock())
                self->lastLoadFailed = true;
            if (complete)
                complete(false);
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            // The server's own message wins; the connection text is used only for a network error
            // without one.
            if (answer && !answer->msg.isEmpty() && showText())
                showText()(answer->msg);
            else if (std::dynamic_pointer_cast<QVRNetErrorModel>(error) && showText())
                showText()(NetErrorHandle::kConnectionText);
        });
}

int ApprovalArray::take(bool refresh, bool wasEmpty, const QVariant &list, const QString &given)
{
    // Without a company of the screen the pending rows are the current company's.
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    const QString coId = given.isEmpty() && hub ? hub->coId() : given;
    // Cleared only now that an answer has arrived, so a failed refresh leaves the old records
    // visible.
    if (refresh)
        m_datas.clear();
    hasMore = false;
    QVRDBMapper *db = ApprovalStore::db();
    const auto approvals = RecordJson::decodeList<ApprovalData>(list);
    // Only a first page clears the stored rows. Doing it for a later page would delete the pending
    // approvals that earlier pages had just stored.
    if (ownerType == kToApprove && (refresh || wasEmpty) && db)
        db->deleteWithClass(QVRRecordClass::of<ApprovalData>(),
                            QVRDBWhere(QStringLiteral("userMid=? and temp=0 and coId=?"), {ApprovalStore::me(), coId}));
    QList<QVRRecordPtr> pending;
    for (const auto &approval : approvals) {
        // Company, member and temp are parts of the primary key, so they must be set before the
        // insert below.
        if (!coId.isEmpty())
            approval->setCoId(coId);
        approval->setUserMid(ApprovalStore::me());
        approval->temp = false;
        // Status 1 with decision 12 is stored; status 1 with decision 13 is already decided and
        // only joins the list in memory.
        if (approval->aStatus == ApprovalData::kInProgress && approval->dStatus == ApprovalData::kPending)
            pending.append(approval);
        m_datas.append(approval);
    }
    if (db && !pending.isEmpty())
        db->insertArrayToDB(pending);
    return int(approvals.size());
}
