<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>quillmere::common</name>
    <message>
        <source>%1 is empty.</source>
        <translation>%1 ist leer.</translation>
    </message>
    <message>
        <source>%1 holds only blanks, not a number.</source>
        <translation>%1 enthält nur Leerzeichen, keine Zahl.</translation>
    </message>
    <message>
        <source>%1 holds %2, which is not a number.</source>
        <translation>%1 enthält %2, was keine Zahl ist.</translation>
    </message>
    <message>
        <source>The cell</source>
        <translation>Die Zelle</translation>
    </message>
    <message>
        <source>the empty text</source>
        <translation>den leeren Text</translation>
    </message>
    <message>
        <source>column %1</source>
        <translation>Spalte %1</translation>
    </message>
    <message>
        <source>Property Name</source>
        <translation>Objekt</translation>
    </message>
    <message>
        <source>Loan amount</source>
        <translation>Darlehen</translation>
    </message>
    <message>
        <source>Rate (%)</source>
        <translation>Zinssatz (%)</translation>
    </message>
    <message>
        <source>Years</source>
        <translation>Jahre</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Restschuld</translation>
    </message>
    <message>
        <source>Interest</source>
        <translation>Zinsen</translation>
    </message>
    <message>
        <source>Capital</source>
        <translation>Tilgung</translation>
    </message>
    <message>
        <source>Extra</source>
        <translation>Sondertilgung</translation>
    </message>
</context>
<context>
    <name>quillmere::document</name>
    <message>
        <source>Nothing was pasted: line %1 holds the control character U+%2, which no cell takes.</source>
        <translation>Es wurde nichts eingefügt: Zeile %1 enthält das Steuerzeichen U+%2, das keine Zelle aufnimmt.</translation>
    </message>
    <message>
        <source>The property list is empty: the loan is taken from its first row, and there is no such row.</source>
        <translation>Die Objektliste ist leer: Das Darlehen wird aus ihrer ersten Zeile genommen, und diese Zeile gibt es nicht.</translation>
    </message>
    <message>
        <source>Nothing was filled: the amount</source>
        <translation>Es wurde nichts eingetragen: Der Betrag</translation>
    </message>
    <message>
        <source>Nothing was filled: the amount %1 is below 0, and an extra repayment cannot be negative.</source>
        <translation>Es wurde nichts eingetragen: Der Betrag %1 liegt unter 0, und eine Sondertilgung kann nicht negativ sein.</translation>
    </message>
    <message>
        <source>Nothing was pasted: the clipboard holds %1 lines, and the schedule has %2 months from month %3 on.</source>
        <translation>Es wurde nichts eingefügt: Die Zwischenablage enthält %1 Zeilen, und der Tilgungsplan hat ab Monat %3 nur %2 Monate.</translation>
    </message>
    <message>
        <source>Nothing was pasted: line %1 (%2) holds more than one cell; the Extra column takes one number to a line.</source>
        <translation>Es wurde nichts eingefügt: Zeile %1 (%2) enthält mehr als eine Zelle; die Spalte Sondertilgung nimmt eine Zahl je Zeile auf.</translation>
    </message>
    <message>
        <source>Nothing was pasted: line %1 (%2) is not a number.</source>
        <translation>Es wurde nichts eingefügt: Zeile %1 (%2) ist keine Zahl.</translation>
    </message>
    <message>
        <source>Nothing was pasted: line %1 (%2) is below 0, and an extra repayment cannot be negative.</source>
        <translation>Es wurde nichts eingefügt: Zeile %1 (%2) liegt unter 0, und eine Sondertilgung kann nicht negativ sein.</translation>
    </message>
    <message>
        <source>Nothing was pasted: line %1 has %2 fields, and the property list has %3 columns from the current one on.</source>
        <translation>Es wurde nichts eingefügt: Zeile %1 hat %2 Felder, und die Objektliste hat ab der aktuellen Spalte nur %3 Spalten.</translation>
    </message>
    <message>
        <source>line %1, column %2</source>
        <translation>Zeile %1, Spalte %2</translation>
    </message>
    <message>
        <source>“rates” is not a list of rate changes</source>
        <translation>„rates“ ist keine Liste von Zinsänderungen</translation>
    </message>
    <message>
        <source>rate change %1 is not an object with “fromMonth” and “rate”</source>
        <translation>Zinsänderung %1 ist kein Objekt mit „fromMonth“ und „rate“</translation>
    </message>
    <message>
        <source>the “fromMonth” of rate change %1 is not a month from 1 to %2</source>
        <translation>„fromMonth“ von Zinsänderung %1 ist kein Monat von 1 bis %2</translation>
    </message>
    <message>
        <source>the “rate” of rate change %1 is not a number</source>
        <translation>„rate“ von Zinsänderung %1 ist keine Zahl</translation>
    </message>
    <message>
        <source>the “rate” of rate change %1 is %2 %, and a rate cannot be below 0</source>
        <translation>„rate“ von Zinsänderung %1 beträgt %2 %, und ein Zinssatz kann nicht unter 0 liegen</translation>
    </message>
    <message>
        <source>the “payment” of rate change %1 is not a number</source>
        <translation>„payment“ von Zinsänderung %1 ist keine Zahl</translation>
    </message>
    <message>
        <source>two rate changes are for month %1, and the later one is used</source>
        <translation>zwei Zinsänderungen gelten für Monat %1, und die spätere wird verwendet</translation>
    </message>
    <message>
        <source>“property” is not a text</source>
        <translation>„property“ ist kein Text</translation>
    </message>
    <message>
        <source>“afterExtra” is neither “shorterTerm” nor “lowerPayment”</source>
        <translation>„afterExtra“ ist weder „shorterTerm“ noch „lowerPayment“</translation>
    </message>
    <message>
        <source>“extras” is not an object of months and amounts</source>
        <translation>„extras“ ist kein Objekt aus Monaten und Beträgen</translation>
    </message>
    <message>
        <source>the extra of month %1 is neither a number nor a text</source>
        <translation>die Sondertilgung von Monat %1 ist weder Zahl noch Text</translation>
    </message>
    <message>
        <source>it names no “property”</source>
        <translation>er nennt kein „property“</translation>
    </message>
    <message>
        <source>The repayment plans in %1 could not be read whole: %2. The plans that could be read are used; Save asks before it replaces the file.</source>
        <translation>Die Darlehenspläne in %1 konnten nicht vollständig gelesen werden: %2. Die lesbaren Pläne werden verwendet; Speichern fragt nach, bevor es die Datei ersetzt.</translation>
    </message>
    <message>
        <source>%1 at %2</source>
        <translation>%1 bei %2</translation>
    </message>
    <message>
        <source>it holds no list “plans”</source>
        <translation>sie enthält keine Liste „plans“</translation>
    </message>
    <message>
        <source>plan %1</source>
        <translation>Plan %1</translation>
    </message>
    <message>
        <source>%1 is not an object</source>
        <translation>%1 ist kein Objekt</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>properties.txt was changed by another program since Quillmere read it.

%1

Overwrite it with the list shown here? What the file holds now would be lost.</source>
        <translation>properties.txt wurde von einem anderen Programm geändert, seit Quillmere die Datei gelesen hat.

%1

Mit der hier gezeigten Liste überschreiben? Was die Datei jetzt enthält, ginge verloren.</translation>
    </message>
    <message>
        <source>properties.txt could not be read whole when Quillmere started: %1.

%2

Overwrite it with the list shown here? Whatever else the file holds would be lost.</source>
        <translation>properties.txt konnte beim Start von Quillmere nicht vollständig gelesen werden: %1.

%2

Mit der hier gezeigten Liste überschreiben? Alles Weitere in der Datei ginge verloren.</translation>
    </message>
    <message>
        <source>plans.json was changed by another program since Quillmere read it.

%1

Overwrite it with the repayment plans shown here? What the file holds now would be lost.</source>
        <translation>plans.json wurde von einem anderen Programm geändert, seit Quillmere die Datei gelesen hat.

%1

Mit den hier gezeigten Darlehensplänen überschreiben? Was die Datei jetzt enthält, ginge verloren.</translation>
    </message>
    <message>
        <source>plans.json could not be read whole when Quillmere started.

%1

Overwrite it with the repayment plans shown here? Whatever else the file holds would be lost.</source>
        <translation>plans.json konnte beim Start von Quillmere nicht vollständig gelesen werden.

%1

Mit den hier gezeigten Darlehensplänen überschreiben? Alles Weitere in der Datei ginge verloren.</translation>
    </message>
    <message>
        <source>Saving would not write back all that was read from properties.txt: %1.

Save the list as it is shown here?</source>
        <translation>Speichern würde nicht alles zurückschreiben, was aus properties.txt gelesen wurde: %1.

Die Liste so speichern, wie sie hier zu sehen ist?</translation>
    </message>
    <message>
        <source>Row %1 of the property list has figures but no name. Save leaves rows without a name out of the file, so its figures would be lost.

Save without the rows that have no name?</source>
        <translation>Zeile %1 der Objektliste hat Zahlen, aber keinen Namen. Speichern lässt Zeilen ohne Namen aus der Datei weg, ihre Zahlen gingen also verloren.

Ohne die Zeilen ohne Namen speichern?</translation>
    </message>
    <message>
        <source>Another program changed it while the list was being saved. Save again to see what to do.</source>
        <translation>Ein anderes Programm hat sie geändert, während die Liste gespeichert wurde. Speichern Sie erneut, um zu sehen, was zu tun ist.</translation>
    </message>
    <message>
        <source>line %1 has %2 fields; fields after the fifth are not saved</source>
        <translation>Zeile %1 hat %2 Felder; Felder nach dem fünften werden nicht gespeichert</translation>
    </message>
    <message>
        <source>The property list %1 is open in another Quillmere window.

Open it read-only here (Save is refused, so the other window&apos;s edits stay), or open it anyway?</source>
        <translation>Die Objektliste %1 ist in einem anderen Quillmere-Fenster geöffnet.

Hier schreibgeschützt öffnen (Speichern wird verweigert, die Änderungen im anderen Fenster bleiben also erhalten) oder trotzdem öffnen?</translation>
    </message>
    <message>
        <source>The property list has changes that are not saved. Save them before closing?</source>
        <translation>Die Objektliste hat ungespeicherte Änderungen. Vor dem Schließen speichern?</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Summe</translation>
    </message>
    <message>
        <source>the “payment” of rate change %1 is %2, and a payment cannot be below 0</source>
        <translation>„payment“ von Zinsänderung %1 beträgt %2, und eine Rate kann nicht unter 0 liegen</translation>
    </message>
    <message>
        <source>the month “%1” of “extras” is not a month from 1 to %2 written in plain digits</source>
        <translation>der Monat „%1“ von „extras“ ist kein Monat von 1 bis %2 in einfachen Ziffern</translation>
    </message>
    <message>
        <source>the extra of month %1 is %2, and an extra repayment cannot be below 0</source>
        <translation>die Sondertilgung von Monat %1 beträgt %2, und eine Sondertilgung kann nicht unter 0 liegen</translation>
    </message>
    <message>
        <source>“start” is not a calendar month from %1 to %2 written as 2025-03</source>
        <translation>„start“ ist kein Kalendermonat von %1 bis %2 in der Form 2025-03</translation>
    </message>
    <message numerus="yes">
        <source>%1; and %n more</source>
        <translation>
            <numerusform>%1; und %n weiterer</numerusform>
            <numerusform>%1; und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 holds a plan for “%2”, which is not in the list. It is kept in the file; Plans Without a Property… on the property list&apos;s context menu gives it to a property or deletes it.</source>
        <translation>%1 enthält einen Plan für „%2“, das nicht in der Liste steht. Er bleibt in der Datei; „Pläne ohne Objekt…“ im Kontextmenü der Objektliste gibt ihn einem Objekt oder löscht ihn.</translation>
    </message>
    <message>
        <source>%1 holds %2 plans for properties that are not in the list (%3). They are kept in the file; Plans Without a Property… on the property list&apos;s context menu gives each to a property or deletes it.</source>
        <translation>%1 enthält %2 Pläne für Objekte, die nicht in der Liste stehen (%3). Sie bleiben in der Datei; „Pläne ohne Objekt…“ im Kontextmenü der Objektliste gibt jeden einem Objekt oder löscht ihn.</translation>
    </message>
    <message>
        <source>from %1</source>
        <translation>ab %1</translation>
    </message>
    <message numerus="yes">
        <source>%n extra(s)</source>
        <translation>
            <numerusform>%n Sondertilgung</numerusform>
            <numerusform>%n Sondertilgungen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n rate change(s)</source>
        <translation>
            <numerusform>%n Zinsänderung</numerusform>
            <numerusform>%n Zinsänderungen</numerusform>
        </translation>
    </message>
    <message>
        <source>a lower payment after an extra</source>
        <translation>niedrigere Rate nach einer Sondertilgung</translation>
    </message>
    <message>
        <source>fields of other programs only</source>
        <translation>nur Felder anderer Programme</translation>
    </message>
    <message>
        <source>no property was read</source>
        <translation>kein Objekt wurde gelesen</translation>
    </message>
    <message>
        <source>only the first property was read</source>
        <translation>nur das erste Objekt wurde gelesen</translation>
    </message>
    <message>
        <source>only the first %1 properties were read</source>
        <translation>nur die ersten %1 Objekte wurden gelesen</translation>
    </message>
    <message>
        <source>The repayment plans in %1 could not be read: %2 Quillmere goes on without them, and Save asks before it replaces the file. To have the plans back, put plans.json back as an ordinary file and start Quillmere again.</source>
        <translation>Die Darlehenspläne in %1 konnten nicht gelesen werden: %2 Quillmere arbeitet ohne sie weiter, und Speichern fragt nach, bevor es die Datei ersetzt. Um die Pläne zurückzubekommen, legen Sie plans.json wieder als gewöhnliche Datei ab und starten Quillmere erneut.</translation>
    </message>
    <message>
        <source>The property list and its repayment plans could not be saved: %1 is not a file to write the plans to. %2 Nothing was written.</source>
        <translation>Die Objektliste und ihre Darlehenspläne konnten nicht gespeichert werden: %1 ist keine Datei, in die die Pläne geschrieben werden können. %2 Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>Another program changed it while the plans were being saved. Save again to see what to do.</source>
        <translation>Ein anderes Programm hat sie geändert, während die Pläne gespeichert wurden. Speichern Sie erneut, um zu sehen, was zu tun ist.</translation>
    </message>
    <message>
        <source>The property list %1 was not saved: another Quillmere window has it open, and this window opened it read-only. Save your changes in that window, or close it and start Quillmere again to open the list here for editing.</source>
        <translation>Die Objektliste %1 wurde nicht gespeichert: Ein anderes Quillmere-Fenster hat sie geöffnet, und dieses Fenster hat sie schreibgeschützt geöffnet. Speichern Sie Ihre Änderungen in jenem Fenster, oder schließen Sie es und starten Sie Quillmere erneut, um die Liste hier zum Bearbeiten zu öffnen.</translation>
    </message>
    <message>
        <source>%1, %2 bytes, owner %3</source>
        <translation>%1, %2 Bytes, Eigentümer %3</translation>
    </message>
    <message>
        <source>A Save of the property list did not finish: Quillmere was stopped while it wrote the files, as %1 records. This window opened the list read-only, so it does not finish that Save. Close the other Quillmere window and start Quillmere again to finish it.</source>
        <translation>Ein Speichern der Objektliste wurde nicht abgeschlossen: Quillmere wurde beim Schreiben der Dateien beendet, wie %1 vermerkt. Dieses Fenster hat die Liste schreibgeschützt geöffnet und schließt jenes Speichern daher nicht ab. Schließen Sie das andere Quillmere-Fenster und starten Sie Quillmere erneut, um es abzuschließen.</translation>
    </message>
    <message>
        <source>A Save of the property list did not finish: Quillmere was stopped while it wrote the files. It is finished now, and these files hold what that Save wrote:

%1</source>
        <translation>Ein Speichern der Objektliste wurde nicht abgeschlossen: Quillmere wurde beim Schreiben der Dateien beendet. Es ist jetzt abgeschlossen, und diese Dateien enthalten, was jenes Speichern geschrieben hat:

%1</translation>
    </message>
    <message>
        <source>A Save of the property list did not finish: Quillmere was stopped while it wrote the files. It could not be finished now: %1

The files were left as they are; what that Save wrote is kept beside them, and Quillmere asks about it next.</source>
        <translation>Ein Speichern der Objektliste wurde nicht abgeschlossen: Quillmere wurde beim Schreiben der Dateien beendet. Es konnte jetzt nicht abgeschlossen werden: %1

Die Dateien blieben, wie sie sind; was jenes Speichern geschrieben hat, liegt daneben, und Quillmere fragt als Nächstes danach.</translation>
    </message>
    <message>
        <source>The copy: %1
The file: %2</source>
        <translation>Die Kopie: %1
Die Datei: %2</translation>
    </message>
    <message>
        <source>not there</source>
        <translation>nicht vorhanden</translation>
    </message>
    <message>
        <source>%1 stands beside %2 where a Save that did not finish keeps its copy, but Quillmere does not offer it: %3

%4

Both are left as they are.</source>
        <translation>%1 liegt neben %2 dort, wo ein nicht abgeschlossenes Speichern seine Kopie ablegt, aber Quillmere bietet sie nicht an: %3

%4

Beide bleiben, wie sie sind.</translation>
    </message>
    <message>
        <source>A Save of %1 did not finish, and %2 holds %1 as it was before that Save.

%3

This window opened the list read-only, so it puts nothing back and removes nothing. Close the other Quillmere window and start Quillmere again to decide about the copy.</source>
        <translation>Ein Speichern von %1 wurde nicht abgeschlossen, und %2 enthält %1 im Stand vor diesem Speichern.

%3

Dieses Fenster hat die Liste schreibgeschützt geöffnet und legt daher nichts zurück und entfernt nichts. Schließen Sie das andere Quillmere-Fenster und starten Sie Quillmere erneut, um über die Kopie zu entscheiden.</translation>
    </message>
    <message>
        <source>%1 holds a copy of %2 from a Save that did not finish, but a later Save of %2 completed since: the copy is older than the file, and putting it back would undo that Save.

%3

Delete the copy, or keep both?</source>
        <translation>%1 enthält eine Kopie von %2 aus einem nicht abgeschlossenen Speichern, doch seitdem wurde ein späteres Speichern von %2 abgeschlossen: Die Kopie ist älter als die Datei, und sie zurückzulegen würde jenes Speichern rückgängig machen.

%3

Die Kopie löschen oder beide behalten?</translation>
    </message>
    <message>
        <source>A Save of %3 did not finish. %3 as it was before that Save is kept in

%1

and %2 may be part-written now.

%4

Put the copy back, or keep the file as it is and the copy under its name?</source>
        <translation>Ein Speichern von %3 wurde nicht abgeschlossen. %3 im Stand vor diesem Speichern liegt in

%1

und %2 ist jetzt womöglich halb geschrieben.

%4

Die Kopie zurücklegen, oder die Datei so lassen, wie sie ist, und die Kopie unter ihrem Namen behalten?</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>A Save that did not finish left what it was writing into %1 beside it:

%2

It may be the whole of what that Save wrote or only a part; %1 holds what it held before that Save.</source>
        <translation>Ein nicht abgeschlossenes Speichern hat, was es in %1 schrieb, daneben hinterlassen:

%2

Es kann alles sein, was jenes Speichern schrieb, oder nur ein Teil davon; %1 enthält, was es vor jenem Speichern enthielt.</translation>
    </message>
    <message>
        <source>This window opened the list read-only, so it removes nothing. Look at the files in a text editor, and remove them once you no longer need them.</source>
        <translation>Dieses Fenster hat die Liste schreibgeschützt geöffnet und entfernt daher nichts. Sehen Sie sich die Dateien in einem Texteditor an, und entfernen Sie sie, wenn Sie sie nicht mehr brauchen.</translation>
    </message>
    <message>
        <source>Keep both, %1 as it is and these files beside it (to look at them in a text editor), or delete these files?</source>
        <translation>Beides behalten, %1 so, wie es ist, und diese Dateien daneben (um sie in einem Texteditor anzusehen), oder diese Dateien löschen?</translation>
    </message>
    <message>
        <source>Nothing was filled: %1.</source>
        <translation>Es wurde nichts eingetragen: %1.</translation>
    </message>
    <message>
        <source>the amount %1 is below 0, and an extra repayment cannot be negative</source>
        <translation>der Betrag %1 liegt unter 0, und eine Sondertilgung kann nicht negativ sein</translation>
    </message>
    <message>
        <source>the first month, %1, is not a month from 1 to %2</source>
        <translation>der erste Monat, %1, ist kein Monat von 1 bis %2</translation>
    </message>
    <message>
        <source>the last month, %1, is not a month from 1 to %2</source>
        <translation>der letzte Monat, %1, ist kein Monat von 1 bis %2</translation>
    </message>
    <message>
        <source>the last month, %1, comes before the first month, %2</source>
        <translation>der letzte Monat, %1, liegt vor dem ersten Monat, %2</translation>
    </message>
    <message>
        <source>every %1 months is not a step from 1 to %2 months</source>
        <translation>alle %1 Monate ist kein Abstand von 1 bis %2 Monaten</translation>
    </message>
    <message>
        <source>the calendar month %1 is not one from 1 to 12</source>
        <translation>der Kalendermonat %1 ist keiner von 1 bis 12</translation>
    </message>
    <message>
        <source>an extra every %1 needs the calendar month of month 1: choose it under “Month 1 is” in Loan Plan</source>
        <translation>eine Sondertilgung jeden %1 braucht den Kalendermonat von Monat 1: Wählen Sie ihn im Darlehensplan unter „Monat 1 ist“</translation>
    </message>
    <message>
        <source>%1 every %2 up to month %3</source>
        <translation>%1 jeden %2 bis Monat %3</translation>
    </message>
    <message>
        <source>%1 every %2 until repaid</source>
        <translation>%1 jeden %2 bis zur Tilgung</translation>
    </message>
    <message>
        <source>%1 every %2 from month %3 to month %4</source>
        <translation>%1 jeden %2 von Monat %3 bis Monat %4</translation>
    </message>
    <message>
        <source>%1 every %2 from month %3 until repaid</source>
        <translation>%1 jeden %2 ab Monat %3 bis zur Tilgung</translation>
    </message>
    <message>
        <source>%1 every month from month %2 to month %3</source>
        <translation>%1 jeden Monat von Monat %2 bis Monat %3</translation>
    </message>
    <message>
        <source>%1 every month from month %2 until repaid</source>
        <translation>%1 jeden Monat ab Monat %2 bis zur Tilgung</translation>
    </message>
    <message numerus="yes">
        <source>%1 every %n months from month %2 to month %3</source>
        <translation>
            <numerusform>%1 jeden Monat von Monat %2 bis Monat %3</numerusform>
            <numerusform>%1 alle %n Monate von Monat %2 bis Monat %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 every %n months from month %2 until repaid</source>
        <translation>
            <numerusform>%1 jeden Monat ab Monat %2 bis zur Tilgung</numerusform>
            <numerusform>%1 alle %n Monate ab Monat %2 bis zur Tilgung</numerusform>
        </translation>
    </message>
    <message>
        <source>The plan was not changed: the recurring extra %1 cannot be kept: %2.</source>
        <translation>Der Plan wurde nicht geändert: Die wiederkehrende Sondertilgung %1 kann nicht bleiben: %2.</translation>
    </message>
    <message numerus="yes">
        <source>%n recurring extra(s)</source>
        <translation>
            <numerusform>%n wiederkehrende Sondertilgung</numerusform>
            <numerusform>%n wiederkehrende Sondertilgungen</numerusform>
        </translation>
    </message>
    <message>
        <source>Recurring extra: %1</source>
        <translation>Wiederkehrende Sondertilgung: %1</translation>
    </message>
    <message>
        <source>Recurring extras: %1</source>
        <translation>Wiederkehrende Sondertilgungen: %1</translation>
    </message>
    <message>
        <source>Typed in place of the recurring extra: %1</source>
        <translation>Eingegeben anstelle der wiederkehrenden Sondertilgung: %1</translation>
    </message>
    <message>
        <source>Typed in place of the recurring extras: %1</source>
        <translation>Eingegeben anstelle der wiederkehrenden Sondertilgungen: %1</translation>
    </message>
    <message>
        <source>%1 planned, %2 applied</source>
        <translation>%1 geplant, %2 angerechnet</translation>
    </message>
    <message>
        <source>%1 typed, %2 applied</source>
        <translation>%1 eingegeben, %2 angerechnet</translation>
    </message>
    <message>
        <source>not applied: the loan is repaid in month %1</source>
        <translation>nicht angerechnet: Das Darlehen ist in Monat %1 getilgt</translation>
    </message>
    <message>
        <source>not applied: nothing is owed in month %1</source>
        <translation>nicht angerechnet: In Monat %1 ist nichts mehr geschuldet</translation>
    </message>
    <message>
        <source>recurring extra %1 is not an object with an “amount”</source>
        <translation>wiederkehrende Sondertilgung %1 ist kein Objekt mit „amount“</translation>
    </message>
    <message>
        <source>the “amount” of recurring extra %1 is not a number</source>
        <translation>„amount“ von wiederkehrender Sondertilgung %1 ist keine Zahl</translation>
    </message>
    <message>
        <source>the “amount” of recurring extra %1 is %2, and an extra repayment cannot be below 0</source>
        <translation>„amount“ von wiederkehrender Sondertilgung %1 beträgt %2, und eine Sondertilgung kann nicht unter 0 liegen</translation>
    </message>
    <message>
        <source>the “from” of recurring extra %1 is not a month from 1 to %2</source>
        <translation>„from“ von wiederkehrender Sondertilgung %1 ist kein Monat von 1 bis %2</translation>
    </message>
    <message>
        <source>the “to” of recurring extra %1 is not a month from its “from” to %2</source>
        <translation>„to“ von wiederkehrender Sondertilgung %1 ist kein Monat von ihrem „from“ bis %2</translation>
    </message>
    <message>
        <source>the “calendarMonth” of recurring extra %1 is not a month from 1 to 12</source>
        <translation>„calendarMonth“ von wiederkehrender Sondertilgung %1 ist kein Monat von 1 bis 12</translation>
    </message>
    <message>
        <source>recurring extra %1 has both “every” and “calendarMonth”</source>
        <translation>wiederkehrende Sondertilgung %1 hat sowohl „every“ als auch „calendarMonth“</translation>
    </message>
    <message>
        <source>the “every” of recurring extra %1 is not a number of months from 1 to %2</source>
        <translation>„every“ von wiederkehrender Sondertilgung %1 ist keine Anzahl Monate von 1 bis %2</translation>
    </message>
    <message>
        <source>“recurring” is not a list of recurring extras</source>
        <translation>„recurring“ ist keine Liste wiederkehrender Sondertilgungen</translation>
    </message>
    <message>
        <source>recurring extra %1 is for every %2, and the plan has no “start”</source>
        <translation>wiederkehrende Sondertilgung %1 gilt jeden %2, und der Plan hat keinen „start“</translation>
    </message>
    <message>
        <source>Extra applied</source>
        <translation>Angerechnete Sondertilgung</translation>
    </message>
    <message>
        <source>%1 The extra of a month so marked was not applied, or only in part: the loan is repaid in month %2, and no month repays more than it owes. The totals count what was applied.</source>
        <translation>%1 Die Sondertilgung eines so markierten Monats wurde nicht oder nur zum Teil angerechnet: Das Darlehen ist in Monat %2 getilgt, und kein Monat tilgt mehr, als er schuldet. Die Summen zählen, was angerechnet wurde.</translation>
    </message>
    <message>
        <source>%1 The extra of a month so marked was not applied, or only in part: no month repays more than it owes. The totals count what was applied.</source>
        <translation>%1 Die Sondertilgung eines so markierten Monats wurde nicht oder nur zum Teil angerechnet: Kein Monat tilgt mehr, als er schuldet. Die Summen zählen, was angerechnet wurde.</translation>
    </message>
    <message>
        <source>the “repaymentRate” of rate change %1 is not a number from 0 to 100</source>
        <translation>der „repaymentRate“ der Zinsänderung %1 ist keine Zahl von 0 bis 100</translation>
    </message>
    <message>
        <source>the “keep” of rate change %1 is none of “term”, “end” and “payment”</source>
        <translation>das „keep“ der Zinsänderung %1 ist weder „term“ noch „end“ noch „payment“</translation>
    </message>
    <message>
        <source>rate change %1 names more than one of “payment”, “repaymentRate” and “keep”</source>
        <translation>die Zinsänderung %1 nennt mehr als eines von „payment“, „repaymentRate“ und „keep“</translation>
    </message>
    <message>
        <source>range %1 of “%2” is not an object with “from” and “to”</source>
        <translation>der Zeitraum %1 von „%2“ ist kein Objekt mit „from“ und „to“</translation>
    </message>
    <message>
        <source>the “from” of range %1 of “%2” is not a month from 1 to %3</source>
        <translation>das „from“ des Zeitraums %1 von „%2“ ist kein Monat von 1 bis %3</translation>
    </message>
    <message>
        <source>the “to” of range %1 of “%2” is not a month from its “from” to %3</source>
        <translation>das „to“ des Zeitraums %1 von „%2“ ist kein Monat von seinem „from“ bis %3</translation>
    </message>
    <message>
        <source>“%1” is not a list of ranges of months</source>
        <translation>„%1“ ist keine Liste von Monatszeiträumen</translation>
    </message>
    <message>
        <source>range %1 of “%2” (months %3 to %4) overlaps range %5 of “%6” (months %7 to %8), and a month can be in one range only</source>
        <translation>der Zeitraum %1 von „%2“ (Monate %3 bis %4) überschneidet sich mit dem Zeitraum %5 von „%6“ (Monate %7 bis %8), und ein Monat kann nur in einem Zeitraum liegen</translation>
    </message>
    <message>
        <source>fee %1 is not an object with a “month” and an “amount”</source>
        <translation>die Gebühr %1 ist kein Objekt mit „month“ und „amount“</translation>
    </message>
    <message>
        <source>the “month” of fee %1 is not a month from 0 to %2</source>
        <translation>der „month“ der Gebühr %1 ist kein Monat von 0 bis %2</translation>
    </message>
    <message>
        <source>the “amount” of fee %1 is not a number from 0 on</source>
        <translation>der „amount“ der Gebühr %1 ist keine Zahl ab 0</translation>
    </message>
    <message>
        <source>“fees” is not a list of fees</source>
        <translation>„fees“ ist keine Liste von Gebühren</translation>
    </message>
    <message>
        <source>“%1” is not an object of months</source>
        <translation>„%1“ ist kein Objekt aus Monaten</translation>
    </message>
    <message>
        <source>the month “%1” of “%2” is not a month from 1 to %3 written in plain digits</source>
        <translation>der Monat „%1“ von „%2“ ist kein in einfachen Ziffern geschriebener Monat von 1 bis %3</translation>
    </message>
    <message>
        <source>the “follow” of the statement of month %1 is neither true nor false</source>
        <translation>das „follow“ des Kontoauszugs von Monat %1 ist weder true noch false</translation>
    </message>
    <message>
        <source>the statement of month %1 is not an amount from 0 on, nor an object with a “balance” that is one</source>
        <translation>der Kontoauszug von Monat %1 ist weder ein Betrag ab 0 noch ein Objekt mit einem solchen „balance“</translation>
    </message>
    <message>
        <source>“rounding” is not “cent”</source>
        <translation>„rounding“ ist nicht „cent“</translation>
    </message>
    <message>
        <source>“repaymentRate” is not a number from 0 to 100</source>
        <translation>„repaymentRate“ ist keine Zahl von 0 bis 100</translation>
    </message>
    <message>
        <source>“fixedUntil” is not a month from 1 to %1</source>
        <translation>„fixedUntil“ ist kein Monat von 1 bis %1</translation>
    </message>
    <message>
        <source>“allowance” is not an object with a “percent” from 0 to 100</source>
        <translation>„allowance“ ist kein Objekt mit einem „percent“ von 0 bis 100</translation>
    </message>
    <message>
        <source>the “year” of “allowance” is neither “calendar” nor “contract”</source>
        <translation>das „year“ von „allowance“ ist weder „calendar“ noch „contract“</translation>
    </message>
    <message>
        <source>the payment made in month %1 is not an amount from 0 on</source>
        <translation>die in Monat %1 geleistete Zahlung ist kein Betrag ab 0</translation>
    </message>
    <message>
        <source>the rate change of month %1 falls within “fixedUntil”, month %2</source>
        <translation>die Zinsänderung von Monat %1 fällt in die Zinsbindung „fixedUntil“, Monat %2</translation>
    </message>
    <message>
        <source>This extra goes over the contract&apos;s yearly allowance: %1.</source>
        <translation>Diese Sondertilgung überschreitet das jährliche Sondertilgungsrecht des Vertrags: %1.</translation>
    </message>
    <message>
        <source>The property list and the repayment plans have changes that are not saved. Save them before closing?</source>
        <translation>Die Objektliste und die Darlehenspläne haben ungespeicherte Änderungen. Vor dem Schließen speichern?</translation>
    </message>
    <message>
        <source>The repayment plans have changes that are not saved. Save them before closing?</source>
        <translation>Die Darlehenspläne haben ungespeicherte Änderungen. Vor dem Schließen speichern?</translation>
    </message>
    <message>
        <source>the “%1” of %2 is not a number from %3 up</source>
        <translation>„%1“ von %2 ist keine Zahl ab %3</translation>
    </message>
    <message>
        <source>the “%1” of %2 is not a number from %3 to %4</source>
        <translation>„%1“ von %2 ist keine Zahl von %3 bis %4</translation>
    </message>
    <message>
        <source>the follow-up of %1</source>
        <translation>die Anschlussfinanzierung von %1</translation>
    </message>
    <message>
        <source>the “keep” of %1 is none of “term”, “end” and “payment”</source>
        <translation>„keep“ von %1 ist weder „term“ noch „end“ noch „payment“</translation>
    </message>
    <message>
        <source>%1 names more than one of “payment”, “repaymentRate” and “keep”</source>
        <translation>%1 nennt mehr als eines von „payment“, „repaymentRate“ und „keep“</translation>
    </message>
    <message>
        <source>the forward loan of %1</source>
        <translation>das Forward-Darlehen von %1</translation>
    </message>
    <message>
        <source>%1 is not an object with “rate”, “months” and “surcharge”</source>
        <translation>%1 ist kein Objekt mit „rate“, „months“ und „surcharge“</translation>
    </message>
    <message>
        <source>the “months” of %1 is not a whole number from 0 to %2</source>
        <translation>„months“ von %1 ist keine ganze Zahl von 0 bis %2</translation>
    </message>
    <message>
        <source>%1 is not an object with a “name” text</source>
        <translation>%1 ist kein Objekt mit einem Text „name“</translation>
    </message>
    <message>
        <source>%1: “afterExtra” is neither “shorterTerm” nor “lowerPayment”</source>
        <translation>%1: „afterExtra“ ist weder „shorterTerm“ noch „lowerPayment“</translation>
    </message>
    <message>
        <source>the “fixedUntil” of %1 is not a month from 1 to %2</source>
        <translation>„fixedUntil“ von %1 ist kein Monat von 1 bis %2</translation>
    </message>
    <message>
        <source>“variants” is not a list of variants</source>
        <translation>„variants“ ist keine Liste von Varianten</translation>
    </message>
    <message>
        <source>variant %1</source>
        <translation>Variante %1</translation>
    </message>
    <message>
        <source>%1 is left out: a plan keeps at most %2 variants</source>
        <translation>%1 wird ausgelassen: Ein Plan behält höchstens %2 Varianten</translation>
    </message>
    <message>
        <source>Month %1 is not a month of the loan.</source>
        <translation>Monat %1 ist kein Monat des Darlehens.</translation>
    </message>
    <message>
        <source>An amount cannot be below 0.</source>
        <translation>Ein Betrag kann nicht unter 0 liegen.</translation>
    </message>
</context>
<context>
    <name>quillmere::grid</name>
    <message>
        <source>A grid cannot have %1 rows.</source>
        <translation>Ein Raster kann nicht %1 Zeilen haben.</translation>
    </message>
    <message>
        <source>A grid cannot have %1 columns.</source>
        <translation>Ein Raster kann nicht %1 Spalten haben.</translation>
    </message>
    <message>
        <source>The %1 grid cannot have %2 columns.</source>
        <translation>Das Raster %1 kann keine %2 Spalten haben.</translation>
    </message>
    <message numerus="yes">
        <source>Cannot %1 row %2 of the %3 grid: it has %n row(s).</source>
        <translation>
            <numerusform>„%1“ ist in Zeile %2 des Rasters %3 nicht möglich: Es hat %n Zeile.</numerusform>
            <numerusform>„%1“ ist in Zeile %2 des Rasters %3 nicht möglich: Es hat %n Zeilen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Cannot %1 column %2 of the %3 grid: it has %n column(s).</source>
        <translation>
            <numerusform>„%1“ ist in Spalte %2 des Rasters %3 nicht möglich: Es hat %n Spalte.</numerusform>
            <numerusform>„%1“ ist in Spalte %2 des Rasters %3 nicht möglich: Es hat %n Spalten.</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot %1 the %2 grid: it does not take that change.</source>
        <translation>„%1“ ist im Raster %2 nicht möglich: Es nimmt diese Änderung nicht an.</translation>
    </message>
</context>
<context>
    <name>quillmere::help</name>
    <message>
        <source>The system gave no reason.</source>
        <translation>Das System nennt keinen Grund.</translation>
    </message>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>Es ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>It is a named pipe (FIFO), not a file.</source>
        <translation>Es ist eine benannte Pipe (FIFO), keine Datei.</translation>
    </message>
    <message>
        <source>It is a device, not a file.</source>
        <translation>Es ist ein Gerät, keine Datei.</translation>
    </message>
    <message>
        <source>It is a socket, not a file.</source>
        <translation>Es ist ein Socket, keine Datei.</translation>
    </message>
    <message>
        <source>It is not an ordinary file.</source>
        <translation>Es ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>It is larger than %1, the most the help window reads.</source>
        <translation>Sie ist größer als %1, mehr als das Hilfefenster liest.</translation>
    </message>
    <message>
        <source>It is a symbolic link that leads round in a loop.</source>
        <translation>Es ist eine symbolische Verknüpfung, die im Kreis führt.</translation>
    </message>
    <message>
        <source>It is a link to %1, which does not exist.</source>
        <translation>Es ist eine Verknüpfung auf %1, und dieses Ziel gibt es nicht.</translation>
    </message>
    <message>
        <source>It does not exist.</source>
        <translation>Sie ist nicht vorhanden.</translation>
    </message>
    <message>
        <source>It holds tables nested %1 deep; the help window shows tables nested at most %2 deep.</source>
        <translation>Sie enthält Tabellen in %1 Ebenen ineinander; das Hilfefenster zeigt Tabellen in höchstens %2 Ebenen.</translation>
    </message>
    <message>
        <source>It holds elements nested %1 deep; the help window shows elements nested at most %2 deep.</source>
        <translation>Sie enthält Elemente in %1 Ebenen ineinander; das Hilfefenster zeigt Elemente in höchstens %2 Ebenen.</translation>
    </message>
    <message>
        <source>It is not a page on this computer.</source>
        <translation>Sie ist keine Seite auf diesem Computer.</translation>
    </message>
    <message>
        <source>&lt;p&gt;The help page %1 cannot be shown: %2&lt;/p&gt;</source>
        <translation>&lt;p&gt;Die Hilfeseite %1 kann nicht angezeigt werden: %2&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Quillmere Help</source>
        <translation>Quillmere-Hilfe</translation>
    </message>
</context>
<context>
    <name>quillmere::loan</name>
    <message>
        <source>%1 month</source>
        <translation>%1 Monat</translation>
    </message>
    <message>
        <source>%1 months</source>
        <translation>%1 Monate</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Tilgungsplan</translation>
    </message>
    <message>
        <source>Press Expand to see the overview of the schedule.</source>
        <translation>Klicken Sie auf „Auflisten“, um die Übersicht über den Tilgungsplan zu sehen.</translation>
    </message>
    <message>
        <source>Paid off</source>
        <translation>Getilgt</translation>
    </message>
    <message>
        <source>nothing to repay</source>
        <translation>nichts zu tilgen</translation>
    </message>
    <message>
        <source>in month %1 of %2</source>
        <translation>in Monat %1 von %2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Still owed</source>
        <translation>Restschuld</translation>
    </message>
    <message>
        <source>%1 after month %2</source>
        <translation>%1 nach Monat %2</translation>
    </message>
    <message>
        <source>at least %1</source>
        <translation>mindestens %1</translation>
    </message>
    <message>
        <source>Months saved by the extras</source>
        <translation>Durch Sondertilgungen gesparte Monate</translation>
    </message>
    <message>
        <source>Total interest</source>
        <translation>Zinsen gesamt</translation>
    </message>
    <message>
        <source>Interest saved by the extras</source>
        <translation>Durch Sondertilgungen gesparte Zinsen</translation>
    </message>
    <message>
        <source>Extra repayments</source>
        <translation>Sondertilgungen</translation>
    </message>
    <message>
        <source>Total paid</source>
        <translation>Insgesamt gezahlt</translation>
    </message>
    <message>
        <source>months %1 to %2</source>
        <translation>Monate %1 bis %2</translation>
    </message>
    <message>
        <source>%1 to %2 (%3)</source>
        <translation>%1 bis %2 (%3)</translation>
    </message>
    <message>
        <source>At %1 %</source>
        <translation>Bei %1 %</translation>
    </message>
    <message>
        <source>%1, paying %2</source>
        <translation>%1, Rate %2</translation>
    </message>
    <message>
        <source>%1; without the extras %2</source>
        <translation>%1; ohne Sondertilgungen %2</translation>
    </message>
    <message>
        <source>Owed when %1 % ends after month %2</source>
        <translation>Restschuld nach Monat %2, wenn %1 % endet</translation>
    </message>
    <message>
        <source>Final payment</source>
        <translation>Schlussrate</translation>
    </message>
    <message>
        <source>Month %1 pays %2: the payment no longer repays the loan within its term</source>
        <translation>Monat %1 zahlt %2: Die Rate tilgt das Darlehen nicht mehr innerhalb der Laufzeit</translation>
    </message>
    <message>
        <source>The “%1” of “%2”</source>
        <translation>Das Feld „%1“ von „%2“</translation>
    </message>
    <message>
        <source>Highest rate first</source>
        <translation>Höchster Zinssatz zuerst</translation>
    </message>
    <message>
        <source>Smallest balance first</source>
        <translation>Kleinste Restschuld zuerst</translation>
    </message>
    <message>
        <source>In proportion to the balances</source>
        <translation>Anteilig nach Restschuld</translation>
    </message>
    <message>
        <source>The rate change of month %1 falls within the fixed-rate period, which ends with month %2: the rate can change from month %3 on.</source>
        <translation>Die Zinsänderung von Monat %1 fällt in die Zinsbindung, die mit Monat %2 endet: Der Zinssatz kann sich ab Monat %3 ändern.</translation>
    </message>
    <message>
        <source>payment holiday, months %1 to %2</source>
        <translation>Zahlungspause, Monate %1 bis %2</translation>
    </message>
    <message>
        <source>interest-only months %1 to %2</source>
        <translation>tilgungsfreie Monate %1 bis %2</translation>
    </message>
    <message>
        <source>Months out of order (%1): the first comes after the last.</source>
        <translation>Monate in falscher Reihenfolge (%1): Der erste liegt nach dem letzten.</translation>
    </message>
    <message>
        <source>The “%1” of the first property row</source>
        <translation>Das Feld „%1“ der ersten Objektzeile</translation>
    </message>
    <message>
        <source>The “Extra” of month %1</source>
        <translation>Das Feld „Sondertilgung“ von Monat %1</translation>
    </message>
    <message>
        <source>The “Extra” of month %1 is %2: an extra repayment cannot be below 0.</source>
        <translation>Das Feld „Sondertilgung“ von Monat %1 ist %2: Eine Sondertilgung kann nicht unter 0 liegen.</translation>
    </message>
    <message>
        <source>the interest of month %1</source>
        <translation>der Zinsbetrag von Monat %1</translation>
    </message>
    <message>
        <source>the amount owed with interest in month %1</source>
        <translation>der geschuldete Betrag samt Zinsen in Monat %1</translation>
    </message>
    <message>
        <source>the capital repaid in month %1</source>
        <translation>der Tilgungsbetrag in Monat %1</translation>
    </message>
    <message>
        <source>the total interest up to month %1</source>
        <translation>die Zinssumme bis Monat %1</translation>
    </message>
    <message>
        <source>the total capital up to month %1</source>
        <translation>die Tilgungssumme bis Monat %1</translation>
    </message>
    <message>
        <source>the total of the payments up to month %1</source>
        <translation>die Summe der Raten bis Monat %1</translation>
    </message>
    <message>
        <source>the amount still owed in month %1</source>
        <translation>die Restschuld in Monat %1</translation>
    </message>
    <message>
        <source>the capital repaid with the extra repayment of month %1</source>
        <translation>die Tilgung durch die Sondertilgung von Monat %1</translation>
    </message>
    <message>
        <source>the total of the extra repayments up to month %1</source>
        <translation>die Summe der Sondertilgungen bis Monat %1</translation>
    </message>
    <message>
        <source>the balance after month %1</source>
        <translation>die Restschuld nach Monat %1</translation>
    </message>
    <message>
        <source>the lower payment after the extra repayment of month %1</source>
        <translation>die niedrigere Rate nach der Sondertilgung von Monat %1</translation>
    </message>
    <message>
        <source>the payment at the new rate from month %1</source>
        <translation>die Rate zum neuen Zinssatz ab Monat %1</translation>
    </message>
    <message>
        <source>the payment after the interest-only months, from month %1</source>
        <translation>die Rate nach den tilgungsfreien Monaten ab Monat %1</translation>
    </message>
    <message>
        <source>The schedule cannot be computed: %1 is too large.</source>
        <translation>Der Tilgungsplan kann nicht berechnet werden: %1 ist zu groß.</translation>
    </message>
    <message>
        <source>The schedule stops at month %1: its payment does not exceed its interest, so the loan would never be repaid.</source>
        <translation>Der Tilgungsplan endet bei Monat %1: Seine Rate ist nicht höher als seine Zinsen, das Darlehen würde also nie getilgt.</translation>
    </message>
    <message>
        <source>The payment cannot be computed: the rate of %1 % is out of range.</source>
        <translation>Die Rate kann nicht berechnet werden: Der Zinssatz von %1 % liegt außerhalb des möglichen Bereichs.</translation>
    </message>
    <message>
        <source>The payment cannot be computed: the term of %1 years is too long.</source>
        <translation>Die Rate kann nicht berechnet werden: Die Laufzeit von %1 Jahren ist zu lang.</translation>
    </message>
    <message>
        <source>The payment cannot be computed: the term is 0 years.</source>
        <translation>Die Rate kann nicht berechnet werden: Die Laufzeit beträgt 0 Jahre.</translation>
    </message>
    <message>
        <source>The payment cannot be computed: the term of %1 years is too short.</source>
        <translation>Die Rate kann nicht berechnet werden: Die Laufzeit von %1 Jahren ist zu kurz.</translation>
    </message>
    <message>
        <source>The payment cannot be computed: a rate of %1 % over %2 years makes the loan grow too large to calculate.</source>
        <translation>Die Rate kann nicht berechnet werden: Bei einem Zinssatz von %1 % über %2 Jahre wächst das Darlehen über alles Berechenbare hinaus.</translation>
    </message>
    <message>
        <source>The payment cannot be computed: a rate of %1 % cannot be compounded over %2 years.</source>
        <translation>Die Rate kann nicht berechnet werden: Ein Zinssatz von %1 % lässt sich nicht über %2 Jahre aufzinsen.</translation>
    </message>
    <message>
        <source>The payment cannot be computed: a rate of %1 % over %2 years gives no payment that can be calculated.</source>
        <translation>Die Rate kann nicht berechnet werden: Ein Zinssatz von %1 % über %2 Jahre ergibt keine berechenbare Rate.</translation>
    </message>
    <message>
        <source>The payment cannot be computed: the loan amount of %1 is too large.</source>
        <translation>Die Rate kann nicht berechnet werden: Der Darlehensbetrag von %1 ist zu groß.</translation>
    </message>
    <message>
        <source>The payment cannot be computed.</source>
        <translation>Die Rate kann nicht berechnet werden.</translation>
    </message>
    <message>
        <source>The payment cannot be computed: the term of %1 years is shorter than one month.</source>
        <translation>Die Rate kann nicht berechnet werden: Die Laufzeit von %1 Jahren ist kürzer als ein Monat.</translation>
    </message>
    <message>
        <source>The rate change of month %1 is %2 %: a rate cannot be below 0.</source>
        <translation>Die Zinsänderung von Monat %1 beträgt %2 %: Ein Zinssatz kann nicht unter 0 liegen.</translation>
    </message>
    <message>
        <source>The term of %1 years is shorter than one month: the schedule counts whole months.</source>
        <translation>Die Laufzeit von %1 Jahren ist kürzer als ein Monat: Der Tilgungsplan zählt ganze Monate.</translation>
    </message>
    <message>
        <source>The term of %1 years is too long: a schedule holds at most %2 months.</source>
        <translation>Die Laufzeit von %1 Jahren ist zu lang: Ein Tilgungsplan umfasst höchstens %2 Monate.</translation>
    </message>
    <message>
        <source>The term of %1 years is too long: it makes %2 months, and a schedule holds at most %3.</source>
        <translation>Die Laufzeit von %1 Jahren ist zu lang: Sie ergibt %2 Monate, und ein Tilgungsplan umfasst höchstens %3.</translation>
    </message>
    <message>
        <source>The term of %1 years is out of range: it makes %2 months, and a schedule counts no fewer than %3.</source>
        <translation>Die Laufzeit von %1 Jahren liegt außerhalb des möglichen Bereichs: Sie ergibt %2 Monate, und ein Tilgungsplan zählt nicht weniger als %3.</translation>
    </message>
    <message>
        <source>The schedule cannot be computed: the rate of %1 % is out of range.</source>
        <translation>Der Tilgungsplan kann nicht berechnet werden: Der Zinssatz von %1 % liegt außerhalb des möglichen Bereichs.</translation>
    </message>
    <message>
        <source>The schedule has %1 months, more than the %2 it can hold. Clear it to start again.</source>
        <translation>Der Tilgungsplan hat %1 Monate, mehr als die %2, die er umfassen kann. Leeren Sie ihn, um neu zu beginnen.</translation>
    </message>
    <message>
        <source>the bank&apos;s balance after month %1</source>
        <translation>die Restschuld laut Bank nach Monat %1</translation>
    </message>
    <message>
        <source>the difference from the bank&apos;s balance after month %1</source>
        <translation>die Abweichung von der Restschuld laut Bank nach Monat %1</translation>
    </message>
    <message>
        <source>the payment made in month %1</source>
        <translation>die in Monat %1 gezahlte Rate</translation>
    </message>
    <message>
        <source>what month %1 paid over its payment</source>
        <translation>was Monat %1 über seine Rate hinaus gezahlt hat</translation>
    </message>
    <message>
        <source>bank: %1, here %2, %3 less</source>
        <translation>Bank: %1, hier %2, %3 weniger</translation>
    </message>
    <message>
        <source>bank: %1, here %2, %3 more</source>
        <translation>Bank: %1, hier %2, %3 mehr</translation>
    </message>
    <message>
        <source>bank: %1, the same here</source>
        <translation>Bank: %1, hier ebenso</translation>
    </message>
    <message>
        <source>Each year is rounded to the cent: added up, the years may differ from the schedule&apos;s totals by up to a cent.</source>
        <translation>Jedes Jahr ist auf den Cent gerundet: Zusammengezählt können die Jahre um bis zu einen Cent von den Summen des Tilgungsplans abweichen.</translation>
    </message>
    <message>
        <source>Each year is rounded to the cent: added up, the years may differ from the schedule&apos;s totals by up to %1 cents.</source>
        <translation>Jedes Jahr ist auf den Cent gerundet: Zusammengezählt können die Jahre um bis zu %1 Cent von den Summen des Tilgungsplans abweichen.</translation>
    </message>
    <message>
        <source>A recurring extra is %1: an extra repayment cannot be below 0.</source>
        <translation>Eine wiederkehrende Sondertilgung beträgt %1: Eine Sondertilgung kann nicht unter 0 liegen.</translation>
    </message>
    <message>
        <source>The recurring extra of every %1 needs the calendar month of month 1: choose it in Loan Plan.</source>
        <translation>Die wiederkehrende Sondertilgung jeden %1 braucht den Kalendermonat von Monat 1: Wählen Sie ihn im Darlehensplan.</translation>
    </message>
    <message>
        <source>The payment cannot be computed: the initial repayment rate of %1 % is not from 0 to 100 %.</source>
        <translation>Die Rate kann nicht berechnet werden: die anfängliche Tilgung von %1 % liegt nicht zwischen 0 und 100 %.</translation>
    </message>
    <message>
        <source>The payment cannot be computed: the loan amount of %1 at a rate of %2 % is out of range for a payment to the cent.</source>
        <translation>Die Rate kann nicht berechnet werden: der Darlehensbetrag von %1 zu einem Zins von %2 % ist für eine centgenaue Rate zu groß.</translation>
    </message>
    <message>
        <source>The payment cannot be computed: the interest-only months 1 to %1 take the whole term, and no month is left to repay the loan.</source>
        <translation>Die Rate kann nicht berechnet werden: die tilgungsfreien Monate 1 bis %1 füllen die ganze Laufzeit, und kein Monat bleibt, um das Darlehen zu tilgen.</translation>
    </message>
    <message>
        <source>The initial repayment rate is %1 %: it must be from 0 to 100 %.</source>
        <translation>Die anfängliche Tilgung ist %1 %: sie muss zwischen 0 und 100 % liegen.</translation>
    </message>
    <message>
        <source>The yearly allowance for extras is %1 %: it must be from 0 to 100 %.</source>
        <translation>Das jährliche Sondertilgungsrecht ist %1 %: es muss zwischen 0 und 100 % liegen.</translation>
    </message>
    <message>
        <source>The fixed rate ends with month %1: it must be a month from 1 to %2, the term&apos;s last.</source>
        <translation>Die Zinsbindung endet mit Monat %1: das muss ein Monat von 1 bis %2, dem letzten der Laufzeit, sein.</translation>
    </message>
    <message>
        <source>The rate change of month %1 has a repayment rate of %2 %: it must be from 0 to 100 %.</source>
        <translation>Die Zinsänderung von Monat %1 hat eine Tilgung von %2 %: sie muss zwischen 0 und 100 % liegen.</translation>
    </message>
    <message>
        <source>A fee is for month %1: it must be a month from 0 (paid out) to %2, the term&apos;s last.</source>
        <translation>Eine Gebühr ist für Monat %1: das muss ein Monat von 0 (Auszahlung) bis %2, dem letzten der Laufzeit, sein.</translation>
    </message>
    <message>
        <source>The fee of month %1 is %2: a fee cannot be below 0.</source>
        <translation>Die Gebühr von Monat %1 ist %2: eine Gebühr kann nicht unter 0 liegen.</translation>
    </message>
    <message>
        <source>The bank&apos;s statement after month %1 is %2: what is owed cannot be below 0.</source>
        <translation>Der Kontoauszug der Bank nach Monat %1 ist %2: die Restschuld kann nicht unter 0 liegen.</translation>
    </message>
    <message>
        <source>The payment made in month %1 is %2: a payment cannot be below 0.</source>
        <translation>Die in Monat %1 geleistete Zahlung ist %2: eine Zahlung kann nicht unter 0 liegen.</translation>
    </message>
    <message>
        <source>month %1</source>
        <translation>Monat %1</translation>
    </message>
    <message>
        <source>%1: then %2 owed</source>
        <translation>%1: dann %2 Restschuld</translation>
    </message>
    <message>
        <source>Contract</source>
        <translation>Vertrag</translation>
    </message>
    <message>
        <source>Year %1</source>
        <translation>Jahr %1</translation>
    </message>
    <message>
        <source>%1: %2 of %3 allowed, %4 over</source>
        <translation>%1: %2 von %3 erlaubt, %4 darüber</translation>
    </message>
    <message>
        <source>Contract rate</source>
        <translation>Sollzins</translation>
    </message>
    <message>
        <source>%1 % a year, the interest rounded to the cent each month</source>
        <translation>%1 % im Jahr, die Zinsen jeden Monat auf den Cent gerundet</translation>
    </message>
    <message>
        <source>%1 % a year</source>
        <translation>%1 % im Jahr</translation>
    </message>
    <message>
        <source>%1 % a year: %2 a month</source>
        <translation>%1 % im Jahr: %2 im Monat</translation>
    </message>
    <message>
        <source>%1; the term ends first, its last month (%2) paying the %3 still owed</source>
        <translation>%1; die Laufzeit endet vorher, ihr letzter Monat (%2) zahlt die noch geschuldeten %3</translation>
    </message>
    <message>
        <source>%1, repaid in month %2 (%3)</source>
        <translation>%1, getilgt in Monat %2 (%3)</translation>
    </message>
    <message>
        <source>Initial repayment</source>
        <translation>Anfängliche Tilgung</translation>
    </message>
    <message>
        <source>Fixed rate until</source>
        <translation>Zinsbindung bis</translation>
    </message>
    <message>
        <source>%1 % of the loan: %2 a calendar year</source>
        <translation>%1 % des Darlehens: %2 je Kalenderjahr</translation>
    </message>
    <message>
        <source>%1 % of the loan: %2 a year from month 1</source>
        <translation>%1 % des Darlehens: %2 je Jahr ab Monat 1</translation>
    </message>
    <message>
        <source>%1 (the plan has no start month, so the years count from month 1)</source>
        <translation>%1 (der Plan hat keinen Startmonat, daher zählen die Jahre ab Monat 1)</translation>
    </message>
    <message>
        <source>Yearly allowance for extras</source>
        <translation>Sondertilgungsrecht im Jahr</translation>
    </message>
    <message>
        <source>Over the allowance</source>
        <translation>Über dem Sondertilgungsrecht</translation>
    </message>
    <message>
        <source>Effective rate</source>
        <translation>Effektivzins</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>The fixed rate ends with this month: then %1 owed.</source>
        <translation>Die Zinsbindung endet mit diesem Monat: dann %1 Restschuld.</translation>
    </message>
    <message>
        <source>Paid as made; the plan&apos;s payment was %1.</source>
        <translation>So gezahlt; die Rate des Plans war %1.</translation>
    </message>
    <message>
        <source>End of the fixed rate</source>
        <translation>Ende der Zinsbindung</translation>
    </message>
    <message>
        <source>The rate change of month %1 names more than one of a payment, a repayment rate and what to keep: it can name one of them.</source>
        <translation>Die Zinsänderung von Monat %1 nennt mehr als eines von Rate, Tilgungssatz und dem, was gleich bleiben soll: Sie kann eines davon nennen.</translation>
    </message>
    <message>
        <source>Months outside the term (%1): every month must be from 1 to %2.</source>
        <translation>Monate außerhalb der Laufzeit (%1): Jeder Monat muss zwischen 1 und %2 liegen.</translation>
    </message>
    <message>
        <source>Months that overlap: %1 and %2. A month can be in one of them only.</source>
        <translation>Monate, die sich überschneiden: %1 und %2. Ein Monat kann nur zu einem davon gehören.</translation>
    </message>
    <message>
        <source>The schedule cannot be computed: %1 has no defined value.</source>
        <translation>Der Tilgungsplan kann nicht berechnet werden: %1 hat keinen bestimmten Wert.</translation>
    </message>
    <message>
        <source>The schedule stops at month %1: its payment of %2 does not exceed its interest of %3, so the loan would never be repaid.</source>
        <translation>Der Tilgungsplan endet bei Monat %1: Seine Rate von %2 ist nicht höher als seine Zinsen von %3, das Darlehen würde also nie getilgt.</translation>
    </message>
    <message>
        <source>from %1 down to %2</source>
        <translation>von %1 sinkend bis %2</translation>
    </message>
    <message>
        <source>from %1 up to %2</source>
        <translation>von %1 steigend bis %2</translation>
    </message>
    <message>
        <source>between %1 and %2</source>
        <translation>zwischen %1 und %2</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Statement after month %1</source>
        <translation>Kontoauszug nach Monat %1</translation>
    </message>
    <message>
        <source>Paid in month %1</source>
        <translation>Gezahlt in Monat %1</translation>
    </message>
    <message>
        <source>%1 in place of %2</source>
        <translation>%1 statt %2</translation>
    </message>
    <message>
        <source>The follow-up rate of “%1” needs the last month of the fixed rate.</source>
        <translation>Der Anschlusszins von „%1“ braucht den letzten Monat der Zinsbindung.</translation>
    </message>
    <message>
        <source>The follow-up of “%1” names no rate.</source>
        <translation>Die Anschlussfinanzierung von „%1“ nennt keinen Zinssatz.</translation>
    </message>
</context>
<context>
    <name>quillmere::mainwindow</name>
    <message>
        <source>Edit Cell</source>
        <translation>Zelle bearbeiten</translation>
    </message>
    <message>
        <source>Delete Contents</source>
        <translation>Inhalt löschen</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Überschreiben</translation>
    </message>
    <message>
        <source>Put the Copy Back</source>
        <translation>Kopie zurücklegen</translation>
    </message>
    <message>
        <source>Keep Both</source>
        <translation>Beide behalten</translation>
    </message>
    <message>
        <source>Open Read-Only</source>
        <translation>Schreibgeschützt öffnen</translation>
    </message>
    <message>
        <source>Open Anyway</source>
        <translation>Trotzdem öffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Expand</source>
        <translation>&amp;Auflisten</translation>
    </message>
    <message>
        <source>&amp;Calculate Payment</source>
        <translation>&amp;Rate berechnen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>&amp;Leeren</translation>
    </message>
    <message>
        <source>Saves the property list to %1</source>
        <translation>Speichert die Objektliste in %1</translation>
    </message>
    <message>
        <source>No property list yet: it is made when you save.

Save writes it to %1.</source>
        <translation>Noch keine Objektliste: Sie entsteht beim Speichern.

Speichern schreibt sie in %1.</translation>
    </message>
    <message>
        <source>Calculate Payment</source>
        <translation>Rate berechnen</translation>
    </message>
    <message>
        <source>Expand</source>
        <translation>Auflisten</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Loan Plan…</source>
        <translation>Darlehensplan…</translation>
    </message>
    <message>
        <source>Fill Extra…</source>
        <translation>Sondertilgungen eintragen…</translation>
    </message>
    <message>
        <source>Clear Extras</source>
        <translation>Sondertilgungen löschen</translation>
    </message>
    <message>
        <source>Plans Without a Property…</source>
        <translation>Pläne ohne Objekt…</translation>
    </message>
    <message>
        <source>The plans of plans.json whose property is not in the list: give each to a property or delete it</source>
        <translation>Die Pläne in plans.json, deren Objekt nicht in der Liste steht: jeden einem Objekt geben oder löschen</translation>
    </message>
    <message>
        <source>Give Plan</source>
        <translation>Plan übergeben</translation>
    </message>
    <message>
        <source>Delete Plan</source>
        <translation>Plan löschen</translation>
    </message>
    <message>
        <source>The property list is empty: a plan belongs to its first property, and there is none.</source>
        <translation>Die Objektliste ist leer: Ein Darlehensplan gehört zu ihrem ersten Objekt, und es gibt keines.</translation>
    </message>
    <message>
        <source>Loan Plan</source>
        <translation>Darlehensplan</translation>
    </message>
    <message>
        <source>Fill Extra</source>
        <translation>Sondertilgungen eintragen</translation>
    </message>
    <message>
        <source>Portfolio…</source>
        <translation>Portfolio…</translation>
    </message>
    <message>
        <source>Apply to Plans</source>
        <translation>In die Pläne übernehmen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Overview…</source>
        <translation>Übersicht…</translation>
    </message>
    <message>
        <source>Export CSV…</source>
        <translation>Als CSV exportieren…</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Drucken…</translation>
    </message>
    <message>
        <source>Export PDF…</source>
        <translation>Als PDF exportieren…</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Copy Schedule</source>
        <translation>Tilgungsplan kopieren</translation>
    </message>
    <message>
        <source>Paste into the schedule goes into its Extra column: select the Extra cell of the first month to paste into.</source>
        <translation>In den Tilgungsplan wird in die Spalte Sondertilgung eingefügt: Wählen Sie die Sondertilgungszelle des ersten Monats, in den eingefügt werden soll.</translation>
    </message>
    <message>
        <source>Press Expand to bring the schedule up to date</source>
        <translation>Klicken Sie auf „Auflisten“, um den Tilgungsplan zu aktualisieren</translation>
    </message>
    <message>
        <source>schedule.%1</source>
        <translation>Tilgungsplan.%1</translation>
    </message>
    <message>
        <source>%1 schedule.%2</source>
        <translation>%1 Tilgungsplan.%2</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>Als CSV exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Preparing the pages…</source>
        <translation>Die Seiten werden vorbereitet…</translation>
    </message>
    <message>
        <source>The schedule could not be printed to %1: the pages could not be drawn.</source>
        <translation>Der Tilgungsplan konnte nicht nach %1 gedruckt werden: Die Seiten ließen sich nicht zeichnen.</translation>
    </message>
    <message>
        <source>The schedule could not be printed: the printer refused the pages.</source>
        <translation>Der Tilgungsplan konnte nicht gedruckt werden: Der Drucker hat die Seiten abgelehnt.</translation>
    </message>
    <message>
        <source>Export PDF</source>
        <translation>Als PDF exportieren</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
    <message>
        <source>Writing %1…</source>
        <translation>%1 wird geschrieben…</translation>
    </message>
    <message>
        <source>After an extra repayment:</source>
        <translation>Nach einer Sondertilgung:</translation>
    </message>
    <message>
        <source>&amp;Keep the payment and end sooner (a shorter term)</source>
        <translation>Rate beibehalten und &amp;früher fertig sein (kürzere Laufzeit)</translation>
    </message>
    <message>
        <source>Keep the term and pay &amp;less each month (a lower payment)</source>
        <translation>Laufzeit beibehalten und monatlich &amp;weniger zahlen (niedrigere Rate)</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keiner</translation>
    </message>
    <message>
        <source>&amp;Month 1 is:</source>
        <translation>&amp;Monat 1 ist:</translation>
    </message>
    <message>
        <source>From month</source>
        <translation>Ab Monat</translation>
    </message>
    <message>
        <source>Rate (%)</source>
        <translation>Zinssatz (%)</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>&amp;Add Rate Change</source>
        <translation>Zinsänderung &amp;hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Remove Rate Change</source>
        <translation>Zinsänderung &amp;entfernen</translation>
    </message>
    <message>
        <source>Loan Plan — %1</source>
        <translation>Darlehensplan — %1</translation>
    </message>
    <message>
        <source>Rate change %1: the month is not a month from 1 to %2.</source>
        <translation>Zinsänderung %1: Der Monat ist kein Monat von 1 bis %2.</translation>
    </message>
    <message>
        <source>Rate change %1: the rate “%2” is not a number.</source>
        <translation>Zinsänderung %1: Der Zinssatz „%2“ ist keine Zahl.</translation>
    </message>
    <message>
        <source>Rate change %1: the rate is below 0.</source>
        <translation>Zinsänderung %1: Der Zinssatz liegt unter 0.</translation>
    </message>
    <message>
        <source>Rate change %1: the payment “%2” is not a number.</source>
        <translation>Zinsänderung %1: Die Rate „%2“ ist keine Zahl.</translation>
    </message>
    <message>
        <source>Rate change %1: the payment is below 0.</source>
        <translation>Zinsänderung %1: Die Rate liegt unter 0.</translation>
    </message>
    <message>
        <source>Two rate changes are for month %1: a month has one rate.</source>
        <translation>Zwei Zinsänderungen gelten für Monat %1: Ein Monat hat nur einen Zinssatz.</translation>
    </message>
    <message>
        <source>&amp;Amount:</source>
        <translation>Be&amp;trag:</translation>
    </message>
    <message>
        <source>&amp;From month:</source>
        <translation>&amp;Von Monat:</translation>
    </message>
    <message>
        <source>&amp;To month:</source>
        <translation>&amp;Bis Monat:</translation>
    </message>
    <message>
        <source>&amp;Every (months):</source>
        <translation>&amp;Intervall (Monate):</translation>
    </message>
    <message>
        <source>Plans Without a Property</source>
        <translation>Pläne ohne Objekt</translation>
    </message>
    <message>
        <source>plans.json holds these plans for properties that are not in the list. Save keeps them in the file until each is given to a property or deleted.</source>
        <translation>plans.json enthält diese Pläne für Objekte, die nicht in der Liste stehen. Speichern behält sie in der Datei, bis jeder einem Objekt gegeben oder gelöscht ist.</translation>
    </message>
    <message>
        <source>Give to &amp;property:</source>
        <translation>An &amp;Objekt geben:</translation>
    </message>
    <message>
        <source>&amp;Give to Property</source>
        <translation>Objekt &amp;geben</translation>
    </message>
    <message>
        <source>&amp;Delete Plan</source>
        <translation>Plan &amp;löschen</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>New Property</source>
        <translation>Neues Objekt</translation>
    </message>
    <message>
        <source>Delete Property</source>
        <translation>Objekt löschen</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Makes this property the first one, which Calculate Payment and Expand work on</source>
        <translation>Macht dieses Objekt zum ersten, mit dem „Rate berechnen“ und „Auflisten“ rechnen</translation>
    </message>
    <message>
        <source>Typing</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Recurring extras (each repays its amount in every month it covers; an extra typed into a month&apos;s Extra cell stands in its place there, 0 skipping the month):</source>
        <translation>Wiederkehrende Sondertilgungen (jede tilgt ihren Betrag in jedem Monat, den sie umfasst; eine in die Zelle „Sondertilgung“ eines Monats eingegebene Sondertilgung tritt dort an ihre Stelle, 0 lässt den Monat aus):</translation>
    </message>
    <message>
        <source>Add Recurring E&amp;xtra…</source>
        <translation>Wiederkehrende &amp;Sondertilgung hinzufügen…</translation>
    </message>
    <message>
        <source>E&amp;dit…</source>
        <translation>&amp;Bearbeiten…</translation>
    </message>
    <message>
        <source>Remo&amp;ve</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Recurring Extra</source>
        <translation>Wiederkehrende Sondertilgung</translation>
    </message>
    <message>
        <source>The recurring extra %1 cannot be kept: %2.</source>
        <translation>Die wiederkehrende Sondertilgung %1 kann nicht bleiben: %2.</translation>
    </message>
    <message>
        <source>Each year &amp;in:</source>
        <translation>&amp;Jedes Jahr im:</translation>
    </message>
    <message>
        <source>&amp;Until the loan is repaid</source>
        <translation>Bis das Darlehen &amp;getilgt ist</translation>
    </message>
    <message>
        <source>Choose the calendar month of month 1 in Loan Plan first</source>
        <translation>Wählen Sie zuerst im Darlehensplan den Kalendermonat von Monat 1</translation>
    </message>
    <message>
        <source>The amount</source>
        <translation>Der Betrag</translation>
    </message>
    <message>
        <source>This recurring extra cannot be used: %1.</source>
        <translation>Diese wiederkehrende Sondertilgung ist nicht möglich: %1.</translation>
    </message>
    <message>
        <source>%1: “%2” is not a month, nor months from and to such as 1-12.</source>
        <translation>%1: „%2“ ist weder ein Monat noch Monate von–bis wie 1-12.</translation>
    </message>
    <message>
        <source>%1: “%2” is not a month and an amount such as 13: 25.00.</source>
        <translation>%1: „%2“ ist kein Monat mit Betrag wie 13: 25,00.</translation>
    </message>
    <message>
        <source>%1: month %2 is given twice.</source>
        <translation>%1: Monat %2 ist zweimal angegeben.</translation>
    </message>
    <message>
        <source>Rate changes (with neither a payment nor a repayment rate: the payment that keeps what the last column says, the months left of the term unless chosen):</source>
        <translation>Zinsänderungen (ohne Rate und ohne Tilgungssatz: die Rate, die beibehält, was die letzte Spalte sagt, sonst die restlichen Monate der Laufzeit):</translation>
    </message>
    <message>
        <source>Repayment (%)</source>
        <translation>Tilgung (%)</translation>
    </message>
    <message>
        <source>Keeping</source>
        <translation>Beibehalten</translation>
    </message>
    <message>
        <source>Contract</source>
        <translation>Vertrag</translation>
    </message>
    <message>
        <source>&amp;Interest rounded to the cent each month, as the bank does</source>
        <translation>&amp;Zinsen jeden Monat auf den Cent gerundet, wie die Bank rechnet</translation>
    </message>
    <message>
        <source>Initial re&amp;payment (% a year):</source>
        <translation>Anfängliche &amp;Tilgung (% im Jahr):</translation>
    </message>
    <message>
        <source>Calculate Payment then writes the loan amount × (rate + repayment) / 1200; empty: the payment over the term</source>
        <translation>„Rate berechnen“ schreibt dann Darlehensbetrag × (Zinssatz + Tilgung) / 1200; leer: die Rate über die Laufzeit</translation>
    </message>
    <message>
        <source>&amp;Fixed rate up to month:</source>
        <translation>Zinsbindung bis Mo&amp;nat:</translation>
    </message>
    <message>
        <source>The last month at the contract&apos;s rate; empty: none</source>
        <translation>Der letzte Monat zum Vertragszins; leer: keine</translation>
    </message>
    <message>
        <source>Yearly allo&amp;wance for extras (%):</source>
        <translation>Sondertilgungs&amp;recht im Jahr (%):</translation>
    </message>
    <message>
        <source>The percentage of the loan amount the contract lets you repay extra each year; empty: none</source>
        <translation>Der Anteil des Darlehensbetrags, den der Vertrag jedes Jahr zusätzlich zu tilgen erlaubt; leer: keiner</translation>
    </message>
    <message>
        <source>in each calendar year</source>
        <translation>in jedem Kalenderjahr</translation>
    </message>
    <message>
        <source>in each year from month 1</source>
        <translation>in jedem Jahr ab Monat 1</translation>
    </message>
    <message>
        <source>Months from and to, both counted, as 1-12; 37-39</source>
        <translation>Monate von und bis, beide mitgezählt, etwa 1-12; 37-39</translation>
    </message>
    <message>
        <source>I&amp;nterest-only months:</source>
        <translation>T&amp;ilgungsfreie Monate:</translation>
    </message>
    <message>
        <source>Payment &amp;holidays:</source>
        <translation>Zahlungs&amp;pausen:</translation>
    </message>
    <message>
        <source>F&amp;ees (month: amount):</source>
        <translation>&amp;Gebühren (Monat: Betrag):</translation>
    </message>
    <message>
        <source>Each fee as month: amount, as 0: 1,500.00; 13: 25.00 (month 0: taken from what is paid out)</source>
        <translation>Jede Gebühr als Monat: Betrag, etwa 0: 1.500,00; 13: 25,00 (Monat 0: von der Auszahlung abgezogen)</translation>
    </message>
    <message>
        <source>Bank &amp;statements (month: owed):</source>
        <translation>&amp;Kontoauszüge der Bank (Monat: Restschuld):</translation>
    </message>
    <message>
        <source>What the bank says is owed after a month, as 120: 176,700.00; the month after it starts from that figure</source>
        <translation>Die Restschuld laut Bank nach einem Monat, etwa 120: 176.700,00; der Monat danach beginnt mit diesem Betrag</translation>
    </message>
    <message>
        <source>Pa&amp;yments as made (month: paid):</source>
        <translation>Geleistete Zahl&amp;ungen (Monat: gezahlt):</translation>
    </message>
    <message>
        <source>What was paid in a month that paid other than planned, as 5: 600.00</source>
        <translation>Was in einem Monat gezahlt wurde, der anders als geplant zahlte, etwa 5: 600,00</translation>
    </message>
    <message>
        <source>the months left</source>
        <translation>die restlichen Monate</translation>
    </message>
    <message>
        <source>the end month</source>
        <translation>den Endmonat</translation>
    </message>
    <message>
        <source>the payment</source>
        <translation>die Rate</translation>
    </message>
    <message>
        <source>The initial repayment “%1” is not a number.</source>
        <translation>Die anfängliche Tilgung „%1“ ist keine Zahl.</translation>
    </message>
    <message>
        <source>The fixed rate&apos;s last month “%1” is not a month from 1 to %2.</source>
        <translation>Der letzte Monat der Zinsbindung „%1“ ist kein Monat von 1 bis %2.</translation>
    </message>
    <message>
        <source>The yearly allowance “%1” is not a number.</source>
        <translation>Das jährliche Sondertilgungsrecht „%1“ ist keine Zahl.</translation>
    </message>
    <message>
        <source>Interest-only months</source>
        <translation>Tilgungsfreie Monate</translation>
    </message>
    <message>
        <source>Payment holidays</source>
        <translation>Zahlungspausen</translation>
    </message>
    <message>
        <source>Fees</source>
        <translation>Gebühren</translation>
    </message>
    <message>
        <source>Bank statements</source>
        <translation>Kontoauszüge der Bank</translation>
    </message>
    <message>
        <source>Payments as made</source>
        <translation>Geleistete Zahlungen</translation>
    </message>
    <message>
        <source>Rate change %1: the repayment rate “%2” is not a percentage from 0 to 100.</source>
        <translation>Zinsänderung %1: der Tilgungssatz „%2“ ist kein Prozentsatz von 0 bis 100.</translation>
    </message>
    <message>
        <source>Rate change %1 names more than one of a payment, a repayment rate and what it keeps: it can name one of them.</source>
        <translation>Zinsänderung %1 nennt mehr als eines von Rate, Tilgungssatz und dem, was sie beibehält: sie kann eines davon nennen.</translation>
    </message>
    <message>
        <source>%1 Click OK again to take it all the same.</source>
        <translation>%1 Klicken Sie erneut auf OK, um sie trotzdem zu übernehmen.</translation>
    </message>
    <message>
        <source>About Quillmere</source>
        <translation>Über Quillmere</translation>
    </message>
    <message>
        <source>Works out the monthly payment of the first property&apos;s loan</source>
        <translation>Berechnet die Monatsrate des Darlehens des ersten Objekts</translation>
    </message>
    <message>
        <source>Works out the first property&apos;s loan month by month into the schedule</source>
        <translation>Listet das Darlehen des ersten Objekts Monat für Monat im Tilgungsplan auf</translation>
    </message>
    <message>
        <source>Empties the schedule and its totals</source>
        <translation>Leert den Tilgungsplan und seine Summen</translation>
    </message>
    <message>
        <source>Quillmere Help</source>
        <translation>Quillmere-Hilfe</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Closes the window, asking first about changes that are not saved</source>
        <translation>Schließt das Fenster und fragt zuvor nach ungespeicherten Änderungen</translation>
    </message>
    <message>
        <source>About Qt</source>
        <translation>Über Qt</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copies the selected cells, then empties those that take typing</source>
        <translation>Kopiert die gewählten Zellen und leert dann die, in die man schreiben kann</translation>
    </message>
    <message>
        <source>The whole schedule with its totals, for a spreadsheet</source>
        <translation>Der ganze Tilgungsplan mit seinen Summen, für eine Tabellenkalkulation</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>E&amp;dit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>P&amp;roperty</source>
        <translation>&amp;Objekt</translation>
    </message>
    <message>
        <source>L&amp;oan</source>
        <translation>Darl&amp;ehen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>A&amp;nsicht</translation>
    </message>
    <message>
        <source>Hel&amp;p</source>
        <translation>H&amp;ilfe</translation>
    </message>
    <message>
        <source>Quillmere %1

Works out the repayments of the annuity loans of the properties you finance.

Free software under the GNU General Public License, version 3 or (at your option) any later version (GPL-3.0-or-later), with no warranty.

Built with Qt %2.</source>
        <translation>Quillmere %1

Berechnet die Rückzahlung der Annuitätendarlehen der Objekte, die Sie finanzieren.

Freie Software unter der GNU General Public License, Version 3 oder (nach Ihrer Wahl) jeder späteren Version (GPL-3.0-or-later), ohne jede Gewährleistung.

Erstellt mit Qt %2.</translation>
    </message>
    <message>
        <source>The first property&apos;s plan: its start month, its rate changes, and whether an extra repayment shortens the term or lowers the payment</source>
        <translation>Der Plan des ersten Objekts: sein erster Monat, seine Zinsänderungen und ob eine Sondertilgung die Laufzeit verkürzt oder die Rate senkt</translation>
    </message>
    <message>
        <source>Adds one extra repayment to a range of months</source>
        <translation>Trägt eine Sondertilgung in eine Reihe von Monaten ein</translation>
    </message>
    <message>
        <source>Removes every extra repayment of the first property&apos;s plan</source>
        <translation>Entfernt alle Sondertilgungen aus dem Plan des ersten Objekts</translation>
    </message>
    <message>
        <source>Every property of the list at a glance, with an extra budget</source>
        <translation>Alle Objekte der Liste auf einen Blick, mit einem Budget für Sondertilgungen</translation>
    </message>
    <message>
        <source>Print Preview…</source>
        <translation>Druckvorschau…</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>%1 rückgängig machen</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>%1 wiederholen</translation>
    </message>
    <message>
        <source>Move to Top</source>
        <translation>An den Anfang verschieben</translation>
    </message>
    <message>
        <source>Adds an empty property at the end of the list</source>
        <translation>Fügt am Ende der Liste ein leeres Objekt hinzu</translation>
    </message>
    <message>
        <source>Removes the property of the current row</source>
        <translation>Entfernt das Objekt der aktuellen Zeile</translation>
    </message>
    <message>
        <source>Compare…</source>
        <translation>Vergleichen…</translation>
    </message>
    <message>
        <source>The first property&apos;s plan beside up to four variants of it</source>
        <translation>Der Plan des ersten Objekts neben bis zu vier Varianten davon</translation>
    </message>
    <message>
        <source>Change Variants</source>
        <translation>Varianten ändern</translation>
    </message>
    <message>
        <source>Use This Variant</source>
        <translation>Diese Variante verwenden</translation>
    </message>
    <message>
        <source>Bank Says Owed…</source>
        <translation>Restschuld laut Bank…</translation>
    </message>
    <message>
        <source>What the bank&apos;s statement says is owed after this row&apos;s month: the months after it start from that figure</source>
        <translation>Was laut Kontoauszug der Bank nach dem Monat dieser Zeile geschuldet wird: Die Monate danach gehen von diesem Betrag aus</translation>
    </message>
    <message>
        <source>Paid This Month…</source>
        <translation>In diesem Monat gezahlt…</translation>
    </message>
    <message>
        <source>What was paid in this row&apos;s month, where it differed from the payment</source>
        <translation>Was im Monat dieser Zeile gezahlt wurde, wo es von der Rate abwich</translation>
    </message>
    <message>
        <source>Expand the schedule first, then choose the row of the month.</source>
        <translation>Erst den Tilgungsplan auflisten, dann die Zeile des Monats wählen.</translation>
    </message>
    <message>
        <source>“%1” is not an amount.</source>
        <translation>„%1“ ist kein Betrag.</translation>
    </message>
    <message>
        <source>Bank Says Owed</source>
        <translation>Restschuld laut Bank</translation>
    </message>
    <message>
        <source>What the bank says is owed after month %1 (empty: no statement):</source>
        <translation>Restschuld laut Bank nach Monat %1 (leer: kein Kontoauszug):</translation>
    </message>
    <message>
        <source>Paid This Month</source>
        <translation>In diesem Monat gezahlt</translation>
    </message>
    <message>
        <source>What was paid in month %1 (empty: the payment as planned):</source>
        <translation>In Monat %1 gezahlt (leer: die Rate wie geplant):</translation>
    </message>
</context>
<context>
    <name>quillmere::report</name>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Loan Overview</source>
        <translation>Darlehensübersicht</translation>
    </message>
    <message>
        <source>Save Chart as PNG…</source>
        <translation>Diagramm als PNG speichern…</translation>
    </message>
    <message>
        <source>Loan Overview — %1</source>
        <translation>Darlehensübersicht — %1</translation>
    </message>
    <message>
        <source>There is no schedule yet. Press Expand in the main window to list the first property&apos;s months; this window then shows when its loan is paid off, what the extras save, and its charts.</source>
        <translation>Es gibt noch keinen Tilgungsplan. Klicken Sie im Hauptfenster auf „Auflisten“, um die Monate des ersten Objekts aufzulisten; dieses Fenster zeigt dann, wann sein Darlehen getilgt ist, was die Sondertilgungen sparen, und seine Diagramme.</translation>
    </message>
    <message>
        <source>Press Expand to bring the schedule up to date</source>
        <translation>Klicken Sie auf „Auflisten“, um den Tilgungsplan zu aktualisieren</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>Restschuld</translation>
    </message>
    <message>
        <source>With the extras</source>
        <translation>Mit Sondertilgungen</translation>
    </message>
    <message>
        <source>Without extras</source>
        <translation>Ohne Sondertilgungen</translation>
    </message>
    <message>
        <source>Extra repayments</source>
        <translation>Sondertilgungen</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Rate changes</source>
        <translation>Zinsänderungen</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>Monat</translation>
    </message>
    <message>
        <source>Interest and capital of each year</source>
        <translation>Zinsen und Tilgung je Jahr</translation>
    </message>
    <message>
        <source>Interest</source>
        <translation>Zinsen</translation>
    </message>
    <message>
        <source>Capital</source>
        <translation>Tilgung</translation>
    </message>
    <message>
        <source>Year (a bar for every %1 years)</source>
        <translation>Jahr (ein Balken je %1 Jahre)</translation>
    </message>
    <message>
        <source>%1 %2.png</source>
        <comment>property name, chart</comment>
        <translation>%1 %2.png</translation>
    </message>
    <message>
        <source>Save Chart as PNG</source>
        <translation>Diagramm als PNG speichern</translation>
    </message>
    <message>
        <source>PNG images (*.png)</source>
        <translation>PNG-Bilder (*.png)</translation>
    </message>
    <message>
        <source>The chart could not be saved as %1: it could not be drawn as a PNG image.</source>
        <translation>Das Diagramm konnte nicht als %1 gespeichert werden: Es ließ sich nicht als PNG-Bild zeichnen.</translation>
    </message>
    <message>
        <source>The chart could not be saved as %1: %2 %3</source>
        <translation>Das Diagramm konnte nicht als %1 gespeichert werden: %2 %3</translation>
    </message>
    <message>
        <source>The file there was not changed.</source>
        <translation>Die Datei dort wurde nicht verändert.</translation>
    </message>
    <message>
        <source>No file was written.</source>
        <translation>Es wurde keine Datei geschrieben.</translation>
    </message>
    <message>
        <source>month %1 of %2, %3</source>
        <translation>Monat %1 von %2, %3</translation>
    </message>
    <message>
        <source>month %1 of %2</source>
        <translation>Monat %1 von %2</translation>
    </message>
    <message>
        <source>nothing to repay</source>
        <translation>nichts zu tilgen</translation>
    </message>
    <message>
        <source>%1 still owed after month %2</source>
        <translation>%1 Restschuld nach Monat %2</translation>
    </message>
    <message>
        <source>%1 (calculated)</source>
        <translation>%1 (berechnet)</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Summe</translation>
    </message>
    <message>
        <source>not all repaid</source>
        <translation>nicht alle getilgt</translation>
    </message>
    <message>
        <source>all by %1</source>
        <translation>alle bis %1</translation>
    </message>
    <message>
        <source>all by month %1</source>
        <translation>alle bis Monat %1</translation>
    </message>
    <message>
        <source>The row holds no payment: this is the level payment Calculate Payment would write.</source>
        <translation>Die Zeile enthält keine Rate: Dies ist die gleichbleibende Rate, die „Rate berechnen“ eintragen würde.</translation>
    </message>
    <message>
        <source>What each loan owes at the start of %1, with its plan; only a plan with a start month says.</source>
        <translation>Was jedes Darlehen zu Beginn von %1 noch schuldet, mit seinem Plan; das zeigt nur ein Plan mit einem Startmonat.</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>Objekt</translation>
    </message>
    <message>
        <source>Loan amount</source>
        <translation>Darlehen</translation>
    </message>
    <message>
        <source>Rate (%)</source>
        <translation>Zinssatz (%)</translation>
    </message>
    <message>
        <source>Payment</source>
        <translation>Rate</translation>
    </message>
    <message>
        <source>Paid off</source>
        <translation>Getilgt</translation>
    </message>
    <message>
        <source>Interest saved by the extras</source>
        <translation>Durch Sondertilgungen gesparte Zinsen</translation>
    </message>
    <message>
        <source>Owed now (%1)</source>
        <translation>Restschuld heute (%1)</translation>
    </message>
    <message>
        <source>Owed now</source>
        <translation>Restschuld heute</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>Month of each loan</source>
        <translation>Monat je Darlehen</translation>
    </message>
    <message>
        <source>not repaid</source>
        <translation>nicht getilgt</translation>
    </message>
    <message>
        <source>Portfolio</source>
        <translation>Portfolio</translation>
    </message>
    <message>
        <source>&amp;Pay</source>
        <translation>Monatlich &amp;zusätzlich</translation>
    </message>
    <message>
        <source>more each month, spread</source>
        <translation>zahlen, verteilt:</translation>
    </message>
    <message>
        <source>Add the payments of repaid loans</source>
        <translation>Raten getilgter Darlehen weiterzahlen</translation>
    </message>
    <message>
        <source>Once a loan is repaid, its payment goes to the others, and so does what a lower payment after an extra frees (the payment before the first lowering less the payment now): the total paid each month stays the same until the last loan is repaid.</source>
        <translation>Sobald ein Darlehen getilgt ist, geht seine Rate an die anderen, ebenso das, was eine nach einer Sondertilgung gesenkte Rate frei macht (die Rate vor der ersten Senkung abzüglich der Rate jetzt): Die monatlich gezahlte Summe bleibt gleich, bis das letzte Darlehen getilgt ist.</translation>
    </message>
    <message>
        <source>Export CSV…</source>
        <translation>Als CSV exportieren…</translation>
    </message>
    <message>
        <source>Export PDF…</source>
        <translation>Als PDF exportieren…</translation>
    </message>
    <message>
        <source>&amp;Apply to Plans</source>
        <translation>&amp;In die Pläne übernehmen</translation>
    </message>
    <message>
        <source>Adds the budget&apos;s extras of the chosen strategy to each property&apos;s plan (Ctrl+Shift+P)</source>
        <translation>Trägt die Sondertilgungen des Budgets nach der gewählten Strategie in den Plan jedes Objekts ein (Strg+Umschalt+P)</translation>
    </message>
    <message>
        <source>Repaid,
no budget</source>
        <translation>Getilgt,
ohne Budget</translation>
    </message>
    <message>
        <source>Repaid,
with the budget</source>
        <translation>Getilgt,
mit Budget</translation>
    </message>
    <message>
        <source>Interest,
no budget</source>
        <translation>Zinsen,
ohne Budget</translation>
    </message>
    <message>
        <source>Interest,
with the budget</source>
        <translation>Zinsen,
mit Budget</translation>
    </message>
    <message>
        <source>Strategy</source>
        <translation>Strategie</translation>
    </message>
    <message>
        <source>Last loan
repaid</source>
        <translation>Letztes Darlehen
getilgt</translation>
    </message>
    <message>
        <source>Total
interest</source>
        <translation>Zinsen
gesamt</translation>
    </message>
    <message>
        <source>Interest
saved</source>
        <translation>Gesparte
Zinsen</translation>
    </message>
    <message>
        <source>All loans</source>
        <translation>Alle Darlehen</translation>
    </message>
    <message>
        <source>Working…</source>
        <translation>Wird berechnet…</translation>
    </message>
    <message>
        <source>No property&apos;s figures can be computed.</source>
        <translation>Für kein Objekt lassen sich die Zahlen berechnen.</translation>
    </message>
    <message>
        <source>No budget on top of the plans: the last loan is repaid in %1, interest %2. Give an amount to see what it would save.</source>
        <translation>Kein Budget zusätzlich zu den Plänen: letztes Darlehen getilgt %1, Zinsen %2. Geben Sie einen Betrag ein, um zu sehen, was er sparen würde.</translation>
    </message>
    <message>
        <source>No budget on top of the plans: the last loan is repaid in month %1, interest %2. Give an amount to see what it would save.</source>
        <translation>Kein Budget zusätzlich zu den Plänen: Das letzte Darlehen ist in Monat %1 getilgt, Zinsen %2. Geben Sie einen Betrag ein, um zu sehen, was er sparen würde.</translation>
    </message>
    <message>
        <source>%1: the last loan is repaid in %2 instead of %3; interest %4 instead of %5, saving %6.</source>
        <translation>%1: letztes Darlehen getilgt %2 statt %3; Zinsen %4 statt %5, eine Ersparnis von %6.</translation>
    </message>
    <message>
        <source>%1: the last loan is repaid in month %2 instead of %3; interest %4 instead of %5, saving %6.</source>
        <translation>%1: Das letzte Darlehen ist in Monat %2 statt %3 getilgt; Zinsen %4 statt %5, eine Ersparnis von %6.</translation>
    </message>
    <message>
        <source>The other %1 properties</source>
        <translation>Die übrigen %1 Objekte</translation>
    </message>
    <message>
        <source>Balance of each property</source>
        <translation>Restschuld je Objekt</translation>
    </message>
    <message>
        <source>Total paid each month (payments and extras)</source>
        <translation>Monatlich gezahlt (Raten und Sondertilgungen)</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>Gezahlt</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>With %1 more each month, %2</source>
        <translation>Mit monatlich %1 zusätzlich, %2</translation>
    </message>
    <message>
        <source>With %1 more each month, the payments of repaid loans and what lower payments free, %2</source>
        <translation>Mit monatlich %1 zusätzlich, den Raten getilgter Darlehen und dem, was gesenkte Raten frei machen, %2</translation>
    </message>
    <message>
        <source>With %1 more each month and the payments of repaid loans, %2</source>
        <translation>Mit monatlich %1 zusätzlich und den Raten getilgter Darlehen, %2</translation>
    </message>
    <message>
        <source>%1 properties</source>
        <translation>%1 Objekte</translation>
    </message>
    <message>
        <source>Applied to the plans of %1. %2: these extras are now the plans&apos; own, so the budget is back at %3 without the payments of repaid loans; Undo in the main window takes them out and brings the budget back.</source>
        <translation>In die Pläne von %1 übernommen. %2: Diese Sondertilgungen gehören jetzt zu den Plänen, daher steht das Budget wieder auf %3, ohne die Raten getilgter Darlehen; Rückgängig im Hauptfenster nimmt sie wieder heraus und stellt das Budget wieder her.</translation>
    </message>
    <message>
        <source>Extra budget</source>
        <translation>Zusatzbudget</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>Als CSV exportieren</translation>
    </message>
    <message>
        <source>Portfolio.csv</source>
        <translation>Portfolio.csv</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Export PDF</source>
        <translation>Als PDF exportieren</translation>
    </message>
    <message>
        <source>Portfolio.pdf</source>
        <translation>Portfolio.pdf</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>Repayment schedule</source>
        <translation>Tilgungsplan</translation>
    </message>
    <message>
        <source>Repayment schedule: %1</source>
        <translation>Tilgungsplan: %1</translation>
    </message>
    <message>
        <source>Loan amount: %1</source>
        <translation>Darlehensbetrag: %1</translation>
    </message>
    <message>
        <source>Rate: %1 %</source>
        <translation>Zinssatz: %1 %</translation>
    </message>
    <message>
        <source>Term: %1 years</source>
        <translation>Laufzeit: %1 Jahre</translation>
    </message>
    <message>
        <source>Payment: %1</source>
        <translation>Rate: %1</translation>
    </message>
    <message>
        <source>%1 could not be written: the pages could not be drawn. It was not changed.</source>
        <translation>%1 konnte nicht geschrieben werden: Die Seiten ließen sich nicht zeichnen. Die Datei wurde nicht verändert.</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Loan</source>
        <translation>Darlehen</translation>
    </message>
    <message>
        <source>Portfolio years</source>
        <translation>Portfolio Jahresübersicht</translation>
    </message>
    <message>
        <source>Months</source>
        <translation>Monate</translation>
    </message>
    <message>
        <source>Of it
not paid</source>
        <translation>Davon nicht
gezahlt</translation>
    </message>
    <message>
        <source>Capital
without extras</source>
        <translation>Tilgung ohne
Sondertilgungen</translation>
    </message>
    <message>
        <source>Extras</source>
        <translation>Sondertilgungen</translation>
    </message>
    <message>
        <source>Payments</source>
        <translation>Zahlungen</translation>
    </message>
    <message>
        <source>Owed at
the year&apos;s end</source>
        <translation>Restschuld am
Jahresende</translation>
    </message>
    <message>
        <source>%1 – %2</source>
        <comment>first and last month</comment>
        <translation>%1 – %2</translation>
    </message>
    <message>
        <source>All years</source>
        <translation>Alle Jahre</translation>
    </message>
    <message>
        <source>All properties</source>
        <translation>Alle Objekte</translation>
    </message>
    <message>
        <source>%1: interest and repayment by year of each loan</source>
        <translation>%1: Zinsen und Tilgung nach Darlehensjahren</translation>
    </message>
    <message>
        <source>%1: interest and repayment by calendar year</source>
        <translation>%1: Zinsen und Tilgung nach Kalenderjahren</translation>
    </message>
    <message>
        <source>%1: interest and repayment by contract year</source>
        <translation>%1: Zinsen und Tilgung nach Vertragsjahren</translation>
    </message>
    <message>
        <source>Not every plan has a start month, so the years are each loan&apos;s own: year 1 is months 1 to 12 of each loan, and so on, added up.</source>
        <translation>Nicht jeder Plan hat einen Startmonat, daher zählt jedes Darlehen seine eigenen Jahre: Jahr 1 sind die Monate 1 bis 12 jedes Darlehens und so weiter, zusammengezählt.</translation>
    </message>
    <message>
        <source>Calendar years: each property&apos;s months that fall in the year, added up; owed at the year&apos;s end is what all of them owe then.</source>
        <translation>Kalenderjahre: die Monate jedes Objekts, die in das Jahr fallen, zusammengezählt; die Restschuld am Jahresende ist, was alle dann zusammen schulden.</translation>
    </message>
    <message>
        <source>Calendar years, from the plan&apos;s start month (%1): a year holds the months of the loan that fall in it.</source>
        <translation>Kalenderjahre ab dem Startmonat des Plans (%1): Ein Jahr umfasst die Monate des Darlehens, die in dieses Jahr fallen.</translation>
    </message>
    <message>
        <source>Contract years: the plan has no start month, so year 1 is months 1 to 12 of the loan, year 2 months 13 to 24, and so on. A start month in Loan Plan gives calendar years.</source>
        <translation>Vertragsjahre: Der Plan hat keinen Startmonat, daher sind Jahr 1 die Monate 1 bis 12 des Darlehens, Jahr 2 die Monate 13 bis 24 und so weiter. Ein Startmonat im Darlehensplan ergibt Kalenderjahre.</translation>
    </message>
    <message>
        <source>There is no year with anything owed or paid.</source>
        <translation>Es gibt kein Jahr, in dem etwas geschuldet oder gezahlt wurde.</translation>
    </message>
    <message>
        <source>Each year is rounded to the cent: added up, the years may differ from the properties&apos; totals added up by up to a cent.</source>
        <translation>Jedes Jahr ist auf den Cent gerundet: Zusammengezählt können die Jahre um bis zu einen Cent von den zusammengezählten Summen der Objekte abweichen.</translation>
    </message>
    <message>
        <source>Each year is rounded to the cent: added up, the years may differ from the properties&apos; totals added up by up to %1 cents.</source>
        <translation>Jedes Jahr ist auf den Cent gerundet: Zusammengezählt können die Jahre um bis zu %1 Cent von den zusammengezählten Summen der Objekte abweichen.</translation>
    </message>
    <message>
        <source>Of it not paid: the part of the year&apos;s interest that was not paid but added to what is owed (a payment holiday, or a month paid short of its interest).</source>
        <translation>Davon nicht gezahlt: der Teil der Zinsen des Jahres, der nicht gezahlt, sondern der Restschuld zugeschlagen wurde (eine Zahlungspause oder ein Monat, in dem weniger als die Zinsen gezahlt wurde).</translation>
    </message>
    <message>
        <source>Not counted, their schedules could not be computed: %1.</source>
        <translation>Nicht mitgezählt, da ihre Tilgungspläne nicht berechnet werden konnten: %1.</translation>
    </message>
    <message>
        <source>Interest in %1: %2</source>
        <translation>Zinsen %1: %2</translation>
    </message>
    <message>
        <source>Interest in year %1 of each loan: %2</source>
        <translation>Zinsen im %1. Jahr jedes Darlehens: %2</translation>
    </message>
    <message>
        <source>Interest in year %1 of the loan: %2</source>
        <translation>Zinsen im %1. Darlehensjahr: %2</translation>
    </message>
    <message>
        <source>%1, of it %2 not paid but added to what is owed</source>
        <translation>%1, davon %2 nicht gezahlt, sondern der Restschuld zugeschlagen</translation>
    </message>
    <message>
        <source>Interest in all years: %1</source>
        <translation>Zinsen aller Jahre: %1</translation>
    </message>
    <message>
        <source>&amp;Years of</source>
        <translation>&amp;Jahre von</translation>
    </message>
    <message>
        <source>Copy Years</source>
        <translation>Jahre kopieren</translation>
    </message>
    <message>
        <source>Copies the years shown, for a spreadsheet or a letter (Ctrl+C)</source>
        <translation>Kopiert die angezeigten Jahre, für eine Tabellenkalkulation oder einen Brief (Strg+C)</translation>
    </message>
    <message>
        <source>Export Years as CSV…</source>
        <translation>Jahre als CSV exportieren…</translation>
    </message>
    <message>
        <source>Writes the years shown into a CSV file (Ctrl+E)</source>
        <translation>Schreibt die angezeigten Jahre in eine CSV-Datei (Strg+E)</translation>
    </message>
    <message>
        <source>Export Years as PDF…</source>
        <translation>Jahre als PDF exportieren…</translation>
    </message>
    <message>
        <source>Writes the years shown into a PDF file, each year under its heading, to hand to a tax adviser (Ctrl+Shift+E)</source>
        <translation>Schreibt die angezeigten Jahre in eine PDF-Datei, jedes Jahr unter seiner Überschrift, zur Weitergabe an die Steuerberatung (Strg+Umschalt+E)</translation>
    </message>
    <message>
        <source>%1 years</source>
        <comment>property name</comment>
        <translation>%1 Jahre</translation>
    </message>
    <message>
        <source>Years</source>
        <translation>Jahre</translation>
    </message>
    <message>
        <source>Export Years as CSV</source>
        <translation>Jahre als CSV exportieren</translation>
    </message>
    <message>
        <source>Export Years as PDF</source>
        <translation>Jahre als PDF exportieren</translation>
    </message>
    <message>
        <source>month %1 (%2)</source>
        <translation>Monat %1 (%2)</translation>
    </message>
    <message>
        <source>month %1</source>
        <translation>Monat %1</translation>
    </message>
    <message>
        <source>Compare Plans</source>
        <translation>Pläne vergleichen</translation>
    </message>
    <message>
        <source>Variants:</source>
        <translation>Varianten:</translation>
    </message>
    <message>
        <source>&amp;Add Variant</source>
        <translation>Variante &amp;hinzufügen</translation>
    </message>
    <message>
        <source>A new variant, a copy of the plan to change</source>
        <translation>Eine neue Variante, eine Kopie des Plans zum Ändern</translation>
    </message>
    <message>
        <source>&amp;Delete Variant</source>
        <translation>Variante &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;Use This Variant</source>
        <translation>Diese Variante &amp;verwenden</translation>
    </message>
    <message>
        <source>Writes the variant&apos;s loan into the property&apos;s row and plan</source>
        <translation>Schreibt das Darlehen der Variante in die Zeile und den Plan des Objekts</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>The loan (empty: the plan&apos;s)</source>
        <translation>Das Darlehen (leer: wie im Plan)</translation>
    </message>
    <message>
        <source>Loan amount:</source>
        <translation>Darlehen:</translation>
    </message>
    <message>
        <source>Rate (%):</source>
        <translation>Zinssatz (%):</translation>
    </message>
    <message>
        <source>Years:</source>
        <translation>Jahre:</translation>
    </message>
    <message>
        <source>Payment:</source>
        <translation>Rate:</translation>
    </message>
    <message>
        <source>Its own one-off extras</source>
        <translation>Eigene einmalige Sondertilgungen</translation>
    </message>
    <message>
        <source>month: amount; … as in 12: 10000</source>
        <translation>Monat: Betrag; … etwa 12: 10000</translation>
    </message>
    <message>
        <source>Extras:</source>
        <translation>Sondertilgungen:</translation>
    </message>
    <message>
        <source>Its own recurring extras</source>
        <translation>Eigene regelmäßige Sondertilgungen</translation>
    </message>
    <message>
        <source>Recurring extra:</source>
        <translation>Regelmäßige Sondertilgung:</translation>
    </message>
    <message>
        <source>until repaid</source>
        <translation>bis getilgt</translation>
    </message>
    <message>
        <source>Amount:</source>
        <translation>Betrag:</translation>
    </message>
    <message>
        <source>From month:</source>
        <translation>Ab Monat:</translation>
    </message>
    <message>
        <source>Every (months):</source>
        <translation>Alle (Monate):</translation>
    </message>
    <message>
        <source>To month:</source>
        <translation>Bis Monat:</translation>
    </message>
    <message>
        <source>As the plan</source>
        <translation>Wie im Plan</translation>
    </message>
    <message>
        <source>Shorter term</source>
        <translation>Kürzere Laufzeit</translation>
    </message>
    <message>
        <source>Lower payment</source>
        <translation>Niedrigere Rate</translation>
    </message>
    <message>
        <source>After an extra:</source>
        <translation>Nach einer Sondertilgung:</translation>
    </message>
    <message>
        <source>Fixed rate and refinancing</source>
        <translation>Zinsbindung und Anschlussfinanzierung</translation>
    </message>
    <message>
        <source>Fixed until month:</source>
        <translation>Zinsbindung bis Monat:</translation>
    </message>
    <message>
        <source>Follow-up rate (%):</source>
        <translation>Anschlusszins (%):</translation>
    </message>
    <message>
        <source>Level over the term left</source>
        <translation>Gleichmäßig über die Restlaufzeit</translation>
    </message>
    <message>
        <source>Ending when it would have</source>
        <translation>Ende wie bisher</translation>
    </message>
    <message>
        <source>Payment kept</source>
        <translation>Rate bleibt</translation>
    </message>
    <message>
        <source>By a repayment rate (%)</source>
        <translation>Nach Tilgungssatz (%)</translation>
    </message>
    <message>
        <source>A payment of its own</source>
        <translation>Eigene Rate</translation>
    </message>
    <message>
        <source>New payment:</source>
        <translation>Neue Rate:</translation>
    </message>
    <message>
        <source>Repayment rate or payment:</source>
        <translation>Tilgungssatz oder Rate:</translation>
    </message>
    <message>
        <source>Forward loan rate (%):</source>
        <translation>Zins des Forward-Darlehens (%):</translation>
    </message>
    <message>
        <source>Lead time (months):</source>
        <translation>Vorlaufzeit (Monate):</translation>
    </message>
    <message>
        <source>Surcharge a month (%):</source>
        <translation>Aufschlag je Monat (%):</translation>
    </message>
    <message>
        <source>%1: the plan and its variants</source>
        <translation>%1: der Plan und seine Varianten</translation>
    </message>
    <message>
        <source>The list has no property to compare.</source>
        <translation>Die Liste hat kein Objekt zum Vergleichen.</translation>
    </message>
    <message>
        <source>Plan</source>
        <translation>Plan</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>A new one</source>
        <translation>Eine neue</translation>
    </message>
    <message>
        <source>%1 “%2” is not a number from 0 up.</source>
        <translation>%1 „%2“ ist keine Zahl ab 0.</translation>
    </message>
    <message>
        <source>%1 “%2” is not a number from 0 to %3.</source>
        <translation>%1 „%2“ ist keine Zahl von 0 bis %3.</translation>
    </message>
    <message>
        <source>%1 “%2” is not a month from %3 to %4.</source>
        <translation>%1 „%2“ ist kein Monat von %3 bis %4.</translation>
    </message>
    <message>
        <source>A variant needs a name.</source>
        <translation>Eine Variante braucht einen Namen.</translation>
    </message>
    <message>
        <source>The loan amount</source>
        <translation>Der Darlehensbetrag</translation>
    </message>
    <message>
        <source>The rate</source>
        <translation>Der Zinssatz</translation>
    </message>
    <message>
        <source>The years</source>
        <translation>Die Laufzeit in Jahren</translation>
    </message>
    <message>
        <source>The payment</source>
        <translation>Die Rate</translation>
    </message>
    <message>
        <source>The extra “%1” is not a month and an amount, as in 12: 10000.</source>
        <translation>Die Sondertilgung „%1“ ist kein Monat mit Betrag, etwa 12: 10000.</translation>
    </message>
    <message>
        <source>The recurring amount</source>
        <translation>Der regelmäßige Betrag</translation>
    </message>
    <message>
        <source>The first month</source>
        <translation>Der erste Monat</translation>
    </message>
    <message>
        <source>The months between</source>
        <translation>Der Abstand in Monaten</translation>
    </message>
    <message>
        <source>The last month</source>
        <translation>Der letzte Monat</translation>
    </message>
    <message>
        <source>The recurring extra ends before it starts.</source>
        <translation>Die regelmäßige Sondertilgung endet, bevor sie beginnt.</translation>
    </message>
    <message>
        <source>The fixed rate&apos;s last month</source>
        <translation>Der letzte Monat der Zinsbindung</translation>
    </message>
    <message>
        <source>The follow-up rate</source>
        <translation>Der Anschlusszins</translation>
    </message>
    <message>
        <source>The new payment</source>
        <translation>Die neue Rate</translation>
    </message>
    <message>
        <source>The forward loan&apos;s rate</source>
        <translation>Der Zins des Forward-Darlehens</translation>
    </message>
    <message>
        <source>The lead time</source>
        <translation>Die Vorlaufzeit</translation>
    </message>
    <message>
        <source>The surcharge</source>
        <translation>Der Aufschlag</translation>
    </message>
    <message>
        <source>A forward loan needs its rate, its lead time and its surcharge.</source>
        <translation>Ein Forward-Darlehen braucht seinen Zins, seine Vorlaufzeit und seinen Aufschlag.</translation>
    </message>
    <message>
        <source>The new payment needs its figure.</source>
        <translation>Die neue Rate braucht ihren Wert.</translation>
    </message>
    <message>
        <source>Variant %1</source>
        <translation>Variante %1</translation>
    </message>
    <message>
        <source>Paid off in month</source>
        <translation>Getilgt im Monat</translation>
    </message>
    <message>
        <source>Interest saved</source>
        <translation>Gesparte Zinsen</translation>
    </message>
    <message>
        <source>Owed after %1</source>
        <translation>Restschuld nach %1</translation>
    </message>
    <message>
        <source>Owed when the fixed rate ends</source>
        <translation>Restschuld am Ende der Zinsbindung</translation>
    </message>
    <message>
        <source>Effective rate</source>
        <translation>Effektivzins</translation>
    </message>
    <message>
        <source>cannot be computed</source>
        <translation>nicht berechenbar</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>not within the term: %1 owed</source>
        <translation>nicht in der Laufzeit: %1 Restschuld</translation>
    </message>
    <message>
        <source>%1 after %2</source>
        <translation>%1 nach %2</translation>
    </message>
    <message>
        <source>Effective rate (%)</source>
        <translation>Effektivzins (%)</translation>
    </message>
    <message>
        <source>Compare.csv</source>
        <translation>Vergleich.csv</translation>
    </message>
    <message>
        <source>Compare.pdf</source>
        <translation>Vergleich.pdf</translation>
    </message>
</context>
<context>
    <name>quillmere::storage</name>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>Es ist ein Ordner, keine Datei.</translation>
    </message>
    <message>
        <source>It is not an ordinary file but a pipe, a socket or a device.</source>
        <translation>Es ist keine gewöhnliche Datei, sondern eine Pipe, ein Socket oder ein Gerät.</translation>
    </message>
    <message>
        <source>The system gave no reason.</source>
        <translation>Das System nennt keinen Grund.</translation>
    </message>
    <message>
        <source>It is a symbolic link that leads round in a loop.</source>
        <translation>Es ist eine symbolische Verknüpfung, die im Kreis führt.</translation>
    </message>
    <message>
        <source>It is a link to %1, which does not exist.</source>
        <translation>Es ist eine Verknüpfung auf %1, und dieses Ziel gibt es nicht.</translation>
    </message>
    <message>
        <source>%1 could not be read: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>It is larger than %1 bytes, the most that is read of it.</source>
        <translation>Es ist größer als %1 Bytes, das Höchste, was davon gelesen wird.</translation>
    </message>
    <message>
        <source>a symbolic link</source>
        <translation>eine symbolische Verknüpfung</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a pipe, a socket or a device</source>
        <translation>eine Pipe, ein Socket oder ein Gerät</translation>
    </message>
    <message>
        <source>The lock file %1 is %2, not a file, so Quillmere does not use it to tell other windows that the list is open here; the list&apos;s folder is locked instead. Remove %1 to have it made anew.</source>
        <translation>Die Sperrdatei %1 ist %2, keine Datei; Quillmere zeigt anderen Fenstern darüber also nicht an, dass die Liste hier offen ist, und sperrt stattdessen den Ordner der Liste. Entfernen Sie %1, damit sie neu angelegt wird.</translation>
    </message>
    <message>
        <source>The property list could not be read from %1: %2</source>
        <translation>Die Objektliste konnte nicht aus %1 gelesen werden: %2</translation>
    </message>
    <message>
        <source>The file on disk was not changed.</source>
        <translation>Die Datei auf dem Datenträger wurde nicht verändert.</translation>
    </message>
    <message>
        <source>No file was written.</source>
        <translation>Es wurde keine Datei geschrieben.</translation>
    </message>
    <message>
        <source>The property list could not be saved to %1: %2 %3</source>
        <translation>Die Objektliste konnte nicht in %1 gespeichert werden: %2 %3</translation>
    </message>
    <message>
        <source>%1 was not changed.</source>
        <translation>%1 wurde nicht verändert.</translation>
    </message>
    <message>
        <source>The property list could not be saved: the new file that Save writes first beside %1 could not be written: %2 %3</source>
        <translation>Die Objektliste konnte nicht gespeichert werden: Die neue Datei, die Speichern zuerst neben %1 schreibt, konnte nicht geschrieben werden: %2 %3</translation>
    </message>
    <message>
        <source>No property was read.</source>
        <translation>Es wurde kein Objekt gelesen.</translation>
    </message>
    <message>
        <source>Only the first property was read.</source>
        <translation>Nur das erste Objekt wurde gelesen.</translation>
    </message>
    <message>
        <source>Only the first %1 properties were read.</source>
        <translation>Nur die ersten %1 Objekte wurden gelesen.</translation>
    </message>
    <message>
        <source>It is larger than a property list can be (%1 bytes).</source>
        <translation>Sie ist größer, als eine Objektliste sein kann (%1 Byte).</translation>
    </message>
    <message>
        <source>The property list was not saved either: %1 was not changed.</source>
        <translation>Auch die Objektliste wurde nicht gespeichert: %1 wurde nicht verändert.</translation>
    </message>
    <message>
        <source>Row %1, column %2, holds the character %3, which the system&apos;s text encoding cannot hold. Type it another way, then save again.</source>
        <translation>Zeile %1, Spalte %2, enthält das Zeichen %3, das die Textkodierung des Systems nicht darstellen kann. Schreiben Sie es anders und speichern Sie dann erneut.</translation>
    </message>
    <message>
        <source>Row %1, column %2, holds the character %3, which %4, the encoding the file was read in, cannot hold. Type it another way, then save again.</source>
        <translation>Zeile %1, Spalte %2, enthält das Zeichen %3, das %4, die Kodierung, in der die Datei gelesen wurde, nicht darstellen kann. Schreiben Sie es anders und speichern Sie dann erneut.</translation>
    </message>
    <message>
        <source>Its extended attribute %1 cannot be kept: %2</source>
        <translation>Ihr erweitertes Attribut %1 kann nicht erhalten werden: %2</translation>
    </message>
    <message>
        <source>%1 could not be written: %2 %3</source>
        <translation>%1 konnte nicht geschrieben werden: %2 %3</translation>
    </message>
    <message>
        <source>It was not changed.</source>
        <translation>Sie wurde nicht verändert.</translation>
    </message>
    <message>
        <source>It is a symbolic link that leads round in a loop. Make the link lead to a file, or remove it, then save again.</source>
        <translation>Es ist eine symbolische Verknüpfung, die im Kreis führt. Lassen Sie die Verknüpfung auf eine Datei zeigen oder entfernen Sie sie und speichern Sie dann erneut.</translation>
    </message>
    <message>
        <source>It is a link to %1, which does not exist. Put that file back, or remove the link, then save again.</source>
        <translation>Es ist eine Verknüpfung auf %1, und dieses Ziel gibt es nicht. Legen Sie diese Datei zurück oder entfernen Sie die Verknüpfung und speichern Sie dann erneut.</translation>
    </message>
    <message>
        <source>It is a folder, not a file. Move the folder away, then save again.</source>
        <translation>Es ist ein Ordner, keine Datei. Verschieben Sie den Ordner und speichern Sie dann erneut.</translation>
    </message>
    <message>
        <source>It is not an ordinary file but a pipe, a socket or a device. Remove it, or put the file back in its place, then save again.</source>
        <translation>Es ist keine gewöhnliche Datei, sondern eine Pipe, ein Socket oder ein Gerät. Entfernen Sie es oder legen Sie die Datei an ihren Platz zurück und speichern Sie dann erneut.</translation>
    </message>
    <message>
        <source>The file is read-only. Make it writable, then save again.</source>
        <translation>Die Datei ist schreibgeschützt. Machen Sie sie beschreibbar und speichern Sie dann erneut.</translation>
    </message>
    <message>
        <source>You do not have permission to change it. Ask its owner or the system administrator for that permission, then save again.</source>
        <translation>Sie haben keine Berechtigung, sie zu ändern. Bitten Sie ihren Eigentümer oder die Systemverwaltung um diese Berechtigung und speichern Sie dann erneut.</translation>
    </message>
    <message>
        <source>A copy of it as it was before a Save that did not finish is kept in %1. Put it back or remove it first.</source>
        <translation>Eine Kopie ihres Stands vor einem nicht abgeschlossenen Speichern liegt in %1. Legen Sie sie zuerst zurück oder entfernen Sie sie.</translation>
    </message>
    <message>
        <source>It cannot be read to keep a copy of it.</source>
        <translation>Sie kann nicht gelesen werden, um eine Kopie davon aufzubewahren.</translation>
    </message>
    <message>
        <source>%1 The file as it was is kept in %2.</source>
        <translation>%1 Die Datei in ihrem bisherigen Stand liegt in %2.</translation>
    </message>
    <message>
        <source>It stands where Quillmere keeps the record of a Save, but Quillmere did not write it. Remove it, then save again.</source>
        <translation>Es steht dort, wo Quillmere den Vermerk eines Speicherns ablegt, wurde aber nicht von Quillmere geschrieben. Entfernen Sie es und speichern Sie dann erneut.</translation>
    </message>
    <message>
        <source>Another Quillmere window is saving the list right now. Save again in a moment.</source>
        <translation>Ein anderes Quillmere-Fenster speichert die Liste gerade. Speichern Sie in einem Augenblick erneut.</translation>
    </message>
    <message>
        <source>It is %1 under another name, and the two cannot be saved into one file. Give each a file of its own, then save again.</source>
        <translation>Es ist %1 unter anderem Namen, und beide lassen sich nicht in eine Datei speichern. Geben Sie jeder eine eigene Datei und speichern Sie dann erneut.</translation>
    </message>
    <message>
        <source>%1 The Save is recorded in %2, and the next start of Quillmere finishes it.</source>
        <translation>%1 Das Speichern ist in %2 vermerkt, und der nächste Start von Quillmere schließt es ab.</translation>
    </message>
    <message>
        <source>%1 is not a record that Quillmere wrote (it is no ordinary file of yours with one name). Remove it yourself once you have looked at it.</source>
        <translation>%1 ist kein Vermerk, den Quillmere geschrieben hat (es ist keine gewöhnliche Datei von Ihnen mit nur einem Namen). Entfernen Sie es selbst, nachdem Sie es angesehen haben.</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 cannot be read: it is not a record of a Save.</source>
        <translation>%1 kann nicht gelesen werden: Es ist kein Vermerk eines Speicherns.</translation>
    </message>
    <message>
        <source>It names %1, which is neither the list nor its plans.</source>
        <translation>Er nennt %1, das weder die Liste noch ihre Pläne ist.</translation>
    </message>
    <message>
        <source>%1, which holds the new content of %2, is not as that Save left it.</source>
        <translation>%1, das den neuen Inhalt von %2 enthält, ist nicht mehr so, wie jenes Speichern es hinterlassen hat.</translation>
    </message>
    <message>
        <source>%1 was changed by another program after that Save stopped, so it is left as it is.</source>
        <translation>%1 wurde von einem anderen Programm geändert, nachdem jenes Speichern abbrach, und bleibt daher, wie es ist.</translation>
    </message>
    <message>
        <source>%1 could not take the place of %2: %3</source>
        <translation>%1 konnte nicht an die Stelle von %2 treten: %3</translation>
    </message>
    <message>
        <source>%1 cannot be read.</source>
        <translation>%1 kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>%1 could not be written: %2 The copy of it as it was is kept in %3.</source>
        <translation>%1 konnte nicht geschrieben werden: %2 Die Kopie ihres bisherigen Stands liegt in %3.</translation>
    </message>
    <message>
        <source>It is a symbolic link, not the copy a Save left, so it is not put back. Remove it if you do not need it.</source>
        <translation>Es ist eine symbolische Verknüpfung, nicht die Kopie, die ein Speichern hinterlassen hat, und wird daher nicht zurückgelegt. Entfernen Sie sie, wenn Sie sie nicht brauchen.</translation>
    </message>
    <message>
        <source>It is not an ordinary file, so it is not put back. Remove it if you do not need it.</source>
        <translation>Es ist keine gewöhnliche Datei und wird daher nicht zurückgelegt. Entfernen Sie es, wenn Sie es nicht brauchen.</translation>
    </message>
    <message>
        <source>It belongs to %1, not to you, so it is not put back. Ask %1 or the system administrator to remove it.</source>
        <translation>Es gehört %1, nicht Ihnen, und wird daher nicht zurückgelegt. Bitten Sie %1 oder die Systemverwaltung, es zu entfernen.</translation>
    </message>
    <message>
        <source>It belongs to %1, and the list to %2, so it is not put back. Remove it if you do not need it.</source>
        <translation>Es gehört %1, die Liste aber %2, und wird daher nicht zurückgelegt. Entfernen Sie es, wenn Sie es nicht brauchen.</translation>
    </message>
    <message>
        <source>It has become a symbolic link since Quillmere read it. Nothing was put back.</source>
        <translation>Es ist zu einer symbolischen Verknüpfung geworden, seit Quillmere sie gelesen hat. Nichts wurde zurückgelegt.</translation>
    </message>
    <message>
        <source>It is no ordinary file any more. Nothing was put back.</source>
        <translation>Es ist keine gewöhnliche Datei mehr. Nichts wurde zurückgelegt.</translation>
    </message>
    <message>
        <source>It is a symbolic link, not the copy a Save left, so it is not put back.</source>
        <translation>Es ist eine symbolische Verknüpfung, nicht die Kopie, die ein Speichern hinterlassen hat, und wird daher nicht zurückgelegt.</translation>
    </message>
    <message>
        <source>It cannot be read.</source>
        <translation>Sie kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>It was replaced while the copy was read. Nothing was put back.</source>
        <translation>Es wurde ersetzt, während die Kopie gelesen wurde. Nichts wurde zurückgelegt.</translation>
    </message>
    <message>
        <source>The copy was put back into %1, but %2 could not be removed: %3 Remove it yourself, or the next start asks about it again.</source>
        <translation>Die Kopie wurde nach %1 zurückgelegt, aber %2 konnte nicht entfernt werden: %3 Entfernen Sie sie selbst, sonst fragt der nächste Start erneut danach.</translation>
    </message>
    <message>
        <source>It is no longer an ordinary file of yours with one name, so Quillmere leaves it alone. Remove it yourself if you do not need it.</source>
        <translation>Es ist keine gewöhnliche Datei von Ihnen mit nur einem Namen mehr, daher lässt Quillmere es unberührt. Entfernen Sie es selbst, wenn Sie es nicht brauchen.</translation>
    </message>
    <message>
        <source>The property list could not be saved, and nothing was written: %1 %2</source>
        <translation>Die Objektliste konnte nicht gespeichert werden, und es wurde nichts geschrieben: %1 %2</translation>
    </message>
    <message>
        <source>This build of Qt cannot convert text in %1.</source>
        <translation>Diese Qt-Version kann keinen Text in %1 umwandeln.</translation>
    </message>
    <message>
        <source>the system&apos;s text encoding</source>
        <translation>der Textkodierung des Systems</translation>
    </message>
</context>
<context>
    <name>quillmere::widgets</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
</TS>
