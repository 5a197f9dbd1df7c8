#include "uicommon/interfacelanguage.h"

#include "core/qtcatalogue.h"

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

QString installInterfaceLanguage(QCoreApplication &app)
{
    const QString language = interfaceLanguageFor(QLocale::system().uiLanguages());
    installCatalogues(app, language);
    return language;
}

QList<QTranslator *> installCatalogues(QCoreApplication &app, const QString &language)
{
    QList<QTranslator *> installed;
    useQtCatalogue();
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
