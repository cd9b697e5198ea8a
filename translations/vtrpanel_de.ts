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
        <source>&lt;h3&gt;Vantor Administration Control Panel&lt;/h3&gt;&lt;p&gt;Version %1&lt;/p&gt;&lt;p&gt;Watches and runs one game server through its Vantor administration plugin.&lt;/p&gt;&lt;p&gt;Built with Qt %2, running on Qt %3; voice decoded with Speex %4.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;Vantor-Verwaltungskonsole&lt;/h3&gt;&lt;p&gt;Version %1&lt;/p&gt;&lt;p&gt;Beobachtet und verwaltet einen Spielserver über dessen Vantor-Verwaltungs-Plugin.&lt;/p&gt;&lt;p&gt;Erstellt mit Qt %2, läuft mit Qt %3; Sprache wird mit Speex %4 dekodiert.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>ActionJournal</name>
    <message>
        <source>1 minute</source>
        <translation>1 Minute</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 Minuten</translation>
    </message>
    <message>
        <source>permanent</source>
        <translation>dauerhaft</translation>
    </message>
    <message>
        <source>by address, %1</source>
        <translation>nach Adresse, %1</translation>
    </message>
    <message>
        <source>by SteamID, %1</source>
        <translation>nach SteamID, %1</translation>
    </message>
    <message>
        <source>, reason: %1</source>
        <translation>, Grund: %1</translation>
    </message>
    <message>
        <source>to team %1</source>
        <translation>ins Team %1</translation>
    </message>
    <message>
        <source>to team %1 (%2)</source>
        <translation>ins Team %1 (%2)</translation>
    </message>
    <message>
        <source>Not sent: there is no connection to the server.</source>
        <translation>Nicht gesendet: Es besteht keine Verbindung zum Server.</translation>
    </message>
    <message>
        <source>The player left the server.</source>
        <translation>Der Spieler hat den Server verlassen.</translation>
    </message>
    <message>
        <source>Now in team %1.</source>
        <translation>Jetzt im Team %1.</translation>
    </message>
    <message>
        <source>Gagged.</source>
        <translation>Geknebelt.</translation>
    </message>
    <message>
        <source>Not gagged.</source>
        <translation>Nicht geknebelt.</translation>
    </message>
    <message>
        <source>No answer from the server.</source>
        <translation>Keine Antwort vom Server.</translation>
    </message>
    <message>
        <source>No answer: the connection to the server ended.</source>
        <translation>Keine Antwort: Die Verbindung zum Server wurde beendet.</translation>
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
    <message>
        <source>F&amp;ilter:</source>
        <translation>F&amp;ilter:</translation>
    </message>
    <message>
        <source>Only lines containing this text are shown (any case). Escape shows all lines again.</source>
        <translation>Nur Zeilen mit diesem Text werden gezeigt (Groß-/Kleinschreibung egal). Escape zeigt wieder alle Zeilen.</translation>
    </message>
    <message>
        <source>Filter admin chat lines</source>
        <translation>Admin-Chatzeilen filtern</translation>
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
    <name>BanListWindow</name>
    <message>
        <source>Ban List</source>
        <translation>Sperrliste</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Spieler</translation>
    </message>
    <message>
        <source>SteamID</source>
        <translation>SteamID</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Stand</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Grund</translation>
    </message>
    <message>
        <source>Ends</source>
        <translation>Endet</translation>
    </message>
    <message>
        <source>Banned by</source>
        <translation>Gesperrt von</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Wann</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Bans</source>
        <translation>Sperren</translation>
    </message>
    <message>
        <source>Show &amp;ended and lifted bans</source>
        <translation>&amp;Abgelaufene und aufgehobene Sperren zeigen</translation>
    </message>
    <message>
        <source>&amp;Unban</source>
        <translation>Sperre aufh&amp;eben</translation>
    </message>
    <message>
        <source>Unban the selected ban</source>
        <translation>Die ausgewählte Sperre aufheben</translation>
    </message>
    <message>
        <source>History of the banned player</source>
        <translation>Verlauf des gesperrten Spielers</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>Akt&amp;ualisieren</translation>
    </message>
    <message>
        <source>No player store.</source>
        <translation>Kein Spielerspeicher.</translation>
    </message>
    <message>
        <source>lifted by %1, %2</source>
        <translation>aufgehoben von %1, %2</translation>
    </message>
    <message>
        <source>in force</source>
        <translation>in Kraft</translation>
    </message>
    <message>
        <source>ended</source>
        <translation>abgelaufen</translation>
    </message>
    <message>
        <source>never</source>
        <translation>nie</translation>
    </message>
    <message>
        <source>This ban is no longer in force.</source>
        <translation>Diese Sperre ist nicht mehr in Kraft.</translation>
    </message>
    <message>
        <source>Log in to %1 to lift this ban.</source>
        <translation>Melden Sie sich bei %1 an, um diese Sperre aufzuheben.</translation>
    </message>
    <message>
        <source>This ban was made on %1; log in there to lift it.</source>
        <translation>Diese Sperre wurde auf %1 verhängt; melden Sie sich dort an, um sie aufzuheben.</translation>
    </message>
    <message>
        <source>Unban</source>
        <translation>Sperre aufheben</translation>
    </message>
    <message>
        <source>No unban command is set for this game.</source>
        <translation>Für dieses Spiel ist kein Befehl zum Aufheben von Sperren eingestellt.</translation>
    </message>
    <message>
        <source>Lift the ban of %1? The server is sent:
%2</source>
        <translation>Die Sperre von %1 aufheben? An den Server geht:
%2</translation>
    </message>
    <message>
        <source>Histor&amp;y…</source>
        <translation>Ver&amp;lauf …</translation>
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

Someone may be intercepting the connection. Replace the remembered certificate only if the server&apos;s administrator has confirmed that the server&apos;s certificate was changed and the new fingerprint matches.</source>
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
        <source>I have checked the new fingerprint with the server&apos;s administrator</source>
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
    <message>
        <source>Sound file %1 not found; chat plays %2 instead.
</source>
        <translation>Tondatei %1 nicht gefunden; der Chat spielt stattdessen %2.
</translation>
    </message>
    <message>
        <source>Sound file %1 cannot be played: %2; chat plays no sound.
</source>
        <translation>Tondatei %1 kann nicht abgespielt werden: %2; der Chat spielt keinen Ton.
</translation>
    </message>
    <message>
        <source>Sound file %1 cannot be played: %2; chat plays %3 instead.
</source>
        <translation>Tondatei %1 kann nicht abgespielt werden: %2; der Chat spielt stattdessen %3.
</translation>
    </message>
    <message>
        <source>Chat sound %1 cannot be played: %2
</source>
        <translation>Chat-Ton %1 kann nicht abgespielt werden: %2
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
        <source>Only lines containing this text are shown (any case). Escape shows all lines again.</source>
        <translation>Nur Zeilen mit diesem Text werden gezeigt (Groß-/Kleinschreibung egal). Escape zeigt wieder alle Zeilen.</translation>
    </message>
    <message>
        <source>Filter chat lines</source>
        <translation>Chatzeilen filtern</translation>
    </message>
    <message>
        <source>Chat alert</source>
        <translation>Chat-Hinweis</translation>
    </message>
    <message>
        <source>Chat alert on %1</source>
        <translation>Chat-Hinweis auf %1</translation>
    </message>
    <message>
        <source>F&amp;ilter:</source>
        <translation>F&amp;ilter:</translation>
    </message>
    <message>
        <source>Say to %1 team</source>
        <translation>An Team %1</translation>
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
        <source>&apos;%1&apos; is not a vtrpanel:// link.</source>
        <translation>„%1“ ist kein vtrpanel://-Link.</translation>
    </message>
    <message>
        <source>The link &apos;%1&apos; names no server.</source>
        <translation>Der Link „%1“ nennt keinen Server.</translation>
    </message>
    <message>
        <source>The link &apos;%1&apos; names no valid port.</source>
        <translation>Der Link „%1“ nennt keinen gültigen Port.</translation>
    </message>
    <message>
        <source>Open a replay file, without connecting to any server.</source>
        <translation>Eine Wiedergabedatei öffnen, ohne Verbindung zu einem Server.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>datei</translation>
    </message>
    <message>
        <source>Record the whole session from login into a replay file.</source>
        <translation>Die ganze Sitzung ab der Anmeldung in eine Wiedergabedatei aufzeichnen.</translation>
    </message>
    <message>
        <source>Print the players of the player store with a name, SteamID or address like &lt;text&gt;, and exit.</source>
        <translation>Die Spieler des Spielerspeichers mit einem Namen, einer SteamID oder Adresse wie &lt;text&gt; ausgeben und beenden.</translation>
    </message>
    <message>
        <source>text</source>
        <translation>text</translation>
    </message>
    <message>
        <source>Print what the player store holds about one player, and exit.</source>
        <translation>Ausgeben, was der Spielerspeicher über einen Spieler enthält, und beenden.</translation>
    </message>
    <message>
        <source>steamid</source>
        <translation>steamid</translation>
    </message>
    <message>
        <source>With --find-player or --player: print JSON.</source>
        <translation>Mit --find-player oder --player: JSON ausgeben.</translation>
    </message>
    <message>
        <source>Write the whole player store to a JSON file, and exit.</source>
        <translation>Den ganzen Spielerspeicher in eine JSON-Datei schreiben und beenden.</translation>
    </message>
    <message>
        <source>Add a JSON file written by --export-history to the player store, and exit.</source>
        <translation>Eine mit --export-history geschriebene JSON-Datei in den Spielerspeicher aufnehmen und beenden.</translation>
    </message>
    <message>
        <source>--replay opens a file without a connection: give it alone.</source>
        <translation>--replay öffnet eine Datei ohne Verbindung: geben Sie es allein an.</translation>
    </message>
    <message>
        <source>--replay needs a file name.</source>
        <translation>--replay braucht einen Dateinamen.</translation>
    </message>
    <message>
        <source>--record needs a file name.</source>
        <translation>--record braucht einen Dateinamen.</translation>
    </message>
    <message>
        <source>Read the shared player store&apos;s password from standard input, keep it in the desktop&apos;s credential store, and exit.</source>
        <translation>Das Passwort des gemeinsamen Spielerspeichers von der Standardeingabe lesen, im Passwortspeicher des Desktops ablegen und beenden.</translation>
    </message>
    <message>
        <source>With --server: select the player with this SteamID once they are on the server.</source>
        <translation>Mit --server: den Spieler mit dieser SteamID auswählen, sobald er auf dem Server ist.</translation>
    </message>
    <message>
        <source>Open a console of its own, even when one runs already (otherwise a link, --server or --replay goes to the running console).</source>
        <translation>Eine eigene Konsole öffnen, auch wenn schon eine läuft (sonst gehen ein Link, --server oder --replay an die laufende Konsole).</translation>
    </message>
    <message>
        <source>--select goes with --server.</source>
        <translation>--select gehört zu --server.</translation>
    </message>
    <message>
        <source>--select needs a SteamID (a number, [U:1:...] or STEAM_0:...).</source>
        <translation>--select braucht eine SteamID (eine Zahl, [U:1:...] oder STEAM_0:...).</translation>
    </message>
</context>
<context>
    <name>ConsoleInstance</name>
    <message>
        <source>No console runs on this desktop.</source>
        <translation>Auf diesem Desktop läuft keine Konsole.</translation>
    </message>
    <message>
        <source>The running console did not take the request.</source>
        <translation>Die laufende Konsole hat die Anfrage nicht angenommen.</translation>
    </message>
</context>
<context>
    <name>ConsoleRecorder</name>
    <message>
        <source>The session cannot be recorded into %1: %2
</source>
        <translation>Die Sitzung kann nicht in %1 aufgezeichnet werden: %2
</translation>
    </message>
    <message>
        <source>Recording into %1 stopped: %2
</source>
        <translation>Aufzeichnung in %1 angehalten: %2
</translation>
    </message>
    <message>
        <source>Nothing has been recorded yet.</source>
        <translation>Noch ist nichts aufgezeichnet.</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>rewind: %1, %2 MB</source>
        <translation>Rückblick: %1, %2 MB</translation>
    </message>
    <message>
        <source>%1 joined</source>
        <translation>%1 ist beigetreten</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>%1 ist gegangen</translation>
    </message>
    <message>
        <source>%1 died</source>
        <translation>%1 ist gestorben</translation>
    </message>
    <message>
        <source>Console</source>
        <translation>Konsole</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>You kicked %1</source>
        <translation>Sie haben %1 hinausgeworfen</translation>
    </message>
    <message>
        <source>You banned %1</source>
        <translation>Sie haben %1 gesperrt</translation>
    </message>
    <message>
        <source>You gagged or ungagged %1</source>
        <translation>Sie haben %1 geknebelt oder den Knebel gelöst</translation>
    </message>
    <message>
        <source>You moved %1 to team %2</source>
        <translation>Sie haben %1 ins Team %2 verschoben</translation>
    </message>
    <message>
        <source>You said: %1</source>
        <translation>Sie haben gesagt: %1</translation>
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
        <translation>Verbindung wird hergestellt</translation>
    </message>
    <message>
        <source>Next attempt in %1 s</source>
        <translation>Nächster Versuch in %1 s</translation>
    </message>
    <message>
        <source>No saved server is called &apos;%1&apos;.</source>
        <translation>Kein gespeicherter Server heißt „%1“.</translation>
    </message>
    <message>
        <source>The saved password could not be read</source>
        <translation>Das gespeicherte Passwort konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>The saved password of this server could not be read: the system&apos;s password store did not answer. Type the password to log in.</source>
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
    <message>
        <source>Vantor Administration Control Panel Version %1</source>
        <translation>Vantor-Verwaltungskonsole, Version %1</translation>
    </message>
    <message>
        <source>Reconnecting stopped. Press Login to try again.</source>
        <translation>Neuverbinden angehalten. Drücken Sie „Anmelden“, um es erneut zu versuchen.</translation>
    </message>
    <message>
        <source>The saved password of this server is in a locked keyring. Unlock the keyring, or type the password to log in.</source>
        <translation>Das gespeicherte Passwort dieses Servers liegt in einem gesperrten Schlüsselbund. Entsperren Sie den Schlüsselbund oder geben Sie das Passwort ein, um sich anzumelden.</translation>
    </message>
    <message>
        <source>Locked in the keyring</source>
        <translation>Im Schlüsselbund gesperrt</translation>
    </message>
    <message>
        <source>Unlock keyring</source>
        <translation>Schlüsselbund entsperren</translation>
    </message>
    <message>
        <source>The saved password is still locked.</source>
        <translation>Das gespeicherte Passwort ist noch gesperrt.</translation>
    </message>
    <message>
        <source>This password is used, but not saved yet: it is saved once the keyring is unlocked.</source>
        <translation>Dieses Passwort wird verwendet, ist aber noch nicht gespeichert: Es wird gespeichert, sobald der Schlüsselbund entsperrt ist.</translation>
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
        <translation>Verbindung wird neu aufgebaut.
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
        <source>No program on this computer opens %1 (is the game&apos;s client installed?)
</source>
        <translation>Kein Programm auf diesem Computer öffnet %1 (ist der Client des Spiels installiert?)
</translation>
    </message>
    <message>
        <source>Cannot send message %1 because socket is not connected.
</source>
        <translation>Nachricht %1 kann nicht gesendet werden, weil der Socket nicht verbunden ist.
</translation>
    </message>
    <message>
        <source>&amp;Players</source>
        <translation>&amp;Spieler</translation>
    </message>
    <message>
        <source>Player &amp;History</source>
        <translation>Spieler&amp;verlauf</translation>
    </message>
    <message>
        <source>Every player seen, with names, actions, notes and chat</source>
        <translation>Jeder gesehene Spieler mit Namen, Aktionen, Notizen und Chat</translation>
    </message>
    <message>
        <source>&amp;Ban List</source>
        <translation>S&amp;perrliste</translation>
    </message>
    <message>
        <source>The bans issued through our programs</source>
        <translation>Die mit unseren Programmen verhängten Sperren</translation>
    </message>
    <message>
        <source>The help page (help/index.html) is not installed; the README beside the program says the same.</source>
        <translation>Die Hilfeseite (help/index.html) ist nicht installiert; die README neben dem Programm enthält dasselbe.</translation>
    </message>
    <message>
        <source>No web browser could be started for %1; open it by hand.</source>
        <translation>Für %1 konnte kein Webbrowser gestartet werden; öffnen Sie die Seite von Hand.</translation>
    </message>
    <message>
        <source>Server: %1</source>
        <translation>Server: %1</translation>
    </message>
    <message>
        <source>Replays (*.vtrreplay);;All files (*)</source>
        <translation>Wiedergaben (*.vtrreplay);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>&amp;Open Replay…</source>
        <translation>Wiedergabe ö&amp;ffnen …</translation>
    </message>
    <message>
        <source>Show a saved replay, without any connection</source>
        <translation>Eine gespeicherte Wiedergabe zeigen, ohne Verbindung</translation>
    </message>
    <message>
        <source>&amp;Save Replay…</source>
        <translation>Wiedergabe &amp;speichern …</translation>
    </message>
    <message>
        <source>Save the kept minutes of the server as a replay file</source>
        <translation>Die aufbewahrten Minuten des Servers als Wiedergabedatei speichern</translation>
    </message>
    <message>
        <source>The session is recorded into %1
</source>
        <translation>Die Sitzung wird in %1 aufgezeichnet
</translation>
    </message>
    <message>
        <source>The session cannot be recorded into %1: %2
</source>
        <translation>Die Sitzung kann nicht in %1 aufgezeichnet werden: %2
</translation>
    </message>
    <message>
        <source>The replay could not be saved to %1: %2
</source>
        <translation>Die Wiedergabe konnte nicht in %1 gespeichert werden: %2
</translation>
    </message>
    <message>
        <source>Replay saved to %1, without player addresses</source>
        <translation>Wiedergabe in %1 gespeichert, ohne Spieleradressen</translation>
    </message>
    <message>
        <source>Replay saved to %1</source>
        <translation>Wiedergabe in %1 gespeichert</translation>
    </message>
    <message>
        <source>Save Replay</source>
        <translation>Wiedergabe speichern</translation>
    </message>
    <message>
        <source>server</source>
        <translation>server</translation>
    </message>
    <message>
        <source>Leave out player addresses</source>
        <translation>Spieleradressen weglassen</translation>
    </message>
    <message>
        <source>Open Replay</source>
        <translation>Wiedergabe öffnen</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Replay %1: %2 (%3), started %4
</source>
        <translation>Wiedergabe %1: %2 (%3), begonnen %4
</translation>
    </message>
    <message numerus="yes">
        <source>%1 is damaged or cut short: it was read up to its last whole record (%n messages).
</source>
        <translation>
            <numerusform>%1 ist beschädigt oder unvollständig: Sie wurde bis zum letzten ganzen Eintrag gelesen (%n Nachricht).
</numerusform>
            <numerusform>%1 ist beschädigt oder unvollständig: Sie wurde bis zum letzten ganzen Eintrag gelesen (%n Nachrichten).
</numerusform>
        </translation>
    </message>
    <message>
        <source>Replay: %1 (%2), no connection</source>
        <translation>Wiedergabe: %1 (%2), keine Verbindung</translation>
    </message>
    <message>
        <source>unknown server</source>
        <translation>unbekannter Server</translation>
    </message>
    <message>
        <source>Replay opened up to where the file breaks off</source>
        <translation>Wiedergabe bis zur Abbruchstelle der Datei geöffnet</translation>
    </message>
    <message>
        <source>Replay opened</source>
        <translation>Wiedergabe geöffnet</translation>
    </message>
</context>
<context>
    <name>MapFiles</name>
    <message>
        <source>The map name &quot;%1&quot; is not a plain file name; showing the built-in picture.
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
    <message>
        <source>Changing the map to %1</source>
        <translation>Die Karte wird zu %1 gewechselt</translation>
    </message>
    <message>
        <source>The map list holds more than %1 names; the rest are not shown.
</source>
        <translation>Die Kartenliste enthält mehr als %1 Namen; der Rest wird nicht gezeigt.
</translation>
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
        <translation>Auswahl beim Überfahren</translation>
    </message>
    <message>
        <source>Right click selects</source>
        <translation>Auswahl per Rechtsklick</translation>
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
    <message>
        <source>%1, %2</source>
        <extracomment>A map position; where the decimal mark is a comma, another separator reads better.</extracomment>
        <translation>%1; %2</translation>
    </message>
</context>
<context>
    <name>MarkedSlider</name>
    <message numerus="yes">
        <source>… and %n more</source>
        <translation>
            <numerusform>… und %n weitere</numerusform>
            <numerusform>… und %n weitere</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PlayerActions</name>
    <message>
        <source>Enter ban duration.</source>
        <translation>Dauer der Sperre eingeben.</translation>
    </message>
    <message>
        <source>Enter ban reason</source>
        <translation>Grund der Sperre eingeben</translation>
    </message>
    <message>
        <source>Player Stats</source>
        <translation>Spielerstatistik</translation>
    </message>
    <message>
        <source>This server doesn&apos;t have gameME stats.</source>
        <translation>Dieser Server hat keine gameME-Statistik.</translation>
    </message>
    <message>
        <source>Still checking to see if this server has gameME stats.</source>
        <translation>Es wird noch geprüft, ob dieser Server eine gameME-Statistik hat.</translation>
    </message>
    <message>
        <source>permanently</source>
        <translation>dauerhaft</translation>
    </message>
    <message>
        <source>for 1 day</source>
        <translation>für 1 Tag</translation>
    </message>
    <message>
        <source>for %1 days</source>
        <translation>für %1 Tage</translation>
    </message>
    <message>
        <source>for 1 hour</source>
        <translation>für 1 Stunde</translation>
    </message>
    <message>
        <source>for %1 hours</source>
        <translation>für %1 Stunden</translation>
    </message>
    <message>
        <source>for 1 minute</source>
        <translation>für 1 Minute</translation>
    </message>
    <message>
        <source>for %1 minutes</source>
        <translation>für %1 Minuten</translation>
    </message>
    <message>
        <source>Gagged %1 (slot %2)</source>
        <translation>%1 (Slot %2) geknebelt</translation>
    </message>
    <message>
        <source>Ungagged %1 (slot %2)</source>
        <translation>Knebel von %1 (Slot %2) gelöst</translation>
    </message>
    <message>
        <source>Kick Player</source>
        <translation>Spieler hinauswerfen</translation>
    </message>
    <message>
        <source>Kick %1?</source>
        <translation>%1 hinauswerfen?</translation>
    </message>
    <message>
        <source>Don&apos;t ask again</source>
        <translation>Nicht mehr fragen</translation>
    </message>
    <message>
        <source>Kicked %1 (slot %2)</source>
        <translation>%1 (Slot %2) hinausgeworfen</translation>
    </message>
    <message>
        <source>Ban %1 for how many minutes? Enter zero for a permanent ban.</source>
        <translation>Wie viele Minuten soll %1 gesperrt werden? Null sperrt dauerhaft.</translation>
    </message>
    <message>
        <source>by address</source>
        <translation>nach Adresse</translation>
    </message>
    <message>
        <source>by SteamID</source>
        <translation>nach SteamID</translation>
    </message>
    <message>
        <source>Ban %1 %2 %3.
Ban reason:</source>
        <translation>%1 %2 %3 sperren.
Grund der Sperre:</translation>
    </message>
    <message>
        <source>Banned %1 (slot %2) %3 %4</source>
        <translation>%1 (Slot %2) %3 %4 gesperrt</translation>
    </message>
    <message>
        <source>Moved %1 (slot %2) to team %3</source>
        <translation>%1 (Slot %2) ins Team %3 verschoben</translation>
    </message>
    <message>
        <source>Copied %1</source>
        <translation>%1 kopiert</translation>
    </message>
    <message>
        <source>Add Note</source>
        <translation>Notiz hinzufügen</translation>
    </message>
    <message>
        <source>Note about %1:</source>
        <translation>Notiz zu %1:</translation>
    </message>
</context>
<context>
    <name>PlayerAvatarConsent</name>
    <message>
        <source>To show players&apos; avatars, the console reads each player&apos;s profile from %1 and then the picture the profile names. The site learns your computer&apos;s address and which players you look at.

Fetch avatars and profiles from %1? You can change this later in Settings, tab Players Window.</source>
        <translation>Um Avatare der Spieler zu zeigen, liest die Konsole das Profil jedes Spielers von %1 und danach das Bild, das im Profil genannt ist. Die Website erfährt dabei die Adresse Ihres Rechners und welche Spieler Sie ansehen.

Avatare und Profile von %1 abrufen? Sie können das später unter Einstellungen, Registerkarte Spielerfenster, ändern.</translation>
    </message>
    <message>
        <source>Fetch avatars?</source>
        <translation>Avatare abrufen?</translation>
    </message>
</context>
<context>
    <name>PlayerHistoryWindow</name>
    <message>
        <source>Player History</source>
        <translation>Spielerverlauf</translation>
    </message>
    <message>
        <source>Find a player</source>
        <translation>Einen Spieler suchen</translation>
    </message>
    <message>
        <source>Any name used, a SteamID in any form, or an address or its beginning</source>
        <translation>Ein benutzter Name, eine SteamID in beliebiger Form oder eine Adresse bzw. ihr Anfang</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>Markierung</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Letzter Name</translation>
    </message>
    <message>
        <source>SteamID</source>
        <translation>SteamID</translation>
    </message>
    <message>
        <source>Other names</source>
        <translation>Andere Namen</translation>
    </message>
    <message>
        <source>Last seen</source>
        <translation>Zuletzt gesehen</translation>
    </message>
    <message>
        <source>Seen</source>
        <translation>Gesehen</translation>
    </message>
    <message>
        <source>Players found</source>
        <translation>Gefundene Spieler</translation>
    </message>
    <message>
        <source>No player store.</source>
        <translation>Kein Spielerspeicher.</translation>
    </message>
    <message>
        <source>1 player found</source>
        <translation>1 Spieler gefunden</translation>
    </message>
    <message>
        <source>%1 players found</source>
        <translation>%1 Spieler gefunden</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>F&amp;ind:</source>
        <translation>S&amp;uchen:</translation>
    </message>
</context>
<context>
    <name>PlayerLinker</name>
    <message>
        <source>Select %1</source>
        <translation>%1 auswählen</translation>
    </message>
    <message>
        <source>Show this moment on the map</source>
        <translation>Diesen Zeitpunkt auf der Karte zeigen</translation>
    </message>
    <message>
        <source>This line is older than the kept minutes</source>
        <translation>Diese Zeile ist älter als die aufbewahrten Minuten</translation>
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
        <translation>&amp;Knebeln</translation>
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
        <source>&amp;Mute Voice</source>
        <translation>&amp;Stimme stummschalten</translation>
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
    <message>
        <source>C&amp;opy</source>
        <translation>K&amp;opieren</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Name</translation>
    </message>
    <message>
        <source>&amp;SteamID [U:1:…]</source>
        <translation>&amp;SteamID [U:1:…]</translation>
    </message>
    <message>
        <source>SteamID STEAM_&amp;0:…</source>
        <translation>SteamID STEAM_&amp;0:…</translation>
    </message>
    <message>
        <source>&amp;Address</source>
        <translation>&amp;Adresse</translation>
    </message>
    <message>
        <source>&amp;History…</source>
        <translation>&amp;Verlauf …</translation>
    </message>
    <message>
        <source>Add &amp;Note…</source>
        <translation>&amp;Notiz hinzufügen …</translation>
    </message>
    <message>
        <source>&amp;Flag</source>
        <translation>&amp;Markierung</translation>
    </message>
    <message>
        <source>&amp;Show on Map</source>
        <translation>Auf der Karte &amp;zeigen</translation>
    </message>
    <message>
        <source>Steam Community &amp;Profile</source>
        <translation>Steam-Community-Prof&amp;il</translation>
    </message>
    <message>
        <source>TF2 B&amp;ackpack</source>
        <translation>TF2-&amp;Rucksack</translation>
    </message>
    <message>
        <source>Stats Pag&amp;e</source>
        <translation>Statistiks&amp;eite</translation>
    </message>
</context>
<context>
    <name>PlayerRecordView</name>
    <message>
        <source>Choose a player from the results.</source>
        <translation>Wählen Sie einen Spieler aus den Ergebnissen.</translation>
    </message>
    <message>
        <source>F&amp;lag:</source>
        <translation>&amp;Markierung:</translation>
    </message>
    <message>
        <source>Flag of this player</source>
        <translation>Markierung dieses Spielers</translation>
    </message>
    <message>
        <source>Forget this player</source>
        <translation>Diesen Spieler vergessen</translation>
    </message>
    <message>
        <source>Player record</source>
        <translation>Spielereintrag</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>First seen</source>
        <translation>Zuerst gesehen</translation>
    </message>
    <message>
        <source>Last seen</source>
        <translation>Zuletzt gesehen</translation>
    </message>
    <message>
        <source>Names used</source>
        <translation>Benutzte Namen</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Spiel</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Von</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Bis</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Sitzungen</translation>
    </message>
    <message>
        <source>&amp;Sessions</source>
        <translation>S&amp;itzungen</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Wann</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Detail</source>
        <translation>Einzelheit</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Actions taken</source>
        <translation>Ergriffene Maßnahmen</translation>
    </message>
    <message>
        <source>&amp;Actions</source>
        <translation>&amp;Aktionen</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Verfasser</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notizen</translation>
    </message>
    <message>
        <source>&amp;Edit…</source>
        <translation>&amp;Bearbeiten …</translation>
    </message>
    <message>
        <source>Edit note</source>
        <translation>Notiz bearbeiten</translation>
    </message>
    <message>
        <source>Delete note</source>
        <translation>Notiz löschen</translation>
    </message>
    <message>
        <source>N&amp;otes</source>
        <translation>N&amp;otizen</translation>
    </message>
    <message>
        <source>Words in the chat lines</source>
        <translation>Wörter in den Chatzeilen</translation>
    </message>
    <message>
        <source>Every word must occur; empty shows all</source>
        <translation>Jedes Wort muss vorkommen; leer zeigt alle</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Chat lines</source>
        <translation>Chatzeilen</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Addresses</source>
        <translation>Adressen</translation>
    </message>
    <message>
        <source>Add&amp;resses</source>
        <translation>Ad&amp;ressen</translation>
    </message>
    <message>
        <source>%1 is not in the store (any more).</source>
        <translation>%1 ist nicht (mehr) im Speicher.</translation>
    </message>
    <message>
        <source>Set by %1, %2</source>
        <translation>Gesetzt von %1, %2</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 (edited %2)</source>
        <translation>%1 (bearbeitet %2)</translation>
    </message>
    <message>
        <source>(team) </source>
        <translation>(Team) </translation>
    </message>
    <message>
        <source>*DEAD* </source>
        <translation>*TOT* </translation>
    </message>
    <message>
        <source>Only %1 can change this note.</source>
        <translation>Nur %1 kann diese Notiz ändern.</translation>
    </message>
    <message>
        <source>Add Note</source>
        <translation>Notiz hinzufügen</translation>
    </message>
    <message>
        <source>Note about %1:</source>
        <translation>Notiz zu %1:</translation>
    </message>
    <message>
        <source>Edit Note</source>
        <translation>Notiz bearbeiten</translation>
    </message>
    <message>
        <source>Note:</source>
        <translation>Notiz:</translation>
    </message>
    <message>
        <source>Delete Note</source>
        <translation>Notiz löschen</translation>
    </message>
    <message>
        <source>Delete this note?</source>
        <translation>Diese Notiz löschen?</translation>
    </message>
    <message>
        <source>Forget Player</source>
        <translation>Spieler vergessen</translation>
    </message>
    <message>
        <source>Delete everything the store holds about %1 (%2): names, addresses, sessions, actions, notes, flag, bans and chat lines? This cannot be undone.</source>
        <translation>Alles löschen, was der Speicher über %1 (%2) enthält: Namen, Adressen, Sitzungen, Aktionen, Notizen, Markierung, Sperren und Chatzeilen? Das lässt sich nicht rückgängig machen.</translation>
    </message>
    <message>
        <source>Seen once, %1</source>
        <translation>Einmal gesehen, %1</translation>
    </message>
    <message>
        <source>Seen %1 times, first %2, last %3</source>
        <translation>%1-mal gesehen, zuerst %2, zuletzt %3</translation>
    </message>
    <message>
        <source>%1
%2 · %3 · %4
%5</source>
        <translation>%1
%2 · %3 · %4
%5</translation>
    </message>
    <message>
        <source>Forget Pla&amp;yer…</source>
        <translation>Spieler ver&amp;gessen …</translation>
    </message>
    <message>
        <source>Na&amp;mes</source>
        <translation>Nam&amp;en</translation>
    </message>
    <message>
        <source>Add &amp;Note…</source>
        <translation>&amp;Notiz hinzufügen …</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Wor&amp;ds:</source>
        <translation>Wör&amp;ter:</translation>
    </message>
    <message>
        <source>Cha&amp;t</source>
        <translation>&amp;Chat</translation>
    </message>
</context>
<context>
    <name>PlayerTableWriter</name>
    <message>
        <source>Flag: %1</source>
        <translation>Markierung: %1</translation>
    </message>
    <message>
        <source>Last note (%1): %2</source>
        <translation>Letzte Notiz (%1): %2</translation>
    </message>
    <message>
        <source>No flag or note</source>
        <translation>Keine Markierung oder Notiz</translation>
    </message>
</context>
<context>
    <name>PlayerTooltip</name>
    <message>
        <source>Player Tooltip</source>
        <translation>Spielerinfo</translation>
    </message>
    <message>
        <source>Player&apos;s Name</source>
        <translation>Name des Spielers</translation>
    </message>
    <message>
        <source>SteamID</source>
        <translation>SteamID</translation>
    </message>
    <message>
        <source>Seen once, on %1</source>
        <translation>Einmal gesehen, am %1</translation>
    </message>
    <message>
        <source>Seen %1 times since %2</source>
        <translation>Seit %2 %1-mal gesehen</translation>
    </message>
    <message>
        <source>Last action: %1</source>
        <translation>Letzte Aktion: %1</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> und %1 weitere</translation>
    </message>
    <message>
        <source>Other names: %1</source>
        <translation>Andere Namen: %1</translation>
    </message>
    <message>
        <source>Flag: %1</source>
        <translation>Markierung: %1</translation>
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
    <message>
        <source>Flag</source>
        <translation>Markierung</translation>
    </message>
    <message>
        <source>Players (rewound): </source>
        <translation>Spieler (zurückgespult): </translation>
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
        <source>Check this to show each player&apos;s team by coloring the background of their name on the player list.</source>
        <translation>Ankreuzen, um das Team jedes Spielers durch die Hintergrundfarbe seines Namens in der Spielerliste zu zeigen.</translation>
    </message>
    <message>
        <source>Enable tooltips</source>
        <translation>Tooltips einschalten</translation>
    </message>
    <message>
        <source>Tooltips will be displayed when hovering over a player&apos;s SteamID in the player list.</source>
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
        <translation>Zeilenpuffer</translation>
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
    <message>
        <source>Ask before kicking a player</source>
        <translation>Vor dem Hinauswerfen eines Spielers fragen</translation>
    </message>
    <message>
        <source>Kick asks &quot;Kick NAME?&quot; first. &quot;Don&apos;t ask again&quot; in that question clears this.</source>
        <translation>Hinauswerfen fragt zuerst „NAME hinauswerfen?“. „Nicht mehr fragen“ in dieser Frage schaltet das hier ab.</translation>
    </message>
    <message>
        <source>Fetch avatars and profiles</source>
        <translation>Avatare und Profile abrufen</translation>
    </message>
    <message>
        <source>Players&apos; profiles are read from %1, and the avatar pictures they name from wherever the profiles say.</source>
        <translation>Die Profile der Spieler werden von %1 gelesen und die darin genannten Avatarbilder von dort, wo die Profile sie angeben.</translation>
    </message>
    <message>
        <source>Minutes the map can be rewound:</source>
        <translation>Minuten, die die Karte zurückgespult werden kann:</translation>
    </message>
    <message>
        <source>The server&apos;s stream of the last minutes is kept for the map&apos;s timeline and for Save Replay; memory grows with the minutes.</source>
        <translation>Der Datenstrom des Servers der letzten Minuten wird für die Zeitleiste der Karte und für „Wiedergabe speichern“ aufbewahrt; der Speicherbedarf wächst mit den Minuten.</translation>
    </message>
    <message>
        <source>Unban</source>
        <translation>Sperren aufheben</translation>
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
        <source>Hide the server&apos;s own log lines (those with a log time stamp); command output and echoes still show.</source>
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
    <message>
        <source>F&amp;ilter:</source>
        <translation>F&amp;ilter:</translation>
    </message>
</context>
<context>
    <name>RewindTimeline</name>
    <message>
        <source>Shown moment</source>
        <translation>Gezeigter Zeitpunkt</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>Zeitleiste</translation>
    </message>
    <message>
        <source>−1 s</source>
        <translation>−1 s</translation>
    </message>
    <message>
        <source>Step one second back</source>
        <translation>Eine Sekunde zurück</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Play from the shown moment (Space)</source>
        <translation>Ab dem gezeigten Zeitpunkt abspielen (Leertaste)</translation>
    </message>
    <message>
        <source>+1 s</source>
        <translation>+1 s</translation>
    </message>
    <message>
        <source>Step one second on</source>
        <translation>Eine Sekunde vor</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>½×</source>
        <translation>½×</translation>
    </message>
    <message>
        <source>1×</source>
        <translation>1×</translation>
    </message>
    <message>
        <source>4×</source>
        <translation>4×</translation>
    </message>
    <message>
        <source>Live</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>Back to the live map (End or Escape)</source>
        <translation>Zurück zur Live-Karte (Ende oder Escape)</translation>
    </message>
    <message>
        <source>Players</source>
        <translation>Spieler</translation>
    </message>
    <message>
        <source>While rewound, the players window shows the shown moment too</source>
        <translation>Beim Zurückspulen zeigt auch das Spielerfenster den gezeigten Zeitpunkt</translation>
    </message>
    <message>
        <source>Players window follows</source>
        <translation>Spielerfenster folgt</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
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
    <message>
        <source>Rewind</source>
        <translation>Rückblick</translation>
    </message>
</context>
<context>
    <name>StoreCommands</name>
    <message>
        <source>The player store does not answer.</source>
        <translation>Der Spielerspeicher antwortet nicht.</translation>
    </message>
    <message>
        <source>also: %1</source>
        <translation>auch: %1</translation>
    </message>
    <message>
        <source>last seen %1</source>
        <translation>zuletzt gesehen %1</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a SteamID.</source>
        <translation>„%1“ ist keine SteamID.</translation>
    </message>
    <message>
        <source>The player store has never seen %1.</source>
        <translation>Der Spielerspeicher hat %1 nie gesehen.</translation>
    </message>
    <message>
        <source>The history could not be written to %1: %2</source>
        <translation>Der Verlauf konnte nicht in %1 geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 players written to %2.</source>
        <translation>%1 Spieler in %2 geschrieben.</translation>
    </message>
    <message>
        <source>The history in %1 could not be read: %2</source>
        <translation>Der Verlauf in %1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 players read from %2.</source>
        <translation>%1 Spieler aus %2 gelesen.</translation>
    </message>
    <message>
        <source>The player store is not a PostgreSQL store (settings group playerStore, backend). Nothing was kept.</source>
        <translation>Der Spielerspeicher ist kein PostgreSQL-Speicher (Einstellungsgruppe playerStore, backend). Es wurde nichts abgelegt.</translation>
    </message>
    <message>
        <source>Password for %1: </source>
        <translation>Passwort für %1: </translation>
    </message>
    <message>
        <source>No password given; nothing was kept.</source>
        <translation>Kein Passwort angegeben; es wurde nichts abgelegt.</translation>
    </message>
    <message>
        <source>The desktop&apos;s credential store did not take the password.</source>
        <translation>Der Passwortspeicher des Desktops hat das Passwort nicht angenommen.</translation>
    </message>
    <message>
        <source>The password of %1 is kept in the credential store.</source>
        <translation>Das Passwort von %1 liegt jetzt im Passwortspeicher.</translation>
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
    <name>UnbanCommands</name>
    <message>
        <source>%1 is not the SteamID of a player, so no unban command is sent.</source>
        <translation>%1 ist nicht die SteamID eines Spielers; daher wird kein Befehl zum Aufheben gesendet.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an IPv4 address, so no unban command is sent.</source>
        <translation>„%1“ ist keine IPv4-Adresse; daher wird kein Befehl zum Aufheben gesendet.</translation>
    </message>
    <message>
        <source>%1 cannot be filled in here; this list knows %2.</source>
        <translation>%1 kann hier nicht eingesetzt werden; diese Liste kennt %2.</translation>
    </message>
    <message>
        <source>None of the commands holds %1, so they would not name whom to unban.</source>
        <translation>Keiner der Befehle enthält %1; sie würden also nicht nennen, wessen Sperre aufgehoben wird.</translation>
    </message>
    <message>
        <source> or </source>
        <translation> oder </translation>
    </message>
</context>
<context>
    <name>UnbanCommandsEditor</name>
    <message>
        <source>The rcon commands Unban in the Ban List sends, one after the other, separated by &quot;;&quot;. {steamid}, {steamid3} and {steamid64} stand for the player&apos;s SteamID, {ip} for the address. A game&apos;s empty cell uses the commands for every game.</source>
        <translation>Die Rcon-Befehle, die „Sperre aufheben“ in der Sperrliste nacheinander sendet, getrennt durch „;“. {steamid}, {steamid3} und {steamid64} stehen für die SteamID des Spielers, {ip} für die Adresse. Eine leere Zelle eines Spiels verwendet die Befehle für alle Spiele.</translation>
    </message>
    <message>
        <source>Unban commands per game</source>
        <translation>Befehle zum Aufheben von Sperren je Spiel</translation>
    </message>
    <message>
        <source>Game folder</source>
        <translation>Spielordner</translation>
    </message>
    <message>
        <source>By SteamID</source>
        <translation>Nach SteamID</translation>
    </message>
    <message>
        <source>By address</source>
        <translation>Nach Adresse</translation>
    </message>
    <message>
        <source>Every game</source>
        <translation>Alle Spiele</translation>
    </message>
    <message>
        <source>A&amp;dd Game</source>
        <translation>Spiel hin&amp;zufügen</translation>
    </message>
    <message>
        <source>Add unban commands for a game</source>
        <translation>Befehle zum Aufheben von Sperren für ein Spiel hinzufügen</translation>
    </message>
    <message>
        <source>Re&amp;move Game</source>
        <translation>Spiel &amp;entfernen</translation>
    </message>
    <message>
        <source>Remove the selected game&apos;s unban commands</source>
        <translation>Die Befehle zum Aufheben von Sperren des ausgewählten Spiels entfernen</translation>
    </message>
    <message>
        <source>A game needs its folder name (for example &quot;tf&quot;).</source>
        <translation>Ein Spiel braucht seinen Ordnernamen (zum Beispiel „tf“).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a game folder name.</source>
        <translation>„%1“ ist kein Name eines Spielordners.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is in the table twice.</source>
        <translation>„%1“ steht zweimal in der Tabelle.</translation>
    </message>
    <message>
        <source>Unban commands, %1: %2</source>
        <translation>Befehle zum Aufheben, %1: %2</translation>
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
    <name>WindowMenu</name>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation>&amp;Nebeneinander</translation>
    </message>
    <message>
        <source>Lays the open windows side by side</source>
        <translation>Ordnet die offenen Fenster nebeneinander an</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>&amp;Überlappend</translation>
    </message>
    <message>
        <source>Stacks the open windows, each title in sight</source>
        <translation>Stapelt die offenen Fenster so, dass jeder Titel sichtbar bleibt</translation>
    </message>
    <message>
        <source>&amp;Next Window</source>
        <translation>N&amp;ächstes Fenster</translation>
    </message>
    <message>
        <source>Brings the next window to the front</source>
        <translation>Holt das nächste Fenster nach vorn</translation>
    </message>
    <message>
        <source>&amp;Previous Window</source>
        <translation>&amp;Vorheriges Fenster</translation>
    </message>
    <message>
        <source>Brings the previous window to the front</source>
        <translation>Holt das vorherige Fenster nach vorn</translation>
    </message>
    <message>
        <source>&amp;Reset Layout</source>
        <translation>Anordnung &amp;zurücksetzen</translation>
    </message>
    <message>
        <source>Shows Status, Players, Map and Chat side by side over the whole window</source>
        <translation>Zeigt Status, Spieler, Karte und Chat nebeneinander über das ganze Fenster</translation>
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
        <source>Login silently (don&apos;t notify players)</source>
        <translation>Unbemerkt anmelden</translation>
    </message>
    <message>
        <source>This is the version of the program.</source>
        <translation>Das ist die Version des Programms.</translation>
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
    <message>
        <source>Try to log in again now instead of waiting</source>
        <translation>Jetzt erneut anmelden statt zu warten</translation>
    </message>
    <message>
        <source>&amp;Try Now</source>
        <translation>&amp;Jetzt versuchen</translation>
    </message>
    <message>
        <source>Stop trying; the form is yours again and Login tries once more</source>
        <translation>Nicht weiter versuchen; das Formular gehört wieder Ihnen, und „Anmelden“ versucht es noch einmal</translation>
    </message>
    <message>
        <source>&amp;Stop Reconnecting</source>
        <translation>Neuverbinden &amp;beenden</translation>
    </message>
</context>
<context>
    <name>historytext</name>
    <message>
        <source>kick</source>
        <translation>Hinauswurf</translation>
    </message>
    <message>
        <source>ban</source>
        <translation>Sperre</translation>
    </message>
    <message>
        <source>gag</source>
        <translation>Knebeln</translation>
    </message>
    <message>
        <source>ungag</source>
        <translation>Knebel lösen</translation>
    </message>
    <message>
        <source>team change</source>
        <translation>Teamwechsel</translation>
    </message>
    <message>
        <source>map change</source>
        <translation>Kartenwechsel</translation>
    </message>
    <message>
        <source>rcon command</source>
        <translation>Rcon-Befehl</translation>
    </message>
    <message>
        <source>unban</source>
        <translation>Sperre aufheben</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>%1 by %2, %3</source>
        <translation>%1 von %2, %3</translation>
    </message>
</context>
</TS>
