#pragma once

// An item of a collection view; custom cells put their widgets into
// contentView(). Cells with a reuse identifier are recycled.

#include "IndexPath.h"

#include <QColor>
#include <QWidget>

class CollectionViewCell : public QWidget {
    Q_OBJECT
public:
    explicit CollectionViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    QWidget *contentView() const { return m_contentView; }
    IndexPath indexPath() const { return m_indexPath; }
    void setIndexPath(const IndexPath &path) { m_indexPath = path; }

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    void setBackgroundColor(const QColor &color);
    // Drawn while selected or highlighted; invalid: no change.
    void setSelectedBackgroundColor(const QColor &color);

    virtual void prepareForReuse();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class CollectionView;

    QString m_reuseIdentifier;
    QWidget *m_contentView;
    IndexPath m_indexPath;
    bool m_selected = false;
    bool m_highlighted = false;
    QColor m_background;
    QColor m_selectedBackground;
};
