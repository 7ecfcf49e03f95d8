#pragma once

// The small screens under the general settings: the text size, the
// new-message notice and the shake-to-share picker.

#include "SettingTableScreen.h"

#include "Core/Screens/BaseViewController.h"

#include <QVariant>
#include <functional>

class Label;

// "FontSelectViewController": stores the chosen size at once; leaving after
// a change (also from "nothing stored") rebuilds the main tab screen.
class FontSelectViewController : public SettingTableScreen {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("FontSelectViewController");
    static constexpr quint64 kSizes[5] = {14, 16, 18, 20, 22};

    explicit FontSelectViewController(QWidget *parent = nullptr);

    quint64 currentSelectFont() const { return m_current; }
    QVariant selectBackFont() const { return m_back; }
    // Whether leaving now would rebuild the main tab screen.
    bool needsRebuild() const;
    void backAction() override;

protected:
    void viewDidLoad() override;
    QList<QList<Row>> rebuildRows() override;
    void didTapRow(const QString &name, const IndexPath &indexPath) override;

private:
    quint64 m_current = 16;
    QVariant m_back;  // invalid when nothing was stored
};

// "NewMessageViewController": whether notifications are shown, and where to
// change that. Keeps nothing.
class NewMessageViewController : public BaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("NewMessageViewController");
    explicit NewMessageViewController(QWidget *parent = nullptr);
    Label *stateLabel() const { return m_open; }
    Label *hintLabel() const { return m_hint; }

protected:
    void viewDidLoad() override;

private:
    Label *m_open = nullptr;
    Label *m_hint = nullptr;
};

// "SettingGeneralSelectViewController": "开启" or "关闭", handed back through
// the finish callback; listed by no screen.
class SettingGeneralSelectViewController : public SettingTableScreen {
    Q_OBJECT
    Q_PROPERTY(QString select MEMBER m_select)
public:
    static inline const QString kIdentifier = QStringLiteral("SettingGeneralSelectViewController");
    explicit SettingGeneralSelectViewController(QWidget *parent = nullptr);
    std::function<void(const QString &)> finishActionCallback;

protected:
    void viewDidLoad() override;
    QList<QList<Row>> rebuildRows() override;
    void didTapRow(const QString &name, const IndexPath &indexPath) override;

private:
    QString m_select;
};
