#pragma once

// What the post records of the features with praise and replies read and
// write alike: the fields kept in memory only, the JSON array texts of
// their people and replies, the place, and the display list of replies
// that each object builds for itself.

#include "Core/Model/PelmoShareReplyModelProtocol.h"

#include <QList>
#include <QVariantList>
#include <memory>
#include <optional>

namespace PelmoShareRecordFields {

// The feed's state of a post ("linesLimit", "willDisplay", "replys"):
// never stored nor copied.
bool inMemoryOnly(const QString &name);
// Parsed objects of a JSON array text; empty for anything that is not one.
QVariantList objectsOf(const QString &text);
// A person's member id as text, whether the server sent text or a number.
QString midOf(const QVariant &person);
QString jsonText(const QVariantList &list);

template <class Reply>
QList<PelmoShareReplyPtr> replies(const QList<std::shared_ptr<Reply>> &list)
{
    QList<PelmoShareReplyPtr> out;
    for (const auto &reply : list)
        out.append(reply);
    return out;
}

// The display list belongs to one object: a copy builds its own rather
// than share (and change) the original's entries.
template <class Reply>
struct DisplayCache {
    std::optional<QList<std::shared_ptr<Reply>>> list;
    DisplayCache() = default;
    DisplayCache(const DisplayCache &) {}
    DisplayCache &operator=(const DisplayCache &)
    {
        list.reset();
        return *this;
    }
};

}  // namespace PelmoShareRecordFields
