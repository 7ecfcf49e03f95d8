#pragma once

// A row of a category list: the icon, the name, a line at the top of the
// first row of a pair, and the separator under the row.

#include "ui/TableViewCell.h"

#include <QImage>

class ImageView;
class Label;

class TypeListCell : public TableViewCell {
    Q_OBJECT
public:
    static constexpr int kHeight = 50;

    // Shown for a category that has no icon of its own, and while one loads.
    static QImage defaultIcon();

    explicit TypeListCell(const QString &reuseIdentifier = QStringLiteral("cell"), QWidget *parent = nullptr);

    ImageView *iconView() const { return m_icon; }    // tag 100
    Label *nameLabel() const { return m_name; }       // tag 101
    QWidget *topLine() const { return m_topLine; }    // tag 201
    QWidget *separator() const { return m_separator; } // tag 202

    // Lines by the row's place in its pair: the top line on the first row
    // only; the separator indented 62 points except under the last row.
    void placeLines(bool firstOfSection, bool lastOfSection);

protected:
    void layoutSubviews() override;

private:
    ImageView *m_icon;
    Label *m_name;
    QWidget *m_topLine;
    QWidget *m_separator;
    bool m_lastOfSection = true;
};
