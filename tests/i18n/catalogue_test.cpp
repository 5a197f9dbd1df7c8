// The German catalogue against the program's sources: every text Qt's lupdate finds in the
// windows' folders has a finished translation that keeps the source's placeholders, access
// keys, line breaks and edge blanks; the language follows the user's UI languages; and the
// command-line tool stays English whatever the locale.

#include "tests/i18n/catalogue.h"

#include "uicommon/interfacelanguage.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace qeb::test {
namespace {

QString committedCatalogue()
{
    // The macro must expand to a string literal, because QStringLiteral joins it with the path at
    // compile time.
    return QStringLiteral(QEB_SOURCE_DIR "/translations/qeb_de.ts");
}

QString describe(const CatalogueEntry &entry)
{
    // Both values go into a single arg() call, which fills the markers in one pass. Chained calls
    // would treat a "%1" or "%2" inside the context or source text as another marker to fill.
    return QStringLiteral("  %1: \"%2\"").arg(entry.context, entry.source);
}

TEST(GermanCatalogue, TranslatesEveryTextLupdateFindsAndNothingElse)
{
    // The directory is deleted with this object, so the extracted file disappears even when an
    // ASSERT leaves the test early.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString extracted = dir.filePath(QStringLiteral("extracted.ts"));
    // The output file is new on each run, so it holds what the sources contain now and carries
    // over no translations.
    QStringList arguments{QStringLiteral("-silent"), QStringLiteral("-no-obsolete"),
                          QStringLiteral("-I"), QStringLiteral(QEB_SOURCE_DIR)};
    // The macro holds a comma-separated list of folders, and each is resolved against the source
    // root, so the working directory of the test does not matter.
    for (const QString &folder : QStringLiteral(QEB_TRANSLATED_FOLDERS).split(QLatin1Char(',')))
        arguments << QDir(QStringLiteral(QEB_SOURCE_DIR)).filePath(folder);
    arguments << QStringLiteral("-ts") << extracted;
    QProcess lupdate;
    lupdate.start(QStringLiteral(QEB_LUPDATE), arguments);
    // This is false both when lupdate cannot be started and when it runs longer than two minutes;
    // errorString() tells the two apart.
    ASSERT_TRUE(lupdate.waitForFinished(120000)) << lupdate.errorString().toStdString();
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    const Catalogue found = readCatalogue(extracted);
    const Catalogue german = readCatalogue(committedCatalogue());
    ASSERT_TRUE(found.error.isEmpty()) << found.error.toStdString();
    ASSERT_TRUE(german.error.isEmpty()) << german.error.toStdString();
    // A handful would mean lupdate no longer sees the sources (a wrong folder or option).
    ASSERT_GT(found.entries.size(), 100u);
    EXPECT_EQ(german.language, QStringLiteral("de_DE"));

    QStringList untranslated;
    // First direction: each extracted text is looked up by context and source together, so the
    // same words in two contexts need two entries. A text counts as untranslated if it has no
    // entry, if its entry has a non-empty type, or if its translation is empty.
    for (const CatalogueEntry &entry : found.entries) {
        const CatalogueEntry *translation = german.find(entry.context, entry.source);
        if (!translation || !translation->type.isEmpty() || translation->translation.isEmpty())
            untranslated << describe(entry);
    }
    EXPECT_TRUE(untranslated.isEmpty())
        << "texts without a finished German translation in translations/qeb_de.ts:\n"
        << untranslated.join(QLatin1Char('\n')).toStdString();

    QStringList stale;
    // Opposite direction, which also reports an entry that still has a type although its source
    // text exists. Such an entry therefore appears in both lists, here with its type in
    // parentheses.
    for (const CatalogueEntry &entry : german.entries) {
        if (!entry.type.isEmpty() || !found.find(entry.context, entry.source))
            stale << describe(entry) +
                         QStringLiteral(" (%1)").arg(entry.type.isEmpty()
                                                         ? QStringLiteral("not in the sources")
                                                         : entry.type);
    }
    EXPECT_TRUE(stale.isEmpty()) << "entries of translations/qeb_de.ts no source text needs:\n"
                                 << stale.join(QLatin1Char('\n')).toStdString();
}

QStringList placeholders(const QString &text)
{
    // One digit is matched, so "%12" counts as "%1", while "%n" and "%L1" are not seen at all.
    static const QRegularExpression marker(QStringLiteral("%[1-9]"));
    QStringList found;
    for (const auto &match : marker.globalMatch(text))
        found << match.captured();
    // Sorting lets a translation reorder its markers: "%2 von %1" and "%1 of %2" both give "%1",
    // "%2". Repeats are kept, so using a marker twice instead of once is still a difference.
    found.sort();
    return found;
}

int accessKeys(const QString &text)
{
    // In Qt captions "&&" displays a plain ampersand and sets no access key, so those pairs are
    // removed before counting: "A && &B" gives 1. The removal works on a copy because remove()
    // changes the string it is called on.
    return static_cast<int>(QString(text).remove(QStringLiteral("&&")).count(QLatin1Char('&')));
}

QString leadingBlanks(const QString &text)
{
    // Only the space character counts as a blank; a tab ends the run. A text made up entirely of
    // spaces is returned whole, and an empty one gives an empty string.
    return text.left(static_cast<int>(
        std::find_if(text.begin(), text.end(), [](QChar c) { return c != QLatin1Char(' '); }) -
        text.begin()));
}

QString trailingBlanks(const QString &text)
{
    // Reversing the copy turns the trailing run into a leading one. The result holds nothing but
    // spaces, so it need not be reversed back.
    QString reversed(text);
    std::reverse(reversed.begin(), reversed.end());
    return leadingBlanks(reversed);
}

// What follows the last '|' of a file filter is a pattern, not words.
QString filterPattern(const QString &text)
{
    const int bar = static_cast<int>(text.lastIndexOf(QLatin1Char('|')));
    // The bar itself is kept, so "Files|*.qeb" gives "|*.qeb" and a text ending in a bar still
    // differs from one without any. Texts without a bar give an empty string on both sides and
    // pass.
    return bar < 0 ? QString() : text.mid(bar);
}

TEST(GermanCatalogue, TranslationsKeepWhatTheCodeRelies)
{
    const Catalogue german = readCatalogue(committedCatalogue());
    ASSERT_TRUE(german.error.isEmpty()) << german.error.toStdString();
    struct Rule
    {
        const char *what;
        std::function<QString(const QString &)> of;
    };
    // Each rule reduces a text to a string, so one comparison serves them all and a new rule is
    // just another row.
    const Rule rules[] = {
        {"placeholders", [](const QString &t) { return placeholders(t).join(QLatin1Char(',')); }},
        {"access keys", [](const QString &t) { return QString::number(accessKeys(t)); }},
        {"leading blanks", leadingBlanks},
        {"trailing blanks", trailingBlanks},
        {"line breaks",
         [](const QString &t) {
             // The two characters are counted separately, so replacing "\r\n" with "\n" is
             // noticed: "1 CR, 1 LF" against "0 CR, 1 LF".
             return QStringLiteral("%1 CR, %2 LF")
                 .arg(t.count(QLatin1Char('\r')))
                 .arg(t.count(QLatin1Char('\n')));
         }},
        {"file pattern", filterPattern},
    };
    // Entries are checked whatever their type, so an unfinished one with an empty translation also
    // fails here if its source has, say, a placeholder.
    for (const CatalogueEntry &entry : german.entries) {
        for (const Rule &rule : rules) {
            EXPECT_EQ(rule.of(entry.translation), rule.of(entry.source))
                << rule.what << " differ in " << entry.context.toStdString() << ": \""
                << entry.source.toStdString() << "\" -> \"" << entry.translation.toStdString()
                << "\"";
        }
    }
}

TEST(InterfaceLanguage, FirstUiLanguageThatIsEnglishOrHasACatalogueWins)
{
    struct Case
    {
        QStringList uiLanguages;
        const char *chosen;
    };
    // Order decides: French is passed over for the German behind it, but English ends the search
    // before German is reached. An empty list, or one without a match, falls back to English. Both
    // "de-DE" and "de_AT" forms must be understood.
    const Case cases[] = {
        {{QStringLiteral("de-DE"), QStringLiteral("de")}, "de"},
        {{QStringLiteral("de_AT")}, "de"},
        {{QStringLiteral("fr-FR"), QStringLiteral("de-DE")}, "de"},
        {{QStringLiteral("en-US"), QStringLiteral("de-DE")}, "en"},
        {{QStringLiteral("en-GB")}, "en"},
        {{QStringLiteral("fr-FR"), QStringLiteral("it-IT")}, "en"},
        {{QStringLiteral("C")}, "en"},
        {{}, "en"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(interfaceLanguageFor(c.uiLanguages), QString::fromLatin1(c.chosen))
            << c.uiLanguages.join(QLatin1Char(':')).toStdString();
    }
}

// The windows' language from the variables, as every gettext program on the desktop reads
// them: the C and POSIX locales mean no translation, whatever LANGUAGE says.
TEST(InterfaceLanguage, TheEnvironmentChoosesAsGettextDoes)
{
    struct Case
    {
        LocaleEnvironment environment; // LC_ALL, LC_MESSAGES, LANG, LANGUAGE
        const char *chosen;
    };
    const QString c = QStringLiteral("C");
    const QString posix = QStringLiteral("POSIX");
    const QString cUtf8 = QStringLiteral("C.UTF-8");
    const QString de = QStringLiteral("de_DE.UTF-8");
    const QString us = QStringLiteral("en_US.UTF-8");
    const QString deEn = QStringLiteral("de:en");
    // Each row lists the variables in the order of the comment on the field above. "C.UTF-8" is
    // not treated like "C": LANGUAGE still counts with it. In the oversized rows, 200000 "fr:"
    // entries keep the final "de" from being reached, a 100-letter name is skipped in favour of
    // the "de" after it, and a 5000-character LANG gives English even though LANGUAGE says "de".
    const Case cases[] = {
        {{{}, {}, c, deEn}, "en"},
        {{{}, {}, posix, deEn}, "en"},
        {{{}, {}, {}, deEn}, "en"}, // no locale at all is the C locale
        {{c, {}, de, deEn}, "en"},  // LC_ALL first
        {{posix, {}, de, {}}, "en"},
        {{{}, c, de, deEn}, "en"}, // then LC_MESSAGES
        {{{}, {}, cUtf8, deEn}, "de"},
        {{{}, {}, cUtf8, {}}, "en"},
        {{cUtf8, {}, c, QStringLiteral("de")}, "de"},
        {{{}, {}, de, {}}, "de"},
        {{{}, {}, QStringLiteral("de_AT"), {}}, "de"},
        {{{}, {}, de, QStringLiteral("en")}, "en"}, // LANGUAGE before the locale
        {{{}, {}, us, deEn}, "de"},
        {{{}, {}, us, QStringLiteral("fr:de")}, "de"},
        {{{}, {}, us, QStringLiteral("::")}, "en"},
        {{{}, de, c, {}}, "de"},
        {{us, de, de, {}}, "en"},
        {{de, c, c, {}}, "de"},
        {{{}, {}, QStringLiteral("fr_FR.UTF-8"), {}}, "en"},
        // Whatever the variables hold: only the first entries count, and no name of any size.
        {{{}, {}, us, QStringLiteral("fr:").repeated(200000) + QStringLiteral("de")}, "en"},
        {{{}, {}, us, QStringLiteral("d").repeated(100) + QStringLiteral(":de")}, "de"},
        {{{}, {}, QStringLiteral("de_DE").repeated(1000), QStringLiteral("de")}, "en"},
    };
    for (const Case &t : cases) {
        const LocaleEnvironment &e = t.environment;
        // The variables first become a list of UI languages, which then goes through the same
        // choice as in the test above.
        EXPECT_EQ(interfaceLanguageFor(uiLanguagesOf(e)), QString::fromLatin1(t.chosen))
            << "LC_ALL=" << e.lcAll.toStdString() << " LC_MESSAGES=" << e.lcMessages.toStdString()
            << " LANG=" << e.lang.toStdString() << " LANGUAGE=" << e.language.toStdString();
    }
}

// Scripts parse the tool's output: a German desktop must not change a byte of it.
TEST(CommandLineTool, StaysEnglishUnderAGermanLocale)
{
    // Runs the tool once and returns its exit code and output as a pair, so that two runs can be
    // compared with a single equality.
    const auto run = [](const QString &language, const char *fixture) {
        QProcess qeb;
        // Starting from the inherited environment keeps whatever else the tool needs to run; only
        // the locale variables are changed.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LANGUAGE"), language);
        environment.insert(QStringLiteral("LANG"), language == QLatin1String("de")
                                                       ? QStringLiteral("de_DE.UTF-8")
                                                       : QStringLiteral("C"));
        // Both variables take precedence over LANG, so a value inherited from the caller would
        // override the locale set here.
        environment.remove(QStringLiteral("LC_ALL"));
        environment.remove(QStringLiteral("LC_MESSAGES"));
        qeb.setProcessEnvironment(environment);
        qeb.start(QStringLiteral(QEB_CLI),
                  {QStringLiteral("check"), QStringLiteral(QEB_FIXTURES "/%1").arg(fixture)});
        // EXPECT is needed here because ASSERT returns without a value and cannot be used in a
        // lambda that returns one.
        EXPECT_TRUE(qeb.waitForFinished(30000));
        // Standard output always comes before standard error, so the timing between the two
        // streams cannot make equal runs look different.
        return std::make_pair(qeb.exitCode(),
                              qeb.readAllStandardOutput() + qeb.readAllStandardError());
    };
    struct Case
    {
        const char *fixture;
        const char *english; // part of the tool's message
    };
    for (const Case &c : {Case{"bad_digits.qeb", "is not a valid integer value"},
                          Case{"jump_outside.qeb", "outside the program"}}) {
        const auto english = run(QString(), c.fixture);
        // The non-zero exit and the English phrase pin down the baseline first. Without them, two
        // runs that were both German, or that both failed to report the error, would still compare
        // equal below.
        EXPECT_NE(english.first, 0) << c.fixture;
        EXPECT_TRUE(english.second.contains(c.english)) << english.second.data();
        EXPECT_EQ(run(QStringLiteral("de"), c.fixture), english) << c.fixture;
    }
}

} // namespace
} // namespace qeb::test
