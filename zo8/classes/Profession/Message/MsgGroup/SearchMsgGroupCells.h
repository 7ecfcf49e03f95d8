#pragma once

// The cells of the local search over the conversation list: like the list
// cells, with the search text coloured in the title and the preview, no
// swipe buttons, no marks, and the layout's own fixed sizes (61 points,
// whatever font size the member chose).

#include "ui/TableViewCell.h"

#include <QColor>
#include <QString>
#include <memory>

class BadgeView;
class ImageView;
class Label;
class PelmoMessageGroupDisplayProtocol;
class QVRGrouplogoImageView;
class TableView;

class SearchPelmoBaseMsgGroupTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    using Model = std::shared_ptr<PelmoMessageGroupDisplayProtocol>;

    explicit SearchPelmoBaseMsgGroupTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    virtual void configuration(const Model &model);
    static double calculate(const Model &model);

    QString keyword() const { return m_keyword; }
    void setKeyword(const QString &keyword) { m_keyword = keyword; }

    Model model() const { return m_model; }
    Label *title() const { return m_title; }
    Label *content() const { return m_content; }
    Label *time() const { return m_time; }
    ImageView *mlogo() const { return m_mlogo; }
    BadgeView *unreadView() const { return m_unreadView; }
    QColor contentBackground() const { return m_contentBackground; }

protected:
    void layoutSubviews() override;

    Model m_model;
    QString m_keyword;
    Label *m_title;
    Label *m_content;
    Label *m_time;
    ImageView *m_mlogo;
    BadgeView *m_unreadView;
    QColor m_contentBackground;
};

class SearchChatMsgGroupTableViewCell : public SearchPelmoBaseMsgGroupTableViewCell {
    Q_OBJECT
public:
    explicit SearchChatMsgGroupTableViewCell(QWidget *parent = nullptr)
        : SearchPelmoBaseMsgGroupTableViewCell(QStringLiteral("SearchChatMsgGroupTableViewCell"), parent)
    {
    }
};

class SearchPelmoMsgGroupTableViewCell : public SearchPelmoBaseMsgGroupTableViewCell {
    Q_OBJECT
public:
    explicit SearchPelmoMsgGroupTableViewCell(QWidget *parent = nullptr)
        : SearchPelmoBaseMsgGroupTableViewCell(QStringLiteral("SearchPelmoMsgGroupTableViewCell"), parent)
    {
    }
};

class SearchDiscussMsgGroupTableViewCell : public SearchPelmoBaseMsgGroupTableViewCell {
    Q_OBJECT
public:
    explicit SearchDiscussMsgGroupTableViewCell(QWidget *parent = nullptr);
    void configuration(const Model &model) override;
    QVRGrouplogoImageView *logo() const { return m_logo; }

protected:
    void layoutSubviews() override;

private:
    QVRGrouplogoImageView *m_logo = nullptr;
};

// The search cell of a row by kind, and their registration on a table.
QString searchMsgGroupCellIdentifier(quint64 dataType);
void registerSearchMsgGroupCells(TableView *tableView);
