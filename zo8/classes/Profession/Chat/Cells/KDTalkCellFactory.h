#pragma once

// The message row of a message by its content type and side, as the chat
// screens choose it: line messages (display type 1 without an envelope
// payload, and content type 10) take the system line; the bubbles are
// dequeued by reuse identifier ("textRightCell", "imageLeftCell" ...) and
// made when the table has none to recycle.

#include <QString>

class PelmoIMModel;
class TableView;
class TableViewCell;

class KDTalkCellFactory {
public:
    // The reuse identifier of a message's row; null for kinds without a
    // row here.
    static QString reuseIdentifier(const PelmoIMModel &message);
    // A recycled or new row; null for kinds without a row here.
    static TableViewCell *dequeueCell(TableView *table, const PelmoIMModel &message, qint64 talkType);
    // The row height of the message's row; a discussion's received bubbles
    // are 25 points taller (room for the sender's name).
    static float heightForMessage(const PelmoIMModel &message, qint64 talkType = 0);
    static bool isLine(const PelmoIMModel &message);
    // The opened-envelope line: a chat's content type 9, or a discussion
    // line that carries an envelope record.
    static bool isOpenedEnvelopeLine(const PelmoIMModel &message);
};
