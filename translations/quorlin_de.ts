<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Dialog_FeatureTour</name>
    <message>
        <source>Software Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take the Software Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This interactive software overview will help you understanding more about the device and how to use the Quorlin software</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not show this pop window again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Dialog_TutorialPlayer</name>
    <message>
        <source>Quorlin tutorial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Frame_ExternalSettings</name>
    <message>
        <source>Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2200</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2202</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VRef_EXT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>=</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C_EXT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> pF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R_EXT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> kOhm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3.0 V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3.3 V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4.1 V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5.0 V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IC Temp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>85 °C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>25 °C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-40 °C</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow_Quorlin</name>
    <message>
        <source>Quorlin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Performance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estimated Device Performance </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measured System Performance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HelpBar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Step by Step Instructions:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show helpBar on top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Virtual Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measurement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensor Characteristics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fix Y Axis Scale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select power line rejection option (digital filter)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digital Filter (average 10)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Condition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run continously</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensor Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STEP1: Click sensor type and the sensors will show in bottom table :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STEP2: Click sensor and then click &quot;Select&quot; button on the left to use this sensor :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RegisterMap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diagram</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Register Map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Configuration </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>load configuration file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>save configuration to file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Registers to File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>save all registers to file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Register from Board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>read all registers from board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write All Registers to Board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>write all registers to board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zoom in diagram image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>=</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zoom out diagram image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datasheet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KXB user&apos;s guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Evaluation Board user&apos;s guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Update...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check update online</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Quorlin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tutorial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>show tutorial</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Quorlin</name>
    <message>
        <source>Eval Board Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to establish a database connection: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Hardware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Board configuration may be required ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please re/configure your board jumper pins according to selected %1 sensor!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vexo_FeatureTour</name>
    <message>
        <source>Take the Tour</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vexo_RegisterMap</name>
    <message>
        <source>Write Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not find register %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read from register 0x%1 failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write to register 0x%1 failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV(Comma Delimited) (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File %1 can not be opened for write</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
