<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A German translation of two texts only: one of a window, one of the core. -->
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>qz::ui::MainWindow</name>
    <message>
        <source>Device Status</source>
        <translation>Gerätestatus</translation>
    </message>
</context>
<context>
    <name>qz::ScriptBoardOps</name>
    <message>
        <source>Script stored</source>
        <translation>Skript gespeichert</translation>
    </message>
</context>
</TS>
