#pragma once

// The help window's page view. The manual's pictures are SVG, which a desktop without Qt's SVG
// plugin (the Windows build has none) cannot draw; there the view shows the PNG the build drew
// from the same SVG, installed beside it.

#include <QTextBrowser>

namespace qeb {

class ManualBrowser final : public QTextBrowser
{
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl &name) override;
};

} // namespace qeb
