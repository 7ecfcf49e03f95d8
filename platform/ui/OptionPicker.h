#pragma once

// One or more wheels of options side by side; each wheel has one selected
// row, shown in the band across the middle.

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QListWidget;

class OptionPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 36;
    static constexpr int kVisibleRows = 5;

    explicit OptionPicker(QWidget *parent = nullptr);

    void setColumns(const QList<QStringList> &columns);
    void setOptions(int column, const QStringList &options);
    int numberOfColumns() const { return m_lists.size(); }
    QStringList options(int column) const;
    // -1 when the column has no options.
    int selectedRow(int column) const;
    QString selectedOption(int column) const;
    void selectRow(int row, int column);
    // Runs when the user picks a row (not for selectRow).
    void setSelectionHandler(std::function<void(int column, int row)> handler) { m_handler = std::move(handler); }

    QSize sizeHint() const override { return QSize(320, kRowHeight * kVisibleRows); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QListWidget *makeColumn(int column);

    QList<QListWidget *> m_lists;
    QList<QStringList> m_options;
    bool m_settingUp = false;
    std::function<void(int, int)> m_handler;
};
