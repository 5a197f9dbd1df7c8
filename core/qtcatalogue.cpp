/*
 * Gives the logic a lookup function that asks Qt's translators for a text whenever one is
 * requested.
 */
#include "core/qtcatalogue.h"

#include "logic/translated.h"

#include <QCoreApplication>

namespace qeb {

namespace {

std::string qtTranslated(const char *context, const char *english)
{
    return QCoreApplication::translate(context, english).toStdString();
}

} // namespace

void useQtCatalogue() { installCatalogue(qtTranslated); }

} // namespace qeb
