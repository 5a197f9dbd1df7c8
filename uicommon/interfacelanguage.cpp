#include "uicommon/interfacelanguage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// The catalogues are compiled into the static library: their registration is pulled in by name.
static void initCatalogueResources()
{
    Q_INIT_RESOURCE(translations);
}

namespace qeb {

namespace {

constexpr const char *kSourceLanguage = "en";
// Longer than any locale's name ("de_DE.UTF-8@euro"), and as many as a user lists.
constexpr int kMaxLocaleName = 64;
constexpr int kMaxLanguages = 16;
constexpr const char *kCatalogueName = "qeb";
// Qt's own catalogues the windows show texts of: standard buttons and dialogs, serial port
// errors.
constexpr const char *kQtCatalogues[] = {"qtbase", "qtserialport"};

QString languageCode(const QString &uiLanguage)
{
    const QLocale locale(uiLanguage);
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return {};
    return QLocale::languageToCode(locale.language());
}

QString catalogueFile(const QString &language)
{
    return QStringLiteral("%1/%2_%3.qm")
        .arg(QLatin1String(kCatalogueFolder), QLatin1String(kCatalogueName), language);
}

} // namespace

QString interfaceLanguageFor(const QStringList &uiLanguages)
{
    initCatalogueResources();
    for (const QString &uiLanguage : uiLanguages) {
        const QString code = languageCode(uiLanguage);
        if (code.isEmpty())
            continue;
        if (code == QLatin1String(kSourceLanguage) || QFileInfo::exists(catalogueFile(code)))
            return code;
    }
    return QString::fromLatin1(kSourceLanguage);
}

LocaleEnvironment processLocaleEnvironment()
{
    return {qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"),
            qEnvironmentVariable("LANG"), qEnvironmentVariable("LANGUAGE")};
}

QStringList uiLanguagesOf(const LocaleEnvironment &environment)
{
    QString messages = environment.lcAll;
    if (messages.isEmpty())
        messages = environment.lcMessages;
    if (messages.isEmpty())
        messages = environment.lang;
    // Only the bare names: "C.UTF-8" is a locale of its own, which gettext translates for. A
    // name no locale has is none either, and the system takes the C locale for it.
    if (messages.isEmpty() || messages == QLatin1String("C") ||
        messages == QLatin1String("POSIX") || messages.size() > kMaxLocaleName)
        return {QStringLiteral("C")};
    QStringList languages;
    // The variable may hold anything: its first entries are the user's choice, the rest and
    // names too long for a locale are passed over.
    for (const QStringView entry : QStringView(environment.language).split(QLatin1Char(':'))) {
        if (languages.size() == kMaxLanguages)
            break;
        if (!entry.isEmpty() && entry.size() <= kMaxLocaleName)
            languages << entry.toString();
    }
    languages << messages;
    return languages;
}

QString installInterfaceLanguage(QCoreApplication &app)
{
    // Not QLocale::system().uiLanguages(): it takes LANGUAGE under the C locale too.
    const QString language = interfaceLanguageFor(uiLanguagesOf(processLocaleEnvironment()));
    installCatalogues(app, language);
    return language;
}

QList<QTranslator *> installCatalogues(QCoreApplication &app, const QString &language)
{
    QList<QTranslator *> installed;
    if (language == QLatin1String(kSourceLanguage))
        return installed;
    initCatalogueResources();
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // A missing Qt catalogue leaves Qt's own texts English; the program's are still translated.
    QList<std::pair<QString, QString>> catalogues{{catalogueFile(language), QString()}};
    for (const char *name : kQtCatalogues)
        catalogues.append({QStringLiteral("%1_%2").arg(QLatin1String(name), language), qtFolder});
    for (const auto &[name, folder] : catalogues) {
        auto *translator = new QTranslator(&app);
        if (translator->load(name, folder) && QCoreApplication::installTranslator(translator))
            installed << translator;
        else
            delete translator;
    }
    return installed;
}

} // namespace qeb
