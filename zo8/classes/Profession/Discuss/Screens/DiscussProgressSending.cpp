// Sending and the bubble actions of the discussion chat screen.

#include "DiscussProgressViewController.h"

#include "DiscussChatSupport.h"

#include "Profession/Chat/InputBar/FaceToolBar.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Contact/Picker/AtContactTool.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/DiscussRegistration.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "component/text/UIExpandingTextView.h"
#include "component/text/UIExpandingTextViewInternal.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRJSONSerializingDictionary.h"

using namespace DiscussChatSupport;

// The pointer does not own the module and is null while no discussion module is registered.
PelmoIMModule *DiscussProgressViewController::currentIMModule() const
{
    return DiscussRegistration::discussModule().get();
}

// Creates an empty message of the given type for this discussion, and is the way text and envelope
// messages begin. Returns null without a module or when the module makes none, so callers must
// check the result.
ChatDisplayBaseViewController::Message DiscussProgressViewController::newTalkDataFotType(int contentType) const
{
    const auto module = DiscussRegistration::discussModule();
    if (!module)
        return nullptr;
    auto message = module->createIMModel(dId(), contentType);
    if (!message)
        return nullptr;
    // The discussion's company: a row opened from another company's
    // conversation must not take the current one.
    const QString company = screenCoId().isEmpty() && tkData ? tkData->coId() : screenCoId();
    // With neither a screen company nor a discussion record, the message keeps the company the
    // module gave it.
    if (!company.isEmpty())
        message->setCoId(company);
    return message;
}

// Sends the typed text with its mentions. False means nothing was handed to sendMessage: the text
// was empty or no message could be made.
bool DiscussProgressViewController::sendTextAction(const QString &text)
{
    if (!NSStrUtil::notEmptyOrNull(text))
        return false;
    const auto message = std::dynamic_pointer_cast<DiscussProgressData>(newTalkDataFotType(PelmoIMModel::Text));
    if (!message)
        return false;
    message->content = text;
    QTextEdit *input = faceToolBar() ? faceToolBar()->textView()->internalTextView() : nullptr;
    // The mention text is built from the contacts picked so far, so it must be read before clear()
    // below forgets them. Without an input view it is worked out from the plain text.
    message->atString = input ? m_atContactTool->getAtStringWithTextView(input) : m_atContactTool->getAtString(text);
    // The bar's text may hold emoji codes the view gives back the same way.
    if (message->atString.isEmpty())
        message->atString = text;
    sendMessage(message);
    m_atContactTool->clear();
    return true;
}

// Writes the place into the message as a JSON object, leaving out empty fields: a place with just
// addr "A" and city "B" gives those two keys. A missing place or a message of another class
// changes nothing.
void DiscussProgressViewController::packagePlace(const std::shared_ptr<PelmoAddressModel> &place, const Message &message)
{
    auto *progress = dynamic_cast<DiscussProgressData *>(message.get());
    if (!place || !progress)
        return;
    QVariantMap object;
    const std::pair<const char *, QString> fields[] = {
        {"addr", place->addr},     {"adName", place->adName}, {"prov", place->prov},
        {"city", place->city},     {"dist", place->dist},     {"street", place->street},
        {"stNum", place->stNum},   {"pointx", place->pointx}, {"pointy", place->pointy},
    };
    for (const auto &[key, value] : fields) {
        if (!value.isEmpty())
            object.insert(QString::fromLatin1(key), value);
    }
    progress->locusContent = QVRJSONSerializingDictionary::QVRJSONString(object);
}

void DiscussProgressViewController::packageURL(const PelmoURLModelPtr &link, const Message &message)
{
    auto *progress = dynamic_cast<DiscussProgressData *>(message.get());
    if (link && progress)
        progress->link = QVRJSONSerializingDictionary::QVRJSONString(link->toLinkDictionary());
}

bool DiscussProgressViewController::couldDeleteForData(const Message &message) const
{
    return message && couldDelete(*message, tkData.get());
}

// Opens the member picker when an @ is typed at the end of the text. "hi" to "hi@" opens it; "hi@"
// to "hi@@" does not, as the text already ended with @; deleting from "hi@a" to "hi@" does not, as
// the text became shorter. Text set before the screen first appeared opens nothing.
void DiscussProgressViewController::toolBarTextChange(FaceToolBar *bar, const QString &text)
{
    QTextEdit *input = bar ? bar->textView()->internalTextView() : nullptr;
    if (input)
        m_atContactTool->textViewDidChange(input);
    const qint64 length = text.size();
    if (!text.isEmpty() && hasDidAppear && lastInputLength < length && input) {
        const QChar typed = text.back();
        const bool afterAt = !lastText.isEmpty() && lastText.back() == QLatin1Char('@');
        if (typed == QLatin1Char('@') && !afterAt) {
            // The keyboard is put away before the picker comes up.
            bar->textView()->resignFirstResponder();
            const auto members = tkData ? tkData->getJoinMansExcludeSelf() : QList<std::shared_ptr<ContactData>>();
            m_atContactTool->atContact(this, input, members, 4, nullptr);
        }
    }
    // Remembered on each change, also when no picker opened, because the next call compares
    // against these two.
    lastText = text;
    lastInputLength = length;
}

void DiscussProgressViewController::talkTableCellDeleteAction(KDTalkTableViewCell *, const Message &message)
{
    withdrawOrDelete(message);
}

void DiscussProgressViewController::talkTableCellChehuiAction(KDTalkTableViewCell *, const Message &message)
{
    withdrawOrDelete(message);
}

// Shared by the delete and the withdraw action. An unsent message is turned into a line at once; a
// sent one only after the server has agreed, so a refused request leaves the chat as it was.
void DiscussProgressViewController::withdrawOrDelete(const Message &message)
{
    const auto progress = std::dynamic_pointer_cast<DiscussProgressData>(message);
    if (!progress)
        return;
    // Never left this device: nothing to ask the server.
    if (progress->local) {
        _deleteProgress(progress);
        return;
    }
    QPointer<DiscussProgressViewController> self(this);
    requestWithdraw(*progress, this, [self, progress] {
        if (self)
            self->_deleteProgress(progress);
    });
}

// Replaces the message in the chat by a line instead of removing its row. The first matching row
// is changed and the search ends there.
void DiscussProgressViewController::_deleteProgress(const Progress &message)
{
    if (!message)
        return;
    for (const Message &row : std::as_const(chatArray)) {
        auto entry = std::dynamic_pointer_cast<DiscussProgressData>(row);
        if (!entry || entry->local != message->local)
            continue;
        // Unsent messages are matched by their local talkId, sent ones by the server's rpId. The
        // two kinds are not mixed, since a talkId and an rpId may hold the same number.
        const bool same = message->local ? entry->talkId == message->talkId
                                         : entry->rpId.toLongLong() == message->rpId.toLongLong();
        if (!same)
            continue;
        // Read before the change, because entry and message may be the same object.
        const bool own = message->fromSelf;
        turnIntoLine(*entry, own);
        // An unsent row is updated in its own stored record; for a sent one the line is stored
        // from the message passed in.
        if (entry->local) {
            entry->updateToStorage();
        } else {
            storeLine(*message, own);
        }
        reloadData(0);
        return;
    }
}

void DiscussProgressViewController::talkTableCellSendRetry(KDTalkTableViewCell *, const Message &message)
{
    const auto module = DiscussRegistration::discussModule();
    if (!module || !message)
        return;
    // A message with a readId goes out again through the read-message sending, any other through
    // the plain retry.
    if (!message->readId.isEmpty())
        module->sendMessageRead(message);
    else
        module->sendMessageRetry(message);
}

void DiscussProgressViewController::talkTableCellCreateTaskFor(KDTalkTableViewCell *, const Message &message)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    if (message)
        createTask(this, *message, dId(), hub ? hub->coId() : QString());
}

// A long press on a sender's picture mentions him in the input bar. Own messages use the login
// user's id. The member is looked up in the discussion's company, and nothing is inserted if he is
// not found there.
void DiscussProgressViewController::talkTableCellLongPressMlogo(KDTalkTableViewCell *, const Message &message)
{
    const auto *progress = dynamic_cast<const DiscussProgressData *>(message.get());
    if (!progress || !faceToolBar())
        return;
    const QString who = progress->fromSelf ? PelmoMainModuleProtocol::currentMid() : progress->mid;
    const auto member = DiscussData::memberContact(who, tkData ? tkData->coId() : screenCoId());
    if (member)
        m_atContactTool->at(member, faceToolBar()->textView()->internalTextView());
}
