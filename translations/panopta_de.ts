<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AlertCenter</name>
    <message>
        <source>%1 is back up</source>
        <translation>%1 ist wieder erreichbar</translation>
    </message>
    <message>
        <source>%1 is down</source>
        <translation>%1 ist ausgefallen</translation>
    </message>
    <message>
        <source>%1 refused the login</source>
        <translation>%1 hat die Anmeldung abgelehnt</translation>
    </message>
    <message>
        <source>%1 keeps dropping</source>
        <translation>%1 bricht immer wieder ab</translation>
    </message>
    <message>
        <source>Watched player on %1</source>
        <translation>Beobachteter Spieler auf %1</translation>
    </message>
    <message numerus="yes">
        <source>Logged in again after %n minute(s) down.</source>
        <translation>
            <numerusform>Nach %n Minute Ausfall wieder angemeldet.</numerusform>
            <numerusform>Nach %n Minuten Ausfall wieder angemeldet.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Not reachable for %n minute(s): %1</source>
        <translation>
            <numerusform>Seit %n Minute nicht erreichbar: %1</numerusform>
            <numerusform>Seit %n Minuten nicht erreichbar: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>The saved user name or password was not accepted.</source>
        <translation>Der gespeicherte Benutzername oder das Passwort wurde nicht angenommen.</translation>
    </message>
    <message>
        <source>It lost its connection again and again; no more alerts about it for a while.</source>
        <translation>Die Verbindung ist immer wieder abgebrochen; vorerst keine weiteren Meldungen dazu.</translation>
    </message>
    <message>
        <source>%1 (%2) joined.</source>
        <translation>%1 (%2) ist beigetreten.</translation>
    </message>
    <message>
        <source>%1 presented a changed certificate</source>
        <translation>%1 hat ein geändertes Zertifikat vorgelegt</translation>
    </message>
    <message numerus="yes">
        <source>Logged in again after %n second(s) down.</source>
        <translation>
            <numerusform>Nach %n Sekunde Ausfall wieder angemeldet.</numerusform>
            <numerusform>Nach %n Sekunden Ausfall wieder angemeldet.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Not reachable for %n second(s): %1</source>
        <translation>
            <numerusform>Seit %n Sekunde nicht erreichbar: %1</numerusform>
            <numerusform>Seit %n Sekunden nicht erreichbar: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>It is not the one remembered for it, so the monitor does not log in. If the server&apos;s certificate was renewed, check it and replace the remembered one in the console. Presented: %1</source>
        <translation>Es ist nicht das für ihn gemerkte, daher meldet sich der Monitor nicht an. Wurde das Zertifikat des Servers erneuert, prüfen Sie es und ersetzen Sie das gemerkte in der Konsole. Vorgelegt: %1</translation>
    </message>
</context>
<context>
    <name>ChatConsoleLink</name>
    <message>
        <source>&amp;Open in console</source>
        <translation>In der &amp;Konsole öffnen</translation>
    </message>
    <message>
        <source>&amp;Open in console: %1</source>
        <translation>In der &amp;Konsole öffnen: %1</translation>
    </message>
</context>
<context>
    <name>ConsoleLauncher</name>
    <message>
        <source>The console (%1) was not found.</source>
        <translation>Die Konsole (%1) wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The console (%1) could not be started.</source>
        <translation>Die Konsole (%1) konnte nicht gestartet werden.</translation>
    </message>
</context>
<context>
    <name>HistoryGraph</name>
    <message>
        <source>Players and ping, last 24 hours</source>
        <translation>Spieler und Ping der letzten 24 Stunden</translation>
    </message>
    <message>
        <source>No answers in the last 24 hours yet.</source>
        <translation>In den letzten 24 Stunden noch keine Antworten.</translation>
    </message>
    <message>
        <source>24 h: no figures yet</source>
        <translation>24 h: noch keine Werte</translation>
    </message>
    <message>
        <source>24 h · players ≤ %1 · ping ≤ %L2 ms</source>
        <translation>24 h · Spieler ≤ %1 · Ping ≤ %L2 ms</translation>
    </message>
    <message>
        <source>Last 24 hours: at most %1 players, ping up to %L2 ms</source>
        <translation>Letzte 24 Stunden: höchstens %1 Spieler, Ping bis %L2 ms</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Vantor Panopta</source>
        <translation>Vantor Panopta</translation>
    </message>
    <message>
        <source>Player Information</source>
        <translation>Spielerinformationen</translation>
    </message>
    <message>
        <source>Server Information</source>
        <translation>Serverinformationen</translation>
    </message>
    <message>
        <source>Server Name</source>
        <translation>Servername</translation>
    </message>
    <message>
        <source>Ping</source>
        <translation>Ping</translation>
    </message>
    <message>
        <source>00ms, Avg: 00ms</source>
        <translation>00 ms, Mittel: 00 ms</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Spiel</translation>
    </message>
    <message>
        <source>Players</source>
        <translation>Spieler</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Karte</translation>
    </message>
    <message>
        <source>Limits</source>
        <translation>Limits</translation>
    </message>
    <message>
        <source>Servers</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Activity</source>
        <translation>Aktivität</translation>
    </message>
    <message>
        <source>Currently talking players:</source>
        <translation>Gerade sprechende Spieler:</translation>
    </message>
    <message>
        <source>Player chat:</source>
        <translation>Spieler-Chat:</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>SteamID</source>
        <translation>SteamID</translation>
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
        <source>Time on Server</source>
        <translation>Zeit auf dem Server</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Servers</source>
        <translation>&amp;Server</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About Vantor Panopta</source>
        <translation>&amp;Über Vantor Panopta</translation>
    </message>
    <message>
        <source>About Vantor Panopta</source>
        <translation>Über Vantor Panopta</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Vantor Panopta&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;Watches every saved game server at once: their state, who is talking, and the chat of all of them.&lt;/p&gt;&lt;p&gt;Built with Qt %2, running on Qt %3.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Vantor Panopta&lt;/b&gt; %1&lt;/p&gt;&lt;p&gt;Beobachtet alle gespeicherten Spielserver auf einmal: ihren Zustand, wer gerade spricht, und den Chat aller Server.&lt;/p&gt;&lt;p&gt;Gebaut mit Qt %2, läuft mit Qt %3.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Server &amp;Information</source>
        <translation>Server&amp;informationen</translation>
    </message>
    <message>
        <source>&amp;Player Information</source>
        <translation>S&amp;pielerinformationen</translation>
    </message>
    <message>
        <source>&amp;Activity</source>
        <translation>&amp;Aktivität</translation>
    </message>
    <message>
        <source>Fil&amp;ter:</source>
        <translation>Fil&amp;ter:</translation>
    </message>
    <message>
        <source>Show only chat lines holding this text</source>
        <translation>Nur Chatzeilen mit diesem Text zeigen</translation>
    </message>
    <message>
        <source>⚑ %1 player %2 (%3) joined %4
</source>
        <translation>⚑ %1 Spieler %2 (%3) ist %4 beigetreten
</translation>
    </message>
    <message>
        <source>Servers up per group</source>
        <translation>Erreichbare Server je Gruppe</translation>
    </message>
    <message>
        <source>The console opens %1.</source>
        <translation>Die Konsole öffnet %1.</translation>
    </message>
    <message>
        <source>Open in console</source>
        <translation>In der Konsole öffnen</translation>
    </message>
</context>
<context>
    <name>MonitorCommandLine</name>
    <message>
        <source>cannot serve the figures: %1</source>
        <translation>die Kennzahlen können nicht bereitgestellt werden: %1</translation>
    </message>
    <message>
        <source>Watches every saved game server at once.</source>
        <translation>Beobachtet alle gespeicherten Spielserver zugleich.</translation>
    </message>
    <message>
        <source>Run without a window or sound: watch the servers, write one line per alert on standard output, stop on SIGTERM or SIGINT.</source>
        <translation>Ohne Fenster und Ton laufen: die Server beobachten, je Meldung eine Zeile auf die Standardausgabe schreiben, bei SIGTERM oder SIGINT beenden.</translation>
    </message>
    <message>
        <source>Serve the figures of every server for scrapers at http://ADDRESS:PORT/metrics (ADDRESS defaults to 127.0.0.1).</source>
        <translation>Die Kennzahlen aller Server für Abfrageprogramme unter http://ADRESSE:PORT/metrics bereitstellen (ADRESSE ist ohne Angabe 127.0.0.1).</translation>
    </message>
    <message>
        <source>ADDRESS:PORT</source>
        <translation>ADRESSE:PORT</translation>
    </message>
    <message>
        <source>Allow --metrics on an address other machines can reach.</source>
        <translation>--metrics auf einer Adresse erlauben, die andere Rechner erreichen können.</translation>
    </message>
    <message>
        <source>--metrics takes ADDRESS:PORT or PORT, not &apos;%1&apos;.</source>
        <translation>--metrics erwartet ADRESSE:PORT oder PORT, nicht „%1“.</translation>
    </message>
    <message>
        <source>--metrics on %1 would show every server to other machines; add --metrics-allow-remote if that is meant.</source>
        <translation>--metrics auf %1 würde alle Server anderen Rechnern zeigen; geben Sie --metrics-allow-remote an, wenn das gewollt ist.</translation>
    </message>
</context>
<context>
    <name>MonitorCore</name>
    <message>
        <source>%1 is not a loopback address; the figures are served to other machines only with --metrics-allow-remote.</source>
        <translation>%1 ist keine Loopback-Adresse; anderen Rechnern werden die Kennzahlen nur mit --metrics-allow-remote bereitgestellt.</translation>
    </message>
</context>
<context>
    <name>MonitorVoice</name>
    <message>
        <source>Sound output failed: %1. Trying again with the next voice.</source>
        <translation>Die Tonausgabe ist ausgefallen: %1. Neuer Versuch mit der nächsten Stimme.</translation>
    </message>
    <message>
        <source>Muted</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Solo</source>
        <translation>Solo</translation>
    </message>
    <message>
        <source>Not heard (solo)</source>
        <translation>Nicht zu hören (Solo)</translation>
    </message>
    <message>
        <source>&amp;Mute Server</source>
        <translation>Server &amp;stumm</translation>
    </message>
    <message>
        <source>Voice volume</source>
        <translation>Lautstärke der Stimmen</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>&amp;Solo Server</source>
        <translation>Nur diesen Server hö&amp;ren</translation>
    </message>
    <message>
        <source>The server of %1 is no longer watched; their voice clip went with it.</source>
        <translation>Der Server von %1 wird nicht mehr beobachtet; der Sprachclip ist mit ihm verschwunden.</translation>
    </message>
    <message>
        <source>%1 has left the server; their voice clip is gone.</source>
        <translation>%1 hat den Server verlassen; der Sprachclip ist nicht mehr da.</translation>
    </message>
    <message>
        <source>V&amp;olume:</source>
        <translation>&amp;Lautstärke:</translation>
    </message>
</context>
<context>
    <name>Server</name>
    <message>
        <source>Connecting</source>
        <translation>Verbindung wird hergestellt</translation>
    </message>
    <message>
        <source>Connection aborted</source>
        <translation>Verbindung abgebrochen</translation>
    </message>
    <message>
        <source>Attempting reconnect</source>
        <translation>Neuer Verbindungsversuch</translation>
    </message>
    <message>
        <source>Authenticated</source>
        <translation>Angemeldet</translation>
    </message>
    <message>
        <source>Waiting to reconnect</source>
        <translation>Warten auf neuen Versuch</translation>
    </message>
    <message>
        <source>Certificate changed, refused</source>
        <translation>Zertifikat geändert, abgelehnt</translation>
    </message>
    <message>
        <source>Host not found</source>
        <translation>Host nicht gefunden</translation>
    </message>
    <message>
        <source>Connection refused</source>
        <translation>Verbindung abgelehnt</translation>
    </message>
    <message>
        <source>No answer</source>
        <translation>Keine Antwort</translation>
    </message>
    <message>
        <source>Not an administration port</source>
        <translation>Kein Verwaltungsport</translation>
    </message>
    <message>
        <source>TLS failed</source>
        <translation>TLS fehlgeschlagen</translation>
    </message>
    <message>
        <source>Certificate refused</source>
        <translation>Zertifikat abgelehnt</translation>
    </message>
    <message>
        <source>Login refused</source>
        <translation>Anmeldung abgelehnt</translation>
    </message>
    <message>
        <source>Connection lost</source>
        <translation>Verbindung verloren</translation>
    </message>
    <message>
        <source>Connection closed</source>
        <translation>Verbindung geschlossen</translation>
    </message>
</context>
<context>
    <name>ServerDetails</name>
    <message>
        <source>Not known yet</source>
        <translation>Noch nicht bekannt</translation>
    </message>
    <message>
        <source>%L1ms, Avg: %L2ms</source>
        <translation>%L1 ms, Mittel: %L2 ms</translation>
    </message>
    <message>
        <source>No server selected</source>
        <translation>Kein Server ausgewählt</translation>
    </message>
</context>
<context>
    <name>ServerFilterBar</name>
    <message>
        <source>&amp;Group:</source>
        <translation>&amp;Gruppe:</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Filter servers</source>
        <translation>Server filtern</translation>
    </message>
    <message>
        <source>Name, address, map…</source>
        <translation>Name, Adresse, Karte …</translation>
    </message>
    <message>
        <source>All groups</source>
        <translation>Alle Gruppen</translation>
    </message>
    <message>
        <source>No group</source>
        <translation>Ohne Gruppe</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n server(s) up</source>
        <translation>
            <numerusform>%1 von %n Server erreichbar</numerusform>
            <numerusform>%1 von %n Servern erreichbar</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2/%3 up</source>
        <translation>%1: %2/%3 erreichbar</translation>
    </message>
    <message>
        <source>No group: %1/%2 up</source>
        <translation>Ohne Gruppe: %1/%2 erreichbar</translation>
    </message>
    <message>
        <source>F&amp;ilter:</source>
        <translation>F&amp;ilter:</translation>
    </message>
</context>
<context>
    <name>ServerMenu</name>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Hinzufügen …</translation>
    </message>
    <message>
        <source>&amp;Edit...</source>
        <translation>&amp;Bearbeiten …</translation>
    </message>
    <message>
        <source>&amp;Remove...</source>
        <translation>&amp;Entfernen …</translation>
    </message>
    <message>
        <source>&amp;Open in console</source>
        <translation>In der &amp;Konsole öffnen</translation>
    </message>
    <message>
        <source>Re&amp;connect</source>
        <translation>&amp;Neu verbinden</translation>
    </message>
    <message>
        <source>Edit server</source>
        <translation>Server bearbeiten</translation>
    </message>
    <message>
        <source>Add server</source>
        <translation>Server hinzufügen</translation>
    </message>
    <message>
        <source>Remove server</source>
        <translation>Server entfernen</translation>
    </message>
    <message>
        <source>Remove the saved server &quot;%1&quot; (%2)? The console&apos;s list loses it as well.</source>
        <translation>Den gespeicherten Server „%1“ (%2) entfernen? Auch die Liste der Konsole verliert ihn.</translation>
    </message>
    <message>
        <source>Open in console</source>
        <translation>In der Konsole öffnen</translation>
    </message>
    <message>
        <source>The console opens %1.</source>
        <translation>Die Konsole öffnet %1.</translation>
    </message>
    <message>
        <source>Unlock keyring</source>
        <translation>Schlüsselbund entsperren</translation>
    </message>
    <message>
        <source>The saved passwords are still locked.</source>
        <translation>Die gespeicherten Passwörter sind noch gesperrt.</translation>
    </message>
</context>
<context>
    <name>ServerRoster</name>
    <message>
        <source>Waiting for the keyring to be unlocked</source>
        <translation>Warten, bis der Schlüsselbund entsperrt ist</translation>
    </message>
    <message>
        <source>Waiting for the password store</source>
        <translation>Warten auf den Passwortspeicher</translation>
    </message>
</context>
<context>
    <name>ServerTable</name>
    <message>
        <source>IP</source>
        <translation>IP</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Game</source>
        <translation>Spiel</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Karte</translation>
    </message>
    <message>
        <source>Players</source>
        <translation>Spieler</translation>
    </message>
    <message>
        <source>Ping</source>
        <translation>Ping</translation>
    </message>
    <message>
        <source>%1, next attempt at %2</source>
        <translation>%1, nächster Versuch um %2</translation>
    </message>
    <message>
        <source>%L1ms, Avg: %L2</source>
        <translation>%L1 ms, Mittel: %L2</translation>
    </message>
    <message>
        <source>Voice</source>
        <translation>Stimme</translation>
    </message>
</context>
<context>
    <name>TalkingPlayersTable</name>
    <message>
        <source>Voice</source>
        <translation>Stimme</translation>
    </message>
    <message>
        <source>&amp;Mute player</source>
        <translation>Spieler &amp;stumm</translation>
    </message>
    <message>
        <source>Save voice &amp;clip…</source>
        <translation>Sprach&amp;clip speichern …</translation>
    </message>
    <message>
        <source>&amp;Open in console</source>
        <translation>In der &amp;Konsole öffnen</translation>
    </message>
    <message>
        <source>C&amp;olumns</source>
        <translation>Spa&amp;lten</translation>
    </message>
</context>
</TS>
