<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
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
        <source>Watches every saved game server at once.</source>
        <translation>Beobachtet alle gespeicherten Spielserver auf einmal.</translation>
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
        <source>%1ms, Avg: %2ms</source>
        <translation>%1 ms, Mittel: %2 ms</translation>
    </message>
</context>
<context>
    <name>Server</name>
    <message>
        <source>Connecting</source>
        <translation>Verbinde</translation>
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
        <translation>Warte auf neue Verbindung</translation>
    </message>
    <message>
        <source>Certificate changed, refused</source>
        <translation>Zertifikat geändert, abgelehnt</translation>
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
        <source>%1ms, Avg: %2</source>
        <translation>%1 ms, Mittel: %2</translation>
    </message>
</context>
</TS>
