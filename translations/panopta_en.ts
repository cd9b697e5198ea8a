<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AlertCenter</name>
    <message numerus="yes">
        <source>Logged in again after %n second(s) down.</source>
        <translation>
            <numerusform>Logged in again after %n second down.</numerusform>
            <numerusform>Logged in again after %n seconds down.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Logged in again after %n minute(s) down.</source>
        <translation>
            <numerusform>Logged in again after %n minute down.</numerusform>
            <numerusform>Logged in again after %n minutes down.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Not reachable for %n second(s): %1</source>
        <translation>
            <numerusform>Not reachable for %n second: %1</numerusform>
            <numerusform>Not reachable for %n seconds: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Not reachable for %n minute(s): %1</source>
        <translation>
            <numerusform>Not reachable for %n minute: %1</numerusform>
            <numerusform>Not reachable for %n minutes: %1</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ServerFilterBar</name>
    <message numerus="yes">
        <source>%1 of %n server(s) up</source>
        <translation>
            <numerusform>%1 of %n server up</numerusform>
            <numerusform>%1 of %n servers up</numerusform>
        </translation>
    </message>
</context>
</TS>
