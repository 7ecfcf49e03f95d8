/*
 * Builds a new outgoing message for a chat or a discussion from a message or a file record, and
 * runs the dialogue that forwards one message to one person. Both builders sort the item by
 * dynamic casts, have the target's module create the message with the source's content type, then
 * fill the fields that side reads. In the interactive run forwardMessage stores the message and
 * callback, the picker's answer stores the person, and the alert's answer reaches alertClicked,
 * which builds and sends. The instance refers to itself through m_self meanwhile, while its
 * callbacks hold weak pointers.
 */
#include "ForwardTool.h"

#include "Core/Model/File/PelmoFileModel.h"
#include "Foundation/QVRJSONDeserializingString.h"
#include "Foundation/QVRJSONSerializingDictionary.h"
#include "Profession/Chat/ChatModule.h"
#include "Profession/Chat/ChatRegistration.h"
#include "Profession/Message/Model/TalkData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/DiscussRegistration.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"

#include "ui/AlertView.h"
#include "ui/ViewController.h"

namespace {

// Unreadable JSON reads as an empty map: every key then gives an empty value.
QVariantMap jsonMap(const QString &text)
{
    return QVRJSONDeserializingString::objectFromJSONString(text).toMap();
}

QString jsonText(const QVariantMap &map)
{
    return QVRJSONSerializingDictionary::QVRJSONString(map);
}

// A file record read from JSON text; an empty record when it is none.
std::shared_ptr<PelmoFileModel> fileFrom(const QString &text)
{
    return QVRJsonModel::objectFromDictionary<PelmoFileModel>(jsonMap(text));
}

// Six decimals, so 1.5 becomes "1.500000". A chat message keeps the ratio as text, and
// forwardMessageToDiscuss turns it back with toFloat.
QString ratioText(float ratio)
{
    return QString::asprintf("%f", double(ratio));
}

// Only the values present: a missing key stays out of the new place.
void copyKey(QVariantMap &to, const QString &toKey, const QVariantMap &from, const QString &fromKey)
{
    const auto it = from.constFind(fromKey);
    // A key holding a null value counts as absent, so no null entry reaches the rebuilt place.
    if (it != from.cend() && !it->isNull())
        to.insert(toKey, *it);
}

// A file record becomes a file message; -1 for an item of neither kind.
int newContentType(const std::shared_ptr<PelmoFileModel> &file, const std::shared_ptr<PelmoIMModel> &message)
{
    // The file test comes first, so a record needs no content type of its own. A null item fails
    // both casts and also gives -1, which makes the builders return null.
    if (file)
        return PelmoIMModel::File;
    return message ? message->contentType : -1;
}

}  // namespace

std::shared_ptr<TalkData> ForwardTool::forwardMessageToFriend(const Item &item, const QString &mid)
{
    const auto module = ChatRegistration::chatModule();
    const auto file = std::dynamic_pointer_cast<PelmoFileModel>(item);
    const auto message = std::dynamic_pointer_cast<PelmoIMModel>(item);
    const int type = newContentType(file, message);
    if (!module || type < 0)
        return nullptr;
    auto out = module->createIMModel(mid, type);
    // From here at least one of file and message is set. The most specific kinds are tested first,
    // so the last branch can use message without a test.
    if (const auto discuss = std::dynamic_pointer_cast<DiscussProgressData>(item)) {
        switch (discuss->contentType) {
        case PelmoIMModel::Image:
        case PelmoIMModel::Voice: {
            // A discussion keeps an image or voice as a file record in JSON. A chat wants the bare
            // address in content, with the ratio and play time in fields of their own.
            const auto record = fileFrom(discuss->content);
            out->content = record->url;
            out->picRadio = ratioText(record->picRadio());
            out->vs = float(record->playTime);
            break;
        }
        case PelmoIMModel::Place: {
            const QVariantMap place = jsonMap(discuss->locusContent);
            QVariantMap chat;
            // Renames the coordinates: pointx 31.2 and pointy 121.5 become lat 31.2 and lon 121.5.
            // The two address fields of a discussion shrink to the single addr of a chat.
            copyKey(chat, QStringLiteral("lat"), place, QStringLiteral("pointx"));
            copyKey(chat, QStringLiteral("lon"), place, QStringLiteral("pointy"));
            // The district name when there is one, else the street address.
            QString addr = place.value(QStringLiteral("adName")).toString();
            if (addr.isEmpty())
                addr = place.value(QStringLiteral("addr")).toString();
            if (!addr.isEmpty())
                chat.insert(QStringLiteral("addr"), addr);
            out->content = jsonText(chat);
            break;
        }
        case PelmoIMModel::Link:
            out->content = discuss->link;
            break;
        default:
            out->content = discuss->content;
            break;
        }
    } else if (file) {
        out->vs = float(file->playTime);
        out->picRadio = ratioText(file->picRadio());
        // The whole record goes into content as JSON, the form the default branch of
        // forwardMessageToDiscuss parses again.
        out->content = jsonText(file->toDictionary());
    } else if (const auto talk = std::dynamic_pointer_cast<TalkData>(item)) {
        out->type = talk->type;
        out->vs = talk->vs;
        out->picRadio = talk->picRadio;
        out->content = talk->content;
    } else {
        out->content = message->content;
    }
    return out;
}

std::shared_ptr<DiscussProgressData> ForwardTool::forwardMessageToDiscuss(const Item &item, const QString &dId)
{
    const auto module = DiscussRegistration::discussModule();
    const auto file = std::dynamic_pointer_cast<PelmoFileModel>(item);
    const auto message = std::dynamic_pointer_cast<PelmoIMModel>(item);
    const int type = newContentType(file, message);
    if (!module || type < 0)
        return nullptr;
    auto out = module->createIMModel(dId, type);
    if (const auto discuss = std::dynamic_pointer_cast<DiscussProgressData>(item)) {
        out->content = discuss->content;
        out->files = discuss->files;
        out->source = discuss->source;
        out->fileId = discuss->fileId;
        out->link = discuss->link;
        out->locusContent = discuss->locusContent;
        out->readId = discuss->readId;
        // The content of a text is plain words and a place lives in locusContent, so neither is
        // parsed as a file record. The other types get sendFile from the content, and their play
        // time from that record.
        if (discuss->contentType != PelmoIMModel::Text && discuss->contentType != PelmoIMModel::Place) {
            out->sendFile = fileFrom(discuss->content);
            out->vs = float(out->sendFile->playTime);
        }
    } else if (file) {
        out->vs = float(file->playTime);
        // The new message shares the record with the item instead of copying it, so a later change
        // to one shows in the other.
        out->sendFile = file;
    } else {
        switch (message->contentType) {
        case PelmoIMModel::Text:
            out->content = message->content;
            break;
        case PelmoIMModel::Image:
        case PelmoIMModel::Voice: {
            // The reverse of the chat direction: address, play time and ratio are packed into one
            // record, which goes out as JSON in content and stays at hand in sendFile. The int
            // cast drops a fraction, so 3.7 is recorded as 3 while vs keeps the message's value.
            auto record = std::make_shared<PelmoFileModel>();
            record->url = message->content;
            record->playTime = int(message->vs);
            const auto talk = std::dynamic_pointer_cast<TalkData>(item);
            // The ratio is a TalkData field. Another message kind, or text that is no number,
            // gives 0.
            record->setPicRadio(talk ? talk->picRadio.toFloat() : 0.0f);
            out->content = jsonText(record->toDictionary());
            out->sendFile = record;
            out->vs = message->vs;
            break;
        }
        case PelmoIMModel::Place: {
            const QVariantMap chat = jsonMap(message->content);
            QVariantMap place;
            copyKey(place, QStringLiteral("pointx"), chat, QStringLiteral("lat"));
            copyKey(place, QStringLiteral("pointy"), chat, QStringLiteral("lon"));
            copyKey(place, QStringLiteral("addr"), chat, QStringLiteral("addr"));
            // The chat's one address fills both names, so forwarding the place back to a chat,
            // where adName is preferred, yields the same text.
            copyKey(place, QStringLiteral("adName"), chat, QStringLiteral("addr"));
            out->locusContent = jsonText(place);
            break;
        }
        case PelmoIMModel::Link:
            out->link = message->content;
            break;
        default:
            out->content = message->content;
            out->sendFile = fileFrom(message->content);
            out->vs = float(out->sendFile->playTime);
            break;
        }
    }
    return out;
}

void ForwardTool::forwardMessage(const std::shared_ptr<PelmoIMModel> &message, ViewController *owner, Sent callback)
{
    m_talk = message;
    m_callback = std::move(callback);
    // Needs an existing shared_ptr owner, otherwise shared_from_this throws. The lambdas below
    // hold weak pointers, so without this reference the tool would vanish as soon as the caller
    // dropped its own.
    m_self = shared_from_this();
    m_picker = std::make_shared<SelectSingleContactTool>();
    std::weak_ptr<ForwardTool> weak = weak_from_this();
    m_picker->operate(
        owner, [](SelectSingleContactInitObject &options) { options.showType = 3; },
        [weak](const SelectSingleContactTool::Person &person, NavContactViewController *picker) {
            const auto self = weak.lock();
            if (!self)
                return;
            // No person means the picking was given up: the picker closes, the tool lets go of
            // itself, and the callback is not called.
            if (!person) {
                if (picker)
                    picker->dismissViewController(true);
                self->m_self.reset();
                return;
            }
            self->m_controller = picker;
            self->m_friend = person;
            auto *alert = new AlertView(kConfirmTitle, person->displayName(), kNo, {kYes});
            alert->setHandler([weak](int, const QString &title) {
                if (const auto tool = weak.lock())
                    tool->alertClicked(title);
            });
            alert->show();
        });
}

// Any title but kYes returns with m_self still set, so the tool is there for the next pick, which
// replaces m_friend and asks again.
void ForwardTool::alertClicked(const QString &buttonTitle)
{
    // "否" leaves the people picker open for another choice.
    if (buttonTitle != kYes || !m_friend)
        return;
    const auto module = ChatRegistration::chatModule();
    const auto out = forwardMessageToFriend(m_talk, m_friend->mid);
    if (module && out) {
        // The completion captures copies of the message and callback and not the tool, because
        // m_self is reset below and the send may finish after the tool is gone.
        Sent callback = m_callback;
        module->sendMessage(out, QVariant(), [out, callback] {
            ChatModule::updatePelmoList(out);
            if (callback)
                callback(out);
        });
    }
    if (m_controller)
        m_controller->dismissViewController(true);
    // This may drop the last lasting reference. The alert's handler still holds its locked pointer
    // until the call returns, so members must not be used after that.
    m_self.reset();
}
