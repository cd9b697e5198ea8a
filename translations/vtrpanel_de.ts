<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutBox</name>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>About Vantor Administration Control Panel</source>
        <translation>Über die Vantor-Verwaltungskonsole</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Vantor Administration Control Panel&lt;/h3&gt;&lt;p&gt;Version %1&lt;/p&gt;&lt;p&gt;Watches and runs one game server through its Vantor administration plugin.&lt;/p&gt;&lt;p&gt;Built with Qt %2, running on Qt %3; voice decoded with Speex %4.&lt;/p&gt;&lt;p&gt;Licence: proprietary, all rights reserved. Qt is used under the GNU LGPL version 3, Speex under its BSD licence.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Vantor-Verwaltungskonsole&lt;/h3&gt;&lt;p&gt;Version %1&lt;/p&gt;&lt;p&gt;Beobachtet und verwaltet einen Spielserver über sein Vantor-Verwaltungsplugin.&lt;/p&gt;&lt;p&gt;Gebaut mit Qt %2, läuft mit Qt %3; Sprache dekodiert mit Speex %4.&lt;/p&gt;&lt;p&gt;Lizenz: proprietär, alle Rechte vorbehalten. Qt wird unter der GNU LGPL Version 3 verwendet, Speex unter seiner BSD-Lizenz.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>AdminChatWindow</name>
    <message>
        <source>Admin Chat</source>
        <translation>Admin-Chat</translation>
    </message>
    <message>
        <source>Admin chat messages</source>
        <translation>Nachrichten im Admin-Chat</translation>
    </message>
    <message>
        <source>Message to the admins</source>
        <translation>Nachricht an die Admins</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
</context>
<context>
    <name>AdminsWindow</name>
    <message>
        <source>Admins</source>
        <translation>Admins</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>ChangedCertificateDialog</name>
    <message>
        <source>Certificate changed</source>
        <translation>Zertifikat geändert</translation>
    </message>
    <message>
        <source>The server %1 presented a different certificate from the one remembered for it. The connection was refused.

Someone may be intercepting the connection. Replace the remembered certificate only if the server's administrator has confirmed that the server's certificate was changed and the new fingerprint matches.</source>
        <translation>Der Server %1 hat ein anderes Zertifikat vorgelegt als das für ihn gemerkte. Die Verbindung wurde abgelehnt.

Möglicherweise fängt jemand die Verbindung ab. Ersetzen Sie das gemerkte Zertifikat nur, wenn der Administrator des Servers bestätigt hat, dass das Zertifikat des Servers geändert wurde und der neue Fingerabdruck übereinstimmt.</translation>
    </message>
    <message>
        <source>Remembered:</source>
        <translation>Gemerkt:</translation>
    </message>
    <message>
        <source>Presented:</source>
        <translation>Vorgelegt:</translation>
    </message>
    <message>
        <source>I have checked the new fingerprint with the server's administrator</source>
        <translation>Ich habe den neuen Fingerabdruck mit dem Administrator des Servers geprüft</translation>
    </message>
    <message>
        <source>Replace remembered certificate</source>
        <translation>Gemerktes Zertifikat ersetzen</translation>
    </message>
    <message>
        <source>Refuse</source>
        <translation>Ablehnen</translation>
    </message>
</context>
<context>
    <name>ChatLogWriter</name>
    <message>
        <source>Cannot write chat log %1: %2
</source>
        <translation>Chatprotokoll %1 kann nicht geschrieben werden: %2
</translation>
    </message>
</context>
<context>
    <name>ChatSounds</name>
    <message>
        <source>Sound file %1 not found; chat plays no sound.
</source>
        <translation>Tondatei %1 nicht gefunden; der Chat spielt keinen Ton.
</translation>
    </message>
</context>
<context>
    <name>ChatWindow</name>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Chat messages</source>
        <translation>Chatnachrichten</translation>
    </message>
    <message>
        <source>Send as</source>
        <translation>Senden als</translation>
    </message>
    <message>
        <source>Message to send</source>
        <translation>Zu sendende Nachricht</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>&amp;Filter:</source>
        <translation>&amp;Filter:</translation>
    </message>
    <message>
        <source>Only lines containing this text are shown (any case). Escape shows all lines again.</source>
        <translation>Nur Zeilen mit diesem Text werden gezeigt (Groß-/Kleinschreibung egal). Escape zeigt wieder alle Zeilen.</translation>
    </message>
    <message>
        <source>Filter chat lines</source>
        <translation>Chatzeilen filtern</translation>
    </message>
    <message>
        <source>Say to</source>
        <translation>Sagen zu</translation>
    </message>
    <message>
        <source>team</source>
        <translation>Team</translation>
    </message>
    <message>
        <source>Chat alert</source>
        <translation>Chat-Hinweis</translation>
    </message>
    <message>
        <source>Chat alert on %1</source>
        <translation>Chat-Hinweis auf %1</translation>
    </message>
</context>
<context>
    <name>ConsoleCommandLine</name>
    <message>
        <source>Administration console for one game server.</source>
        <translation>Verwaltungskonsole für einen Spielserver.</translation>
    </message>
    <message>
        <source>Log in at once to the saved server called &lt;name&gt;.</source>
        <translation>Sofort beim gespeicherten Server &lt;Name&gt; anmelden.</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Show where the pictures and sounds the console reads are found, and exit.</source>
        <translation>Zeigen, wo die Bilder und Töne der Konsole gefunden werden, und beenden.</translation>
    </message>
    <message>
        <source>A vtrpanel://host:port link: the login window opens for that address.</source>
        <translation>Ein vtrpanel://host:port-Link: Das Anmeldefenster öffnet sich für diese Adresse.</translation>
    </message>
    <message>
        <source>Only one link can be opened at a time.</source>
        <translation>Es kann nur ein Link auf einmal geöffnet werden.</translation>
    </message>
    <message>
        <source>Give either --server or a link, not both.</source>
        <translation>Geben Sie entweder --server oder einen Link an, nicht beides.</translation>
    </message>
    <message>
        <source>Only one --server can be given.</source>
        <translation>Es kann nur ein --server angegeben werden.</translation>
    </message>
    <message>
        <source>--server needs the name of a saved server.</source>
        <translation>--server braucht den Namen eines gespeicherten Servers.</translation>
    </message>
    <message>
        <source>'%1' is not a vtrpanel:// link.</source>
        <translation>'%1' ist kein vtrpanel://-Link.</translation>
    </message>
    <message>
        <source>The link '%1' names no server.</source>
        <translation>Der Link '%1' nennt keinen Server.</translation>
    </message>
    <message>
        <source>The link '%1' names no valid port.</source>
        <translation>Der Link '%1' nennt keinen gültigen Port.</translation>
    </message>
</context>
<context>
    <name>ConsoleVoice</name>
    <message>
        <source>The sound output failed: %1</source>
        <translation>Die Tonausgabe ist ausgefallen: %1</translation>
    </message>
</context>
<context>
    <name>LoginWindow</name>
    <message>
        <source>You must enter an IP address.</source>
        <translation>Sie müssen eine IP-Adresse eingeben.</translation>
    </message>
    <message>
        <source>You must enter a valid port.</source>
        <translation>Sie müssen einen gültigen Port eingeben.</translation>
    </message>
    <message>
        <source>You must enter a username.</source>
        <translation>Sie müssen einen Benutzernamen eingeben.</translation>
    </message>
    <message>
        <source>You must enter a password.</source>
        <translation>Sie müssen ein Passwort eingeben.</translation>
    </message>
    <message>
        <source>Validation Error</source>
        <translation>Eingabefehler</translation>
    </message>
    <message>
        <source>User cancelled</source>
        <translation>Vom Benutzer abgebrochen</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Verbinde</translation>
    </message>
    <message>
        <source>Next attempt in %1 s</source>
        <translation>Nächster Versuch in %1 s</translation>
    </message>
    <message>
        <source>No saved server is called '%1'.</source>
        <translation>Kein gespeicherter Server heißt '%1'.</translation>
    </message>
    <message>
        <source>The saved password could not be read</source>
        <translation>Das gespeicherte Passwort konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>The saved password of this server could not be read: the system's password store did not answer. Type the password to log in.</source>
        <translation>Das gespeicherte Passwort dieses Servers konnte nicht gelesen werden: Der Passwortspeicher des Systems hat nicht geantwortet. Geben Sie das Passwort ein, um sich anzumelden.</translation>
    </message>
    <message>
        <source>The user name holds characters the login cannot carry: only Latin-1 characters (those of Western European languages) can be sent. Nothing was sent.</source>
        <translation>Der Benutzername enthält Zeichen, die die Anmeldung nicht übertragen kann: Nur Latin-1-Zeichen (die westeuropäischer Sprachen) können gesendet werden. Es wurde nichts gesendet.</translation>
    </message>
    <message>
        <source>The password holds characters the login cannot carry: only Latin-1 characters (those of Western European languages) can be sent. Nothing was sent.</source>
        <translation>Das Passwort enthält Zeichen, die die Anmeldung nicht übertragen kann: Nur Latin-1-Zeichen (die westeuropäischer Sprachen) können gesendet werden. Es wurde nichts gesendet.</translation>
    </message>
    <message>
        <source>Correct the user name or password and press Login.</source>
        <translation>Korrigieren Sie Benutzername oder Passwort und drücken Sie Anmelden.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Vantor Administration Control Panel</source>
        <translation>Vantor-Verwaltungskonsole</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Connection</source>
        <translation>&amp;Verbindung</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Status Toolbar</source>
        <translation>Werkzeugleiste Status</translation>
    </message>
    <message>
        <source>Players/Users Toolbar</source>
        <translation>Werkzeugleiste Spieler/Benutzer</translation>
    </message>
    <message>
        <source>Server Toolbar</source>
        <translation>Werkzeugleiste Server</translation>
    </message>
    <message>
        <source>Settings Toolbar</source>
        <translation>Werkzeugleiste Einstellungen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Exit the application</source>
        <translation>Das Programm beenden</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>Ver&amp;binden</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Closes your current connection</source>
        <translation>Schließt die aktuelle Verbindung</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Logout</source>
        <translation>&amp;Abmelden</translation>
    </message>
    <message>
        <source>Logs you out and returns you to the login window</source>
        <translation>Meldet Sie ab und kehrt zum Anmeldefenster zurück</translation>
    </message>
    <message>
        <source>&amp;Auto Reconnect</source>
        <translation>A&amp;utomatisch neu verbinden</translation>
    </message>
    <message>
        <source>Auto reconnect when connection to server is lost</source>
        <translation>Automatisch neu verbinden, wenn die Verbindung zum Server verloren geht</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>S&amp;pielen</translation>
    </message>
    <message>
        <source>Start the game and join the server</source>
        <translation>Das Spiel starten und dem Server beitreten</translation>
    </message>
    <message>
        <source>&amp;Online Help</source>
        <translation>&amp;Online-Hilfe</translation>
    </message>
    <message>
        <source>Launches your browser to the online help page</source>
        <translation>Öffnet die Online-Hilfe im Browser</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Über</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Players</source>
        <translation>Spieler</translation>
    </message>
    <message>
        <source>Admins</source>
        <translation>Admins</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Admin Chat</source>
        <translation>Admin-Chat</translation>
    </message>
    <message>
        <source>Show Map</source>
        <translation>Karte zeigen</translation>
    </message>
    <message>
        <source>Map List</source>
        <translation>Kartenliste</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Rcon</source>
        <translation>Rcon</translation>
    </message>
    <message>
        <source>Successfully authenticated.
</source>
        <translation>Erfolgreich angemeldet.
</translation>
    </message>
    <message>
        <source>Connection closed.
</source>
        <translation>Verbindung geschlossen.
</translation>
    </message>
    <message>
        <source>Connection established.
</source>
        <translation>Verbindung hergestellt.
</translation>
    </message>
    <message>
        <source>Connection: </source>
        <translation>Verbindung: </translation>
    </message>
    <message>
        <source>Reconnecting.
</source>
        <translation>Verbinde neu.
</translation>
    </message>
    <message>
        <source>Unhandled message</source>
        <translation>Unbehandelte Nachricht</translation>
    </message>
    <message>
        <source>Further unhandled messages will not be displayed.
</source>
        <translation>Weitere unbehandelte Nachrichten werden nicht angezeigt.
</translation>
    </message>
    <message>
        <source>Reading %1 failed</source>
        <translation>Lesen von %1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>Handling %1 failed</source>
        <translation>Verarbeiten von %1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>Handle failure</source>
        <translation>Verarbeitungsfehler</translation>
    </message>
    <message>
        <source>Aborting connection
</source>
        <translation>Verbindung wird abgebrochen
</translation>
    </message>
    <message>
        <source>No program on this computer opens %1 (is the game's client installed?)
</source>
        <translation>Kein Programm auf diesem Computer öffnet %1 (ist der Client des Spiels installiert?)
</translation>
    </message>
    <message>
        <source>No web browser could be started for %1; open it by hand.
</source>
        <translation>Für %1 konnte kein Webbrowser gestartet werden; öffnen Sie die Adresse von Hand.
</translation>
    </message>
    <message>
        <source>Cannot send message %1 because socket is not connected.
</source>
        <translation>Nachricht %1 kann nicht gesendet werden, weil der Socket nicht verbunden ist.
</translation>
    </message>
</context>
<context>
    <name>MapFiles</name>
    <message>
        <source>The map name "%1" is not a plain file name; showing the built-in picture.
</source>
        <translation>Der Kartenname „%1“ ist kein einfacher Dateiname; es wird das eingebaute Bild gezeigt.
</translation>
    </message>
</context>
<context>
    <name>MapImage</name>
    <message>
        <source>Map picture</source>
        <translation>Kartenbild</translation>
    </message>
</context>
<context>
    <name>MapList</name>
    <message>
        <source>Maps</source>
        <translation>Karten</translation>
    </message>
    <message>
        <source>Change Map</source>
        <translation>Karte wechseln</translation>
    </message>
    <message>
        <source>Show map cycle</source>
        <translation>Kartenzyklus zeigen</translation>
    </message>
    <message>
        <source>Show all maps</source>
        <translation>Alle Karten zeigen</translation>
    </message>
</context>
<context>
    <name>MapListWindow</name>
    <message>
        <source>Maps</source>
        <translation>Karten</translation>
    </message>
    <message>
        <source>Map preview</source>
        <translation>Kartenvorschau</translation>
    </message>
    <message>
        <source>Change Map</source>
        <translation>Karte wechseln</translation>
    </message>
    <message>
        <source>Change the map to %1 now?</source>
        <translation>Die Karte jetzt zu %1 wechseln?</translation>
    </message>
</context>
<context>
    <name>MapOverview</name>
    <message>
        <source>Map</source>
        <translation>Karte</translation>
    </message>
    <message>
        <source>Selected Player</source>
        <translation>Ausgewählter Spieler</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Location:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>Team:</source>
        <translation>Team:</translation>
    </message>
    <message>
        <source>Alive:</source>
        <translation>Lebt:</translation>
    </message>
    <message>
        <source>Follow player</source>
        <translation>Spieler folgen</translation>
    </message>
    <message>
        <source>Deselect Player</source>
        <translation>Auswahl aufheben</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>Zoom:</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Hover selects</source>
        <translation>Zeigen wählt aus</translation>
    </message>
    <message>
        <source>Right click selects</source>
        <translation>Rechtsklick wählt aus</translation>
    </message>
    <message>
        <source>Scan from bottom to top</source>
        <translation>Von unten nach oben suchen</translation>
    </message>
    <message>
        <source>Scan from top to bottom</source>
        <translation>Von oben nach unten suchen</translation>
    </message>
    <message>
        <source>Move player during drag</source>
        <translation>Spieler beim Ziehen bewegen</translation>
    </message>
    <message>
        <source>Show player names</source>
        <translation>Spielernamen zeigen</translation>
    </message>
    <message>
        <source>Show player health</source>
        <translation>Gesundheit der Spieler zeigen</translation>
    </message>
    <message>
        <source>Show class icons</source>
        <translation>Klassensymbole zeigen</translation>
    </message>
    <message>
        <source>Scale player icons</source>
        <translation>Spielersymbole skalieren</translation>
    </message>
    <message>
        <source>Min. icon size:</source>
        <translation>Min. Symbolgröße:</translation>
    </message>
    <message>
        <source>Hide dead players</source>
        <translation>Tote Spieler ausblenden</translation>
    </message>
    <message>
        <source>Names have no
background</source>
        <translation>Namen ohne
Hintergrund</translation>
    </message>
    <message>
        <source>Interpolate player
movement</source>
        <translation>Spielerbewegung
interpolieren</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>PlayerActions</name>
    <message>
        <source>Enter ban duration.</source>
        <translation>Dauer der Sperre eingeben.</translation>
    </message>
    <message>
        <source>Enter ban duration in minutes. Enter zero for a permanent ban.</source>
        <translation>Dauer der Sperre in Minuten eingeben. Null sperrt für immer.</translation>
    </message>
    <message>
        <source>Enter ban reason</source>
        <translation>Grund der Sperre eingeben</translation>
    </message>
    <message>
        <source>Ban reason:</source>
        <translation>Grund der Sperre:</translation>
    </message>
    <message>
        <source>Player Stats</source>
        <translation>Spielerstatistik</translation>
    </message>
    <message>
        <source>This server doesn't have gameME stats.</source>
        <translation>Dieser Server hat keine gameME-Statistik.</translation>
    </message>
    <message>
        <source>Still checking to see if this server has gameME stats.</source>
        <translation>Es wird noch geprüft, ob dieser Server eine gameME-Statistik hat.</translation>
    </message>
</context>
<context>
    <name>PlayerMenu</name>
    <message>
        <source>PlayerName</source>
        <translation>Spielername</translation>
    </message>
    <message>
        <source>&amp;Gag</source>
        <translation>&amp;Stummschalten</translation>
    </message>
    <message>
        <source>&amp;Kick</source>
        <translation>&amp;Hinauswerfen</translation>
    </message>
    <message>
        <source>&amp;Ban</source>
        <translation>S&amp;perren</translation>
    </message>
    <message>
        <source>I&amp;D</source>
        <translation>nach I&amp;D</translation>
    </message>
    <message>
        <source>I&amp;P</source>
        <translation>nach I&amp;P</translation>
    </message>
    <message>
        <source>5 Minutes</source>
        <translation>5 Minuten</translation>
    </message>
    <message>
        <source>10 Minutes</source>
        <translation>10 Minuten</translation>
    </message>
    <message>
        <source>15 Minutes</source>
        <translation>15 Minuten</translation>
    </message>
    <message>
        <source>30 Minutes</source>
        <translation>30 Minuten</translation>
    </message>
    <message>
        <source>1 Hour</source>
        <translation>1 Stunde</translation>
    </message>
    <message>
        <source>2 Hours</source>
        <translation>2 Stunden</translation>
    </message>
    <message>
        <source>4 Hours</source>
        <translation>4 Stunden</translation>
    </message>
    <message>
        <source>6 Hours</source>
        <translation>6 Stunden</translation>
    </message>
    <message>
        <source>12 Hours</source>
        <translation>12 Stunden</translation>
    </message>
    <message>
        <source>24 Hours</source>
        <translation>24 Stunden</translation>
    </message>
    <message>
        <source>Custom duration</source>
        <translation>Eigene Dauer …</translation>
    </message>
    <message>
        <source>Set &amp;Team</source>
        <translation>&amp;Team setzen</translation>
    </message>
    <message>
        <source>Show on Map</source>
        <translation>Auf der Karte zeigen</translation>
    </message>
    <message>
        <source>Steam Community Profile</source>
        <translation>Steam-Community-Profil</translation>
    </message>
    <message>
        <source>TF2 Backpack</source>
        <translation>TF2-Rucksack</translation>
    </message>
    <message>
        <source>Stats Page</source>
        <translation>Statistikseite</translation>
    </message>
    <message>
        <source>&amp;Mute Voice</source>
        <translation>Stimme &amp;aus</translation>
    </message>
    <message>
        <source>&amp;Volume</source>
        <translation>&amp;Lautstärke</translation>
    </message>
    <message>
        <source>Voice volume of this player</source>
        <translation>Lautstärke der Stimme dieses Spielers</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Save Voice &amp;Clip…</source>
        <translation>Sprach&amp;clip speichern …</translation>
    </message>
</context>
<context>
    <name>PlayerTooltip</name>
    <message>
        <source>Player Tooltip</source>
        <translation>Spielerinfo</translation>
    </message>
    <message>
        <source>Player's Name</source>
        <translation>Name des Spielers</translation>
    </message>
    <message>
        <source>SteamID</source>
        <translation>SteamID</translation>
    </message>
</context>
<context>
    <name>PlayersWindow</name>
    <message>
        <source>Players: 0/0</source>
        <translation>Spieler: 0/0</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Players</source>
        <translation>Spieler</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Frags</source>
        <translation>Frags</translation>
    </message>
    <message>
        <source>Deaths</source>
        <translation>Tode</translation>
    </message>
    <message>
        <source>Team</source>
        <translation>Team</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>Klasse</translation>
    </message>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Credits</translation>
    </message>
    <message>
        <source>Time on Server</source>
        <translation>Zeit auf dem Server</translation>
    </message>
    <message>
        <source>Players: </source>
        <translation>Spieler: </translation>
    </message>
</context>
<context>
    <name>ProgramSettings</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Show timestamps</source>
        <translation>Zeitstempel zeigen</translation>
    </message>
    <message>
        <source>Check this to show timestamps in the chat window.</source>
        <translation>Ankreuzen, um im Chatfenster Zeitstempel zu zeigen.</translation>
    </message>
    <message>
        <source>Text Chat Sound</source>
        <translation>Ton für Textchat</translation>
    </message>
    <message>
        <source>Beep (TFC style)</source>
        <translation>Piepton (TFC-Art)</translation>
    </message>
    <message>
        <source>Click (HL2: Deathmatch style)</source>
        <translation>Klick (HL2: Deathmatch-Art)</translation>
    </message>
    <message>
        <source>No sound</source>
        <translation>Kein Ton</translation>
    </message>
    <message>
        <source>Click this to turn off sounds for text chat.</source>
        <translation>Hiermit schalten Sie die Töne für den Textchat aus.</translation>
    </message>
    <message>
        <source>Voice Chat</source>
        <translation>Sprachchat</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>This controls the volume of player voice chat.</source>
        <translation>Hiermit stellen Sie die Lautstärke des Sprachchats der Spieler ein.</translation>
    </message>
    <message>
        <source>Mute voice chat</source>
        <translation>Sprachchat stummschalten</translation>
    </message>
    <message>
        <source>Check this to mute all player voice chat.</source>
        <translation>Ankreuzen, um den ganzen Sprachchat der Spieler stummzuschalten.</translation>
    </message>
    <message>
        <source>Logging</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Enable logging</source>
        <translation>Protokoll schreiben</translation>
    </message>
    <message>
        <source>Log file:</source>
        <translation>Protokolldatei:</translation>
    </message>
    <message>
        <source>Chat log file</source>
        <translation>Chatprotokolldatei</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen …</translation>
    </message>
    <message>
        <source>Choose the chat log file</source>
        <translation>Chatprotokolldatei wählen</translation>
    </message>
    <message>
        <source>Admin Chat</source>
        <translation>Admin-Chat</translation>
    </message>
    <message>
        <source>Flash window on new message</source>
        <translation>Fenster bei neuer Nachricht blinken lassen</translation>
    </message>
    <message>
        <source>Check this to flash the window if the window is not in focus and an admin sends a message.</source>
        <translation>Ankreuzen, damit das Fenster blinkt, wenn es nicht im Vordergrund ist und ein Admin eine Nachricht sendet.</translation>
    </message>
    <message>
        <source>Chat Sounds</source>
        <translation>Chattöne</translation>
    </message>
    <message>
        <source>Admin chat log file</source>
        <translation>Protokolldatei des Admin-Chats</translation>
    </message>
    <message>
        <source>Choose the admin chat log file</source>
        <translation>Protokolldatei des Admin-Chats wählen</translation>
    </message>
    <message>
        <source>Players Window</source>
        <translation>Spielerfenster</translation>
    </message>
    <message>
        <source>Icon Options</source>
        <translation>Symboloptionen</translation>
    </message>
    <message>
        <source>Show team icon</source>
        <translation>Teamsymbol zeigen</translation>
    </message>
    <message>
        <source>Show player class icon (if available)</source>
        <translation>Klassensymbol des Spielers zeigen (falls vorhanden)</translation>
    </message>
    <message>
        <source>Show no icon</source>
        <translation>Kein Symbol zeigen</translation>
    </message>
    <message>
        <source>Show team color</source>
        <translation>Teamfarbe zeigen</translation>
    </message>
    <message>
        <source>Check this to show each player's team by coloring the background of their name on the player list.</source>
        <translation>Ankreuzen, um das Team jedes Spielers durch die Hintergrundfarbe seines Namens in der Spielerliste zu zeigen.</translation>
    </message>
    <message>
        <source>Enable tooltips</source>
        <translation>Tooltips einschalten</translation>
    </message>
    <message>
        <source>Tooltips will be displayed when hovering over a player's SteamID in the player list.</source>
        <translation>Tooltips erscheinen, wenn der Mauszeiger in der Spielerliste über der SteamID eines Spielers steht.</translation>
    </message>
    <message>
        <source>Views</source>
        <translation>Ansichten</translation>
    </message>
    <message>
        <source>Chat Alerts</source>
        <translation>Chat-Hinweise</translation>
    </message>
    <message>
        <source>Alert words, separated by commas:</source>
        <translation>Hinweiswörter, durch Kommas getrennt:</translation>
    </message>
    <message>
        <source>A chat line containing one of these words (in any case) is marked, and shows a desktop notification while the console is in the background.</source>
        <translation>Eine Chatzeile mit einem dieser Wörter (Groß-/Kleinschreibung egal) wird markiert und zeigt eine Desktop-Benachrichtigung, solange die Konsole im Hintergrund ist.</translation>
    </message>
    <message>
        <source>Alert words</source>
        <translation>Hinweiswörter</translation>
    </message>
    <message>
        <source>Scrollback</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Lines kept in each log and chat view:</source>
        <translation>Zeilen, die jede Protokoll- und Chatansicht behält:</translation>
    </message>
    <message>
        <source>Older lines are dropped, so a console that runs for days stays quick and small.</source>
        <translation>Ältere Zeilen werden verworfen, damit eine Konsole, die tagelang läuft, schnell und klein bleibt.</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Datei speichern</translation>
    </message>
    <message>
        <source>Text file (*.txt)</source>
        <translation>Textdatei (*.txt)</translation>
    </message>
</context>
<context>
    <name>RconWindow</name>
    <message>
        <source>RCON</source>
        <translation>RCON</translation>
    </message>
    <message>
        <source>Server console output</source>
        <translation>Ausgabe der Serverkonsole</translation>
    </message>
    <message>
        <source>Hide the server's own log lines (those with a log time stamp); command output and echoes still show.</source>
        <translation>Die eigenen Protokollzeilen des Servers (die mit Protokollzeitstempel) ausblenden; Befehlsausgaben und Echos bleiben sichtbar.</translation>
    </message>
    <message>
        <source>Suppress</source>
        <translation>Unterdrücken</translation>
    </message>
    <message>
        <source>Timestamps</source>
        <translation>Zeitstempel</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>&amp;Filter:</source>
        <translation>&amp;Filter:</translation>
    </message>
    <message>
        <source>Only lines containing this text are shown (any case). Escape shows all lines again.</source>
        <translation>Nur Zeilen mit diesem Text werden gezeigt (Groß-/Kleinschreibung egal). Escape zeigt wieder alle Zeilen.</translation>
    </message>
    <message>
        <source>Filter console lines</source>
        <translation>Konsolenzeilen filtern</translation>
    </message>
    <message>
        <source>A server console command. Up and Down recall earlier commands.</source>
        <translation>Ein Befehl für die Serverkonsole. Pfeil hoch und runter holen frühere Befehle zurück.</translation>
    </message>
    <message>
        <source>Console command</source>
        <translation>Konsolenbefehl</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Ausführen</translation>
    </message>
</context>
<context>
    <name>StatusWindow</name>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Ping:</source>
        <translation>Ping:</translation>
    </message>
    <message>
        <source>Players:</source>
        <translation>Spieler:</translation>
    </message>
    <message>
        <source>Map:</source>
        <translation>Karte:</translation>
    </message>
    <message>
        <source>Limits:</source>
        <translation>Limits:</translation>
    </message>
    <message>
        <source>Friendly Fire:</source>
        <translation>Eigenbeschuss:</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>Avg: </source>
        <translation>Mittel: </translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Status log</source>
        <translation>Statusprotokoll</translation>
    </message>
    <message>
        <source>Not live: the connection is closed</source>
        <translation>Nicht aktuell: Die Verbindung ist geschlossen</translation>
    </message>
    <message>
        <source>%1 (×%2)</source>
        <translation>%1 (×%2)</translation>
    </message>
</context>
<context>
    <name>TalkWindow</name>
    <message>
        <source>Not sent: there is no connection to the server. Your text is kept.
</source>
        <translation>Nicht gesendet: Es besteht keine Verbindung zum Server. Ihr Text bleibt erhalten.
</translation>
    </message>
</context>
<context>
    <name>UnknownCertificateDialog</name>
    <message>
        <source>Unknown certificate</source>
        <translation>Unbekanntes Zertifikat</translation>
    </message>
    <message>
        <source>The server %1 presented a certificate that this computer cannot verify.</source>
        <translation>Der Server %1 hat ein Zertifikat vorgelegt, das dieser Computer nicht prüfen kann.</translation>
    </message>
    <message>
        <source>SHA-256 fingerprint:</source>
        <translation>SHA-256-Fingerabdruck:</translation>
    </message>
    <message>
        <source>Trust it only if this fingerprint is the one your server shows. It is then remembered for this server, and a different certificate will be refused.</source>
        <translation>Vertrauen Sie ihm nur, wenn dieser Fingerabdruck der ist, den Ihr Server zeigt. Er wird dann für diesen Server gemerkt, und ein anderes Zertifikat wird abgelehnt.</translation>
    </message>
    <message>
        <source>Trust and remember</source>
        <translation>Vertrauen und merken</translation>
    </message>
    <message>
        <source>Vantor Panopta, the monitor, saw this certificate first and remembered it without anyone checking it. Trust it here only if the fingerprint is the one your server shows; after that both programs rely on it.</source>
        <translation>Vantor Panopta, der Monitor, hat dieses Zertifikat zuerst gesehen und es gemerkt, ohne dass jemand es geprüft hat. Vertrauen Sie ihm hier nur, wenn der Fingerabdruck der ist, den Ihr Server zeigt; danach verlassen sich beide Programme darauf.</translation>
    </message>
</context>
<context>
    <name>frmLogin</name>
    <message>
        <source>Login to Vantor Server</source>
        <translation>Am Vantor-Server anmelden</translation>
    </message>
    <message>
        <source>Pick or add a server to the list below to login. You may also just type in your server address, port, username, and password to login to avoid saving server information on this computer.</source>
        <translation>Wählen Sie zum Anmelden einen Server aus der Liste unten oder fügen Sie einen hinzu. Sie können auch einfach Serveradresse, Port, Benutzernamen und Passwort eingeben, um sich anzumelden, ohne Serverdaten auf diesem Computer zu speichern.</translation>
    </message>
    <message>
        <source>Select a server from this list. You can edit this list by clicking the arrow button to the right.</source>
        <translation>Wählen Sie einen Server aus dieser Liste. Mit der Pfeil-Schaltfläche rechts bearbeiten Sie die Liste.</translation>
    </message>
    <message>
        <source>Server editor</source>
        <translation>Servereditor</translation>
    </message>
    <message>
        <source>Click here to edit the list of saved servers.</source>
        <translation>Klicken Sie hier, um die Liste der gespeicherten Server zu bearbeiten.</translation>
    </message>
    <message>
        <source>-&gt;</source>
        <translation>-&gt;</translation>
    </message>
    <message>
        <source>Server Information</source>
        <translation>Serverinformationen</translation>
    </message>
    <message>
        <source>Vantor Server IP Address</source>
        <translation>IP-Adresse des Vantor-Servers</translation>
    </message>
    <message>
        <source>Vantor Port</source>
        <translation>Vantor-Port</translation>
    </message>
    <message>
        <source>Enter the IP address or hostname of the server you want to connect to into this box.</source>
        <translation>Geben Sie in dieses Feld die IP-Adresse oder den Hostnamen des Servers ein, mit dem Sie sich verbinden möchten.</translation>
    </message>
    <message>
        <source>Enter the port Vantor is running on the server here. Note: This is not the same as the game server port.</source>
        <translation>Geben Sie hier den Port ein, auf dem Vantor auf dem Server läuft. Hinweis: Das ist nicht der Port des Spielservers.</translation>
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
        <source>If checked, players will not see that you have connected remotely.</source>
        <translation>Wenn angekreuzt, sehen Spieler nicht, dass Sie sich aus der Ferne verbunden haben.</translation>
    </message>
    <message>
        <source>Login silently (don't notify players)</source>
        <translation>Still anmelden (Spieler nicht benachrichtigen)</translation>
    </message>
    <message>
        <source>Vantor Administration Control Panel Version 0.0.0</source>
        <translation>Vantor-Verwaltungskonsole Version 0.0.0</translation>
    </message>
    <message>
        <source>This is the version of the program.</source>
        <translation>Das ist die Version des Programms.</translation>
    </message>
    <message>
        <source>v0.0.0</source>
        <translation>v0.0.0</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Click here to login.</source>
        <translation>Klicken Sie hier, um sich anzumelden.</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Click here to exit the program.</source>
        <translation>Klicken Sie hier, um das Programm zu beenden.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
</TS>
