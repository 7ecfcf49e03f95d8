#pragma once

// One two-column detail row of a wallet notice card: a caption and its
// value, the value wrapped over as many lines as it needs.

#include "component/control/QVRNoneSeparatorCell.h"

class Label;

class WalletColumnCell : public QVRNoneSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("columnCell");
    // Caption widths of the two card layouts.
    static constexpr int kNarrowCaption = 83;
    static constexpr int kWideCaption = 115;

    explicit WalletColumnCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);

    Label *leftL() const { return m_leftL; }
    Label *rightL() const { return m_rightL; }
    int leftWidth() const { return m_leftWidth; }
    void setLeftWidth(int width);
    void configuration(const QString &caption, const QString &value, int leftWidth);

    // Row height of a value under a caption of that width: the value in the
    // 16-point system font, 4 points above and below; 8 for no text.
    static float calculate(const QString &text, int leftWidth);
    // The value column's width on this screen.
    static int valueWidth(int leftWidth);
    static QFont valueFont();

protected:
    void layoutSubviews() override;

private:
    Label *m_leftL;
    Label *m_rightL;
    int m_leftWidth = kNarrowCaption;
};
