/*
 * Hands out the German help text for a number from a built-in table, cut to a maximum count of
 * characters. Text 1 is the general introduction, and texts 2 to 15 explain one command each. The
 * caller gets a copy, so the cut leaves the table as it is.
 */
#include "logic/helptexts.h"

namespace qeb {

// From 2 on, the id equals the command's column in the command table: 2 is Port, 9 is Page, 15 is
// Return. A command selector index is the column minus 2, so index 7 goes with text 9. Inserting
// or moving a text breaks this match.
std::string LoadResourceText(int id)
{
    // The command help texts, UTF-8; index = string id - 1.
    static const char *const kTexts[] = {
        /* 1 */ "Es stehen 14 Befehle zur Verfügung. In diesem Fenster findest du zu jedem Befehl eine kleine Hilfe.",
        /* 2 */ "Mit diesem Befehl können die 4 Ausgänge gesetzt werden. Benutze die Umschaltbox oder die Checks um die Ausgänge zu setzen.",
        /* 3 */ "Mit diesem Befehl können Programmpausen definieren werden. Werden andere bzw. längere Wartezeiten als vorgegeben benötigt so müssen mehrere Pausen kombiniert werden.",
        /* 4 */ "Mit diesem Befehl kann im Programmcode bis zu 15 Zeilen zurückgesprungen werden um somit z.B. eine Endlosschleife zu erzeugen. Ein 0-Bit gibt das Programm Ende an.",
        /* 5 */ "A ist eine von drei Variablen (zugleich Dreh- und Angelpunkt zum schieben von Daten) im QEB System. Hier kann dieser Variable direkt ein Wert von 0-15 zugewiesen werden.",
        /* 6 */ "Hier kann der aktuelle Wert der Variablen A entweder den Variablen B, C, D oder den Ausgängen (inkl. PWM-Ausgang) übergeben werden.",
        /* 7 */ "Hier kann der Variablen A entweder der aktuelle Wert der Variable B, C, D oder den der Eingänge (inkl. Analogeingang AD1 und AD2) zugewiesen werden",
        /* 8 */ "Hier stehen mathematische und logische Operationen für den Inhalt der Variable A zur Verfügung.",
        /* 9 */ "Dieser Befehl gehört zum folgenden Jump- und Call-Befehl und dient zum festlegen der Speicher-Seite für einen Sprung und muss unmittelbar vor dem Sprung definiert werden. Die Seite 0 geht von 0-15 (0-F), Seite 1 von 16-31 (10- 1F) usw.",
        /* 10 */ "Hier kann ein absolutes Sprungziel angegeben werden. Zuvor muss über Page die Speicher-Seite angegeben werden. Der Speicher umfasst 128 Byte als 8 Seiten mit je 16 Byte.",
        /* 11 */ "Sprung mit Zählerschleife. Ein Sprung wird sooft ausgeführt, wie der aktuelle Wert von Variable C. Im zweiten Bit wird das Sprungziel angegeben. Wie bei Jump und Call muss zuvor die Speicher-Seite mit Page festgelegt werden.",
        /* 12 */ "Sprung mit Zählerschleife. Ein Sprung wird sooft ausgeführt, wie der aktuelle Wert von Variable D. Im zweiten Bit wird das Sprungziel angegeben. Wie bei Jump und Call muss zuvor die Speicher-Seite mit Page festgelegt werden.",
        /* 13 */ "Hier stehen bedingte Sprünge zu Verfügung. Wenn eine  Bedingung wahr ist, wird die darauf folgende Adresse übersprungen. Dort könnte z.B. ein Sprungbefehl oder auch ein Rechenbefehl stehen.",
        /* 14 */ "Dieser Befehl ruft ein Unterprogramm (Subroutine) auf. Er benötigt auch wie der absolute Sprung - Jump - die Angabe der Speicher-Seite (Page). Siehe auch Befehl - Return -.",
        /* 15 */ "Dieser Befehl veranlasst den Rücksprung aus einem Unterprogramm (Subroutine), welche mit dem Call-Befehl aufgerufen wurde.",
    };
    // Counted from the array itself, so the range check follows when a text is added at the end.
    constexpr int kCount = static_cast<int>(sizeof(kTexts) / sizeof(kTexts[0]));
    // Ids start at 1: 0, negative ids and those past the last text give an empty string. Without
    // the check, id 0 would read before the array.
    if (id < 1 || id > kCount)
        return {};
    std::string text = kTexts[id - 1];
    // At most 255 characters; count UTF-8 lead bytes so a letter is never cut in half.
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a letter and are not counted: "ü" is 0xC3 0xBC, two
        // bytes but one character. The count passes the limit at the first byte of the first
        // letter too many, so erasing from there removes that letter whole.
        if ((static_cast<unsigned char>(text[i]) & 0xC0u) != 0x80u && ++chars > kMaxResourceText) {
            text.erase(i);
            break;
        }
    }
    return text;
}

} // namespace qeb
