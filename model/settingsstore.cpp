#include "model/settingsstore.h"

#include "model/common.h"
#include "model/filenames.h"
#include "model/programfile.h"

#include <QDir>
#include <QSettings>
#include <QStringList>
#include <QStandardPaths>
#include <QVariant>

#include <memory>
#include <optional>

namespace qeb {
namespace {

QString g_iniPath;

#ifdef Q_OS_WIN
constexpr const char *kSoftwarePath = "HKEY_CURRENT_USER\\Software";
#endif

// The file behind the store; empty where the system keeps the values itself.
QString storeFile(const QString &key)
{
    if (!g_iniPath.isEmpty())
        return g_iniPath;
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    Q_UNUSED(key);
    return {};
#else
    // Where QSettings keeps a native store of organisation and application key.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1Char('/') + key + QLatin1Char('/') + key + QStringLiteral(".conf");
#endif
}

// QSettings would wait for ever on a FIFO and read a file of any size whole, once for every
// value written: only a missing file (nothing stored yet) or a regular one of a size the
// program could have written is handed to it.
bool mayOpen(const QString &file)
{
    if (file.isEmpty())
        return true;
    const std::string name = encodeFileName(file);
    if (!fileExists(name))
        return true;
    const auto size = regularFileSize(name);
    return size && *size <= std::uintmax_t{setting::kMaxStoreBytes};
}

// The store, or nothing when its file may not be opened.
std::unique_ptr<QSettings> openStore(const QString &key)
{
    const QString file = storeFile(key);
    if (!mayOpen(file))
        return nullptr;
    if (!g_iniPath.isEmpty()) {
        auto store = std::make_unique<QSettings>(file, QSettings::IniFormat);
        store->beginGroup(key);
        return store;
    }
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QString::fromLatin1(kSoftwarePath) + '\\' + key,
                                       QSettings::NativeFormat);
#elif defined(Q_OS_DARWIN)
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, key, key);
#else
    // The file a native store uses, named so that no other file (the organisation's, the
    // system's) is read beside it.
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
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
    if (!store)
        return std::nullopt;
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
    if (!store)
        return false;
    store->setValue(name, value);
    store->sync();
    return store->status() == QSettings::NoError;
}

// Longer than any 32-bit number with its sign and blanks around it.
constexpr qsizetype kLongestCoordinate = 32;

} // namespace

bool RegWriteString(const QString &key, const QString &name, const QString &text)
{
    return writeValue(key, name, text);
}

bool RegWriteFileName(const QString &key, const QString &name, const QString &fileName)
{
    const std::string bytes = encodeFileName(fileName);
    // The registry shows the path as Windows writes it (C:\...); it is read back in Qt's form.
    if (isUtf8FileName(bytes))
        return writeValue(key, name, QDir::toNativeSeparators(fileName));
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

bool RegWritePoint(const QString &key, const QString &name, const QPoint &point)
{
    return writeValue(key, name, QStringLiteral("%1,%2").arg(point.x()).arg(point.y()));
}

QString RegReadString(const QString &key, const QString &name, const QString &defaultText,
                      qsizetype maxLength)
{
    bool typed = false;
    const auto value = readValue(key, name, &typed);
    if (!value || value->typeId() != QMetaType::QString)
        return defaultText;
    const QString text = value->toString();
    return text.isEmpty() || text.size() > maxLength ? defaultText : text;
}

QString RegReadFileName(const QString &key, const QString &name, const QString &defaultName)
{
    bool typed = false;
    const auto value = readValue(key, name, &typed);
    if (value && value->typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value->toByteArray();
        if (bytes.isEmpty() || bytes.size() > setting::kMaxPathLength)
            return defaultName;
        return decodeFileName(bytes.toStdString());
    }
    return QDir::fromNativeSeparators(
        RegReadString(key, name, defaultName, setting::kMaxPathLength));
}

int RegReadInteger(const QString &key, const QString &name, int defaultNumber)
{
    return readNumber(key, name).value_or(defaultNumber);
}

int RegReadIntegerIn(const QString &key, const QString &name, int lowest, int highest,
                     int defaultNumber)
{
    const auto number = readNumber(key, name);
    return number && *number >= lowest && *number <= highest ? *number : defaultNumber;
}

std::optional<QPoint> RegReadPointIn(const QString &key, const QString &name, int lowest,
                                     int highest)
{
    bool typed = false;
    const auto value = readValue(key, name, &typed);
    if (!value)
        return std::nullopt;
    // An INI file edited by hand holds "x,y" unquoted, which reads as a list of two.
    QStringList parts;
    if (value->typeId() == QMetaType::QString)
        parts = value->toString().split(QLatin1Char(','));
    else if (value->typeId() == QMetaType::QStringList && !typed)
        parts = value->toStringList();
    if (parts.size() != 2 || parts[0].size() > kLongestCoordinate ||
        parts[1].size() > kLongestCoordinate)
        return std::nullopt;
    const auto x = parseInt(parts[0].trimmed().toStdString());
    const auto y = parseInt(parts[1].trimmed().toStdString());
    const auto within = [&](const std::optional<std::int32_t> &n) {
        return n && *n >= lowest && *n <= highest;
    };
    if (!within(x) || !within(y))
        return std::nullopt;
    return QPoint(*x, *y);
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
