#pragma once

// Small pieces the discussion management screens share: the texts of a
// failed answer, lists of records decoded from an answer, toasts, and the
// record carried in a QVariant between a row and its screen.

#include "Network/QVRNetworkResponseParserProtocol.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class ContactData;
class DiscussData;
class QWidget;
class Switch;

namespace DiscussScreenSupport {
// The server's message of a failed answer; null after a transport failure.
QString serverMessage(const QVRResponsePtr &error);
// The failure's message: the server's, or the transport error's.
QString failureMessage(const QVRResponsePtr &error);
// The answer's "list" as records of T (list fields kept as JSON text).
template <class T>
QList<std::shared_ptr<T>> listOf(const QVRResponsePtr &answer);
QVariantList rawList(const QVRResponsePtr &answer);
// A text-only toast; nothing for a null text.
void toast(QWidget *view, const QString &text);
// The white "+" of the add buttons on the navigation bar.
QImage addIcon();
// Adds people to a discussion (916): they join `members` at once; on
// success the record takes them, on refusal they leave `members` again.
// `done` gets null on success, else the failure.
void addMembers(const std::shared_ptr<DiscussData> &discussion, const QList<std::shared_ptr<ContactData>> &people,
                const std::shared_ptr<QList<std::shared_ptr<ContactData>>> &members,
                std::function<void(const QVRResponsePtr &failure)> done);
// Shows a switch's value without running its change handler.
void setSwitchQuietly(Switch *toggle, bool on);
// The login member's id.
QString me();

// A text box's height at the chosen size: as many lines of its text as at
// the standard size, and no higher than the screen's room.
int textBoxHeight(int standard, double textPoints, int room);

QVariant wrap(const std::shared_ptr<DiscussData> &record);
std::shared_ptr<DiscussData> unwrap(const QVariant &object);
}  // namespace DiscussScreenSupport

#include "Profession/Discuss/Model/DiscussData.h"

template <class T>
QList<std::shared_ptr<T>> DiscussScreenSupport::listOf(const QVRResponsePtr &answer)
{
    QList<std::shared_ptr<T>> out;
    for (const QVariant &item : rawList(answer)) {
        if (auto record = DiscussJson::decode<T>(item))
            out.append(record);
    }
    return out;
}
