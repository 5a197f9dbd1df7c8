#pragma once

// Points the settings store at an INI file in a fresh temporary folder for each test.

#include "core/settingsstore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qeb::test {

class SettingsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        useNewFile();
    }
    void TearDown() override { setSettingsFile(QString()); }

    // A store of its own for each seeding: QSettings caches files by path and may miss a
    // rewrite within the same second.
    void useNewFile()
    {
        m_path = m_dir.filePath(QString("settings-%1.ini").arg(++m_files));
        setSettingsFile(m_path);
    }

    // Lines of the store's key as an INI file holds them, e.g. "Height=abc\n".
    void seed(const QByteArray &lines)
    {
        useNewFile();
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[" + QByteArray(kSettingsKey) + "]\n" + lines);
    }

    // The stored text of a value, empty when it is missing.
    QString raw(const char *name) const
    {
        QSettings ini(m_path, QSettings::IniFormat);
        ini.beginGroup(kSettingsKey);
        return ini.value(name).toString();
    }
    QStringList storedNames() const
    {
        QSettings ini(m_path, QSettings::IniFormat);
        ini.beginGroup(kSettingsKey);
        return ini.childKeys();
    }

    QTemporaryDir m_dir;
    QString m_path;
    int m_files = 0;
};

} // namespace qeb::test
