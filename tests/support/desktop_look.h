#pragma once

// The desktop a window test runs on: its fonts at a size and its language, each set for as
// long as a guard lives and given back after it.

#include "uicommon/fixedpitch.h"
#include "uicommon/interfacelanguage.h"

#include <QApplication>
#include <QFontDatabase>
#include <QTranslator>

#include <optional>

namespace qeb::test {

// The desktop's fonts at one size; the ones before come back after it.
class DesktopFonts
{
public:
    explicit DesktopFonts(int points) : m_font(QApplication::font())
    {
        QFont font = m_font;
        font.setPointSize(points);
        QApplication::setFont(font);
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSize(points);
        setDesktopFixedFont(fixed);
    }
    ~DesktopFonts()
    {
        QApplication::setFont(m_font);
        setDesktopFixedFont(std::nullopt);
    }
    DesktopFonts(const DesktopFonts &) = delete;
    DesktopFonts &operator=(const DesktopFonts &) = delete;

private:
    QFont m_font;
};

// The desktop program's catalogues for one language, as start-up installs them for a user of
// that language. Windows made while it lives show their texts in it.
class DesktopLanguage
{
public:
    explicit DesktopLanguage(const QString &language)
        : m_installed(installCatalogues(*QCoreApplication::instance(), language))
    {
    }
    ~DesktopLanguage()
    {
        for (QTranslator *translator : m_installed) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    DesktopLanguage(const DesktopLanguage &) = delete;
    DesktopLanguage &operator=(const DesktopLanguage &) = delete;

    bool installed() const { return !m_installed.isEmpty(); }

private:
    QList<QTranslator *> m_installed;
};

} // namespace qeb::test
