<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CWavOut</name>
    <message>
        <source>The sound output could not be opened: %1</source>
        <translation>Die Tonausgabe konnte nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>The sound output could not prepare a buffer: %1</source>
        <translation>Die Tonausgabe konnte keinen Puffer vorbereiten: %1</translation>
    </message>
    <message>
        <source>The sound output could not play a buffer: %1</source>
        <translation>Die Tonausgabe konnte einen Puffer nicht abspielen: %1</translation>
    </message>
    <message>
        <source>The sound output could not release buffer %1</source>
        <translation>Die Tonausgabe konnte Puffer %1 nicht freigeben</translation>
    </message>
    <message>
        <source>The sound output could not be closed: %1</source>
        <translation>Die Tonausgabe konnte nicht geschlossen werden: %1</translation>
    </message>
</context>
<context>
    <name>ClipPlayer</name>
    <message>
        <source>the sound is empty</source>
        <translation>der Ton ist leer</translation>
    </message>
</context>
<context>
    <name>GuardedFetch</name>
    <message>
        <source>The answer took too long.</source>
        <translation>Die Antwort hat zu lange gedauert.</translation>
    </message>
    <message>
        <source>Refused a redirect to %1.</source>
        <translation>Eine Weiterleitung nach %1 wurde abgelehnt.</translation>
    </message>
    <message>
        <source>The answer is larger than %1 bytes.</source>
        <translation>Die Antwort ist größer als %1 Bytes.</translation>
    </message>
    <message>
        <source>The server answered %1.</source>
        <translation>Der Server antwortete %1.</translation>
    </message>
</context>
<context>
    <name>KeyringUnlockAction</name>
    <message>
        <source>Unlock &amp;keyring...</source>
        <translation>Sch&amp;lüsselbund entsperren …</translation>
    </message>
    <message>
        <source>Unlock &amp;keyring</source>
        <translation>Sch&amp;lüsselbund entsperren</translation>
    </message>
    <message>
        <source>Ask the keyring to unlock, so that the saved passwords can be read</source>
        <translation>Die Entsperrung des Schlüsselbunds anfordern, damit die gespeicherten Passwörter gelesen werden können</translation>
    </message>
    <message>
        <source>The keyring stayed locked.</source>
        <translation>Der Schlüsselbund blieb gesperrt.</translation>
    </message>
    <message>
        <source>The keyring could not be asked to unlock.</source>
        <translation>Die Entsperrung des Schlüsselbunds konnte nicht angefordert werden.</translation>
    </message>
</context>
<context>
    <name>LicenceNotice</name>
    <message>
        <source>&lt;p&gt;This program is free software: you can redistribute it and/or modify it under the terms of the GNU General Public License as published by the Free Software Foundation, either version 3 of the License, or (at your option) any later version. It comes with ABSOLUTELY NO WARRANTY; see &lt;a href=&quot;https://www.gnu.org/licenses/gpl-3.0.html&quot;&gt;the GNU General Public License&lt;/a&gt; for details.&lt;/p&gt;&lt;p&gt;Qt is used under the GNU LGPL version 3, Speex under its BSD licence.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Dieses Programm ist freie Software: Sie können es unter den Bedingungen der GNU General Public License, wie von der Free Software Foundation veröffentlicht, weitergeben und/oder verändern, entweder gemäß Version 3 der Lizenz oder (nach Ihrer Wahl) jeder späteren Version. Es wird OHNE JEDE GEWÄHRLEISTUNG bereitgestellt; Einzelheiten finden Sie in &lt;a href=&quot;https://www.gnu.org/licenses/gpl-3.0.html&quot;&gt;der GNU General Public License&lt;/a&gt;.&lt;/p&gt;&lt;p&gt;Qt wird unter der GNU LGPL Version 3 verwendet, Speex unter seiner BSD-Lizenz.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Game timer clock too fast. Subtracting: %1s
</source>
        <translation>Spieluhr geht zu schnell. Abgezogen: %1 s
</translation>
    </message>
    <message>
        <source>Game timer clock too slow. Adding: %1s
</source>
        <translation>Spieluhr geht zu langsam. Hinzugefügt: %1 s
</translation>
    </message>
    <message>
        <source>Vantor Administration Control Panel</source>
        <translation>Vantor-Verwaltungskonsole</translation>
    </message>
</context>
<context>
    <name>MixerOutput</name>
    <message>
        <source>no sound output</source>
        <translation>keine Tonausgabe</translation>
    </message>
</context>
<context>
    <name>ProgramCommandLine</name>
    <message>
        <source>Show this help and exit.</source>
        <translation>Diese Hilfe zeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Die Version zeigen und beenden.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Unerwartetes Argument „%1“.</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>Siehe „%1 --help“.</translation>
    </message>
</context>
<context>
    <name>QIODevice</name>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>ReplayFileReader</name>
    <message>
        <source>The unpacker could not be started.</source>
        <translation>Das Entpackprogramm konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>This is not a replay file.</source>
        <translation>Dies ist keine Wiedergabedatei.</translation>
    </message>
    <message>
        <source>The replay file ends inside its header.</source>
        <translation>Die Wiedergabedatei endet mitten in ihrem Kopf.</translation>
    </message>
    <message>
        <source>The replay file has format %1; this console reads format %2.</source>
        <translation>Die Wiedergabedatei hat das Format %1; diese Konsole liest das Format %2.</translation>
    </message>
    <message>
        <source>The replay file&apos;s header is damaged.</source>
        <translation>Der Kopf der Wiedergabedatei ist beschädigt.</translation>
    </message>
</context>
<context>
    <name>ReplayFileWriter</name>
    <message>
        <source>The packer could not be started.</source>
        <translation>Das Packprogramm konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>The packer failed.</source>
        <translation>Das Packprogramm ist fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>ServerConnection</name>
    <message>
        <source>Looking up host</source>
        <translation>Host wird gesucht</translation>
    </message>
    <message>
        <source>Establishing connection</source>
        <translation>Verbindung wird aufgebaut</translation>
    </message>
    <message>
        <source>Verifying username/password</source>
        <translation>Benutzername/Passwort wird geprüft</translation>
    </message>
    <message>
        <source>The user name or password holds characters the login cannot carry (only Latin-1 ones can be sent); nothing was sent</source>
        <translation>Benutzername oder Passwort enthalten Zeichen, die die Anmeldung nicht übertragen kann (nur Latin-1-Zeichen sind möglich); es wurde nichts gesendet</translation>
    </message>
    <message>
        <source>User name or password too long</source>
        <translation>Benutzername oder Passwort zu lang</translation>
    </message>
    <message>
        <source>%1 presented no certificate. Connection aborted.</source>
        <translation>%1 hat kein Zertifikat vorgelegt. Verbindung abgebrochen.</translation>
    </message>
    <message>
        <source>The certificate of %1 has changed: pinned %2, presented %3. Connection aborted.</source>
        <translation>Das Zertifikat von %1 hat sich geändert: gemerkt %2, vorgelegt %3. Verbindung abgebrochen.</translation>
    </message>
    <message>
        <source>The certificate of %1 (%2) is not trusted. Connection aborted.</source>
        <translation>Dem Zertifikat von %1 (%2) wird nicht vertraut. Verbindung abgebrochen.</translation>
    </message>
    <message>
        <source>Invalid username or password</source>
        <translation>Ungültiger Benutzername oder ungültiges Passwort</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Erfolgreich</translation>
    </message>
    <message>
        <source>Nothing is listening on %1 (is the server running, is the port right?)</source>
        <translation>Auf %1 lauscht nichts (läuft der Server, stimmt der Port?)</translation>
    </message>
    <message>
        <source>The server name %1 was not found (is it spelt right?)</source>
        <translation>Der Servername %1 wurde nicht gefunden (ist er richtig geschrieben?)</translation>
    </message>
    <message>
        <source>The server at %1 does not speak TLS: is this the administration port?</source>
        <translation>Der Server unter %1 spricht kein TLS: Ist das der Verwaltungsport?</translation>
    </message>
    <message>
        <source>The TLS handshake with %1 failed</source>
        <translation>Der TLS-Handshake mit %1 ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>The server at %1 closed the connection during the TLS handshake: is this the administration port?</source>
        <translation>Der Server unter %1 hat die Verbindung während des TLS-Handshakes geschlossen: Ist das der Verwaltungsport?</translation>
    </message>
    <message>
        <source>The server at %1 closed the connection before answering the login</source>
        <translation>Der Server unter %1 hat die Verbindung geschlossen, bevor er die Anmeldung beantwortet hat</translation>
    </message>
    <message>
        <source>The connection to %1 failed</source>
        <translation>Die Verbindung zu %1 ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>No answer from %1 within %2 s while connecting (is the address right, or does a firewall drop the connection?)</source>
        <translation>Keine Antwort von %1 innerhalb von %2 s beim Verbinden (stimmt die Adresse, oder verwirft eine Firewall die Verbindung?)</translation>
    </message>
    <message>
        <source>%1 accepted the connection but did not answer the TLS handshake within %2 s: is this the administration port?</source>
        <translation>%1 hat die Verbindung angenommen, aber den TLS-Handshake nicht innerhalb von %2 s beantwortet: Ist das der Verwaltungsport?</translation>
    </message>
    <message>
        <source>%1 did not answer the login within %2 s</source>
        <translation>%1 hat die Anmeldung nicht innerhalb von %2 s beantwortet</translation>
    </message>
    <message>
        <source>%1 stopped sending in the middle of a message for %2 s</source>
        <translation>%1 hat mitten in einer Nachricht %2 s lang nichts gesendet</translation>
    </message>
    <message>
        <source>Cannot send message %1 because socket is not connected.
</source>
        <translation>Nachricht %1 kann nicht gesendet werden, weil der Socket nicht verbunden ist.
</translation>
    </message>
    <message>
        <source>Cannot send a message of %1 bytes: it does not fit in one frame.
</source>
        <translation>Eine Nachricht von %1 Bytes kann nicht gesendet werden: Sie passt nicht in einen Rahmen.
</translation>
    </message>
    <message>
        <source>Cannot send a message of %1 bytes: it does not fit in one datagram.
</source>
        <translation>Eine Nachricht von %1 Bytes kann nicht gesendet werden: Sie passt nicht in ein Datagramm.
</translation>
    </message>
</context>
<context>
    <name>ServerEditor</name>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>List of saved servers</source>
        <translation>Liste der gespeicherten Server</translation>
    </message>
    <message>
        <source>Press this to create a new server in the list.</source>
        <translation>Hiermit legen Sie einen neuen Server in der Liste an.</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Press this to copy the current server.</source>
        <translation>Hiermit kopieren Sie den aktuellen Server.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Press this to delete the selected server from the list.</source>
        <translation>Hiermit löschen Sie den ausgewählten Server aus der Liste.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Server IP Address</source>
        <translation>IP-Adresse des Servers</translation>
    </message>
    <message>
        <source>Enter the server&apos;s IP address here.</source>
        <translation>Geben Sie hier die IP-Adresse des Servers ein.</translation>
    </message>
    <message>
        <source>Vantor Port</source>
        <translation>Vantor-Port</translation>
    </message>
    <message>
        <source>Enter the servers Vantor port here. Note that this is different from the game port.</source>
        <translation>Geben Sie hier den Vantor-Port des Servers ein. Er unterscheidet sich vom Spielport.</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Enter your username here.</source>
        <translation>Geben Sie hier Ihren Benutzernamen ein.</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Enter your password here.</source>
        <translation>Geben Sie hier Ihr Passwort ein.</translation>
    </message>
    <message>
        <source>Enter server name</source>
        <translation>Servernamen eingeben</translation>
    </message>
    <message>
        <source>Server name:</source>
        <translation>Servername:</translation>
    </message>
    <message>
        <source>Copy of %1</source>
        <translation>Kopie von %1</translation>
    </message>
    <message>
        <source>Passwords not saved</source>
        <translation>Passwörter nicht gespeichert</translation>
    </message>
    <message>
        <source>Passwords can&apos;t be saved on this computer: no secure password store is available. The passwords you entered are used until the program ends and are never written to the settings file.</source>
        <translation>Passwörter können auf diesem Computer nicht gespeichert werden: Es ist kein sicherer Passwortspeicher verfügbar. Die eingegebenen Passwörter werden bis zum Programmende verwendet und nie in die Einstellungsdatei geschrieben.</translation>
    </message>
    <message>
        <source>Not saved</source>
        <translation>Nicht gespeichert</translation>
    </message>
    <message>
        <source>The user name or password of &quot;%1&quot; holds characters the login cannot carry: only Latin-1 characters (those of Western European languages) can be sent. Change them before saving.</source>
        <translation>Benutzername oder Passwort von „%1“ enthalten Zeichen, die die Anmeldung nicht übertragen kann: Nur Latin-1-Zeichen (die westeuropäischer Sprachen) können gesendet werden. Ändern Sie sie vor dem Speichern.</translation>
    </message>
    <message>
        <source>Saved Servers</source>
        <translation>Gespeicherte Server</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no address. Enter the address of the server, or delete the entry, before saving.</source>
        <translation>„%1“ hat keine Adresse. Geben Sie vor dem Speichern die Adresse des Servers ein oder löschen Sie den Eintrag.</translation>
    </message>
    <message>
        <source>&amp;Group</source>
        <translation>&amp;Gruppe</translation>
    </message>
    <message>
        <source>Optional: a group name, such as a region or a game. The monitor filters and counts its servers by group.</source>
        <translation>Freiwillig: ein Gruppenname, etwa eine Region oder ein Spiel. Der Monitor filtert und zählt seine Server nach Gruppen.</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Password not saved yet</source>
        <translation>Passwort noch nicht gespeichert</translation>
    </message>
    <message>
        <source>The keyring is locked, so the password cannot be saved yet. It is used for this session, and saved as soon as the keyring is unlocked. If the program is closed before that, the password is lost: it is never written to the settings file.</source>
        <translation>Der Schlüsselbund ist gesperrt, daher kann das Passwort noch nicht gespeichert werden. Es wird für diese Sitzung verwendet und gespeichert, sobald der Schlüsselbund entsperrt ist. Wird das Programm vorher geschlossen, geht das Passwort verloren: In die Einstellungsdatei wird es nie geschrieben.</translation>
    </message>
    <message>
        <source>&amp;Later</source>
        <translation>S&amp;päter</translation>
    </message>
</context>
<context>
    <name>StatusWindow</name>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>min</source>
        <translation>min</translation>
    </message>
    <message>
        <source>left</source>
        <translation>übrig</translation>
    </message>
    <message>
        <source>No time limit</source>
        <translation>Kein Zeitlimit</translation>
    </message>
    <message>
        <source>rounds</source>
        <translation>Runden</translation>
    </message>
    <message>
        <source>team score</source>
        <translation>Teampunkte</translation>
    </message>
    <message>
        <source>frags</source>
        <translation>Frags</translation>
    </message>
    <message>
        <source>remaining</source>
        <translation>verbleibend</translation>
    </message>
</context>
<context>
    <name>StoreWorker</name>
    <message>
        <source>The player store %1 was written by a newer version of this program (store version %2, this version knows %3). It is left as it is; players are not recorded in this run.</source>
        <translation>Der Spielerspeicher %1 wurde von einer neueren Version dieses Programms geschrieben (Speicherversion %2, diese Version kennt %3). Er bleibt unverändert; in diesem Lauf werden keine Spieler aufgezeichnet.</translation>
    </message>
    <message>
        <source>The player store %1 is back; what was kept meanwhile is being written.</source>
        <translation>Der Spielerspeicher %1 ist wieder da; was inzwischen aufbewahrt wurde, wird geschrieben.</translation>
    </message>
    <message>
        <source>Player store: %1</source>
        <translation>Spielerspeicher: %1</translation>
    </message>
    <message>
        <source>The player store %1 cannot be used: %2. Players and chat are kept in memory and written when it is back.</source>
        <translation>Der Spielerspeicher %1 ist nicht verwendbar: %2. Spieler und Chat werden im Arbeitsspeicher aufbewahrt und geschrieben, sobald er wieder da ist.</translation>
    </message>
    <message>
        <source>The player store has been away too long: the oldest records kept for it are being dropped.</source>
        <translation>Der Spielerspeicher ist zu lange weg: die ältesten für ihn aufbewahrten Einträge werden verworfen.</translation>
    </message>
    <message>
        <source>The player store was written by a newer version of this program.</source>
        <translation>Der Spielerspeicher wurde von einer neueren Version dieses Programms geschrieben.</translation>
    </message>
    <message>
        <source>The player store %1 cannot be used now.</source>
        <translation>Der Spielerspeicher %1 ist gerade nicht verwendbar.</translation>
    </message>
</context>
<context>
    <name>TeamCatalogue</name>
    <message>
        <source>Unassigned</source>
        <translation>Nicht zugewiesen</translation>
    </message>
    <message>
        <source>Spectator</source>
        <translation>Zuschauer</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Unknown3</source>
        <translation>Unbekannt3</translation>
    </message>
    <message>
        <source>Unknown4</source>
        <translation>Unbekannt4</translation>
    </message>
    <message>
        <source>Unknown0</source>
        <translation>Unbekannt0</translation>
    </message>
    <message>
        <source>Unknown1</source>
        <translation>Unbekannt1</translation>
    </message>
    <message>
        <source>Unknown2</source>
        <translation>Unbekannt2</translation>
    </message>
    <message>
        <source>Unknown5</source>
        <translation>Unbekannt5</translation>
    </message>
    <message>
        <source>Unknown6</source>
        <translation>Unbekannt6</translation>
    </message>
    <message>
        <source>Unknown7</source>
        <translation>Unbekannt7</translation>
    </message>
    <message>
        <source>Unknown8</source>
        <translation>Unbekannt8</translation>
    </message>
    <message>
        <source>Unknown9</source>
        <translation>Unbekannt9</translation>
    </message>
    <message>
        <source>Unknown10</source>
        <translation>Unbekannt10</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>Scout</source>
        <translation>Scout</translation>
    </message>
    <message>
        <source>Sniper</source>
        <translation>Sniper</translation>
    </message>
    <message>
        <source>Soldier</source>
        <translation>Soldier</translation>
    </message>
    <message>
        <source>Demoman</source>
        <translation>Demoman</translation>
    </message>
    <message>
        <source>Medic</source>
        <translation>Medic</translation>
    </message>
    <message>
        <source>Heavy</source>
        <translation>Heavy</translation>
    </message>
    <message>
        <source>Pyro</source>
        <translation>Pyro</translation>
    </message>
    <message>
        <source>Spy</source>
        <translation>Spy</translation>
    </message>
    <message>
        <source>Engineer</source>
        <translation>Engineer</translation>
    </message>
    <message>
        <source>Civilian</source>
        <translation>Zivilist</translation>
    </message>
</context>
<context>
    <name>VoiceMixer</name>
    <message>
        <source>the mixer plays 16-bit mono sound at %1 Hz only</source>
        <translation>der Mischer spielt nur 16-Bit-Mono-Ton mit %1 Hz</translation>
    </message>
    <message>
        <source>invalid sound buffer</source>
        <translation>ungültiger Tonpuffer</translation>
    </message>
    <message>
        <source>the voice is not open</source>
        <translation>die Stimme ist nicht geöffnet</translation>
    </message>
</context>
<context>
    <name>WavReader</name>
    <message>
        <source>its format chunk is too short</source>
        <translation>ihr Format-Abschnitt ist zu kurz</translation>
    </message>
    <message>
        <source>it is not PCM sound (format %1)</source>
        <translation>sie enthält keinen PCM-Ton (Format %1)</translation>
    </message>
    <message>
        <source>it has %1-bit samples, not 16-bit</source>
        <translation>sie hat %1-Bit-Abtastwerte, nicht 16 Bit</translation>
    </message>
    <message>
        <source>it has %1 channels, not one or two</source>
        <translation>sie hat %1 Kanäle, nicht einen oder zwei</translation>
    </message>
    <message>
        <source>its sample rate %1 Hz is out of range</source>
        <translation>ihre Abtastrate von %1 Hz liegt außerhalb des zulässigen Bereichs</translation>
    </message>
    <message>
        <source>its block size %1 does not fit its channels</source>
        <translation>ihre Blockgröße %1 passt nicht zu ihren Kanälen</translation>
    </message>
    <message>
        <source>it is not a WAV file</source>
        <translation>sie ist keine WAV-Datei</translation>
    </message>
    <message>
        <source>it is cut short</source>
        <translation>sie ist unvollständig</translation>
    </message>
    <message>
        <source>its sound data comes before its format</source>
        <translation>ihre Tondaten stehen vor ihrem Format</translation>
    </message>
    <message>
        <source>it holds no sound</source>
        <translation>sie enthält keinen Ton</translation>
    </message>
    <message>
        <source>it has no format chunk</source>
        <translation>ihr fehlt der Format-Abschnitt</translation>
    </message>
    <message>
        <source>it is larger than %1 MiB</source>
        <translation>sie ist größer als %1 MiB</translation>
    </message>
</context>
<context>
    <name>flagmark</name>
    <message>
        <source>Watch</source>
        <translation>Beobachten</translation>
    </message>
    <message>
        <source>Suspect</source>
        <translation>Verdächtig</translation>
    </message>
    <message>
        <source>Trusted</source>
        <translation>Vertrauenswürdig</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
</context>
<context>
    <name>voiceclip</name>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Nothing of this player&apos;s voice is kept.</source>
        <translation>Von der Stimme dieses Spielers ist nichts aufbewahrt.</translation>
    </message>
    <message>
        <source>Player: %1</source>
        <translation>Spieler: %1</translation>
    </message>
    <message>
        <source>SteamID: %1</source>
        <translation>SteamID: %1</translation>
    </message>
    <message>
        <source>Server: %1</source>
        <translation>Server: %1</translation>
    </message>
    <message>
        <source>Voice from %1 to %2</source>
        <translation>Stimme von %1 bis %2</translation>
    </message>
    <message>
        <source>Chat lines of this player in that time:</source>
        <translation>Chatzeilen dieses Spielers in dieser Zeit:</translation>
    </message>
</context>
<context>
    <name>voiceclipsaver</name>
    <message>
        <source>No voice of %1 in the last 30 seconds to save.</source>
        <translation>Keine Stimme von %1 in den letzten 30 Sekunden zum Speichern.</translation>
    </message>
    <message>
        <source>Save voice clip</source>
        <translation>Sprachclip speichern</translation>
    </message>
    <message>
        <source>WAV sound files (*.wav)</source>
        <translation>WAV-Tondateien (*.wav)</translation>
    </message>
    <message>
        <source>The voice clip was not saved: %1</source>
        <translation>Der Sprachclip wurde nicht gespeichert: %1</translation>
    </message>
    <message>
        <source>Voice clip of %1 saved as %2</source>
        <translation>Sprachclip von %1 gespeichert als %2</translation>
    </message>
</context>
</TS>
