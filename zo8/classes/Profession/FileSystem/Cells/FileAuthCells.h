#pragma once

// The rows of the folder rights screen: the public switch ("publicCell",
// reports "publicChange" with "1" or "2") and one right ("authCell": its
// title, who holds it and the last modifier).

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QList>
#include <memory>

class BaseData;
class FileSystemAuthData;
class Label;
class PelmoTableViewCellDelegate;
class Switch;

class FileAuthPublicCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("publicCell");
    static inline const QString kPublicChange = QStringLiteral("publicChange");

    explicit FileAuthPublicCell(QWidget *parent = nullptr);

    static int calculate(const void * = nullptr) { return 55; }
    void configuration(const std::shared_ptr<FileSystemAuthData> &auth);
    void setDelegate(PelmoTableViewCellDelegate *delegate) { m_delegate = delegate; }
    Switch *publicSwitch() const { return m_switch; }

protected:
    void layoutSubviews() override;

private:
    Label *m_caption;
    Switch *m_switch;
    PelmoTableViewCellDelegate *m_delegate = nullptr;
    bool m_configuring = false;
};

class FileAuthDetialCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("authCell");
    static inline const QString kDownload = QStringLiteral("1");
    static inline const QString kView = QStringLiteral("2");

    explicit FileAuthDetialCell(QWidget *parent = nullptr);

    // 55 points, or what the title and the names under it need at the
    // member's chosen size.
    static int calculate(const void * = nullptr);
    // authType and memberList first.
    void configuration(const std::shared_ptr<FileSystemAuthData> &auth);

    QString authType;
    QList<std::shared_ptr<BaseData>> memberList;

    Label *titleL() const { return m_title; }
    Label *modifyName() const { return m_modifyName; }
    Label *detialL() const { return m_detail; }

protected:
    void layoutSubviews() override;

private:
    Label *m_title;
    Label *m_modifyName;
    Label *m_detail;
};
