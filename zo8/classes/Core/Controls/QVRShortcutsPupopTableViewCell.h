#pragma once

// A row of the shortcut menu: an optional icon, the title, an optional
// trailing image, on the menu's dark background. Two layouts: with an icon
// ("withImageCell") and text only ("textOnlyCell").

#include "QVRBasePupopItem.h"
#include "QVRCustomSeparatorCell.h"

class ImageView;
class Label;

class QVRShortcutsPupopTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static QString withImageIdentifier() { return QStringLiteral("withImageCell"); }
    static QString textOnlyIdentifier() { return QStringLiteral("textOnlyCell"); }

    explicit QVRShortcutsPupopTableViewCell(bool withImage, QWidget *parent = nullptr);

    void configuration(const QVRBasePupopItem &item);
    void setHighlighted(bool highlighted) override;

    ImageView *imageLogo() const { return m_imageLogo; }
    ImageView *imageBehind() const { return m_imageBehind; }
    Label *labelName() const { return m_labelName; }

protected:
    void layoutSubviews() override;

private:
    bool m_withImage;
    ImageView *m_imageLogo;
    ImageView *m_imageBehind;
    Label *m_labelName;
};
