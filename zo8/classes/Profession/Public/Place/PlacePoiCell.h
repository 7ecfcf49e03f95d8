#pragma once

// A row of the place list ("poiCell"): the mark picture, the name and the
// address. The name reads "[位置]" when the entry has none of its own.

#include "ui/TableViewCell.h"

class ImageView;
class Label;
struct PlacePoi;

class PlacePoiCell : public TableViewCell {
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("poiCell"); }
    explicit PlacePoiCell(QWidget *parent = nullptr);
    // A place row's height: 60 at the standard size, grown with its two
    // lines (the search results' rows too).
    static constexpr int kStandardHeight = 60;
    static int rowHeight();

    ImageView *markView() const { return m_mark; }
    Label *nameLabel() const { return m_name; }
    Label *addressLabel() const { return m_address; }

    void configure(const PlacePoi &poi, bool firstRow, bool checked);
    // The entry's name unless empty or equal to its address.
    static QString shownName(const PlacePoi &poi);

protected:
    void layoutSubviews() override;

private:
    ImageView *m_mark;
    Label *m_name;
    Label *m_address;
};

// A row of the keyword results ("SearchPlaceResultTableViewCell").
class SearchPlaceResultTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("cell"); }
    explicit SearchPlaceResultTableViewCell(QWidget *parent = nullptr);

    Label *name() const { return m_name; }
    Label *address() const { return m_address; }

protected:
    void layoutSubviews() override;

private:
    Label *m_name;
    Label *m_address;
};
