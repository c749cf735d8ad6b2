<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Device database: block diagram</name>
    <message>
        <source>Reference</source>
        <extracomment>block diagram: the title of a block&apos;s dialog</extracomment>
        <translation>Referenz</translation>
    </message>
    <message>
        <source>Bias</source>
        <extracomment>block diagram: the title of a block&apos;s dialog</extracomment>
        <translation>Vorspannung</translation>
    </message>
    <message>
        <source>Zero Level</source>
        <extracomment>block diagram: the title of a block&apos;s dialog</extracomment>
        <translation>Nullpunkt</translation>
    </message>
    <message>
        <source>Shorting FET</source>
        <extracomment>block diagram: the title of a block&apos;s dialog</extracomment>
        <translation>Kurzschluss-FET</translation>
    </message>
    <message>
        <source>Load Resistor</source>
        <extracomment>block diagram: the title of a block&apos;s dialog</extracomment>
        <translation>Lastwiderstand</translation>
    </message>
    <message>
        <source>Transimpedance Gain</source>
        <extracomment>block diagram: the title of a block&apos;s dialog</extracomment>
        <translation>Transimpedanzverstärkung</translation>
    </message>
    <message>
        <source>Operation Mode</source>
        <extracomment>block diagram: the title of a block&apos;s dialog</extracomment>
        <translation>Betriebsart</translation>
    </message>
    <message>
        <source>Temperature Sensor</source>
        <extracomment>block diagram: the title of a block&apos;s dialog</extracomment>
        <translation>Temperatursensor</translation>
    </message>
    <message>
        <source>voltage input</source>
        <extracomment>the picture sensor_dc.svg</extracomment>
        <translation>Spannungseingang</translation>
    </message>
    <message>
        <source>Configurable analog front end</source>
        <extracomment>the picture zr2200.svg</extracomment>
        <translation>Konfigurierbares analoges Frontend</translation>
    </message>
    <message>
        <source>internal</source>
        <extracomment>the picture zr2200.svg</extracomment>
        <translation>intern</translation>
    </message>
    <message>
        <source>external</source>
        <extracomment>the picture zr2200.svg</extracomment>
        <translation>extern</translation>
    </message>
    <message>
        <source>Bias (BIAS)</source>
        <extracomment>the picture zr2200.svg</extracomment>
        <translation>Vorspannung (BIAS)</translation>
    </message>
    <message>
        <source>Zero level (INT_Z)</source>
        <extracomment>the picture zr2200.svg</extracomment>
        <translation>Nullpunkt (INT_Z)</translation>
    </message>
    <message>
        <source>Control amplifier</source>
        <extracomment>the picture zr2200.svg</extracomment>
        <translation>Regelverstärker</translation>
    </message>
    <message>
        <source>Temperature</source>
        <extracomment>the picture zr2200.svg</extracomment>
        <translation>Temperatur-</translation>
    </message>
    <message>
        <source>sensor</source>
        <extracomment>the picture zr2200.svg</extracomment>
        <translation>sensor</translation>
    </message>
    <message>
        <source>output select</source>
        <extracomment>the picture zr2200.svg</extracomment>
        <translation>Ausgangswahl</translation>
    </message>
    <message>
        <source>Operation mode (OP_MODE)</source>
        <extracomment>the picture zr2200.svg</extracomment>
        <translation>Betriebsart (OP_MODE)</translation>
    </message>
    <message>
        <source>I2C interface</source>
        <extracomment>the picture zr2200.svg</extracomment>
        <translation>I2C-Schnittstelle</translation>
    </message>
    <message>
        <source>registers 0x00 to 0x12</source>
        <extracomment>the picture zr2200.svg</extracomment>
        <translation>Register 0x00 bis 0x12</translation>
    </message>
</context>
<context>
    <name>Device database: estimated performance</name>
    <message>
        <source>Noise Density</source>
        <extracomment>estimated performance: a row title</extracomment>
        <translation>Rauschdichte</translation>
    </message>
    <message>
        <source>Voltage noise density of the amplifier chain at the output</source>
        <extracomment>estimated performance: the tool tip of Noise Density</extracomment>
        <translation>Spannungsrauschdichte der Verstärkerkette am Ausgang</translation>
    </message>
    <message>
        <source>Sensor Noise (RMS)</source>
        <extracomment>estimated performance: a row title</extracomment>
        <translation>Sensorrauschen (RMS)</translation>
    </message>
    <message>
        <source>RMS output noise caused by the amplifier noise acting on the sensor&apos;s capacitance and resistance</source>
        <extracomment>estimated performance: the tool tip of Sensor Noise (RMS)</extracomment>
        <translation>Effektives Ausgangsrauschen, das das Verstärkerrauschen an Kapazität und Widerstand des Sensors hervorruft</translation>
    </message>
    <message>
        <source>Sensor Noise (p-p)</source>
        <extracomment>estimated performance: a row title</extracomment>
        <translation>Sensorrauschen (SS)</translation>
    </message>
    <message>
        <source>Peak-to-peak value of the sensor noise (6.6 times the RMS value)</source>
        <extracomment>estimated performance: the tool tip of Sensor Noise (p-p)</extracomment>
        <translation>Spitze-Spitze-Wert des Sensorrauschens (6,6-facher Effektivwert)</translation>
    </message>
    <message>
        <source>Corner Frequency</source>
        <extracomment>estimated performance: a row title</extracomment>
        <translation>Eckfrequenz</translation>
    </message>
    <message>
        <source>Frequency above which the sensor&apos;s capacitance raises the noise gain</source>
        <extracomment>estimated performance: the tool tip of Corner Frequency</extracomment>
        <translation>Frequenz, oberhalb derer die Kapazität des Sensors die Rauschverstärkung anhebt</translation>
    </message>
    <message>
        <source>Output Noise (RMS)</source>
        <extracomment>estimated performance: a row title</extracomment>
        <translation>Ausgangsrauschen (RMS)</translation>
    </message>
    <message>
        <source>RMS output noise of the feedback and load resistors</source>
        <extracomment>estimated performance: the tool tip of Output Noise (RMS)</extracomment>
        <translation>Effektives Ausgangsrauschen des Rückkopplungs- und des Lastwiderstands</translation>
    </message>
    <message>
        <source>Output Noise (p-p)</source>
        <extracomment>estimated performance: a row title</extracomment>
        <translation>Ausgangsrauschen (SS)</translation>
    </message>
    <message>
        <source>Peak-to-peak value of the output noise (6.6 times the RMS value)</source>
        <extracomment>estimated performance: the tool tip of Output Noise (p-p)</extracomment>
        <translation>Spitze-Spitze-Wert des Ausgangsrauschens (6,6-facher Effektivwert)</translation>
    </message>
</context>
<context>
    <name>Device database: help steps</name>
    <message>
        <source>1. Choose a sensor</source>
        <extracomment>help bar: a step</extracomment>
        <translation>1. Sensor wählen</translation>
    </message>
    <message>
        <source>Open the Sensor Database tab, click a sensor type and then a sensor, and press Select. The program sets gain, load, bias and zero level for the sensor and tells you how to set the jumpers of the evaluation board. New creates a sensor of your own from the type&apos;s form.</source>
        <extracomment>help bar: what step 1. Choose a sensor says</extracomment>
        <translation>Öffnen Sie die Registerkarte „Sensordatenbank“, klicken Sie einen Sensortyp und dann einen Sensor an und drücken Sie „Auswählen“. Das Programm stellt Verstärkung, Last, Vorspannung und Nullpunkt für den Sensor ein und sagt Ihnen, wie die Jumper des Evaluation Boards zu setzen sind. „Neu“ legt aus dem Formular des Typs einen eigenen Sensor an.</translation>
    </message>
    <message>
        <source>2. Operation mode</source>
        <extracomment>help bar: a step</extracomment>
        <translation>2. Betriebsart</translation>
    </message>
    <message>
        <source>Click the operation mode block to choose the mode. Mode 011 measures a 3-lead sensor; deep sleep and standby close the shorting FET. Modes 110 and 111 route the temperature sensor to VOUT.</source>
        <extracomment>help bar: what step 2. Operation mode says</extracomment>
        <translation>Klicken Sie auf den Block der Betriebsart, um sie zu wählen. Betriebsart 011 misst einen Sensor mit 3 Elektroden; Tiefschlaf und Standby schließen den Kurzschluss-FET. Die Betriebsarten 110 und 111 legen den Temperatursensor auf VOUT.</translation>
    </message>
    <message>
        <source>3. Transimpedance gain</source>
        <extracomment>help bar: a step</extracomment>
        <translation>3. Transimpedanzverstärkung</translation>
    </message>
    <message>
        <source>Click the gain block to choose the feedback resistance. Code 000 uses the external resistor R_EXT whose value you enter in the panel on the left.</source>
        <extracomment>help bar: what step 3. Transimpedance gain says</extracomment>
        <translation>Klicken Sie auf den Verstärkungsblock, um den Rückkopplungswiderstand zu wählen. Code 000 verwendet den externen Widerstand R_EXT, dessen Wert Sie links im Bedienfeld eingeben.</translation>
    </message>
    <message>
        <source>4. Load resistor</source>
        <extracomment>help bar: a step</extracomment>
        <translation>4. Lastwiderstand</translation>
    </message>
    <message>
        <source>Click the load resistor to choose the resistance in series with the working electrode.</source>
        <extracomment>help bar: what step 4. Load resistor says</extracomment>
        <translation>Klicken Sie auf den Lastwiderstand, um den Widerstand in Reihe mit der Arbeitselektrode zu wählen.</translation>
    </message>
    <message>
        <source>5. Zero level</source>
        <extracomment>help bar: a step</extracomment>
        <translation>5. Nullpunkt</translation>
    </message>
    <message>
        <source>Click the zero level block to place the output&apos;s zero level at 20%, 50% or 67% of the reference.</source>
        <extracomment>help bar: what step 5. Zero level says</extracomment>
        <translation>Klicken Sie auf den Nullpunktblock, um den Nullpunkt des Ausgangs auf 20 %, 50 % oder 67 % der Referenz zu legen.</translation>
    </message>
    <message>
        <source>6. Bias voltage</source>
        <extracomment>help bar: a step</extracomment>
        <translation>6. Vorspannung</translation>
    </message>
    <message>
        <source>Click the bias block to choose the bias between working and reference electrode and its sign.</source>
        <extracomment>help bar: what step 6. Bias voltage says</extracomment>
        <translation>Klicken Sie auf den Block der Vorspannung, um die Vorspannung zwischen Arbeits- und Referenzelektrode und ihr Vorzeichen zu wählen.</translation>
    </message>
    <message>
        <source>7. Reference</source>
        <extracomment>help bar: a step</extracomment>
        <translation>7. Referenz</translation>
    </message>
    <message>
        <source>Click the reference block to choose between the supply and the external reference VREF.</source>
        <extracomment>help bar: what step 7. Reference says</extracomment>
        <translation>Klicken Sie auf den Referenzblock, um zwischen der Versorgung und der externen Referenz VREF zu wählen.</translation>
    </message>
    <message>
        <source>8. Measure</source>
        <extracomment>help bar: a step</extracomment>
        <translation>8. Messen</translation>
    </message>
    <message>
        <source>Open the Measurement tab and press Run. Write All sends the changed registers to the chip first.</source>
        <extracomment>help bar: what step 8. Measure says</extracomment>
        <translation>Öffnen Sie die Registerkarte „Messung“ und drücken Sie „Start“. Zuvor schreibt das Programm die geänderten Register in den Chip.</translation>
    </message>
    <message>
        <source>9. Read the performance</source>
        <extracomment>help bar: a step</extracomment>
        <translation>9. Leistungsdaten ablesen</translation>
    </message>
    <message>
        <source>The performance tables compare the measured mean, peak-to-peak and RMS noise with the estimated noise and supply current of the present configuration.</source>
        <extracomment>help bar: what step 9. Read the performance says</extracomment>
        <translation>Die Tabellen der Leistungsdaten stellen gemessenen Mittelwert, Spitze-Spitze-Wert und Effektivwert des Rauschens dem geschätzten Rauschen und der Stromaufnahme der aktuellen Konfiguration gegenüber.</translation>
    </message>
    <message>
        <source>Click the operation mode block to choose the mode. Mode 011 measures a 3-lead sensor; deep sleep and standby close the shorting FET.</source>
        <extracomment>help bar: what step 2. Operation mode says</extracomment>
        <translation>Klicken Sie auf den Block der Betriebsart, um sie zu wählen. Betriebsart 011 misst einen Sensor mit 3 Elektroden; Tiefschlaf und Standby schließen den Kurzschluss-FET.</translation>
    </message>
</context>
<context>
    <name>Device database: register map</name>
    <message>
        <source>Status</source>
        <extracomment>register map: a tab</extracomment>
        <translation>Status</translation>
    </message>
    <message>
        <source>Lock</source>
        <extracomment>register map: the register at 0x01</extracomment>
        <translation>Sperre</translation>
    </message>
    <message>
        <source>Configuration</source>
        <extracomment>register map: a tab</extracomment>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>TIA Control</source>
        <extracomment>register map: the register at 0x10</extracomment>
        <translation>TIA-Steuerung</translation>
    </message>
    <message>
        <source>Reference Control</source>
        <extracomment>register map: the register at 0x11</extracomment>
        <translation>Referenzsteuerung</translation>
    </message>
    <message>
        <source>Mode Control</source>
        <extracomment>register map: the register at 0x12</extracomment>
        <translation>Betriebsartsteuerung</translation>
    </message>
    <message>
        <source>Device status: 1 once the device accepts configuration</source>
        <extracomment>register map: what STATUS is</extracomment>
        <translation>Bausteinstatus: 1, sobald der Baustein eine Konfiguration annimmt</translation>
    </message>
    <message>
        <source>Not ready</source>
        <extracomment>register map and block diagram: a choice of STATUS</extracomment>
        <translation>Nicht bereit</translation>
    </message>
    <message>
        <source>Ready</source>
        <extracomment>register map and block diagram: a choice of STATUS</extracomment>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Write protection of registers 0x10 and 0x11</source>
        <extracomment>register map: what LOCK is</extracomment>
        <translation>Schreibschutz der Register 0x10 und 0x11</translation>
    </message>
    <message>
        <source>Unlocked (0x10 and 0x11 writable)</source>
        <extracomment>register map and block diagram: a choice of LOCK</extracomment>
        <translation>Entsperrt (0x10 und 0x11 beschreibbar)</translation>
    </message>
    <message>
        <source>Locked (0x10 and 0x11 read-only)</source>
        <extracomment>register map and block diagram: a choice of LOCK</extracomment>
        <translation>Gesperrt (0x10 und 0x11 nur lesbar)</translation>
    </message>
    <message>
        <source>Feedback resistance of the transimpedance amplifier</source>
        <extracomment>register map: what TIA_GAIN is</extracomment>
        <translation>Rückkopplungswiderstand des Transimpedanzverstärkers</translation>
    </message>
    <message>
        <source>External resistance (R_EXT)</source>
        <extracomment>register map and block diagram: a choice of TIA_GAIN</extracomment>
        <translation>Externer Widerstand (R_EXT)</translation>
    </message>
    <message>
        <source>2.75K</source>
        <extracomment>register map and block diagram: a choice of TIA_GAIN</extracomment>
        <translation>2,75K</translation>
    </message>
    <message>
        <source>3.5K</source>
        <extracomment>register map and block diagram: a choice of TIA_GAIN</extracomment>
        <translation>3,5K</translation>
    </message>
    <message>
        <source>Load resistance in series with the working electrode</source>
        <extracomment>register map: what RLOAD is</extracomment>
        <translation>Lastwiderstand in Reihe mit der Arbeitselektrode</translation>
    </message>
    <message>
        <source>10 Ohm</source>
        <extracomment>register map and block diagram: a choice of RLOAD</extracomment>
        <translation>10 Ohm</translation>
    </message>
    <message>
        <source>33 Ohm</source>
        <extracomment>register map and block diagram: a choice of RLOAD</extracomment>
        <translation>33 Ohm</translation>
    </message>
    <message>
        <source>50 Ohm</source>
        <extracomment>register map and block diagram: a choice of RLOAD</extracomment>
        <translation>50 Ohm</translation>
    </message>
    <message>
        <source>100 Ohm</source>
        <extracomment>register map and block diagram: a choice of RLOAD</extracomment>
        <translation>100 Ohm</translation>
    </message>
    <message>
        <source>Reference voltage source</source>
        <extracomment>register map: what REF_SOURCE is</extracomment>
        <translation>Quelle der Referenzspannung</translation>
    </message>
    <message>
        <source>Internal (supply)</source>
        <extracomment>register map and block diagram: a choice of REF_SOURCE</extracomment>
        <translation>Intern (Versorgung)</translation>
    </message>
    <message>
        <source>External (VREF pin)</source>
        <extracomment>register map and block diagram: a choice of REF_SOURCE</extracomment>
        <translation>Extern (VREF-Pin)</translation>
    </message>
    <message>
        <source>Zero level of the output as a fraction of the reference</source>
        <extracomment>register map: what INT_Z is</extracomment>
        <translation>Nullpunkt des Ausgangs als Anteil der Referenz</translation>
    </message>
    <message>
        <source>Bypass</source>
        <extracomment>register map and block diagram: a choice of INT_Z</extracomment>
        <translation>Überbrückt</translation>
    </message>
    <message>
        <source>Polarity of the bias voltage</source>
        <extracomment>register map: what BIAS_SIGN is</extracomment>
        <translation>Polarität der Vorspannung</translation>
    </message>
    <message>
        <source>Positive (WE above RE)</source>
        <extracomment>register map and block diagram: a choice of BIAS_SIGN</extracomment>
        <translation>Positiv (WE über RE)</translation>
    </message>
    <message>
        <source>Negative (WE below RE)</source>
        <extracomment>register map and block diagram: a choice of BIAS_SIGN</extracomment>
        <translation>Negativ (WE unter RE)</translation>
    </message>
    <message>
        <source>Bias voltage as a percentage of the reference</source>
        <extracomment>register map: what BIAS is</extracomment>
        <translation>Vorspannung in Prozent der Referenz</translation>
    </message>
    <message>
        <source>Shorting FET between the working and the reference electrode</source>
        <extracomment>register map: what FET_SHORT is</extracomment>
        <translation>Kurzschluss-FET zwischen Arbeits- und Referenzelektrode</translation>
    </message>
    <message>
        <source>Disabled</source>
        <extracomment>register map and block diagram: a choice of FET_SHORT</extracomment>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Enabled</source>
        <extracomment>register map and block diagram: a choice of FET_SHORT</extracomment>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Operation mode</source>
        <extracomment>register map: what OP_MODE is</extracomment>
        <translation>Betriebsart</translation>
    </message>
    <message>
        <source>Deep sleep</source>
        <extracomment>register map and block diagram: a choice of OP_MODE</extracomment>
        <translation>Tiefschlaf</translation>
    </message>
    <message>
        <source>2-lead galvanic cell</source>
        <extracomment>register map and block diagram: a choice of OP_MODE</extracomment>
        <translation>Galvanische 2-Elektroden-Zelle</translation>
    </message>
    <message>
        <source>Standby</source>
        <extracomment>register map and block diagram: a choice of OP_MODE</extracomment>
        <translation>Standby</translation>
    </message>
    <message>
        <source>3-lead amperometric cell</source>
        <extracomment>register map and block diagram: a choice of OP_MODE</extracomment>
        <translation>Amperometrische 3-Elektroden-Zelle</translation>
    </message>
    <message>
        <source>Temperature measurement (TIA off)</source>
        <extracomment>register map and block diagram: a choice of OP_MODE</extracomment>
        <translation>Temperaturmessung (TIA aus)</translation>
    </message>
    <message>
        <source>Temperature measurement (TIA on)</source>
        <extracomment>register map and block diagram: a choice of OP_MODE</extracomment>
        <translation>Temperaturmessung (TIA ein)</translation>
    </message>
</context>
<context>
    <name>Device database: sensors</name>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <comment>a range of values</comment>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>Type</source>
        <extracomment>sensor types: a column title</extracomment>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Description</source>
        <extracomment>sensor types: a column title</extracomment>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Manufacturer</source>
        <extracomment>sensor types: a column title</extracomment>
        <translation>Hersteller</translation>
    </message>
    <message>
        <source>Wires</source>
        <extracomment>sensor types: a column title</extracomment>
        <translation>Anschlüsse</translation>
    </message>
    <message>
        <source>Galvanic oxygen cells</source>
        <extracomment>sensor types: what Oxygen sensors are</extracomment>
        <translation>Galvanische Sauerstoffzellen</translation>
    </message>
    <message>
        <source>Part Number</source>
        <extracomment>Oxygen sensors: a column title</extracomment>
        <translation>Typenbezeichnung</translation>
    </message>
    <message>
        <source>Custom</source>
        <extracomment>Oxygen sensors: a column title</extracomment>
        <translation>Eigener Sensor</translation>
    </message>
    <message>
        <source>Output in air (uA)</source>
        <extracomment>Oxygen sensors: a column title</extracomment>
        <translation>Ausgang an Luft (uA)</translation>
    </message>
    <message>
        <source>Tolerance in Air (uA)</source>
        <extracomment>Oxygen sensors: a column title</extracomment>
        <translation>Toleranz an Luft (uA)</translation>
    </message>
    <message>
        <source>Nominal Range</source>
        <extracomment>Oxygen sensors: a column title</extracomment>
        <translation>Nennbereich</translation>
    </message>
    <message>
        <source>Response Time (s)</source>
        <extracomment>Oxygen sensors: a column title</extracomment>
        <translation>Ansprechzeit (s)</translation>
    </message>
    <message>
        <source>Capacitance (Farad)</source>
        <extracomment>Oxygen sensors: a column title</extracomment>
        <translation>Kapazität (Farad)</translation>
    </message>
    <message>
        <source>Resistance (Ohm)</source>
        <extracomment>Oxygen sensors: a column title</extracomment>
        <translation>Widerstand (Ohm)</translation>
    </message>
    <message>
        <source>Number of Wire</source>
        <extracomment>Oxygen sensors: a column title</extracomment>
        <translation>Anzahl Anschlüsse</translation>
    </message>
    <message>
        <source>no</source>
        <extracomment>Oxygen sensors: Custom</extracomment>
        <translation>nein</translation>
    </message>
    <message>
        <source>Compact oxygen cell, 2 years</source>
        <extracomment>Oxygen sensors: Description</extracomment>
        <translation>Kompakte Sauerstoffzelle, 2 Jahre</translation>
    </message>
    <message>
        <source>High-output oxygen cell</source>
        <extracomment>Oxygen sensors: Description</extracomment>
        <translation>Sauerstoffzelle mit hohem Ausgangsstrom</translation>
    </message>
    <message>
        <source>Oxygen cell for breathing air</source>
        <extracomment>Oxygen sensors: Description</extracomment>
        <translation>Sauerstoffzelle für Atemluft</translation>
    </message>
    <message>
        <source>Oxygen cell for enriched atmospheres</source>
        <extracomment>Oxygen sensors: Description</extracomment>
        <translation>Sauerstoffzelle für angereicherte Atmosphären</translation>
    </message>
    <message>
        <source>Carbon monoxide cells</source>
        <extracomment>sensor types: what CO sensors are</extracomment>
        <translation>Kohlenmonoxidzellen</translation>
    </message>
    <message>
        <source>Sensitivity (nA/ppm)</source>
        <extracomment>CO sensors: a column title</extracomment>
        <translation>Empfindlichkeit (nA/ppm)</translation>
    </message>
    <message>
        <source>Zero Level (nA)</source>
        <extracomment>CO sensors: a column title</extracomment>
        <translation>Nullpunkt (nA)</translation>
    </message>
    <message>
        <source>Full Scale Range (ppm)</source>
        <extracomment>CO sensors: a column title</extracomment>
        <translation>Messbereich (ppm)</translation>
    </message>
    <message>
        <source>Bias Voltage (mV)</source>
        <extracomment>CO sensors: a column title</extracomment>
        <translation>Vorspannung (mV)</translation>
    </message>
    <message>
        <source>Carbon monoxide cell, 500 ppm</source>
        <extracomment>CO sensors: Description</extracomment>
        <translation>Kohlenmonoxidzelle, 500 ppm</translation>
    </message>
    <message>
        <source>Carbon monoxide cell, 2000 ppm</source>
        <extracomment>CO sensors: Description</extracomment>
        <translation>Kohlenmonoxidzelle, 2000 ppm</translation>
    </message>
    <message>
        <source>Carbon monoxide cell, 1000 ppm</source>
        <extracomment>CO sensors: Description</extracomment>
        <translation>Kohlenmonoxidzelle, 1000 ppm</translation>
    </message>
    <message>
        <source>Hydrogen sulfide cells</source>
        <extracomment>sensor types: what H2S sensors are</extracomment>
        <translation>Schwefelwasserstoffzellen</translation>
    </message>
    <message>
        <source>Hydrogen sulfide cell, 100 ppm</source>
        <extracomment>H2S sensors: Description</extracomment>
        <translation>Schwefelwasserstoffzelle, 100 ppm</translation>
    </message>
    <message>
        <source>Hydrogen sulfide cell, 50 ppm</source>
        <extracomment>H2S sensors: Description</extracomment>
        <translation>Schwefelwasserstoffzelle, 50 ppm</translation>
    </message>
    <message>
        <source>Nitrogen dioxide cells</source>
        <extracomment>sensor types: what NO2 sensors are</extracomment>
        <translation>Stickstoffdioxidzellen</translation>
    </message>
    <message>
        <source>Nitrogen dioxide cell with bias, 30 ppm</source>
        <extracomment>NO2 sensors: Description</extracomment>
        <translation>Stickstoffdioxidzelle mit Vorspannung, 30 ppm</translation>
    </message>
    <message>
        <source>Nitrogen dioxide cell, 50 ppm</source>
        <extracomment>NO2 sensors: Description</extracomment>
        <translation>Stickstoffdioxidzelle, 50 ppm</translation>
    </message>
    <message>
        <source>Sulfur dioxide cells</source>
        <extracomment>sensor types: what SO2 sensors are</extracomment>
        <translation>Schwefeldioxidzellen</translation>
    </message>
    <message>
        <source>Sulfur dioxide cell, 100 ppm</source>
        <extracomment>SO2 sensors: Description</extracomment>
        <translation>Schwefeldioxidzelle, 100 ppm</translation>
    </message>
    <message>
        <source>Sulfur dioxide cell, 20 ppm</source>
        <extracomment>SO2 sensors: Description</extracomment>
        <translation>Schwefeldioxidzelle, 20 ppm</translation>
    </message>
    <message>
        <source>Plain DC voltage input</source>
        <extracomment>sensor types: what DC sensors are</extracomment>
        <translation>Einfacher Gleichspannungseingang</translation>
    </message>
    <message>
        <source>DC voltage applied at the board&apos;s input</source>
        <extracomment>DC sensors: Description</extracomment>
        <translation>Gleichspannung am Eingang des Boards</translation>
    </message>
</context>
<context>
    <name>Device database: tutorials</name>
    <message>
        <source>Getting started</source>
        <extracomment>tutorial player: a video</extracomment>
        <translation>Erste Schritte</translation>
    </message>
    <message>
        <source>Getting Started</source>
        <extracomment>tutorial player: a group of videos</extracomment>
        <translation>Erste Schritte</translation>
    </message>
    <message>
        <source>Measuring with a sensor</source>
        <extracomment>tutorial player: a video</extracomment>
        <translation>Messen mit einem Sensor</translation>
    </message>
    <message>
        <source>Measurement</source>
        <extracomment>tutorial player: a group of videos</extracomment>
        <translation>Messung</translation>
    </message>
    <message>
        <source>Registers and block diagram</source>
        <extracomment>tutorial player: a video</extracomment>
        <translation>Register und Blockschaltbild</translation>
    </message>
    <message>
        <source>Registers</source>
        <extracomment>tutorial player: a group of videos</extracomment>
        <translation>Register</translation>
    </message>
</context>
<context>
    <name>Dialog_FeatureTour</name>
    <message>
        <source>Software Overview</source>
        <translation>Softwareüberblick</translation>
    </message>
    <message>
        <source>Take the Software Overview</source>
        <translation>Softwareüberblick starten</translation>
    </message>
    <message>
        <source>This interactive software overview will help you understanding more about the device and how to use the Quorlin software</source>
        <translation>Dieser interaktive Überblick stellt Ihnen den Baustein und die Bedienung von Quorlin vor</translation>
    </message>
    <message>
        <source>Do not show this pop window again</source>
        <translation>Dieses Fenster nicht mehr anzeigen</translation>
    </message>
</context>
<context>
    <name>Dialog_InitDLL</name>
    <message>
        <source>Initiating Board, please wait</source>
        <translation>Board wird initialisiert, bitte warten</translation>
    </message>
</context>
<context>
    <name>Dialog_Runs</name>
    <message>
        <source>Runs</source>
        <translation>Messläufe</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Messwerte</translation>
    </message>
    <message>
        <source>Ended</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>show the selected run; several selected runs are overlaid</source>
        <translation>den ausgewählten Messlauf zeigen; mehrere ausgewählte Messläufe werden überlagert</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>delete the selected runs from the store</source>
        <translation>die ausgewählten Messläufe aus dem Speicher löschen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Size limit:</source>
        <translation>Größengrenze:</translation>
    </message>
    <message>
        <source>when the store grows beyond this size, its oldest runs are deleted</source>
        <translation>wächst der Speicher über diese Größe, werden seine ältesten Messläufe gelöscht</translation>
    </message>
    <message>
        <source> GB</source>
        <translation> GB</translation>
    </message>
    <message>
        <source>Display:</source>
        <translation>Anzeige:</translation>
    </message>
    <message>
        <source>select runs to show them; double-click a run&apos;s name or note (or press F2) to change it</source>
        <translation>Messläufe auswählen, um sie zu zeigen; Name oder Notiz eines Messlaufs doppelt anklicken (oder F2 drücken), um sie zu ändern</translation>
    </message>
    <message>
        <source>Variant</source>
        <translation>Variante</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Verstärkung</translation>
    </message>
    <message>
        <source>Bias</source>
        <translation>Vorspannung</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Name / note</source>
        <translation>Name / Notiz</translation>
    </message>
    <message>
        <source>the settings each shown run was recorded with</source>
        <translation>die Einstellungen, mit denen jeder gezeigte Messlauf aufgezeichnet wurde</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Einstellung</translation>
    </message>
</context>
<context>
    <name>Dialog_TutorialPlayer</name>
    <message>
        <source>Quorlin tutorial</source>
        <translation>Quorlin-Tutorial</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
</context>
<context>
    <name>Frame_ExternalSettings</name>
    <message>
        <source>Device</source>
        <translation>Baustein</translation>
    </message>
    <message>
        <source>Supply</source>
        <translation>Versorgung</translation>
    </message>
    <message>
        <source>IC Temp</source>
        <translation>IC-Temp.</translation>
    </message>
</context>
<context>
    <name>MainWindow_Quorlin</name>
    <message>
        <source>Quorlin</source>
        <translation>Quorlin</translation>
    </message>
    <message>
        <source>Performance</source>
        <translation>Leistungsdaten</translation>
    </message>
    <message>
        <source>Estimated Device Performance </source>
        <translation>Geschätzte Bausteindaten</translation>
    </message>
    <message>
        <source>Measured System Performance</source>
        <translation>Gemessene Systemdaten</translation>
    </message>
    <message>
        <source>HelpBar</source>
        <translation>Hilfeleiste</translation>
    </message>
    <message>
        <source>Step by Step Instructions:</source>
        <translation>Schritt-für-Schritt-Anleitung:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>Show helpBar on top</source>
        <translation>Hilfeleiste oben anzeigen</translation>
    </message>
    <message>
        <source>Virtual Device</source>
        <translation>Virtueller Baustein</translation>
    </message>
    <message>
        <source>Measurement</source>
        <translation>Messung</translation>
    </message>
    <message>
        <source>Sensor Characteristics</source>
        <translation>Sensorkennwerte</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>Empfindlichkeit</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>Fix Y Axis Scale</source>
        <translation>Feste Y-Achse</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Output Format</source>
        <translation>Ausgabe</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Select power line rejection option (digital filter)</source>
        <translation>Netzstörunterdrückung wählen (Digitalfilter)</translation>
    </message>
    <message>
        <source>Digital Filter (average 10)</source>
        <translation>Digitalfilter (Mittel aus 10)</translation>
    </message>
    <message>
        <source>Stop Condition</source>
        <translation>Stoppbedingung</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>Run continously</source>
        <translation>Fortlaufend</translation>
    </message>
    <message>
        <source>Sensor Database</source>
        <translation>Sensordatenbank</translation>
    </message>
    <message>
        <source>STEP1: Click sensor type and the sensors will show in bottom table :</source>
        <translation>SCHRITT 1: Sensortyp anklicken, seine Sensoren erscheinen in der Tabelle darunter:</translation>
    </message>
    <message>
        <source>STEP2: Click sensor and then click &quot;Select&quot; button on the left to use this sensor :</source>
        <translation>SCHRITT 2: Sensor anklicken und links auf „Auswählen“ klicken, um ihn zu verwenden:</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>RegisterMap</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Diagram</source>
        <translation>Blockschaltbild</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Register Map</source>
        <translation>Registertabelle</translation>
    </message>
    <message>
        <source>Load Configuration </source>
        <translation>Konfiguration laden</translation>
    </message>
    <message>
        <source>load configuration file</source>
        <translation>Konfigurationsdatei laden</translation>
    </message>
    <message>
        <source>&amp;Save Configuration</source>
        <translation>Konfiguration &amp;speichern</translation>
    </message>
    <message>
        <source>save configuration to file</source>
        <translation>Konfiguration in eine Datei speichern</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Programm beenden</translation>
    </message>
    <message>
        <source>Save Registers to File</source>
        <translation>Register in Datei speichern</translation>
    </message>
    <message>
        <source>save all registers to file</source>
        <translation>Alle Register in eine Datei speichern</translation>
    </message>
    <message>
        <source>Read Register from Board</source>
        <translation>Register vom Board lesen</translation>
    </message>
    <message>
        <source>read all registers from board</source>
        <translation>Alle Register vom Board lesen</translation>
    </message>
    <message>
        <source>Write All Registers to Board</source>
        <translation>Alle Register zum Board schreiben</translation>
    </message>
    <message>
        <source>write all registers to board</source>
        <translation>Alle Register zum Board schreiben</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>zoom in diagram image</source>
        <translation>Blockschaltbild vergrößern</translation>
    </message>
    <message>
        <source>=</source>
        <translation>=</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>zoom out diagram image</source>
        <translation>Blockschaltbild verkleinern</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Datasheet</source>
        <translation>Datenblatt</translation>
    </message>
    <message>
        <source>KXB user&apos;s guide</source>
        <translation>KXB-Benutzerhandbuch</translation>
    </message>
    <message>
        <source>Evaluation Board user&apos;s guide</source>
        <translation>Handbuch zum Evaluation Board</translation>
    </message>
    <message>
        <source>Check Update...</source>
        <translation>Nach Updates suchen...</translation>
    </message>
    <message>
        <source>Check update online</source>
        <translation>Online nach Updates suchen</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Über Quorlin</translation>
    </message>
    <message>
        <source>About Quorlin</source>
        <translation>Über Quorlin</translation>
    </message>
    <message>
        <source>Tutorial</source>
        <translation>Tutorial</translation>
    </message>
    <message>
        <source>show tutorial</source>
        <translation>Tutorial anzeigen</translation>
    </message>
    <message>
        <source>Run</source>
        <comment>stop condition: run for the number of seconds beside it</comment>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Progress of the limited run</source>
        <translation>Fortschritt der begrenzten Messung</translation>
    </message>
    <message>
        <source>%v of %m s</source>
        <translation>%v von %m s</translation>
    </message>
    <message>
        <source>Recent Configurations</source>
        <translation>Zuletzt verwendete Konfigurationen</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>Save Configuration &amp;As...</source>
        <translation>Konfiguration speichern &amp;unter...</translation>
    </message>
    <message>
        <source>save configuration to a new file</source>
        <translation>Konfiguration in eine neue Datei speichern</translation>
    </message>
    <message>
        <source>Ctrl+Shift+S</source>
        <translation>Ctrl+Shift+S</translation>
    </message>
    <message>
        <source>Run / Stop</source>
        <translation>Start / Stopp</translation>
    </message>
    <message>
        <source>start or stop the measurement</source>
        <translation>Messung starten oder anhalten</translation>
    </message>
    <message>
        <source>F5</source>
        <translation>F5</translation>
    </message>
    <message>
        <source>&amp;Runs...</source>
        <translation>&amp;Messläufe...</translation>
    </message>
    <message>
        <source>open, compare, export or delete the recorded runs</source>
        <translation>aufgezeichnete Messläufe öffnen, vergleichen, exportieren oder löschen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>take back the last change of the registers, the panel or the sensor</source>
        <translation>die letzte Änderung an Registern, Bedienfeld oder Sensor zurücknehmen</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>make the change taken back again</source>
        <translation>die zurückgenommene Änderung wieder vornehmen</translation>
    </message>
    <message>
        <source>Ctrl+Shift+Z</source>
        <translation>Ctrl+Shift+Z</translation>
    </message>
</context>
<context>
    <name>Quorlin</name>
    <message>
        <source>Eval Board Setting</source>
        <translation>Board-Einstellung</translation>
    </message>
    <message>
        <source>Unable to establish a database connection: %1</source>
        <translation>Keine Verbindung zur Datenbank möglich: %1</translation>
    </message>
    <message>
        <source>Cannot open database</source>
        <translation>Datenbank kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>The device database %1 cannot be used for the registers: %2.

The window works without them; Run, the register transfers and the configuration files are off until the program starts with a sound database.</source>
        <translation>Die Gerätedatenbank %1 ist für die Register nicht verwendbar: %2.

Das Fenster arbeitet ohne sie; Messen, die Registerübertragungen und die Konfigurationsdateien bleiben abgeschaltet, bis das Programm mit einer einwandfreien Datenbank startet.</translation>
    </message>
    <message>
        <source>Unusable device database</source>
        <translation>Gerätedatenbank nicht verwendbar</translation>
    </message>
    <message>
        <source>No Hardware</source>
        <translation>Keine Hardware</translation>
    </message>
    <message>
        <source>Board configuration may be required ...</source>
        <translation>Board-Konfiguration eventuell nötig ...</translation>
    </message>
    <message>
        <source>Open Error</source>
        <translation>Fehler beim Öffnen</translation>
    </message>
    <message>
        <source>URL %1 is refused</source>
        <translation>URL %1 wird abgelehnt</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>No schematic file found for this sensor</source>
        <translation>Für diesen Sensor gibt es keinen Schaltplan</translation>
    </message>
    <message>
        <source>Quorlin for %1

</source>
        <translation>Quorlin für %1

</translation>
    </message>
    <message>
        <source>GUI Version : %1</source>
        <translation>GUI-Version: %1</translation>
    </message>
    <message>
        <source>DLL Version : %1</source>
        <translation>DLL-Version: %1</translation>
    </message>
    <message>
        <source>Firmware Version : %1</source>
        <translation>Firmware-Version: %1</translation>
    </message>
    <message>
        <source>DUT Version : %1</source>
        <translation>DUT-Version: %1</translation>
    </message>
    <message>
        <source>FPGA Version : %1</source>
        <translation>FPGA-Version: %1</translation>
    </message>
    <message>
        <source>Quorlin</source>
        <translation>Quorlin</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Mean</source>
        <translation>Mittelwert</translation>
    </message>
    <message>
        <source>Peak-to-Peak</source>
        <translation>Spitze-Spitze</translation>
    </message>
    <message>
        <source>RMS Noise</source>
        <translation>Rauschen (RMS)</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Wait too long for the data, capture will stop.
Possible Reason: %1</source>
        <translation>Die Daten bleiben zu lange aus, die Erfassung wird beendet.
Mögliche Ursache: %1</translation>
    </message>
    <message>
        <source>Wait for capture thread to finish</source>
        <translation>Warten auf das Ende der Erfassung</translation>
    </message>
    <message>
        <source>Save Configuration As</source>
        <translation>Konfiguration speichern unter</translation>
    </message>
    <message>
        <source>XML Files(*.xml)</source>
        <translation>XML-Dateien (*.xml)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Open Configuration File:</source>
        <translation>Konfigurationsdatei öffnen:</translation>
    </message>
    <message>
        <source>Invalid file</source>
        <translation>Ungültige Datei</translation>
    </message>
    <message>
        <source>Load settings file %1 failed at row %2 column %3 : %4</source>
        <translation>Laden der Einstellungsdatei %1 fehlgeschlagen in Zeile %2, Spalte %3: %4</translation>
    </message>
    <message>
        <source>Check update</source>
        <translation>Nach Updates suchen</translation>
    </message>
    <message>
        <source>Do you want to check update for this software?</source>
        <translation>Möchten Sie nach Updates für diese Software suchen?</translation>
    </message>
    <message>
        <source>Failed to save current setting</source>
        <translation>Einstellungen konnten nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Can not open file for write: %1</source>
        <translation>Datei kann nicht zum Schreiben geöffnet werden: %1</translation>
    </message>
    <message>
        <source>File Error</source>
        <translation>Dateifehler</translation>
    </message>
    <message>
        <source>Remove Sensor Failed</source>
        <translation>Entfernen fehlgeschlagen</translation>
    </message>
    <message>
        <source>Can not remove this sensor : %1</source>
        <translation>Dieser Sensor kann nicht entfernt werden: %1</translation>
    </message>
    <message>
        <source>Show Register Map</source>
        <translation>Registertabelle anzeigen</translation>
    </message>
    <message>
        <source>show or hide the register map</source>
        <translation>Registertabelle ein- oder ausblenden</translation>
    </message>
    <message>
        <source>Measuring: %1 s</source>
        <translation>Messung: %1 s</translation>
    </message>
    <message>
        <source>Measuring: %1 s of %2 s</source>
        <translation>Messung: %1 s von %2 s</translation>
    </message>
    <message>
        <source>Configuration saved to %1</source>
        <translation>Konfiguration gespeichert in %1</translation>
    </message>
    <message>
        <source>Configuration loaded from %1</source>
        <translation>Konfiguration geladen aus %1</translation>
    </message>
    <message>
        <source>Registers saved to %1</source>
        <translation>Register gespeichert in %1</translation>
    </message>
    <message>
        <source>Measurement data saved to %1</source>
        <translation>Messdaten gespeichert in %1</translation>
    </message>
    <message>
        <source>Start or stop the measurement (F5)</source>
        <translation>Messung starten oder anhalten (F5)</translation>
    </message>
    <message>
        <source>Simulated board library: no board connected</source>
        <translation>Simulierte Board-Bibliothek: kein Board angeschlossen</translation>
    </message>
    <message>
        <source>No board connected</source>
        <translation>Kein Board angeschlossen</translation>
    </message>
    <message>
        <source>%1 with %2</source>
        <translation>%1 mit %2</translation>
    </message>
    <message>
        <source>Simulated board (no hardware): %1</source>
        <translation>Simuliertes Board (keine Hardware): %1</translation>
    </message>
    <message>
        <source>Board: %1</source>
        <translation>Board: %1</translation>
    </message>
    <message>
        <source>Recording stopped</source>
        <translation>Aufzeichnung beendet</translation>
    </message>
    <message>
        <source>This run can no longer be recorded in %1:
%2

The measurement goes on and keeps its samples in memory until the next run; export them to keep them.</source>
        <translation>Dieser Messlauf kann nicht mehr in %1 aufgezeichnet werden:
%2

Die Messung läuft weiter und behält ihre Messwerte bis zum nächsten Messlauf im Speicher; exportieren Sie sie, um sie zu behalten.</translation>
    </message>
    <message>
        <source>The document %1 is missing.</source>
        <translation>Das Dokument %1 fehlt.</translation>
    </message>
    <message>
        <source>No program to open %1 was found.
The file is %2</source>
        <translation>Es wurde kein Programm gefunden, das %1 öffnet.
Die Datei ist %2</translation>
    </message>
    <message>
        <source>No program to open %1 was found.</source>
        <translation>Es wurde kein Programm gefunden, das %1 öffnet.</translation>
    </message>
    <message>
        <source>Choose a sensor first: on the Sensor Database tab, click a sensor and Select</source>
        <translation>Zuerst einen Sensor wählen: im Reiter Sensordatenbank einen Sensor anklicken und Auswählen</translation>
    </message>
    <message>
        <source>Choose a sensor first</source>
        <translation>Zuerst einen Sensor wählen</translation>
    </message>
    <message>
        <source>The device database cannot be used for the registers</source>
        <translation>Die Gerätedatenbank ist für die Register nicht verwendbar</translation>
    </message>
    <message>
        <source>Load Configuration</source>
        <translation>Konfiguration laden</translation>
    </message>
    <message>
        <source>Save them before another configuration is loaded?</source>
        <translation>Sollen sie gespeichert werden, bevor eine andere Konfiguration geladen wird?</translation>
    </message>
    <message>
        <source>1 register change is not written to the chip yet.</source>
        <translation>Eine Registeränderung ist noch nicht zum Chip geschrieben.</translation>
    </message>
    <message>
        <source>%1 register changes are not written to the chip yet.</source>
        <translation>%1 Registeränderungen sind noch nicht zum Chip geschrieben.</translation>
    </message>
    <message>
        <source>Read All</source>
        <translation>Alle lesen</translation>
    </message>
    <message>
        <source>Reading replaces them by the chip&apos;s values. Read anyway?</source>
        <translation>Das Lesen ersetzt sie durch die Werte des Chips. Trotzdem lesen?</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Save them before quitting?</source>
        <translation>Sollen sie vor dem Beenden gespeichert werden?</translation>
    </message>
    <message>
        <source>No Sensor</source>
        <translation>Kein Sensor</translation>
    </message>
    <message>
        <source>Select Sensor %1</source>
        <translation>Sensor %1 auswählen</translation>
    </message>
    <message>
        <source>Supply</source>
        <translation>Versorgung</translation>
    </message>
    <message>
        <source>IC Temp</source>
        <translation>IC-Temp.</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>Empfindlichkeit</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>Change %1</source>
        <translation>%1 ändern</translation>
    </message>
    <message>
        <source>Change %1 Settings</source>
        <translation>%1 Einstellungen ändern</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Rückgängig: %1</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Wiederholen: %1</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>The configuration has changes that are not saved in a file.</source>
        <translation>Die Konfiguration hat Änderungen, die in keiner Datei gespeichert sind.</translation>
    </message>
    <message>
        <source>The configuration %1 has changes that are not saved.</source>
        <translation>Die Konfiguration %1 hat Änderungen, die nicht gespeichert sind.</translation>
    </message>
    <message>
        <source>No configuration file (unsaved changes)</source>
        <translation>Keine Konfigurationsdatei (ungespeicherte Änderungen)</translation>
    </message>
    <message>
        <source>No configuration file</source>
        <translation>Keine Konfigurationsdatei</translation>
    </message>
    <message>
        <source>The configuration has not been saved to a file or loaded from one</source>
        <translation>Die Konfiguration wurde weder in einer Datei gespeichert noch aus einer geladen</translation>
    </message>
    <message>
        <source>Configuration: %1 (unsaved changes)</source>
        <translation>Konfiguration: %1 (ungespeicherte Änderungen)</translation>
    </message>
    <message>
        <source>Configuration: %1</source>
        <translation>Konfiguration: %1</translation>
    </message>
    <message>
        <source>Register fields whose value the chip has not been given yet (marked in the register map); click to write them all</source>
        <translation>Registerfelder, deren Wert der Chip noch nicht erhalten hat (in der Registertabelle markiert); ein Klick schreibt sie alle</translation>
    </message>
    <message>
        <source>1 register change not yet written — Write All</source>
        <translation>Eine Registeränderung noch nicht geschrieben — Alle schreiben</translation>
    </message>
    <message>
        <source>%1 register changes not yet written — Write All</source>
        <translation>%1 Registeränderungen noch nicht geschrieben — Alle schreiben</translation>
    </message>
    <message>
        <source>Run not started: %1</source>
        <translation>Messung nicht gestartet: %1</translation>
    </message>
    <message>
        <source>The size limit of the run store in the settings, %1 MB, is not a size between 1 MB and %2 GB; the limit stays at %3 GB. Choose another in File ▸ Runs…</source>
        <translation>Die Größengrenze des Messlaufspeichers in den Einstellungen, %1 MB, ist keine Größe zwischen 1 MB und %2 GB; die Grenze bleibt bei %3 GB. Eine andere lässt sich unter Datei ▸ Messläufe… wählen</translation>
    </message>
    <message>
        <source>Run store</source>
        <translation>Messlaufspeicher</translation>
    </message>
    <message>
        <source>The run store %1 could not be read (%2). It was moved aside as %3, and a new one was started.</source>
        <translation>Der Messlaufspeicher %1 konnte nicht gelesen werden (%2). Er wurde als %3 beiseitegelegt, und ein neuer wurde angelegt.</translation>
    </message>
    <message>
        <source>The run store %1 cannot be written: %2.

Its runs can be viewed in File ▸ Runs…, but new runs are not recorded in it.</source>
        <translation>In den Messlaufspeicher %1 kann nicht geschrieben werden: %2.

Seine Messläufe lassen sich unter Datei ▸ Messläufe… ansehen, neue Messläufe werden aber nicht darin aufgezeichnet.</translation>
    </message>
    <message>
        <source>Run of %1 was interrupted; its %2 samples are kept (File ▸ Runs…)</source>
        <translation>Der Messlauf vom %1 wurde unterbrochen; seine %2 Messwerte sind erhalten (Datei ▸ Messläufe…)</translation>
    </message>
    <message>
        <source>%1 runs were interrupted, the last of %2; their %3 samples are kept (File ▸ Runs…)</source>
        <translation>%1 Messläufe wurden unterbrochen, der letzte vom %2; ihre %3 Messwerte sind erhalten (Datei ▸ Messläufe…)</translation>
    </message>
    <message>
        <source>The settings start from their defaults.</source>
        <translation>Die Einstellungen beginnen mit ihren Vorgaben.</translation>
    </message>
    <message>
        <source>The settings file %1 holds no settings: its root element is &lt;%2&gt;, not &lt;config&gt;.</source>
        <translation>Die Einstellungsdatei %1 enthält keine Einstellungen: Ihr Wurzelelement ist &lt;%2&gt;, nicht &lt;config&gt;.</translation>
    </message>
    <message>
        <source>These settings in %1 cannot be written to an XML file again and are left out: %2</source>
        <translation>Diese Einstellungen in %1 lassen sich nicht wieder in eine XML-Datei schreiben und werden weggelassen: %2</translation>
    </message>
</context>
<context>
    <name>Vexo_AddressPolicy</name>
    <message>
        <source>The address is not valid.</source>
        <translation>Die Adresse ist ungültig.</translation>
    </message>
    <message>
        <source>The web address names no host.</source>
        <translation>Die Webadresse nennt keinen Server.</translation>
    </message>
    <message>
        <source>Only web pages (http, https) and files in the documents folder %1 are opened.</source>
        <translation>Geöffnet werden nur Webseiten (http, https) und Dateien im Dokumentenordner %1.</translation>
    </message>
    <message>
        <source>Files on other computers are not opened.</source>
        <translation>Dateien auf anderen Rechnern werden nicht geöffnet.</translation>
    </message>
    <message>
        <source>Only files in the documents folder %1 are opened.</source>
        <translation>Geöffnet werden nur Dateien im Dokumentenordner %1.</translation>
    </message>
</context>
<context>
    <name>Vexo_ConfigFile</name>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>These values in %1 could not be applied; the settings keep their current values:
%2</source>
        <translation>Diese Werte in %1 konnten nicht übernommen werden; die Einstellungen behalten ihre aktuellen Werte:
%2</translation>
    </message>
    <message>
        <source>File %1 can not be opened for write</source>
        <translation>Datei %1 kann nicht zum Schreiben geöffnet werden</translation>
    </message>
    <message>
        <source>Could not load the configuration file : %1, Please check the permission</source>
        <translation>Die Konfigurationsdatei %1 konnte nicht geladen werden, bitte prüfen Sie die Zugriffsrechte</translation>
    </message>
    <message>
        <source>Load configuration file %1 failed at row %2 column %3 : %4</source>
        <translation>Laden der Konfigurationsdatei %1 fehlgeschlagen in Zeile %2, Spalte %3: %4</translation>
    </message>
    <message>
        <source>File %1 is not a valid configuration file for device %2: it was saved for device %3</source>
        <translation>Datei %1 (gespeichert für den Baustein %3) ist keine gültige Konfigurationsdatei für den Baustein %2</translation>
    </message>
    <message>
        <source>File %1 is not a valid configuration file for device %2</source>
        <translation>Datei %1 ist keine gültige Konfigurationsdatei für den Baustein %2</translation>
    </message>
    <message>
        <source>register %1</source>
        <translation>Register %1</translation>
    </message>
    <message>
        <source>No sensor is active.</source>
        <translation>Kein Sensor ist aktiv.</translation>
    </message>
    <message>
        <source>The sensor %1 %2 stays active.</source>
        <translation>Der Sensor %1 %2 bleibt aktiv.</translation>
    </message>
    <message>
        <source>Failed to load sensor</source>
        <translation>Sensor konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>The sensor %1 (type %2) of %3 cannot be activated here, so the registers of the file were not applied: they would set the chip up for another sensor.</source>
        <translation>Der Sensor %1 (Typ %2) aus %3 kann hier nicht aktiviert werden, daher wurden die Register der Datei nicht übernommen: Sie würden den Chip für einen anderen Sensor einstellen.</translation>
    </message>
</context>
<context>
    <name>Vexo_CustomSensorDialog</name>
    <message>
        <source>Custom Sensor</source>
        <translation>Eigener Sensor</translation>
    </message>
    <message>
        <source>Notes:  fileds with * are required</source>
        <translation>Hinweis: Felder mit * müssen ausgefüllt werden</translation>
    </message>
    <message>
        <source>to</source>
        <translation>bis</translation>
    </message>
    <message>
        <source>Required field</source>
        <translation>Pflichtfeld</translation>
    </message>
    <message>
        <source>Field %1 can not be empty</source>
        <translation>Das Feld %1 darf nicht leer sein</translation>
    </message>
</context>
<context>
    <name>Vexo_Device</name>
    <message>
        <source>%1 does not exist</source>
        <translation>%1 gibt es nicht</translation>
    </message>
    <message>
        <source>%1 cannot be opened</source>
        <translation>%1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>%1 holds no tables</source>
        <translation>%1 enthält keine Tabellen</translation>
    </message>
    <message>
        <source>Add sensor rule can not be found in the database for sensor type: %1</source>
        <translation>Für den Sensortyp %1 gibt es keine Sensorregel in der Datenbank</translation>
    </message>
    <message>
        <source>Please re/configure your board jumper pins according to selected %1 sensor!</source>
        <translation>Bitte stellen Sie die Jumper des Boards passend zum gewählten Sensor %1 ein!</translation>
    </message>
    <message>
        <source>The device database %1 cannot be used for the registers: %2.</source>
        <translation>Die Gerätedatenbank %1 ist für die Register nicht verwendbar: %2.</translation>
    </message>
</context>
<context>
    <name>Vexo_DocumentViewer</name>
    <message>
        <source>Quorlin documents</source>
        <translation>Quorlin-Dokumente</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Vor</translation>
    </message>
    <message>
        <source>%1 - Quorlin</source>
        <translation>%1 - Quorlin</translation>
    </message>
</context>
<context>
    <name>Vexo_Export</name>
    <message>
        <source>run of %1</source>
        <translation>Messlauf vom %1</translation>
    </message>
    <message>
        <source>%1 runs</source>
        <translation>%1 Messläufe</translation>
    </message>
</context>
<context>
    <name>Vexo_FeatureTour</name>
    <message>
        <source>Take the Tour</source>
        <translation>Rundgang starten</translation>
    </message>
</context>
<context>
    <name>Vexo_Hardware</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Failed to import %1</source>
        <translation>%1 konnte nicht importiert werden</translation>
    </message>
    <message>
        <source>No error message from board</source>
        <translation>Keine Fehlermeldung vom Board</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>Vexo_InitDLLDialog</name>
    <message>
        <source>Initiating Board, please wait</source>
        <translation>Board wird initialisiert, bitte warten</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>Executing: %1</source>
        <translation>Ausführen: %1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>No Hardware Detected</source>
        <translation>Keine Hardware erkannt</translation>
    </message>
    <message>
        <source>EbBoardEnum failed</source>
        <translation>EbBoardEnum fehlgeschlagen</translation>
    </message>
    <message>
        <source>    DLL Version: %1</source>
        <translation>    DLL-Version: %1</translation>
    </message>
    <message>
        <source>    Number of boards: %1</source>
        <translation>    Anzahl der Boards: %1</translation>
    </message>
    <message>
        <source>    Board[0] name:: %1</source>
        <translation>    Name von Board[0]: %1</translation>
    </message>
    <message>
        <source>No Board Found</source>
        <translation>Kein Board gefunden</translation>
    </message>
    <message>
        <source>EbBoardOpen failed</source>
        <translation>EbBoardOpen fehlgeschlagen</translation>
    </message>
    <message>
        <source>    Cypress version: %1</source>
        <translation>    Cypress-Version: %1</translation>
    </message>
    <message>
        <source>    Firmware Version: %1</source>
        <translation>    Firmware-Version: %1</translation>
    </message>
    <message>
        <source>EbBoardDUTEnum failed</source>
        <translation>EbBoardDUTEnum fehlgeschlagen</translation>
    </message>
    <message>
        <source>    DUT[0] Name: %1</source>
        <translation>    Name von DUT[0]: %1</translation>
    </message>
    <message>
        <source>No DUT board found</source>
        <translation>Kein DUT-Board gefunden</translation>
    </message>
    <message>
        <source>EbBoardLoadFPGA failed</source>
        <translation>EbBoardLoadFPGA fehlgeschlagen</translation>
    </message>
    <message>
        <source>    FPGA Version: %1</source>
        <translation>    FPGA-Version: %1</translation>
    </message>
    <message>
        <source>EbBoardReadDUTInfo failed</source>
        <translation>EbBoardReadDUTInfo fehlgeschlagen</translation>
    </message>
    <message>
        <source>    DUT Version: %1</source>
        <translation>    DUT-Version: %1</translation>
    </message>
    <message>
        <source>    Capture Config Count: %1</source>
        <translation>    Anzahl der Erfassungskonfigurationen: %1</translation>
    </message>
    <message>
        <source>    DAC Config Count: %1</source>
        <translation>    Anzahl der DAC-Konfigurationen: %1</translation>
    </message>
    <message>
        <source>No capture configuration found</source>
        <translation>Keine Erfassungskonfiguration gefunden</translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Bring the board up again from the first step</source>
        <translation>Das Board noch einmal vom ersten Schritt an in Betrieb nehmen</translation>
    </message>
    <message>
        <source>The board library could not be loaded or does not answer. Check that the KXB board&apos;s library (libebdll.so) is installed beside the program, or name it in QUORLIN_EBDLL.</source>
        <translation>Die Board-Bibliothek lässt sich nicht laden oder antwortet nicht. Prüfen Sie, ob die Bibliothek des KXB-Boards (libebdll.so) neben dem Programm installiert ist, oder geben Sie sie in QUORLIN_EBDLL an.</translation>
    </message>
    <message>
        <source>Check that the KXB board is connected with its USB cable and powered, that no other program uses it, and that you may use the USB device (on Linux the board&apos;s udev rule or membership of the group that owns the device).</source>
        <translation>Prüfen Sie, ob das KXB-Board mit seinem USB-Kabel angeschlossen und mit Strom versorgt ist, ob kein anderes Programm es benutzt und ob Sie das USB-Gerät benutzen dürfen (unter Linux die udev-Regel des Boards oder die Mitgliedschaft in der Gruppe, der das Gerät gehört).</translation>
    </message>
    <message>
        <source>Check that the evaluation board sits firmly on the KXB board&apos;s connector and is powered.</source>
        <translation>Prüfen Sie, ob das Evaluierungsboard fest im Steckverbinder des KXB-Boards sitzt und mit Strom versorgt ist.</translation>
    </message>
    <message>
        <source>Check the KXB board&apos;s power supply, then unplug the board and plug it in again.</source>
        <translation>Prüfen Sie die Stromversorgung des KXB-Boards, ziehen Sie dann das Board ab und stecken Sie es wieder ein.</translation>
    </message>
    <message>
        <source>Board library: %1</source>
        <translation>Board-Bibliothek: %1</translation>
    </message>
    <message>
        <source>The chip on the evaluation board does not take or give its registers. Check that the evaluation board sits firmly on the KXB board&apos;s connector and is powered, then try again.</source>
        <translation>Der Chip auf der Evaluierungsplatine nimmt seine Register nicht an oder gibt sie nicht heraus. Prüfen Sie, ob die Evaluierungsplatine fest auf dem Steckverbinder der KXB-Platine sitzt und versorgt ist, und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>Register synchronisation failed: %1</source>
        <translation>Abgleich der Register fehlgeschlagen: %1</translation>
    </message>
</context>
<context>
    <name>Vexo_Measurement</name>
    <message>
        <source>The board sent only %1 of the %2 samples of a block within %3 s</source>
        <translation>Die Platine hat innerhalb von %3 s nur %1 der %2 Messwerte eines Blocks geliefert</translation>
    </message>
    <message>
        <source>Run completed</source>
        <translation>Messung abgeschlossen</translation>
    </message>
    <message>
        <source>Run stopped</source>
        <translation>Messung angehalten</translation>
    </message>
    <message>
        <source>Run ended: time-out</source>
        <translation>Messung beendet: Zeitüberschreitung</translation>
    </message>
    <message>
        <source>Run ended: fault</source>
        <translation>Messung beendet: Fehler</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1, samples kept: %2</source>
        <translation>%1, behaltene Messwerte: %2</translation>
    </message>
</context>
<context>
    <name>Vexo_QwtPlotForm</name>
    <message>
        <source>Time (Seconds)</source>
        <translation>Zeit (Sekunden)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Too few data to calculate histogram</source>
        <translation>Zu wenige Daten für ein Histogramm</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Anzahl</translation>
    </message>
    <message>
        <source>All the data are the same</source>
        <translation>Alle Werte sind gleich</translation>
    </message>
    <message>
        <source>Data files (*.txt)</source>
        <translation>Datendateien (*.txt)</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Speichern unter...</translation>
    </message>
    <message>
        <source>File error</source>
        <translation>Dateifehler</translation>
    </message>
    <message>
        <source>Failed to create file %2</source>
        <translation>Datei %2 konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>Show the whole run (zoom base)</source>
        <translation>Die ganze Messung zeigen (Zoom-Basis)</translation>
    </message>
    <message>
        <source>Previous view</source>
        <translation>Vorherige Ansicht</translation>
    </message>
    <message>
        <source>Next view</source>
        <translation>Nächste Ansicht</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Switch between the curve and its histogram</source>
        <translation>Zwischen Kurve und Histogramm wechseln</translation>
    </message>
    <message>
        <source>Save the data (text or CSV with settings) or the plot (PNG)</source>
        <translation>Die Daten (Text oder CSV mit Einstellungen) oder das Diagramm (PNG) speichern</translation>
    </message>
    <message>
        <source>the picture could not be encoded</source>
        <translation>das Bild konnte nicht kodiert werden</translation>
    </message>
    <message>
        <source>Images (*.png)</source>
        <translation>Bilder (*.png)</translation>
    </message>
    <message>
        <source>CSV with settings (*.csv)</source>
        <translation>CSV mit Einstellungen (*.csv)</translation>
    </message>
    <message>
        <source>These are the values of the run of %1 (%2), the first of the %3 runs shown; the CSV export holds all of them.</source>
        <translation>Dies sind die Werte des Messlaufs vom %1 (%2), des ersten der %3 gezeigten Messläufe; der CSV-Export enthält sie alle.</translation>
    </message>
    <message>
        <source>Follow</source>
        <translation>Folgen</translation>
    </message>
    <message>
        <source>Follow the run again: show its latest samples as they come</source>
        <translation>Der Messung wieder folgen: die neuesten Messwerte zeigen, sobald sie kommen</translation>
    </message>
</context>
<context>
    <name>Vexo_RegisterMap</name>
    <message>
        <source>the table %1 is missing</source>
        <translation>die Tabelle %1 fehlt</translation>
    </message>
    <message>
        <source>the column %1 of the table %2 is missing</source>
        <translation>die Spalte %1 der Tabelle %2 fehlt</translation>
    </message>
    <message>
        <source>the table %1 cannot be read</source>
        <translation>die Tabelle %1 kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the table %1 has %2 rows, more than the %3 a device can have</source>
        <translation>die Tabelle %1 hat %2 Zeilen, mehr als die %3, die ein Gerät haben kann</translation>
    </message>
    <message>
        <source>Write Only</source>
        <translation>Nur schreiben</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Read Only</source>
        <translation>Nur lesen</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Can not find register %1</source>
        <translation>Register %1 nicht gefunden</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Read from register 0x%1 failed</source>
        <translation>Lesen von Register 0x%1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>Write to register 0x%1 failed</source>
        <translation>Schreiben in Register 0x%1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>Datei speichern</translation>
    </message>
    <message>
        <source>CSV(Comma Delimited) (*.csv)</source>
        <translation>CSV, kommagetrennt (*.csv)</translation>
    </message>
    <message>
        <source>File %1 can not be opened for write</source>
        <translation>Datei %1 kann nicht zum Schreiben geöffnet werden</translation>
    </message>
    <message>
        <source>Ch%1</source>
        <comment>channel</comment>
        <translation>Kanal %1</translation>
    </message>
    <message>
        <source>Value of the register in hexadecimal</source>
        <translation>Wert des Registers hexadezimal</translation>
    </message>
    <message>
        <source>registers</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>Not written to the chip yet; what the chip holds is not known. Write All or Run writes it.</source>
        <translation>Noch nicht zum Chip geschrieben; was der Chip enthält, ist nicht bekannt. Alle schreiben oder Start schreibt es.</translation>
    </message>
    <message>
        <source>Not written to the chip yet: the chip has %1. Write All or Run writes it.</source>
        <translation>Noch nicht zum Chip geschrieben: der Chip hat %1. Alle schreiben oder Start schreibt es.</translation>
    </message>
</context>
<context>
    <name>Vexo_RegisterSpinBox</name>
    <message>
        <source>%1 is less than %2, the smallest value of this field, and is not taken; the field keeps %3</source>
        <translation>%1 ist kleiner als %2, der kleinste Wert dieses Felds, und wird nicht übernommen; das Feld behält %3</translation>
    </message>
    <message>
        <source>%1 is more than %2, the largest value of this field, and is not taken; the field keeps %3</source>
        <translation>%1 ist größer als %2, der größte Wert dieses Felds, und wird nicht übernommen; das Feld behält %3</translation>
    </message>
    <message>
        <source>No value was entered; the field keeps %1</source>
        <translation>Es wurde kein Wert eingegeben; das Feld behält %1</translation>
    </message>
    <message>
        <source>%1 is not a complete number and is not taken; the field keeps %2</source>
        <translation>%1 ist keine vollständige Zahl und wird nicht übernommen; das Feld behält %2</translation>
    </message>
    <message>
        <source>%1 is not a number of this field and is not taken; the field keeps %2</source>
        <translation>%1 ist keine Zahl dieses Felds und wird nicht übernommen; das Feld behält %2</translation>
    </message>
</context>
<context>
    <name>Vexo_RegisterWidget</name>
    <message>
        <source>no value given</source>
        <translation>kein Wert angegeben</translation>
    </message>
    <message>
        <source>%1 is neither a number nor one of its values (%2)</source>
        <translation>%1 ist weder eine Zahl noch einer seiner Werte (%2)</translation>
    </message>
    <message>
        <source>%1 is not one of its values (%2)</source>
        <translation>%1 ist keiner seiner Werte (%2)</translation>
    </message>
    <message>
        <source>0 to %1</source>
        <translation>0 bis %1</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>Vexo_RunStore</name>
    <message>
        <source>The folder %1 cannot be created.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>There is no run %1.</source>
        <translation>Es gibt keinen Messlauf %1.</translation>
    </message>
    <message>
        <source>it was written by a newer version of the program (schema %1; this program knows schema %2 and older)</source>
        <translation>er wurde von einer neueren Version des Programms geschrieben (Schema %1; dieses Programm kennt Schema %2 und ältere)</translation>
    </message>
    <message>
        <source>the database cannot be put into write-ahead-log mode</source>
        <translation>die Datenbank lässt sich nicht in den Write-Ahead-Log-Modus bringen</translation>
    </message>
    <message>
        <source>the run is no longer in the store as this program recorded it (another program changed it)</source>
        <translation>der Messlauf ist nicht mehr so im Speicher, wie dieses Programm ihn aufgezeichnet hat (ein anderes Programm hat ihn geändert)</translation>
    </message>
    <message>
        <source>its samples from %1 on are missing</source>
        <translation>seine Messwerte ab %1 fehlen</translation>
    </message>
    <message>
        <source>the block of its samples from %1 on is damaged</source>
        <translation>der Block seiner Messwerte ab %1 ist beschädigt</translation>
    </message>
    <message>
        <source>the block of its samples from %1 on holds %2 samples, more than the run has</source>
        <translation>der Block seiner Messwerte ab %1 enthält %2 Messwerte, mehr als der Messlauf hat</translation>
    </message>
    <message>
        <source>its blocks hold %1 samples, not the %2 it names</source>
        <translation>seine Blöcke enthalten %1 Messwerte, nicht die %2 genannten</translation>
    </message>
    <message>
        <source>it holds %1 samples, more than can be shown; the first %2 are</source>
        <translation>er enthält %1 Messwerte, mehr als sich zeigen lassen; die ersten %2 werden gezeigt</translation>
    </message>
    <message>
        <source>its blocks changed while they were read</source>
        <translation>seine Blöcke haben sich beim Lesen geändert</translation>
    </message>
</context>
<context>
    <name>Vexo_RunsDialog</name>
    <message>
        <source>Mean</source>
        <translation>Mittelwert</translation>
    </message>
    <message>
        <source>Peak-to-Peak</source>
        <translation>Spitze-Spitze</translation>
    </message>
    <message>
        <source>RMS Noise</source>
        <translation>Rauschen (RMS)</translation>
    </message>
    <message>
        <source>The run store %1 cannot be opened: %2</source>
        <translation>Der Messlaufspeicher %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>recording</source>
        <translation>wird aufgezeichnet</translation>
    </message>
    <message>
        <source>completed</source>
        <translation>vollständig</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>angehalten</translation>
    </message>
    <message>
        <source>time-out</source>
        <translation>Zeitüberschreitung</translation>
    </message>
    <message>
        <source>fault</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>unterbrochen</translation>
    </message>
    <message>
        <source>%1 runs, %2 on disk</source>
        <translation>%1 Messläufe, %2 auf der Platte</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>The run cannot be read from the run store: %1</source>
        <translation>Der Messlauf kann nicht aus dem Messlaufspeicher gelesen werden: %1</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>Delete runs</source>
        <translation>Messläufe löschen</translation>
    </message>
    <message>
        <source>The runs could not be deleted: %1</source>
        <translation>Die Messläufe konnten nicht gelöscht werden: %1</translation>
    </message>
    <message>
        <source>The run store takes %1, more than the new limit. Its oldest runs will be deleted until it fits.
Set the limit anyway?</source>
        <translation>Der Messlaufspeicher belegt %1, mehr als die neue Grenze. Seine ältesten Messläufe werden gelöscht, bis er hineinpasst.
Die Grenze trotzdem setzen?</translation>
    </message>
    <message>
        <source>Size limit</source>
        <translation>Größengrenze</translation>
    </message>
    <message>
        <source> (read-only)</source>
        <translation> (nur lesbar)</translation>
    </message>
    <message>
        <source>The note cannot be kept in the run store: %1</source>
        <translation>Die Notiz kann nicht im Messlaufspeicher gespeichert werden: %1</translation>
    </message>
    <message>
        <source>The run of %1 is damaged: %2. It is shown as far as it is sound: %3 of its %4 samples.</source>
        <translation>Der Messlauf vom %1 ist beschädigt: %2. Er wird gezeigt, soweit er intakt ist: %3 seiner %4 Messwerte.</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Einstellung</translation>
    </message>
    <message>
        <source>Name / note</source>
        <translation>Name / Notiz</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Baustein</translation>
    </message>
    <message>
        <source>Board</source>
        <translation>Platine</translation>
    </message>
    <message>
        <source>Evaluation board</source>
        <translation>Evaluierungsplatine</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>Ended</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Messwerte</translation>
    </message>
    <message>
        <source>Sampling frequency</source>
        <translation>Abtastfrequenz</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>Shown during the run</source>
        <translation>Während des Messlaufs gezeigt</translation>
    </message>
    <message>
        <source>Operation mode</source>
        <translation>Betriebsart</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Verstärkung</translation>
    </message>
    <message>
        <source>Bias</source>
        <translation>Vorspannung</translation>
    </message>
    <message>
        <source>Converter reference</source>
        <translation>Wandlerreferenz</translation>
    </message>
    <message>
        <source>V</source>
        <translation>V</translation>
    </message>
    <message>
        <source>Zero level</source>
        <translation>Nullpegel</translation>
    </message>
    <message>
        <source>Zero level reference</source>
        <translation>Referenz des Nullpegels</translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation>Empfindlichkeit</translation>
    </message>
    <message>
        <source>uA/%</source>
        <translation>uA/%</translation>
    </message>
    <message>
        <source>nA/ppm</source>
        <translation>nA/ppm</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>uA</source>
        <translation>uA</translation>
    </message>
    <message>
        <source>nA</source>
        <translation>nA</translation>
    </message>
    <message>
        <source>Moving average</source>
        <translation>Gleitender Mittelwert</translation>
    </message>
    <message>
        <source>on</source>
        <translation>an</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>External settings</source>
        <translation>Externe Einstellungen</translation>
    </message>
    <message>
        <source>Registers</source>
        <translation>Register</translation>
    </message>
    <message>
        <source>the run of %1 (%2, %3, %4 samples)</source>
        <translation>den Messlauf vom %1 (%2, %3, %4 Messwerte)</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>Delete %1 from the run store?
Its samples cannot be brought back.</source>
        <translation>%1 aus dem Messlaufspeicher löschen?
Seine Messwerte lassen sich nicht wiederherstellen.</translation>
    </message>
    <message>
        <source>Delete these %1 runs from the run store?
%2
Their samples cannot be brought back.</source>
        <translation>Diese %1 Messläufe aus dem Messlaufspeicher löschen?
%2
Ihre Messwerte lassen sich nicht wiederherstellen.</translation>
    </message>
</context>
<context>
    <name>Vexo_SaveFile</name>
    <message>
        <source>It was kept as %1.</source>
        <translation>Sie wurde als %1 aufbewahrt.</translation>
    </message>
    <message>
        <source>It could not be kept aside, so it is not replaced.</source>
        <translation>Sie konnte nicht beiseitegelegt werden und wird daher nicht ersetzt.</translation>
    </message>
</context>
<context>
    <name>Vexo_SensorCatalog</name>
    <message>
        <source>%1st</source>
        <comment>ordinal number</comment>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1nd</source>
        <comment>ordinal number</comment>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1rd</source>
        <comment>ordinal number</comment>
        <translation>%1.</translation>
    </message>
    <message>
        <source>%1th</source>
        <comment>ordinal number</comment>
        <translation>%1.</translation>
    </message>
    <message>
        <source>Failed to save custom sensor</source>
        <translation>Eigene Sensoren konnten nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Can not open file for write : %1</source>
        <translation>Datei kann nicht zum Schreiben geöffnet werden: %1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Load custom sensor file %1 failed at row %2 column %3 : %4</source>
        <translation>Laden der Datei mit eigenen Sensoren %1 fehlgeschlagen in Zeile %2, Spalte %3: %4</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>The custom sensor file %1 holds no sensor list: its root element is &lt;%2&gt;, not &lt;sensors_list&gt;. None of its sensors is loaded.</source>
        <translation>Die Datei der eigenen Sensoren %1 enthält keine Sensorliste: Ihr Wurzelelement ist &lt;%2&gt;, nicht &lt;sensors_list&gt;. Keiner ihrer Sensoren wird geladen.</translation>
    </message>
    <message>
        <source>Failed to load %1 sensor in the sensor list</source>
        <translation>Der %1 Sensor der Sensorliste konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>%1 more</source>
        <translation>%1 weitere</translation>
    </message>
    <message>
        <source>Failed to load %1 sensors in the sensor list: the %2</source>
        <translation>%1 Sensoren der Sensorliste konnten nicht geladen werden: der %2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <comment>the end of a list</comment>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>, </source>
        <comment>list separator</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>Some of its entries have names that cannot be written to an XML file again; they are left out when the file is written.</source>
        <translation>Einige ihrer Einträge haben Namen, die sich nicht wieder in eine XML-Datei schreiben lassen; sie werden beim Schreiben der Datei weggelassen.</translation>
    </message>
</context>
<context>
    <name>Vexo_UserFolder</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>The folder %1 cannot be created: %2
The settings, the custom sensors and the log of this session are not kept.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden: %2
Die Einstellungen, die eigenen Sensoren und das Protokoll dieser Sitzung werden nicht aufbewahrt.</translation>
    </message>
    <message>
        <source>the home folder&apos;s name is not valid in the system&apos;s encoding</source>
        <translation>der Name des Benutzerordners ist in der Zeichenkodierung des Systems nicht gültig</translation>
    </message>
</context>
<context>
    <name>Vexo_Xml</name>
    <message>
        <source>no input</source>
        <translation>keine Eingabe</translation>
    </message>
    <message>
        <source>the file is larger than %1 bytes</source>
        <translation>die Datei ist größer als %1 Byte</translation>
    </message>
    <message>
        <source>entity definitions are not allowed</source>
        <translation>Entity-Definitionen sind nicht erlaubt</translation>
    </message>
    <message>
        <source>entity %1 is not allowed</source>
        <translation>Entity %1 ist nicht erlaubt</translation>
    </message>
    <message>
        <source>elements are nested deeper than %1 levels</source>
        <translation>Elemente sind tiefer als %1 Ebenen verschachtelt</translation>
    </message>
    <message>
        <source>the file has more than %1 elements</source>
        <translation>die Datei hat mehr als %1 Elemente</translation>
    </message>
    <message>
        <source>extra content at the end of the document</source>
        <translation>zusätzlicher Inhalt am Ende des Dokuments</translation>
    </message>
    <message>
        <source>the document has no root element</source>
        <translation>das Dokument hat kein Wurzelelement</translation>
    </message>
    <message>
        <source>the program made a file it could not read again (line %1, column %2: %3); nothing was written</source>
        <translation>das Programm hat eine Datei erzeugt, die es nicht wieder lesen konnte (Zeile %1, Spalte %2: %3); nichts wurde geschrieben</translation>
    </message>
    <message>
        <source>the program made a file with a name that XML cannot carry (%1); nothing was written</source>
        <translation>das Programm hat eine Datei mit einem Namen erzeugt, den XML nicht tragen kann (%1); nichts wurde geschrieben</translation>
    </message>
</context>
<context>
    <name>Vexo_ZR2200Model</name>
    <message>
        <source>Output Voltage (mV)</source>
        <translation>Ausgangsspannung (mV)</translation>
    </message>
    <message>
        <source>Output Code </source>
        <translation>Ausgangscode </translation>
    </message>
    <message>
        <source>Oxygen (%)</source>
        <translation>Sauerstoff (%)</translation>
    </message>
    <message>
        <source>Current (uA)</source>
        <translation>Strom (uA)</translation>
    </message>
    <message>
        <source>Concentration (ppm)</source>
        <translation>Konzentration (ppm)</translation>
    </message>
    <message>
        <source>Current (nA)</source>
        <translation>Strom (nA)</translation>
    </message>
    <message>
        <source>Temperature (°C)</source>
        <translation>Temperatur (°C)</translation>
    </message>
    <message>
        <source>Please SHORT 2-wire jumper pins on the Evaluation Board
</source>
        <translation>Bitte die 2-Draht-Jumper auf dem Evaluation Board SCHLIESSEN,
</translation>
    </message>
    <message>
        <source>Please OPEN 2-wire jumper pins on the Evaluation Board
</source>
        <translation>Bitte die 2-Draht-Jumper auf dem Evaluation Board ÖFFNEN,
</translation>
    </message>
    <message>
        <source>Please check Evaluation Board documents
</source>
        <translation>Bitte die Unterlagen zum Evaluation Board beachten,
</translation>
    </message>
    <message>
        <source>to properly configure it for %1 %2 type sensor!
</source>
        <translation>um es richtig für den Sensortyp %1%2 einzustellen!
</translation>
    </message>
    <message>
        <source>Output at full scale (%1 %2): %3 V, inside the converter&apos;s span of %4 to %5 V</source>
        <translation>Ausgang bei Vollausschlag (%1 %2): %3 V, innerhalb des Wandlerbereichs von %4 bis %5 V</translation>
    </message>
    <message>
        <source>Output at full scale (%1 %2): %3 V, beyond the converter&apos;s span of %4 to %5 V: readings above %6 %2 saturate</source>
        <translation>Ausgang bei Vollausschlag (%1 %2): %3 V, außerhalb des Wandlerbereichs von %4 bis %5 V: Messwerte über %6 %2 gehen in die Sättigung</translation>
    </message>
    <message>
        <source>Cannot read BIAS (11h), sensor check WILL NOT work!</source>
        <translation>BIAS (11h) kann nicht gelesen werden, der Sensortest funktioniert NICHT!</translation>
    </message>
    <message>
        <source>Sensor check error!</source>
        <translation>Fehler beim Sensortest!</translation>
    </message>
    <message>
        <source>BIAS (11h) is locked, sensor check WILL NOT work!</source>
        <translation>BIAS (11h) ist gesperrt, der Sensortest funktioniert NICHT!</translation>
    </message>
    <message>
        <source>the register field %1 is missing</source>
        <translation>das Registerfeld %1 fehlt</translation>
    </message>
    <message>
        <source>the register fields %1 are missing</source>
        <translation>die Registerfelder %1 fehlen</translation>
    </message>
</context>
<context>
    <name>ZR2200</name>
    <message>
        <source>Sensor Check</source>
        <translation>Sensortest</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Stromaufnahme</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>The eval-kit does not support this configuration</source>
        <translation>Das Evaluation-Kit unterstützt diese Konfiguration nicht</translation>
    </message>
    <message>
        <source>Board configuration may be required ...</source>
        <translation>Board-Konfiguration eventuell nötig ...</translation>
    </message>
    <message>
        <source>Sensor parameter error!</source>
        <translation>Fehler in den Sensordaten!</translation>
    </message>
    <message>
        <source>Sensor sensitivity or gain is zero!

 Please check input settings and run again...</source>
        <translation>Empfindlichkeit des Sensors oder Verstärkung ist null!

 Bitte prüfen Sie die Eingaben und starten Sie erneut...</translation>
    </message>
    <message>
        <source>The chip&apos;s output at the sensor&apos;s full scale with the gain, zero level and reference in use, beside what the converter can read</source>
        <translation>Der Ausgang des Chips bei Vollausschlag des Sensors mit Verstärkung, Nullpegel und Referenz wie eingestellt, neben dem, was der Wandler lesen kann</translation>
    </message>
    <message>
        <source>Switch Device</source>
        <translation>Baustein wechseln</translation>
    </message>
    <message>
        <source>Save them before switching to the %1?</source>
        <translation>Sollen sie vor dem Wechsel zum %1 gespeichert werden?</translation>
    </message>
    <message>
        <source>The sensor %1 %2 is not in the sensor database of the %3; no sensor is selected now.</source>
        <translation>Den Sensor %1 %2 gibt es in der Sensordatenbank des %3 nicht; jetzt ist kein Sensor ausgewählt.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Usage: quorlin [options]
Evaluation program for the ZR2200 and ZR2202 sensor front ends.

Options:
  -h, --help     show this help and exit
  --version      show the program&apos;s version and exit
Other options are the toolkit&apos;s (for example -platform offscreen).

Environment:
  QUORLIN_EBDLL  the board library to load (default: libebdll.so beside the program)

Files: the log, settings and custom sensors are in ~/.Quorlin.
</source>
        <translation>Aufruf: quorlin [Optionen]
Evaluierungsprogramm für die Sensor-Frontends ZR2200 und ZR2202.

Optionen:
  -h, --help     diese Hilfe zeigen und beenden
  --version      die Version des Programms zeigen und beenden
Weitere Optionen sind die des Toolkits (zum Beispiel -platform offscreen).

Umgebung:
  QUORLIN_EBDLL  die zu ladende Board-Bibliothek (Vorgabe: libebdll.so neben dem Programm)

Dateien: Protokoll, Einstellungen und eigene Sensoren liegen in ~/.Quorlin.
</translation>
    </message>
    <message>
        <source>DISPLAY is not set</source>
        <translation>DISPLAY ist nicht gesetzt</translation>
    </message>
    <message>
        <source>cannot connect to display %1</source>
        <translation>keine Verbindung zum Display %1</translation>
    </message>
    <message>
        <source>quorlin: no display found (%1); to run without one: QT_QPA_PLATFORM=offscreen quorlin
</source>
        <translation>quorlin: kein Display gefunden (%1); ohne Display starten mit: QT_QPA_PLATFORM=offscreen quorlin
</translation>
    </message>
    <message>
        <source>quorlin: unknown option %1
</source>
        <translation>quorlin: unbekannte Option %1
</translation>
    </message>
    <message>
        <source>quorlin: unexpected argument %1
</source>
        <translation>quorlin: unerwartetes Argument %1
</translation>
    </message>
</context>
</TS>
