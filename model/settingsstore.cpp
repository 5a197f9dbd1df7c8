#include "model/settingsstore.h"

#include "model/common.h"
#include "model/filenames.h"

#include <QSettings>
#include <QVariant>

#include <memory>
#include <optional>

namespace qeb {
namespace {

QString g_iniPath;

#ifdef Q_OS_WIN
constexpr const char *kSoftwarePath = "HKEY_CURRENT_USER\\Software";
#endif

std::unique_ptr<QSettings> openStore(const QString &key)
{
    if (!g_iniPath.isEmpty()) {
        auto store = std::make_unique<QSettings>(g_iniPath, QSettings::IniFormat);
        store->beginGroup(key);
        return store;
    }
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QString::fromLatin1(kSoftwarePath) + '\\' + key,
                                       QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, key, key);
#endif
}

// The registry keeps a type with every value; the text formats keep only text, so there a
// number is whatever text reads as one.
bool keepsTypes(const QSettings &store)
{
#ifdef Q_OS_WIN
    return store.format() == QSettings::NativeFormat;
#else
    Q_UNUSED(store);
    return false;
#endif
}

// A registry read opens the key for writing too, which would create it; reads must not.
bool keyMayExist(const QString &key)
{
#ifdef Q_OS_WIN
    if (g_iniPath.isEmpty()) {
        const QSettings software(QString::fromLatin1(kSoftwarePath), QSettings::NativeFormat);
        return software.childGroups().contains(key, Qt::CaseInsensitive);
    }
#else
    Q_UNUSED(key);
#endif
    return true;
}

// The stored value, or nothing when the key, the value or the store itself is not readable.
std::optional<QVariant> readValue(const QString &key, const QString &name, bool *typed)
{
    if (!keyMayExist(key))
        return std::nullopt;
    const auto store = openStore(key);
    const QVariant value = store->value(name);
    if (store->status() != QSettings::NoError || !value.isValid())
        return std::nullopt;
    *typed = keepsTypes(*store);
    return value;
}

std::optional<int> readNumber(const QString &key, const QString &name)
{
    bool typed = false;
    const auto value = readValue(key, name, &typed);
    if (!value)
        return std::nullopt;
    switch (value->typeId()) {
    case QMetaType::Int:
        return value->toInt();
    case QMetaType::UInt:
        return static_cast<int>(value->toUInt());
    case QMetaType::QString:
        if (typed)
            return std::nullopt;
        return parseInt(value->toString().toStdString());
    default:
        return std::nullopt;
    }
}

bool writeValue(const QString &key, const QString &name, const QVariant &value)
{
    const auto store = openStore(key);
    store->setValue(name, value);
    store->sync();
    return store->status() == QSettings::NoError;
}

} // namespace

bool RegWriteString(const QString &key, const QString &name, const QString &text)
{
    return writeValue(key, name, text);
}

bool RegWriteFileName(const QString &key, const QString &name, const QString &fileName)
{
    const std::string bytes = encodeFileName(fileName);
    if (isUtf8FileName(bytes))
        return writeValue(key, name, fileName);
    return writeValue(key, name, QByteArray::fromStdString(bytes));
}

bool RegWriteInteger(const QString &key, const QString &name, int number)
{
    return writeValue(key, name, number);
}

bool RegWriteBool(const QString &key, const QString &name, bool flag)
{
    return writeValue(key, name, flag ? 1 : 0);
}

QString RegReadString(const QString &key, const QString &name, const QString &defaultText)
{
    bool typed = false;
    const auto value = readValue(key, name, &typed);
    if (!value || value->typeId() != QMetaType::QString)
        return defaultText;
    const QString text = value->toString();
    return text.isEmpty() ? defaultText : text;
}

QString RegReadFileName(const QString &key, const QString &name, const QString &defaultName)
{
    bool typed = false;
    const auto value = readValue(key, name, &typed);
    if (value && value->typeId() == QMetaType::QByteArray && !value->toByteArray().isEmpty())
        return decodeFileName(value->toByteArray().toStdString());
    return RegReadString(key, name, defaultName);
}

int RegReadInteger(const QString &key, const QString &name, int defaultNumber)
{
    return readNumber(key, name).value_or(defaultNumber);
}

bool RegReadBool(const QString &key, const QString &name, bool defaultFlag)
{
    const auto number = readNumber(key, name);
    return number ? *number != 0 : defaultFlag;
}

void setSettingsFile(const QString &iniPath)
{
    g_iniPath = iniPath;
}

} // namespace qeb
