#pragma once

// Base of the file-system rows: the right swipe buttons, taken from the edit
// delegate when it is set and again when the list's owner type changes.
// The list shows them through its own swipe actions (rightUtilityButtons).
// A press-and-hold tells the row delegate once, when it begins.

#include "component/control/QVRGroupTableViewCell.h"

#include "ui/TableViewRowAction.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

class Label;

class FileBaseTableViewCell : public QVRGroupTableViewCell {
    Q_OBJECT
public:
    explicit FileBaseTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    // Kept weakly; it gives buttons only when it is a FileEditDelegate.
    QObject *editDelegate() const { return m_editDelegate; }
    void setEditDelegate(QObject *delegate);
    qint64 ownerType() const { return m_ownerType; }
    bool isDeleted = false;

    // Stores the owner type; a new one takes the delegate's buttons again.
    void configuration(qint64 ownerType);

    QList<TableViewRowAction> rightUtilityButtons() const { return m_rightButtons; }

    // The name and the line under it at the member's chosen size, and the
    // row that holds both: 60 points at the standard size, more when the
    // two lines need it.
    static QFont nameFont();
    static QFont detailFont();
    static int rowHeight();

    // Told of long presses when it is a PelmoTableViewCellDelegate.
    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    void longPressBegan();

protected:
    // Takes the chosen size's fonts and places the two lines, centred
    // together, from x 62 to 30 points before the right edge.
    static void showLines(Label *name, Label *detail);
    void layoutLines(Label *name, Label *detail);
    // What a long press reports: the row's entry.
    virtual QVariant pressedObject() const = 0;
    bool pressHeld(const QPoint &pos) override;

private:
    void installButtons();

    QPointer<QObject> m_delegate;

    QPointer<QObject> m_editDelegate;
    qint64 m_ownerType = 0;
    QList<TableViewRowAction> m_rightButtons;
};
