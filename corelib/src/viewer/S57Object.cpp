/*
 * Keeps one picked S-57 feature (its class acronym, attributes, chart name, cell folder and
 * whether more than one feature was hit) and writes it as HTML for a details view. Html gives an
 * optional header with the translated class name and its acronym, a row for the chart, then one
 * row per attribute.
 */
#include "viewer/S57Object.h"

#include "viewer/S57Attachments.h"

#include <QUrl>

namespace kv::render {

TS57Object::TS57Object(const QString &chartName, const TS57Feature &feature, bool second,
                       const QString &cellFolder)
    : FClass(feature.Class), FFolder(cellFolder), FAttributes(feature.Attributes), FSecond(second) {
    FChartName.Set(chartName);
}

const TStrWRec *TS57Object::GetDetailsHTML(NavObject *, IS52PresentationLib *, bool withHeader) {
    return FHtml.Set(Html(withHeader));
}

// Every piece of text, the link's URL included, goes through toHtmlEscaped, so a value holding <
// or & shows as text and not as markup.
QString TS57Object::Html(bool withHeader) const {
    // Attribute values come from the cell file: every one is encoded before it goes in.
    QString html;
    if (withHeader)
        html += QStringLiteral("<p class=\"header\">%1 (%2)</p>\n")
                    .arg(S57ClassName(FClass).toHtmlEscaped(), QString::fromLatin1(FClass).toHtmlEscaped());
    html += QStringLiteral("<table>\n");
    html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n")
                .arg(S57ChartCaption().toHtmlEscaped(), ToQString(*FChartName.Get()).toHtmlEscaped());
    for (const auto &[name, value] : FAttributes) {
        const QString file = S57AttachedFile(FFolder, name, value);
        // An empty path from S57AttachedFile means the value names no file in the cell folder; it
        // is then shown as plain escaped text, otherwise as a link to the local file.
        const QString shown = file.isEmpty() ? value.toHtmlEscaped()
                                             : QStringLiteral("<a href=\"%1\">%2</a>")
                                                   .arg(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)
                                                            .toHtmlEscaped(),
                                                        value.toHtmlEscaped());
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n").arg(name.toHtmlEscaped(), shown);
    }
    html += QStringLiteral("</table>\n");
    return html;
}

}  // namespace kv::render
