#pragma once

// A row of a list of people and departments: a person shows avatar and
// name (a company colleague his department below it), anything else shows
// as a department. The file rights and the attendance rule editor list
// their members with it ("listCell"). Its one swipe button is "删除".
//
// A person or department the device did not know when the list was made
// shows its id until the contact store has it.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QColor>
#include <QStringList>
#include <memory>

class BaseData;
class ImageView;
class Label;
class ViewController;

class FileAuthMemberListCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("listCell");
    static inline const QColor kButtonColor = QColor(0x18, 0x9A, 0xEC);

    explicit FileAuthMemberListCell(QWidget *parent = nullptr);

    // 55 points, or what the name and the department need at the member's
    // chosen size.
    static int calculate(const void * = nullptr);
    void configuration(const std::shared_ptr<BaseData> &entry);
    static QStringList rightButtonTitles() { return {QStringLiteral("删除")}; }

    // The name a person or department shows, its id while unknown.
    static QString nameOf(const std::shared_ptr<BaseData> &entry);

    ImageView *mLogo() const { return m_logo; }
    Label *nameL() const { return m_name; }
    Label *detialL() const { return m_detail; }
    int nameCenter() const { return m_nameCenter; }
    ViewController *containerViewController() const { return m_container; }
    void setContainerViewController(ViewController *screen) { m_container = screen; }

protected:
    void layoutSubviews() override;

private:
    ImageView *m_logo;
    Label *m_name;
    Label *m_detail;
    int m_nameCenter = 0;
    ViewController *m_container = nullptr;
};
