#pragma once

// One folder of a list: name, a line with time and the member who made (or
// deleted) it, a disclosure arrow and a bottom line on the list's last row.
//

#include "Profession/FileTransfer/Cells/FileBaseTableViewCell.h"

#include <QPointer>
#include <memory>

class FileSystemFileData;
class ImageView;
class Label;

class FileGroupTableViewCell : public FileBaseTableViewCell {
    Q_OBJECT
public:
    explicit FileGroupTableViewCell(QWidget *parent = nullptr);

    void configuration(const std::shared_ptr<FileSystemFileData> &file, bool lastFile, qint64 ownerType);

    std::shared_ptr<FileSystemFileData> file() const { return m_file; }

    ImageView *logo() const { return m_logo; }
    Label *name() const { return m_name; }
    Label *detial() const { return m_detial; }
    ImageView *rightArrow() const { return m_rightArrow; }
    QWidget *buttonLine() const { return m_buttonLine; }

protected:
    void layoutSubviews() override;
    QVariant pressedObject() const override;

private:
    std::shared_ptr<FileSystemFileData> m_file;
    ImageView *m_logo;
    Label *m_name;
    Label *m_detial;
    ImageView *m_rightArrow;
    QWidget *m_buttonLine;
};
