/*
 * Chooses the row class, reuse identifier and height for a message. Three groups are told apart in
 * a fixed order: the opened-envelope line, then the system line, then the bubbles by content type
 * and side. `reuseIdentifier`, `dequeueCell` and `heightForMessage` must all test in that order,
 * or a message could get a row of one class with the height of another.
 */
#include "KDTalkCellFactory.h"

#include "KDTalkTableViewFileCell.h"
#include "KDTalkTableViewImageCell.h"
#include "KDTalkTableViewPlaceCell.h"
#include "KDTalkTableViewReadCell.h"
#include "KDTalkTableViewRedevnCell.h"
#include "KDTalkTableViewSoundCell.h"
#include "KDTalkTableViewTextCell.h"
#include "KDTalkTableViewURLCell.h"
#include "KDTalkTableViewVedioCell.h"
#include "PelmoRedEvnOpenTableViewCell.h"
#include "PelmoSystemMsgTableViewCell.h"

#include "Profession/Message/Model/PelmoIMModel.h"

#include "ui/TableView.h"

namespace {
// The first half of a bubble's reuse identifier. An empty result marks a kind without a bubble
// row, and callers pass that on as "no row". A kind added here also needs a case in `dequeueCell`,
// whose default answers null.
QString stem(int contentType)
{
    switch (contentType) {
    case PelmoIMModel::Text:
        return QStringLiteral("text");
    case PelmoIMModel::Image:
        return QStringLiteral("image");
    case PelmoIMModel::Voice:
        return QStringLiteral("sound");
    case PelmoIMModel::Place:
        return QStringLiteral("place");
    case PelmoIMModel::Video:
        return QStringLiteral("vedio");
    case PelmoIMModel::File:
        return QStringLiteral("file");
    case PelmoIMModel::Link:
        return QStringLiteral("url");
    case PelmoIMModel::ReadNotice:
        return QStringLiteral("read");
    case PelmoIMModel::RedEnvelope:
        return QStringLiteral("redevn");
    default:
        return {};
    }
}

// Only received rows take the talk type, in step with `heightForMessage`, which adds room for the
// sender's name on that side alone.
template <class Left, class Right>
KDTalkTableViewCell *make(bool fromSelf, const QString &identifier, qint64 talkType)
{
    if (fromSelf)
        return new Right(identifier);
    return new Left(identifier, talkType);
}
}  // namespace

bool KDTalkCellFactory::isLine(const PelmoIMModel &message)
{
    // `universal` decides between the two lines for display type 1: empty means a system line
    // here, filled means an opened envelope. Content type DisplayText, which a withdrawn message
    // takes, is a line whatever its display type.
    return (message.displayType() == 1 && message.universal.isEmpty()) || message.contentType == PelmoIMModel::DisplayText;
}

bool KDTalkCellFactory::isOpenedEnvelopeLine(const PelmoIMModel &message)
{
    return message.contentType == PelmoIMModel::RedEnvelopeOpened
        || (message.displayType() == 1 && !message.universal.isEmpty());
}

QString KDTalkCellFactory::reuseIdentifier(const PelmoIMModel &message)
{
    // Tested before `isLine` because both can hold: an opened envelope with display type 1 and an
    // empty `universal` satisfies each, and must become the envelope line.
    if (isOpenedEnvelopeLine(message))
        return PelmoRedEvnOpenTableViewCell::kOpenIdentifier;
    if (isLine(message))
        return PelmoSystemMsgTableViewCell::kIdentifier;
    const QString name = stem(message.contentType);
    if (name.isEmpty())
        return {};
    // The side is part of the identifier, so a recycled row never changes sides: a received text
    // is "textLeftCell", an own one "textRightCell".
    return name + (message.fromSelf ? QStringLiteral("RightCell") : QStringLiteral("LeftCell"));
}

TableViewCell *KDTalkCellFactory::dequeueCell(TableView *table, const PelmoIMModel &message, qint64 talkType)
{
    const QString identifier = reuseIdentifier(message);
    if (identifier.isEmpty())
        return nullptr;
    // Identifiers map one to one to the classes built below, so a recycled row already has the
    // right class. It still shows its former message until the caller configures it.
    if (TableViewCell *cell = table->dequeueReusableCell(identifier))
        return cell;
    if (isOpenedEnvelopeLine(message))
        return new PelmoRedEvnOpenTableViewCell(identifier);
    if (isLine(message))
        return new PelmoSystemMsgTableViewCell(identifier);
    const bool self = message.fromSelf;
    switch (message.contentType) {
    case PelmoIMModel::Text:
        return make<KDTalkTableViewTextLeftCell, KDTalkTableViewTextRightCell>(self, identifier, talkType);
    case PelmoIMModel::Image:
        return make<KDTalkTableViewImageLeftCell, KDTalkTableViewImageRightCell>(self, identifier, talkType);
    case PelmoIMModel::Voice:
        return make<KDTalkTableViewSoundLeftCell, KDTalkTableViewSoundRightCell>(self, identifier, talkType);
    case PelmoIMModel::Place:
        return make<KDTalkTableViewPlaceLeftCell, KDTalkTableViewPlaceRightCell>(self, identifier, talkType);
    case PelmoIMModel::Video:
        return make<KDTalkTableViewVedioLeftCell, KDTalkTableViewVedioRightCell>(self, identifier, talkType);
    case PelmoIMModel::File:
        return make<KDTalkTableViewFileLeftCell, KDTalkTableViewFileRightCell>(self, identifier, talkType);
    case PelmoIMModel::Link:
        return make<KDTalkTableViewURLLeftCell, KDTalkTableViewURLRightCell>(self, identifier, talkType);
    case PelmoIMModel::ReadNotice:
        return make<KDTalkTableViewReadLeftCell, KDTalkTableViewReadRightCell>(self, identifier, talkType);
    case PelmoIMModel::RedEnvelope:
        return make<KDTalkTableViewRedevnLeftCell, KDTalkTableViewRedevnRightCell>(self, identifier, talkType);
    default:
        return nullptr;
    }
}

float KDTalkCellFactory::heightForMessage(const PelmoIMModel &message, qint64 talkType)
{
    if (isOpenedEnvelopeLine(message))
        return PelmoRedEvnOpenTableViewCell::calculate(message);
    if (isLine(message))
        return PelmoSystemMsgTableViewCell::calculate(message);
    const float height = KDTalkTableViewCell::calculate(message);
    // For example, a received bubble of 51 points in a talk of type 1 becomes 76, and 80 when the
    // chosen font needs 4 more for the name. Own messages keep 51.
    return talkType == 1 && !message.fromSelf ? height + 25 + float(KDTalkTableViewCell::senderNameGrowth()) : height;
}
