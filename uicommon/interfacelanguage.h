#pragma once

// The language of the windows: the program's own catalogue and Qt's for the desktop's
// language, English (the texts in the code) for every language without a catalogue.

#include <QList>
#include <QString>
#include <QStringList>

class QCoreApplication;
class QTranslator;

namespace qeb {

// Where the program's compiled catalogues live inside the program: qeb_<language>.qm.
inline constexpr const char *kCatalogueFolder = ":/i18n";

// The language the windows take from a list of UI languages in the user's order ("de-DE",
// "en_US", "C", ...): the first one that is English or has a catalogue wins; "en" when none.
QString interfaceLanguageFor(const QStringList &uiLanguages);

// Installs on app the catalogues for the desktop's UI languages (LANGUAGE, LC_ALL, LANG as
// QLocale::system() reads them) and returns the language chosen. Call it before the first
// window is made; the command-line tool never calls it and stays English.
QString installInterfaceLanguage(QCoreApplication &app);

// Installs on app the program's and Qt's catalogues of one language and returns those found,
// owned by app; English installs none.
QList<QTranslator *> installCatalogues(QCoreApplication &app, const QString &language);

} // namespace qeb
