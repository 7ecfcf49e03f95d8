#pragma once

// The centred line of an opened red envelope ("你领取了…的红包"): the system
// line's look and height, with the first "红包" coloured. A tap on the text
// opens the envelope's details in the red-packet platform; a line without
// packet id says "无法查看详情". The record is a chat message's `pic` or a
// discussion entry's `universal`.

#include "PelmoSystemMsgTableViewCell.h"

class PelmoRedEvnOpenTableViewCell : public PelmoSystemMsgTableViewCell {
    Q_OBJECT
public:
    static inline const QString kOpenIdentifier = QStringLiteral("PelmoRedEvnOpenTableViewCell");
    static inline const QString kEnvelopeColour = QStringLiteral("0xe54141");
    static inline const QString kHighlight = QStringLiteral("#fc9a34");

    explicit PelmoRedEvnOpenTableViewCell(const QString &reuseIdentifier = kOpenIdentifier, QWidget *parent = nullptr);

    void configuration(const std::shared_ptr<PelmoDisplayDataProtocol> &record) override;
    static float calculate(const PelmoDisplayDataProtocol &record) { return PelmoSystemMsgTableViewCell::calculate(record); }

    QString packetId() const { return m_packetId; }
    // The line's text as shown: rich text with the first "红包" coloured.
    static QString highlighted(const QString &text);
    void tapAction();

private:
    QString m_packetId;
};
