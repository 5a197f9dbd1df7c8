/*
 * Reads the XML in one forward pass. readCatalogue walks the elements, remembers the current
 * context name and fills one entry per message, handing the text elements to readText, which moves
 * the same reader on to their end tags. Failures are not thrown but left in the catalogue's error
 * text, so check that before using the entries: after an XML error those read so far are still
 * there.
 */
#pragma once

// A Qt Linguist catalogue (.ts) read into its messages, with the control characters
// (<byte value="xd"/>) put back into the texts.

#include <QFile>
#include <QString>
#include <QXmlStreamReader>

#include <vector>

namespace qeb::test {

struct CatalogueEntry
{
    QString context;
    QString source;
    QString translation;
    QString type; // empty for a finished translation; "unfinished", "vanished", "obsolete"
};

struct Catalogue
{
    QString language;
    std::vector<CatalogueEntry> entries;
    QString error; // empty when the file was read

    // Returns the first match, or null if there is none. The pointer leads into entries and is
    // valid only while the catalogue lives and the vector is unchanged.
    const CatalogueEntry *find(const QString &context, const QString &source) const
    {
        for (const CatalogueEntry &entry : entries)
            if (entry.context == context && entry.source == source)
                return &entry;
        return nullptr;
    }
};

// The text of the element the reader stands on, up to its end tag.
inline QString readText(QXmlStreamReader &xml)
{
    QString text;
    // Kept as a copy, because name() changes with each step of the reader.
    const QString element = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("byte")) {
            const QString value = xml.attributes().value(QLatin1String("value")).toString();
            bool ok = false;
            // A leading "x" means hexadecimal: "xd" and "13" both give code 13, a carriage return.
            // A value that is not a number adds nothing.
            const uint code = value.startsWith(QLatin1Char('x')) ? value.mid(1).toUInt(&ok, 16)
                                                                 : value.toUInt(&ok);
            if (ok)
                text += QChar(static_cast<char16_t>(code));
        } else if (xml.isEndElement() && xml.name() == element) {
            break;
        }
    }
    return text;
}

inline Catalogue readCatalogue(const QString &path)
{
    Catalogue catalogue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        catalogue.error = QStringLiteral("cannot read %1").arg(path);
        return catalogue;
    }
    QXmlStreamReader xml(&file);
    QString context;
    CatalogueEntry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("TS")) {
                catalogue.language = xml.attributes().value(QLatin1String("language")).toString();
            } else if (xml.name() == QLatin1String("name")) {
                context = readText(xml);
            } else if (xml.name() == QLatin1String("message")) {
                // Starts afresh with the current context, so a message without a translation does
                // not inherit the previous one.
                entry = CatalogueEntry{context, {}, {}, {}};
            } else if (xml.name() == QLatin1String("source")) {
                entry.source = readText(xml);
            } else if (xml.name() == QLatin1String("translation")) {
                // The attribute has to be read first, since readText moves the reader off the
                // start tag.
                entry.type = xml.attributes().value(QLatin1String("type")).toString();
                entry.translation = readText(xml);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            catalogue.entries.push_back(entry);
        }
    }
    // Broken or truncated XML also ends the loop, so it is told apart from a normal end only here.
    if (xml.hasError())
        catalogue.error = QStringLiteral("%1: %2").arg(path, xml.errorString());
    return catalogue;
}

} // namespace qeb::test
