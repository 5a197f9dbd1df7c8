<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>qeb::BreakpointMargin</name>
    <message>
        <source>Click to set or clear a breakpoint (F9)</source>
        <translation>Klicken, um einen Haltepunkt zu setzen oder zu entfernen (F9)</translation>
    </message>
</context>
<context>
    <name>qeb::CommandGrid</name>
    <message>
        <source>Command %1, value %2</source>
        <translation>Befehl %1, Wert %2</translation>
    </message>
    <message>
        <source>Replace current Line</source>
        <translation>Aktuelle Zeile ersetzen</translation>
    </message>
    <message>
        <source>Add new Line</source>
        <translation>Neue Zeile hinzufügen</translation>
    </message>
</context>
<context>
    <name>qeb::CommandTable</name>
    <message>
        <source>Program end</source>
        <translation>Programmende</translation>
    </message>
    <message>
        <source>Write value of variable A into variable B</source>
        <translation>Wert der Variablen A in Variable B schreiben</translation>
    </message>
    <message>
        <source>Write value of variable B into variable A</source>
        <translation>Wert der Variablen B in Variable A schreiben</translation>
    </message>
    <message>
        <source>Add 1 to variable A</source>
        <translation>1 zu Variable A addieren</translation>
    </message>
    <message>
        <source>Write value of variable A into variable C</source>
        <translation>Wert der Variablen A in Variable C schreiben</translation>
    </message>
    <message>
        <source>Write value of variable C into variable A</source>
        <translation>Wert der Variablen C in Variable A schreiben</translation>
    </message>
    <message>
        <source>Subtract 1 from variable A</source>
        <translation>1 von Variable A subtrahieren</translation>
    </message>
    <message>
        <source>Write value of variable A into variable D</source>
        <translation>Wert der Variablen A in Variable D schreiben</translation>
    </message>
    <message>
        <source>Write value of variable D into variable A</source>
        <translation>Wert der Variablen D in Variable A schreiben</translation>
    </message>
    <message>
        <source>Add variable B to variable A</source>
        <translation>Variable B zu Variable A addieren</translation>
    </message>
    <message>
        <source>Same as Port, but uses value of variable A (0-15)</source>
        <translation>Wie Port, verwendet aber den Wert der Variablen A (0-15)</translation>
    </message>
    <message>
        <source>Writes decimal cross sum of all four inputs into variable A</source>
        <translation>Schreibt die dezimale Quersumme aller vier Eingänge in Variable A</translation>
    </message>
    <message>
        <source>Subtract variable B from variable A</source>
        <translation>Variable B von Variable A subtrahieren</translation>
    </message>
    <message>
        <source>Single bit controll output Pin 1</source>
        <translation>Einzelbit-Steuerung Ausgang Pin 1</translation>
    </message>
    <message>
        <source>Write status of input 0 into variable A - either &quot;1&quot; or &quot;0&quot;</source>
        <translation>Zustand von Eingang 0 in Variable A schreiben - entweder &quot;1&quot; oder &quot;0&quot;</translation>
    </message>
    <message>
        <source>Multiply variable A with variable B</source>
        <translation>Variable A mit Variable B multiplizieren</translation>
    </message>
    <message>
        <source>Single bit controll output Pin 2</source>
        <translation>Einzelbit-Steuerung Ausgang Pin 2</translation>
    </message>
    <message>
        <source>Write status of input 1 into variable A - either &quot;1&quot; or &quot;0&quot;</source>
        <translation>Zustand von Eingang 1 in Variable A schreiben - entweder &quot;1&quot; oder &quot;0&quot;</translation>
    </message>
    <message>
        <source>Divide variable A by variable B</source>
        <translation>Variable A durch Variable B dividieren</translation>
    </message>
    <message>
        <source>Single bit controll output Pin 3</source>
        <translation>Einzelbit-Steuerung Ausgang Pin 3</translation>
    </message>
    <message>
        <source>Write status of input 2 into variable A - either &quot;1&quot; or &quot;0&quot;</source>
        <translation>Zustand von Eingang 2 in Variable A schreiben - entweder &quot;1&quot; oder &quot;0&quot;</translation>
    </message>
    <message>
        <source>Logical connection of variable A and B (binary)<byte value="xd"/>e.g. 10 (1010) AND 3 (0011) = 2 (0010)</source>
        <translation>Logische Verknüpfung der Variablen A und B (binär)<byte value="xd"/>z. B. 10 (1010) AND 3 (0011) = 2 (0010)</translation>
    </message>
    <message>
        <source>Single bit controll output Pin 4</source>
        <translation>Einzelbit-Steuerung Ausgang Pin 4</translation>
    </message>
    <message>
        <source>Write status of input 3 into variable A - either &quot;1&quot; or &quot;0&quot;</source>
        <translation>Zustand von Eingang 3 in Variable A schreiben - entweder &quot;1&quot; oder &quot;0&quot;</translation>
    </message>
    <message>
        <source>Logical connection of variable A and B (binary)<byte value="xd"/>e.g. 10 (1010) OR 3 (0011) = 11 (1011)</source>
        <translation>Logische Verknüpfung der Variablen A und B (binär)<byte value="xd"/>z. B. 10 (1010) OR 3 (0011) = 11 (1011)</translation>
    </message>
    <message>
        <source>Value of variable A to PWM output (0-15)</source>
        <translation>Wert der Variablen A an den PWM-Ausgang (0-15)</translation>
    </message>
    <message>
        <source>Separat analog input AD1 does not exists on ATtiny44-QEB,<byte value="xd"/>please use Din2 or Din3 as analog input instead</source>
        <translation>Einen eigenen Analogeingang AD1 gibt es beim ATtiny44-QEB nicht,<byte value="xd"/>bitte stattdessen Din2 oder Din3 als Analogeingang verwenden</translation>
    </message>
    <message>
        <source>Logical connection of variable A and B (binary)<byte value="xd"/>e.g. 10 (1010) XOR 3 (0011) = 9 (1001)</source>
        <translation>Logische Verknüpfung der Variablen A und B (binär)<byte value="xd"/>z. B. 10 (1010) XOR 3 (0011) = 9 (1001)</translation>
    </message>
    <message>
        <source>Separat analog input AD2 does not exists on ATtiny44-QEB,<byte value="xd"/>please use Din2 or Din3 as analog input instead</source>
        <translation>Einen eigenen Analogeingang AD2 gibt es beim ATtiny44-QEB nicht,<byte value="xd"/>bitte stattdessen Din2 oder Din3 als Analogeingang verwenden</translation>
    </message>
    <message>
        <source>Negate variable A (binary)<byte value="xd"/>e.g. NOT 10 (1010) = 5 (0101)</source>
        <translation>Variable A negieren (binär)<byte value="xd"/>z. B. NOT 10 (1010) = 5 (0101)</translation>
    </message>
    <message>
        <source>Set output ports &quot;%1&quot;</source>
        <translation>Ausgänge auf &quot;%1&quot; setzen</translation>
    </message>
    <message>
        <source>Program pause for %1</source>
        <translation>Programmpause von %1</translation>
    </message>
    <message>
        <source>Jump %1 Line/s (address) back</source>
        <translation>%1 Zeile(n) (Adresse) zurückspringen</translation>
    </message>
    <message>
        <source>Set value &quot;%1&quot; to variable A</source>
        <translation>Wert &quot;%1&quot; in Variable A setzen</translation>
    </message>
    <message>
        <source>Define page %1 as jump target  - (address %2)</source>
        <translation>Seite %1 als Sprungziel festlegen  - (Adresse %2)</translation>
    </message>
    <message>
        <source>Jump to Line (address) %1 of defined page<byte value="xd"/>See also Page command</source>
        <translation>Sprung zu Zeile (Adresse) %1 der festgelegten Seite<byte value="xd"/>Siehe auch Befehl Page</translation>
    </message>
    <message>
        <source>Jump x-times to line %1 of defined page<byte value="xd"/>x = value of variable C. See also Page command</source>
        <translation>x-mal zu Zeile %1 der festgelegten Seite springen<byte value="xd"/>x = Wert der Variablen C. Siehe auch Befehl Page</translation>
    </message>
    <message>
        <source>Jump x-times to line %1 of defined page<byte value="xd"/>x = value of variable D. See also Page command</source>
        <translation>x-mal zu Zeile %1 der festgelegten Seite springen<byte value="xd"/>x = Wert der Variablen D. Siehe auch Befehl Page</translation>
    </message>
    <message>
        <source>Skip next line if %1.</source>
        <translation>Nächste Zeile überspringen, wenn %1.</translation>
    </message>
    <message>
        <source>Call subroutine at line %1 of defined page<byte value="xd"/>See also Page and Return command</source>
        <translation>Unterprogramm in Zeile %1 der festgelegten Seite aufrufen<byte value="xd"/>Siehe auch Befehle Page und Return</translation>
    </message>
    <message>
        <source>Return from subroutine<byte value="xd"/>see also Call command</source>
        <translation>Rücksprung aus dem Unterprogramm<byte value="xd"/>siehe auch Befehl Call</translation>
    </message>
</context>
<context>
    <name>qeb::Common</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <source>Old OS Version - out of update loop!</source>
        <translation>Alte OS-Version - keine Updates mehr!</translation>
    </message>
</context>
<context>
    <name>qeb::ExamplesMenu</name>
    <message>
        <source>Examples</source>
        <translation>Beispiele</translation>
    </message>
    <message>
        <source>No examples found</source>
        <translation>Keine Beispiele gefunden</translation>
    </message>
</context>
<context>
    <name>qeb::HelpWindow</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <source>Open in browser</source>
        <translation>Im Browser öffnen</translation>
    </message>
    <message>
        <source>QEB Programmer Help</source>
        <translation>QEB Programmer Hilfe</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot; in a web browser: the desktop names no program for web pages</source>
        <translation>&quot;%1&quot; lässt sich nicht im Webbrowser öffnen: der Desktop nennt kein Programm für Webseiten</translation>
    </message>
</context>
<context>
    <name>qeb::JumpGutter</name>
    <message>
        <source>Jump targets</source>
        <translation>Sprungziele</translation>
    </message>
</context>
<context>
    <name>qeb::Jumps</name>
    <message>
        <source>%1 at %2 leads to address %3, outside the program</source>
        <translation>%1 in %2 führt zu Adresse %3, außerhalb des Programms</translation>
    </message>
    <message>
        <source>jump leads to address %1, outside the program</source>
        <translation>Sprung führt zu Adresse %1, außerhalb des Programms</translation>
    </message>
</context>
<context>
    <name>qeb::Listing</name>
    <message>
        <source>Current row: Line &quot;%1&quot; of Page No: &quot;%2&quot;</source>
        <translation>Aktuelle Zeile: Zeile &quot;%1&quot; von Seite Nr.: &quot;%2&quot;</translation>
    </message>
</context>
<context>
    <name>qeb::ListingHistory</name>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
</context>
<context>
    <name>qeb::Manual</name>
    <message>
        <source>en</source>
        <comment>Code of the language of these texts: the manual&apos;s pages in it lie in the sub-folder of that name</comment>
        <translation>de</translation>
    </message>
</context>
<context>
    <name>qeb::ManualReader</name>
    <message>
        <source>The help window shows only the files of the user manual: &quot;%1&quot; is none of them</source>
        <translation>Das Hilfefenster zeigt nur die Dateien des Benutzerhandbuchs: &quot;%1&quot; gehört nicht dazu</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is larger than %2 KiB</source>
        <translation>Die Datei &quot;%1&quot; ist größer als %2 KiB</translation>
    </message>
    <message>
        <source>The page &quot;%1&quot; nests its parts more than %2 levels deep</source>
        <translation>Die Seite &quot;%1&quot; verschachtelt ihre Teile tiefer als %2 Ebenen</translation>
    </message>
</context>
<context>
    <name>qeb::PortDevices</name>
    <message>
        <source>no device</source>
        <translation>kein Gerät</translation>
    </message>
    <message>
        <source>(unplugged)</source>
        <translation>(nicht angeschlossen)</translation>
    </message>
    <message>
        <source>serial %1</source>
        <translation>Seriennummer %1</translation>
    </message>
    <message>
        <source>Cannot open %1: its device is unplugged (%2)</source>
        <translation>%1 kann nicht geöffnet werden: Das Gerät ist nicht angeschlossen (%2)</translation>
    </message>
    <message>
        <source>Cannot open %1: the entries are %2 to %3</source>
        <translation>%1 kann nicht geöffnet werden: Die Einträge sind %2 bis %3</translation>
    </message>
</context>
<context>
    <name>qeb::PortSelector</name>
    <message>
        <source>Free %1 for another device</source>
        <translation>%1 für ein anderes Gerät freigeben</translation>
    </message>
    <message>
        <source>No serial device found</source>
        <translation>Kein serielles Gerät gefunden</translation>
    </message>
    <message>
        <source>Use %1</source>
        <translation>%1 verwenden</translation>
    </message>
    <message>
        <source> (now %1)</source>
        <translation> (zurzeit %1)</translation>
    </message>
</context>
<context>
    <name>qeb::ProgramCheck</name>
    <message>
        <source>the program has %1 lines; the controller holds at most %2</source>
        <translation>das Programm hat %1 Zeilen; der Controller fasst höchstens %2</translation>
    </message>
    <message>
        <source>address &quot;%1&quot; should be &quot;%2&quot;</source>
        <translation>Adresse &quot;%1&quot; sollte &quot;%2&quot; sein</translation>
    </message>
    <message>
        <source>code byte &quot;%1&quot; is not an instruction</source>
        <translation>Codebyte &quot;%1&quot; ist kein Befehl</translation>
    </message>
    <message>
        <source>code byte &quot;%1&quot; reads &quot;%2&quot;, not &quot;%3&quot;</source>
        <translation>Codebyte &quot;%1&quot; bedeutet &quot;%2&quot;, nicht &quot;%3&quot;</translation>
    </message>
    <message>
        <source>Address %1: %2</source>
        <translation>Adresse %1: %2</translation>
    </message>
</context>
<context>
    <name>qeb::ProgramChecker</name>
    <message>
        <source>Check program</source>
        <translation>Programm prüfen</translation>
    </message>
    <message>
        <source>The program check found no problems.</source>
        <translation>Die Programmprüfung hat keine Probleme gefunden.</translation>
    </message>
    <message>
        <source>The program check found these problems; the lines are marked beside the listing (Edit › Check program checks again):</source>
        <translation>Die Programmprüfung hat diese Probleme gefunden; die Zeilen sind neben dem Listing markiert (Bearbeiten › Programm prüfen prüft erneut):</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
</context>
<context>
    <name>qeb::ProgramFile</name>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Die Datei &quot;%1&quot; kann nicht geöffnet werden. %2</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Die Datei &quot;%1&quot; kann nicht angelegt werden. %2</translation>
    </message>
    <message>
        <source>The file is larger than 16 MiB</source>
        <translation>Die Datei ist größer als 16 MiB</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine reguläre Datei</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>Fehler beim Schreiben</translation>
    </message>
</context>
<context>
    <name>qeb::ProgramMenu</name>
    <message>
        <source>&amp;Program</source>
        <translation>&amp;Programm</translation>
    </message>
    <message>
        <source>Simulate</source>
        <translation>Simulieren</translation>
    </message>
    <message>
        <source>Start Programing</source>
        <translation>Programmieren</translation>
    </message>
    <message>
        <source>Toggle breakpoint</source>
        <translation>Haltepunkt setzen/entfernen</translation>
    </message>
</context>
<context>
    <name>qeb::ProgramSeries</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Controller	Started	Seconds	Result</source>
        <translation>Controller	Beginn	Sekunden	Ergebnis</translation>
    </message>
</context>
<context>
    <name>qeb::ProgrammingRun</name>
    <message>
        <source>A programming run is still shown</source>
        <translation>Ein Programmiervorgang wird noch angezeigt</translation>
    </message>
    <message>
        <source>The program has %1 lines; the controller holds at most %2.</source>
        <translation>Das Programm hat %1 Zeilen; der Controller fasst höchstens %2.</translation>
    </message>
    <message>
        <source>Programing...</source>
        <translation>Programmiere...</translation>
    </message>
    <message>
        <source>Programing completed</source>
        <translation>Programmierung abgeschlossen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Please start COM-Port first!</source>
        <translation>Bitte zuerst den COM-Port starten!</translation>
    </message>
</context>
<context>
    <name>qeb::PushList</name>
    <message>
        <source>This list shows you how often the program </source>
        <translation>Diese Liste zeigt dir, wie oft die </translation>
    </message>
    <message>
        <source>button S1 needs to be pressed for each bit. </source>
        <translation>Programmtaste S1 für jedes Bit gedrückt werden muss. </translation>
    </message>
    <message>
        <source>add.    1st Bit  2nd Bit     Command </source>
        <translation>Adr.    1. Bit   2. Bit      Befehl </translation>
    </message>
</context>
<context>
    <name>qeb::RecentProgramsMenu</name>
    <message>
        <source>Recent programs</source>
        <translation>Zuletzt geöffnete Programme</translation>
    </message>
    <message>
        <source>Clear list</source>
        <translation>Liste leeren</translation>
    </message>
</context>
<context>
    <name>qeb::SerialPortLines</name>
    <message>
        <source>Cannot open %1: the device does not exist</source>
        <translation>%1 kann nicht geöffnet werden: Das Gerät existiert nicht</translation>
    </message>
    <message>
        <source>Cannot open %1: the device is in use by another program</source>
        <translation>%1 kann nicht geöffnet werden: Das Gerät wird von einem anderen Programm verwendet</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Cannot open the port: no port is chosen</source>
        <translation>Der Port kann nicht geöffnet werden: Es ist kein Port gewählt</translation>
    </message>
    <message>
        <source>Cannot open %1: no serial device stands for it</source>
        <translation>%1 kann nicht geöffnet werden: Ihm ist kein serielles Gerät zugeordnet</translation>
    </message>
    <message>
        <source>Cannot press %1: the port is not open</source>
        <translation>%1 kann nicht gedrückt werden: Der Port ist nicht geöffnet</translation>
    </message>
    <message>
        <source>Cannot release %1: the port is not open</source>
        <translation>%1 kann nicht losgelassen werden: Der Port ist nicht geöffnet</translation>
    </message>
    <message>
        <source>Cannot press %1 (%2) on %3: %4</source>
        <translation>%1 (%2) kann an %3 nicht gedrückt werden: %4</translation>
    </message>
    <message>
        <source>Cannot release %1 (%2) on %3: %4</source>
        <translation>%1 (%2) kann an %3 nicht losgelassen werden: %4</translation>
    </message>
    <message>
        <source>the device was removed or stopped responding</source>
        <translation>Das Gerät wurde entfernt oder antwortet nicht mehr</translation>
    </message>
    <message>
        <source>%1 failed and was closed: %2</source>
        <translation>%1 ist ausgefallen und wurde geschlossen: %2</translation>
    </message>
    <message>
        <source>not a serial port; the terminal has no modem lines</source>
        <translation>keine serielle Schnittstelle; das Terminal hat keine Modemleitungen</translation>
    </message>
    <message>
        <source>sudo usermod -aG %1 %2 (log in again after being added)</source>
        <translation>sudo usermod -aG %1 %2 (nach dem Hinzufügen neu anmelden)</translation>
    </message>
    <message>
        <source>Cannot open %1: permission denied; the user must be in the group &quot;%2&quot; that owns the device: %3</source>
        <translation>%1 kann nicht geöffnet werden: Zugriff verweigert; der Benutzer muss Mitglied der Gruppe &quot;%2&quot; sein, der das Gerät gehört: %3</translation>
    </message>
    <message>
        <source>only root may open the device, no group may</source>
        <translation>nur root darf das Gerät öffnen, keine Gruppe darf es</translation>
    </message>
    <message>
        <source>only the user &quot;%1&quot; who owns the device may open it, no group may</source>
        <translation>nur der Benutzer &quot;%1&quot;, dem das Gerät gehört, darf es öffnen, keine Gruppe darf es</translation>
    </message>
    <message>
        <source>Cannot open %1: permission denied; %2. A udev rule gives the device to the group &quot;%3&quot;: put %4 in %5 and apply it with %6 (a USB adapter may be plugged in again instead)</source>
        <translation>%1 kann nicht geöffnet werden: Zugriff verweigert; %2. Eine udev-Regel gibt das Gerät der Gruppe &quot;%3&quot;: %4 in %5 eintragen und sie mit %6 anwenden (einen USB-Adapter kann man stattdessen neu einstecken)</translation>
    </message>
    <message>
        <source>; the user must be in that group: %1</source>
        <translation>; der Benutzer muss Mitglied dieser Gruppe sein: %1</translation>
    </message>
</context>
<context>
    <name>qeb::SeriesControl</name>
    <message>
        <source>Cancelled before controller %1.</source>
        <translation>Vor Controller %1 abgebrochen.</translation>
    </message>
    <message>
        <source>Cancelled during the transfer; the controller was reset.</source>
        <translation>Während der Übertragung abgebrochen; der Controller wurde zurückgesetzt.</translation>
    </message>
    <message>
        <source>The transfer ended early; the controller was reset.</source>
        <translation>Die Übertragung endete vorzeitig; der Controller wurde zurückgesetzt.</translation>
    </message>
</context>
<context>
    <name>qeb::SimMachine</name>
    <message>
        <source>PWM level %1 is out of range</source>
        <translation>PWM-Stufe %1 liegt außerhalb des gültigen Bereichs</translation>
    </message>
    <message>
        <source>Division by zero</source>
        <translation>Division durch null</translation>
    </message>
    <message>
        <source>Invalid floating point operation</source>
        <translation>Ungültige Gleitkommaoperation</translation>
    </message>
</context>
<context>
    <name>qeb::SimRun</name>
    <message>
        <source>Real time</source>
        <translation>Echtzeit</translation>
    </message>
    <message>
        <source>No waits</source>
        <translation>Ohne Pausen</translation>
    </message>
    <message>
        <source>%1 s simulated</source>
        <translation>%1 s simuliert</translation>
    </message>
    <message>
        <source>Breakpoint at line %1 reached</source>
        <translation>Haltepunkt in Zeile %1 erreicht</translation>
    </message>
    <message>
        <source>Simulation is running...</source>
        <translation>Simulation läuft...</translation>
    </message>
    <message>
        <source>End of programm</source>
        <translation>Programmende</translation>
    </message>
    <message>
        <source>Simulation aborted</source>
        <translation>Simulation abgebrochen</translation>
    </message>
    <message>
        <source>ERROR. Jump not possible!</source>
        <translation>FEHLER. Sprung nicht möglich!</translation>
    </message>
    <message>
        <source>ERROR. </source>
        <translation>FEHLER. </translation>
    </message>
    <message>
        <source>C* %1   D* %2   Page %3   Return %4</source>
        <translation>C* %1   D* %2   Seite %3   Rücksprung %4</translation>
    </message>
</context>
<context>
    <name>qeb::SimTimeline</name>
    <message>
        <source>Save as VCD…</source>
        <translation>Als VCD speichern…</translation>
    </message>
    <message>
        <source>pressed</source>
        <translation>gedrückt</translation>
    </message>
    <message>
        <source>released</source>
        <translation>losgelassen</translation>
    </message>
    <message>
        <source>In%1 %2</source>
        <translation>In%1 %2</translation>
    </message>
    <message>
        <source>checked</source>
        <translation>angehakt</translation>
    </message>
    <message>
        <source>unchecked</source>
        <translation>nicht angehakt</translation>
    </message>
    <message>
        <source>S1 pressed</source>
        <translation>S1 gedrückt</translation>
    </message>
    <message>
        <source>S2 pressed</source>
        <translation>S2 gedrückt</translation>
    </message>
    <message>
        <source>In0 checked</source>
        <translation>In0 angehakt</translation>
    </message>
    <message>
        <source>In1 checked</source>
        <translation>In1 angehakt</translation>
    </message>
    <message>
        <source>In2 checked</source>
        <translation>In2 angehakt</translation>
    </message>
    <message>
        <source>In3 checked</source>
        <translation>In3 angehakt</translation>
    </message>
    <message>
        <source>A row is high while its output is on or its button or input is pressed or checked; a program reads a pressed button or a checked input as 0.
Mouse wheel: zoom. Right-click: zoom to fit, save as VCD.</source>
        <translation>Eine Zeile ist oben, solange ihr Ausgang an oder ihr Taster oder Eingang gedrückt oder angehakt ist; ein Programm liest einen gedrückten Taster und einen angehakten Eingang als 0.
Mausrad: zoomen. Rechtsklick: einpassen, als VCD speichern.</translation>
    </message>
    <message>
        <source>Zoom to fit</source>
        <translation>Einpassen</translation>
    </message>
</context>
<context>
    <name>qeb::TForm1</name>
    <message>
        <source>modern PC</source>
        <translation>moderner PC</translation>
    </message>
    <message>
        <source>mid Pentium (or virtual PC)</source>
        <translation>mittlerer Pentium (oder virtueller PC)</translation>
    </message>
    <message>
        <source>early Pentium</source>
        <translation>früher Pentium</translation>
    </message>
    <message>
        <source>486&apos;er</source>
        <translation>486er</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>COM port</source>
        <translation>COM-Port</translation>
    </message>
    <message>
        <source>Transfer speed</source>
        <translation>Übertragungsgeschwindigkeit</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>Ausgang %1</translation>
    </message>
    <message>
        <source>Program listing</source>
        <translation>Programmliste</translation>
    </message>
    <message>
        <source>Command table</source>
        <translation>Befehlstabelle</translation>
    </message>
    <message>
        <source>Command info</source>
        <translation>Befehlshilfe</translation>
    </message>
    <message>
        <source>Programming progress</source>
        <translation>Fortschritt der Programmierung</translation>
    </message>
    <message>
        <source>Apply changes of line &quot;%1&quot; ?</source>
        <translation>Änderungen an Zeile &quot;%1&quot; übernehmen?</translation>
    </message>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>Listenindex außerhalb des gültigen Bereichs (%1)</translation>
    </message>
    <message>
        <source>Unnamed</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source>Open programm</source>
        <translation>Programm öffnen</translation>
    </message>
    <message>
        <source>New programm</source>
        <translation>Neues Programm</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Speichern unter...</translation>
    </message>
    <message>
        <source>Keep RA QEB-Programmer on top</source>
        <translation>RA QEB-Programmer im Vordergrund halten</translation>
    </message>
    <message>
        <source>Communication Device</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Transfer Speed</source>
        <translation>Übertragung</translation>
    </message>
    <message>
        <source>Remove selected code line</source>
        <translation>Ausgewählte Codezeile entfernen</translation>
    </message>
    <message>
        <source>Move code line up</source>
        <translation>Codezeile nach oben verschieben</translation>
    </message>
    <message>
        <source>Move code line down</source>
        <translation>Codezeile nach unten verschieben</translation>
    </message>
    <message>
        <source>Show command info (German)</source>
        <translation>Befehlshilfe anzeigen</translation>
    </message>
    <message>
        <source>Programing...</source>
        <translation>Programmiere...</translation>
    </message>
    <message>
        <source>Write command:</source>
        <translation>Schreibe Befehl:</translation>
    </message>
    <message>
        <source>Write value:</source>
        <translation>Schreibe Wert:</translation>
    </message>
    <message>
        <source>Wait...</source>
        <translation>Warten...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source> Programming Inputs </source>
        <translation> Programmiereingaben </translation>
    </message>
    <message>
        <source>Write/Replace current code line</source>
        <translation>Aktuelle Codezeile schreiben/ersetzen</translation>
    </message>
    <message>
        <source>Add new code line with selected command</source>
        <translation>Neue Codezeile mit dem ausgewählten Befehl hinzufügen</translation>
    </message>
    <message>
        <source>Show command table</source>
        <translation>Befehlstabelle anzeigen</translation>
    </message>
    <message>
        <source>Simulate</source>
        <translation>Simulieren</translation>
    </message>
    <message>
        <source>Push List</source>
        <translation>Tastenliste</translation>
    </message>
    <message>
        <source> Start Programing</source>
        <translation> Programmieren</translation>
    </message>
    <message>
        <source>  Reset</source>
        <translation>  Reset</translation>
    </message>
    <message>
        <source>   Exit</source>
        <translation>   Beenden</translation>
    </message>
    <message>
        <source>Update current line on double click in command grid</source>
        <translation>Aktuelle Zeile bei Doppelklick in der Befehlstabelle ändern</translation>
    </message>
    <message>
        <source>Add new line (see also right mouse button)</source>
        <translation>Neue Zeile hinzufügen (siehe auch rechte Maustaste)</translation>
    </message>
    <message>
        <source>Don&apos;t show hint</source>
        <translation>Keine Hinweise anzeigen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Open...</source>
        <translation>Öffnen...</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>Add selected command</source>
        <translation>Ausgewählten Befehl hinzufügen</translation>
    </message>
    <message>
        <source>Replace code line</source>
        <translation>Codezeile ersetzen</translation>
    </message>
    <message>
        <source>Remove code line</source>
        <translation>Codezeile entfernen</translation>
    </message>
    <message>
        <source>Move line up</source>
        <translation>Zeile nach oben</translation>
    </message>
    <message>
        <source>Move line down</source>
        <translation>Zeile nach unten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Show command info</source>
        <translation>Befehlshilfe anzeigen</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Über...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>User manual</source>
        <translation>Benutzerhandbuch</translation>
    </message>
    <message>
        <source>Instruction reference</source>
        <translation>Befehlsreferenz</translation>
    </message>
    <message>
        <source>Save changes to &quot;%1&quot;</source>
        <translation>Änderungen an &quot;%1&quot; speichern?</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 ist bereits vorhanden.
Möchten Sie die Datei ersetzen?</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Locked while programming: a press by hand would change the program being transferred. Free again after OK or Cancel on the progress panel.</source>
        <translation>Während der Programmierung gesperrt: Ein Tastendruck von Hand würde das übertragene Programm verändern. Wieder frei nach OK oder Abbrechen in der Fortschrittsanzeige.</translation>
    </message>
    <message>
        <source>%1 – example: %2</source>
        <translation>%1 – Beispiel: %2</translation>
    </message>
    <message>
        <source>Program series...</source>
        <translation>Serie programmieren...</translation>
    </message>
</context>
<context>
    <name>qeb::TFormAbout</name>
    <message>
        <source>About...</source>
        <translation>Über...</translation>
    </message>
    <message>
        <source>Instruction reference (user manual)</source>
        <translation>Befehlsreferenz (Benutzerhandbuch)</translation>
    </message>
    <message>
        <source>QEB Programmer %1 is free software under the GNU General Public License, version 3 or (at your option) any later version (GPL-3.0-or-later), and comes with no warranty: https://www.gnu.org/licenses/gpl-3.0.html

QEB Programmer writes, simulates and transfers programs for the QEB controller.

Check the wiring before a transfer: the serial port&apos;s lines must reach the controller&apos;s buttons only through a suitable interface, never directly. Programming is at your own risk.

The simulator is a teaching aid; it does not model every detail of the controller and traps no errors.

Click the logo to open the user manual, or the link below it for the instruction reference.</source>
        <translation>QEB Programmer %1 ist freie Software unter der GNU General Public License, Version 3 oder (nach Ihrer Wahl) jeder späteren Version (GPL-3.0-or-later), und kommt ohne jede Gewährleistung: https://www.gnu.org/licenses/gpl-3.0.html

QEB Programmer schreibt, simuliert und überträgt Programme für den QEB-Controller.

Prüfen Sie vor einer Übertragung die Verdrahtung: Die Leitungen der seriellen Schnittstelle dürfen die Tasten des Controllers nur über eine geeignete Schaltung erreichen, niemals direkt. Das Programmieren geschieht auf eigene Gefahr.

Der Simulator ist ein Lernhilfsmittel; er bildet nicht jedes Detail des Controllers nach und fängt keine Fehler ab.

Ein Klick auf das Logo öffnet das Benutzerhandbuch, der Link darunter die Befehlsreferenz.</translation>
    </message>
    <message>
        <source>user manual ›</source>
        <translation>Benutzerhandbuch ›</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>Cannot find the user manual page &quot;%1&quot;</source>
        <translation>Die Seite &quot;%1&quot; des Benutzerhandbuchs wurde nicht gefunden</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;</source>
        <translation>&quot;%1&quot; kann nicht geöffnet werden</translation>
    </message>
</context>
<context>
    <name>qeb::TFormPushList</name>
    <message>
        <source>Button Push List</source>
        <translation>Tastendruckliste</translation>
    </message>
    <message>
        <source>Text File|*.txt</source>
        <translation>Textdatei|*.txt</translation>
    </message>
    <message>
        <source>SaveBtn</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>CloseBtn</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>Drucken...</translation>
    </message>
</context>
<context>
    <name>qeb::TFormSeries</name>
    <message>
        <source>Text File|*.txt</source>
        <translation>Textdatei|*.txt</translation>
    </message>
    <message>
        <source>Start as soon as the adapter is plugged in again</source>
        <translation>Starten, sobald der Adapter wieder eingesteckt ist</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Save list...</source>
        <translation>Liste speichern...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Program series</source>
        <translation>Serie programmieren</translation>
    </message>
    <message>
        <source>open-ended</source>
        <translation>ohne Ende</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>Controller</translation>
    </message>
    <message>
        <source>Started</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Controllers:</source>
        <translation>Controller:</translation>
    </message>
    <message>
        <source>Controller %1 of %2</source>
        <translation>Controller %1 von %2</translation>
    </message>
    <message>
        <source>Controller %1</source>
        <translation>Controller %1</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Connect the first controller</source>
        <translation>Den ersten Controller anschließen</translation>
    </message>
    <message>
        <source>Choose how many controllers, then Start.</source>
        <translation>Anzahl der Controller wählen, dann Start.</translation>
    </message>
    <message>
        <source>Connect controller %1 of %2</source>
        <translation>Controller %1 von %2 anschließen</translation>
    </message>
    <message>
        <source>Connect controller %1</source>
        <translation>Controller %1 anschließen</translation>
    </message>
    <message>
        <source>Press Enter, Space or Start when it is connected.</source>
        <translation>Eingabe, Leertaste oder Start drücken, sobald er angeschlossen ist.</translation>
    </message>
    <message>
        <source>Programming %1...</source>
        <translation>Programmiere %1...</translation>
    </message>
    <message>
        <source>Series stopped at controller %1</source>
        <translation>Serie bei Controller %1 angehalten</translation>
    </message>
    <message>
        <source>All %1 controllers done</source>
        <translation>Alle %1 Controller fertig</translation>
    </message>
    <message>
        <source>Controller %1 done</source>
        <translation>Controller %1 fertig</translation>
    </message>
    <message>
        <source>Controller %1 done in %2 s. Connect the next one and press Start.</source>
        <translation>Controller %1 in %2 s fertig. Den nächsten anschließen und Start drücken.</translation>
    </message>
</context>
<context>
    <name>qeb::TFormSim</name>
    <message>
        <source>Simulate - experimental, no error trapping!</source>
        <translation>Simulation - experimentell, ohne Fehlerbehandlung!</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>Variable</source>
        <translation>Variable</translation>
    </message>
    <message>
        <source>Input A</source>
        <translation>Eingang A</translation>
    </message>
    <message>
        <source>Hold down to check %1</source>
        <translation>Gedrückt halten, um %1 zu setzen</translation>
    </message>
    <message>
        <source> Start</source>
        <translation> Start</translation>
    </message>
    <message>
        <source> Stop</source>
        <translation> Stopp</translation>
    </message>
    <message>
        <source>Line by line</source>
        <translation>Zeilenweise</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>  Close</source>
        <translation>  Schließen</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>How fast Wait lines pass</source>
        <translation>Wie schnell Wait-Zeilen ablaufen</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>Zeitverlauf</translation>
    </message>
    <message>
        <source>Show the outputs and inputs over time</source>
        <translation>Ausgänge und Eingänge im Zeitverlauf zeigen</translation>
    </message>
    <message>
        <source>Registers</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Show the loop counters of C* and D*, the page and the line Return goes back to</source>
        <translation>Schleifenzähler von C* und D*, die Seite und die Zeile zeigen, zu der Return zurückkehrt</translation>
    </message>
    <message>
        <source>The run was longer than the simulator keeps: the file holds it from %1 s on.</source>
        <translation>Der Lauf war länger, als der Simulator aufbewahrt: Die Datei enthält ihn ab %1 s.</translation>
    </message>
    <message>
        <source>Take the last executed line back (%1)</source>
        <translation>Die zuletzt ausgeführte Zeile zurücknehmen (%1)</translation>
    </message>
    <message>
        <source>Start the run, or let a paused run go on (%1)</source>
        <translation>Lauf starten oder einen angehaltenen Lauf fortsetzen (%1)</translation>
    </message>
    <message>
        <source>Execute the next line (%1)</source>
        <translation>Nächste Zeile ausführen (%1)</translation>
    </message>
    <message>
        <source>End the run (%1)</source>
        <translation>Lauf beenden (%1)</translation>
    </message>
    <message>
        <source>Paused at %1</source>
        <translation>Angehalten vor %1</translation>
    </message>
</context>
<context>
    <name>qeb::WorksheetMenu</name>
    <message>
        <source>PDF File|*.pdf</source>
        <translation>PDF-Datei|*.pdf</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Push list</source>
        <translation>Tastenliste</translation>
    </message>
    <message>
        <source>The commands it uses</source>
        <translation>Die verwendeten Befehle</translation>
    </message>
    <message>
        <source>Print worksheet...</source>
        <translation>Arbeitsblatt drucken...</translation>
    </message>
    <message>
        <source>Export worksheet as PDF...</source>
        <translation>Arbeitsblatt als PDF exportieren...</translation>
    </message>
    <message>
        <source>Worksheet with command help (German)</source>
        <translation>Arbeitsblatt mit Befehlshilfe</translation>
    </message>
</context>
</TS>
