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

// The variables that name the language of messages, as the process got them.
struct LocaleEnvironment
{
    QString lcAll;
    QString lcMessages;
    QString lang;
    QString language; // a list of languages, colon-separated
};

// This process's variables.
LocaleEnvironment processLocaleEnvironment();

// The UI languages of an environment in the user's order, as gettext reads them: the locale of
// messages is the first non-empty one of LC_ALL, LC_MESSAGES and LANG; when that is C or POSIX
// (or none is set) there is no translation, and LANGUAGE counts for nothing ("C" alone). Else
// LANGUAGE's entries come first, then the locale of messages.
QStringList uiLanguagesOf(const LocaleEnvironment &environment);

// Installs on app the catalogues for the desktop's UI languages (uiLanguagesOf this process's
// environment) and returns the language chosen. Call it before the first window is made; the
// command-line tool never calls it and stays English.
QString installInterfaceLanguage(QCoreApplication &app);

// Installs on app the program's and Qt's catalogues of one language and returns those found,
// owned by app; English installs none.
QList<QTranslator *> installCatalogues(QCoreApplication &app, const QString &language);

} // namespace qeb
