#pragma once

// Told when a link of a QVRCoreLabel is tapped, by link type. Every
// operation is optional: the defaults do nothing. The text is the link's
// target address for web addresses, else the link's own text.

class QVRCoreLabel;
class QString;

class QVRCoreLabelDelegate {
public:
    virtual ~QVRCoreLabelDelegate() = default;
    virtual void linkClick(QVRCoreLabel *label, const QString &text) { (void)label, (void)text; }
    virtual void phoneClick(QVRCoreLabel *label, const QString &text) { (void)label, (void)text; }
    virtual void mobieClick(QVRCoreLabel *label, const QString &text) { (void)label, (void)text; }
    virtual void nameClick(QVRCoreLabel *label, const QString &text) { (void)label, (void)text; }
    virtual void topicClick(QVRCoreLabel *label, const QString &text) { (void)label, (void)text; }
};
