#pragma once

// Turns one plain message text into a styled text with tappable links
// (web addresses, phone and mobile numbers, @names, #topics#) and inline
// emoji pictures, then lays it out in lines for a width with Qt's text
// layout. Parsers are shared through the layout cache of
// QVRCoreLabelString; they are used on the main thread.
//
// Coordinates of the layout are top-down from the top of the text, the
// label's own system.

#include "MatchParserImage.h"
#include "MatchParserLink.h"
#include "QVRAttributedString.h"
#include "QVRMatchParserDelegate.h"
#include "../QVRFaceMap.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QTextLayout>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class MatchParser {
public:
    using AtCallback = std::function<bool(const QString &name)>;
    using LinkStyle = QVRMatchParserDelegate::LinkStyle;
    using BuildCallback = std::function<void(MatchParser *parser)>;

    static const QString LinkTypeUrl;    // "MatchParserLinkTypeUrl"
    static const QString LinkTypePhone;  // "MatchParserLinkTypePhone"
    static const QString LinkTypeMobie;  // "MatchParserLinkTypeMobie"
    static const QString LinkTypeName;   // "MatchParserLinkTypeName"
    static const QString LinkTypeTopic;  // "MatchParserLinkTopic"
    // The "全文" link after a cut text: opens the whole text.
    static const QString LinkTypeFullText;  // "MatchParserLinkTypeFullText"

    // A longer text is matched and laid out only up to here, then "…" and
    // the "全文" link follow: a huge message must not stall the list that
    // shows it.
    static constexpr int kLaidOutChars = 2000;

    MatchParser();
    ~MatchParser();
    MatchParser(const MatchParser &) = delete;
    MatchParser &operator=(const MatchParser &) = delete;

    // Settings.
    QFont font;
    QColor textColor;
    QColor keyWorkColor;
    float iconSize = 16;
    float line = 1;
    float paragraph = 5;
    float width = 0;
    int numberOfLimitLines = 0;
    bool urlLink = true;
    bool phoneLink = true;
    bool mobieLink = true;
    bool atLink = true;
    bool topicLink = true;
    bool urlSecret = false;
    QString urlReplaceString = QStringLiteral(" ");
    // Extra face-map entries of this parser, over the built-in map.
    std::optional<QVRFaceMap> externalImageMap;
    // The caller's context, kept for the delegate.
    QVariant context;

    // Full match; see the class comment. A null text clears the links only,
    // unless a title is given (then the parser shows the title alone).
    void match(const QString &text, const AtCallback &atCallBack, const std::optional<QVRAttributedString> &title,
               const LinkStyle &link, const BuildCallback &buildCallback);
    void match(const QString &text, const AtCallback &atCallBack,
               const std::optional<QVRAttributedString> &title = std::nullopt, const LinkStyle &link = {})
    {
        match(text, atCallBack, title, link, {});
    }
    // A null text leaves the parser unchanged.
    void match(const QString &text);

    // A caller link; the style (when given) is applied to attrString first.
    void addLink(QVRTextRange range, const QString &string, const QString &linkType, const LinkStyle &link = {});

    // Results.
    const QString &source() const { return m_source; }
    const std::optional<QVRAttributedString> &title() const { return m_title; }
    // Links and pictures with their rectangles, placed on first use.
    QList<MatchParserLink> &links()
    {
        placeGeometry();
        return m_links;
    }
    const QList<MatchParserLink> &links() const
    {
        placeGeometry();
        return m_links;
    }
    const QList<MatchParserImage> &images() const
    {
        placeGeometry();
        return m_images;
    }
    const QVRAttributedString &attrString() const { return m_attrString; }
    bool titleOnly() const { return m_titleOnly; }
    // Whether only the first kLaidOutChars of source() are laid out.
    bool isCut() const { return m_cut; }

    // Layout results. height() is the limited height under a line limit.
    // The layout for drawing, made on first use: sizes come from a layout
    // without the colours, which needs fewer text runs, and most texts of a
    // long list are measured but never drawn. The rectangles of links and
    // pictures are taken from the drawing layout when first asked for.
    const QTextLayout *ctFrame() const;
    float height() const { return numberOfLimitLines > 0 ? m_heightOflimit : m_height; }
    float fullHeight() const { return m_height; }
    float heightOflimit() const { return m_heightOflimit; }
    float miniWidth() const { return m_miniWidth; }
    int numberOfTotalLines() const { return m_numberOfTotalLines; }

    // Lays attrString out for width (run at the end of every match). quick
    // false always measures with the layout that carries the picture widths
    // as formats; quick true takes the shortcut below when it applies.
    void buildFrames(bool quick = true);
    // Whether the last buildFrames measured without formats: one plain
    // layout of the text with each line's width narrowed by the pictures'
    // extra width, which breaks the same lines at a fraction of the cost.
    bool measuredQuickly() const { return m_measuredQuickly; }
    // A layout of the current styled text with extra formats over it (a
    // highlight), positioned like ctFrame; null when there is no text.
    std::unique_ptr<QTextLayout> layoutWithExtraFormats(const QList<QTextLayout::FormatRange> &extra) const;

    // Patterns, compiled once per process. Web addresses are found with
    // QVRUrlScanner, which gives the same matches as regularForURL() in
    // linear time.
    static const QRegularExpression &regularForURL();
    static const QRegularExpression &regularForPhone();
    static const QRegularExpression &regularForMobile();
    static const QRegularExpression &regularForAt();
    static const QRegularExpression &regularForTopic();
    static const QRegularExpression &regularForExpression();

    static const QVRFaceMap &getFaceMapShared() { return QVRFaceMap::builtIn(); }
    // The built-in map with externalImageMap's entries over it.
    QVRFaceMap getFaceMap() const;
    static QString faceKeyForValue(const QString &code, const QVRFaceMap &map) { return map.keyForValue(code); }
    // The text unchanged when it starts with a scheme ("http://", ...);
    // else "http://" in front of it.
    static QString isUrlLinkLegal(const QString &text);

    // Format property that marks an emoji placeholder; its value is the width.
    static constexpr int ImageWidthProperty = QTextFormat::UserProperty + 0x5101;

private:
    bool overlapsLink(int location, int length) const;
    void replaceCharacters(int location, int length, const QString &replacement);
    void matchExpressions();
    void matchUrls();
    void matchPhones();
    void matchMobiles();
    void matchAts(const AtCallback &atCallBack);
    void matchTopics();
    void addRunDelegates(QVRAttributedString &styled) const;
    void sortLinks();
    void placeGeometry() const;
    struct Measure;
    QString measuringText() const;
    // Down from a laid-out line ending at `end` to the next one: the
    // measuring and the drawing layouts step alike.
    qreal lineAdvance(const QTextLine &textLine, int end) const;
    bool measureQuickly(Measure &result) const;
    void measureFully(Measure &result) const;
    QTextCharFormat baseFormat() const;
    // withPaint false leaves out the formats that only colour the text.
    std::unique_ptr<QTextLayout> makeLayout(const QList<QTextLayout::FormatRange> &extra, bool withPaint = true) const;

    QString m_source;
    std::optional<QVRAttributedString> m_title;
    QString m_matchString;
    // Mutable for their rectangles, which are placed on first use.
    mutable QList<MatchParserLink> m_links;
    mutable QList<MatchParserImage> m_images;
    mutable bool m_geometryPlaced = true;
    QVRAttributedString m_attrString;
    bool m_titleOnly = false;
    bool m_cut = false;

    mutable std::unique_ptr<QTextLayout> m_frame;
    float m_height = 0;
    float m_heightOflimit = 0;
    float m_miniWidth = 0;
    int m_numberOfTotalLines = 0;
    bool m_measuredQuickly = false;
};
