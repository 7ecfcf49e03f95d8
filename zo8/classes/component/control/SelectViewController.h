#pragma once

// A single-choice list of texts: tapping a row hands its text to the
// receiver (a label or text field of the opener) and pops the screen.

#include "Core/Screens/BaseTableViewController.h"

#include <QStringList>
#include <functional>


class SelectViewController : public BaseTableViewController {
    Q_OBJECT
public:
    // Receives the chosen text, as setText: of the opener's label or field.
    using TextReceiver = std::function<void(const QString &text)>;

    explicit SelectViewController(TableView::Style style = TableView::Style::Plain, QWidget *parent = nullptr);

    QStringList array() const { return m_array; }
    void setArray(const QStringList &array);
    TextReceiver delegate() const { return m_delegate; }
    void setDelegate(TextReceiver delegate) { m_delegate = std::move(delegate); }

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QStringList m_array;
    TextReceiver m_delegate;
};
