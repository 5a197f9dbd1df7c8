/*
 * Swaps the name of an SVG picture for its PNG namesake when Qt has no reader for SVG, and passes
 * other resources on unchanged.
 */
#include "extras/manualbrowser.h"

#include <QImageReader>
#include <QTextDocument>

namespace qeb {

QVariant ManualBrowser::loadResource(int type, const QUrl &name)
{
    static const bool drawsSvg = QImageReader::supportedImageFormats().contains("svg");
    QString path = name.path();
    if (type != QTextDocument::ImageResource || drawsSvg ||
        !path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return QTextBrowser::loadResource(type, name);
    // figure.svg becomes figure.png; the other parts of the url stay.
    path.replace(path.size() - 3, 3, QStringLiteral("png"));
    QUrl drawn = name;
    drawn.setPath(path);
    return QTextBrowser::loadResource(type, drawn);
}

} // namespace qeb
