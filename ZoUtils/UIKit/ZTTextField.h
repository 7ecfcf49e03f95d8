#pragma once

// A text field that refuses paste, select and select-all (amounts and such
// must be typed); copy and cut work as in any field.

#include "ui/TextField.h"

class QAction;
class QMenu;

class ZTTextField : public TextField {
    Q_OBJECT
public:
    enum class EditAction { Cut, Copy, Paste, Select, SelectAll, Delete };

    explicit ZTTextField(QWidget *parent = nullptr);

    bool canPerformAction(EditAction action) const;
    // The edit menu as the user would see it.
    QMenu *createEditMenu();
    // Whether an action of the standard edit menu is one the field refuses.
    static bool isRefused(const QAction *action);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
