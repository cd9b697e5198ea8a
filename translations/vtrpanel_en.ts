<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MainWindow</name>
    <message numerus="yes">
        <source>%1 is damaged or cut short: it was read up to its last whole record (%n messages).
</source>
        <translation>
            <numerusform>%1 is damaged or cut short: it was read up to its last whole record (%n message).
</numerusform>
            <numerusform>%1 is damaged or cut short: it was read up to its last whole record (%n messages).
</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MarkedSlider</name>
    <message numerus="yes">
        <source>… and %n more</source>
        <translation>
            <numerusform>… and %n more</numerusform>
            <numerusform>… and %n more</numerusform>
        </translation>
    </message>
</context>
</TS>
