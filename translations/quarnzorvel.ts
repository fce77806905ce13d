<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" sourcelanguage="en">
<context>
    <name>qz::BoardOperation</name>
    <message>
        <source>the board was disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the serial port was lost (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no board is connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the serial port was lost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the board was unplugged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 failed: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the board cannot be reached</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::BootFaults</name>
    <message>
        <source>unplug the board and plug it in again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bootloader device is gone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The request could not be sent to the bootloader; %1 and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No reply from the bootloader within %1 ms.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bootloader reports 0 bytes per address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bootloader reports a program memory that ends before it starts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bootloader reports packets of %1 bytes, more than a report can carry (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bootloader reports packets of %1 bytes, too small for one program word.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bootloader reports packets of %1 bytes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Nothing was erased or written. Reset the board and try again; if this repeats, its bootloader does not work with this tool.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 The board cannot be read back. Reset the board and try again; if this repeats, its bootloader does not work with this tool.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bootloader sent an unusable reply while reading back address %1; the read-back stopped. Try again; if this repeats, %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bootloader did not answer while reading back address %1 (no reply within %2 ms); the read-back stopped. Check the USB cable and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bootloader did not confirm the erase (no reply within %1 ms); nothing was programmed. Try again; if this repeats, %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::Bootloader</name>
    <message>
        <source>Sending Bootloader Query Command...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bootloader Query failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending Extended Query Command...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bootloader Extended Query Failed1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase Device...Please be patient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Erase Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Device...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Reset Failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bootloader reply %1 at %2 dropped: it does not answer the request waiting (%3).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::Connection</name>
    <message>
        <source>Another serial port was chosen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was unplugged during the connection handshake.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial port %1 is not open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 unplugged</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::DebugCommands</name>
    <message>
        <source>System RESET</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BT Mod UPDATE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test #1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test #2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test #3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Device is connected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::DeviceHold</name>
    <message>
        <source>another program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (process %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in use by </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::DeviceInfoText</name>
    <message>
        <source>-----&gt; DEVICE INFO &lt;-----</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Packet Data Field Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bytes Per Address:     </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version Flag:          </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory Type:           </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address start:         </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address length:        </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-----&gt; Extended DEVICE INFO &lt;-----</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bootloader Size:       </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application Version:   </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signature Address:     </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signature Value:       </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase Page Size:       </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Config%1L Mask:         </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Config%1H Mask:         </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::DeviceStatus</name>
    <message>
        <source>The Firmware API Level must be at least %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>API Level: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BTLE Level: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Bluetooth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Ver: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Date: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Build Number: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect Zorvel Device to begin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware upgrade started</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::FirmwareUpgrade</name>
    <message>
        <source>Firmware upgrade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bootloader left the USB bus during %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; nothing was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; the new firmware was written but not verified. Plug the board in again and verify it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; the board&apos;s firmware is incomplete. Plug the board in again (it should start in its bootloader) and run the upgrade again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leaving the bootloader: the board is told to restart with its present firmware.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board stays in its bootloader; run the upgrade again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The HEX file was rejected at line %1; the board was not touched.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The HEX file holds no data; the board was not touched.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board is already running its bootloader.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No board is connected by USB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The firmware update request could not be sent to the board.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board restarts in its bootloader...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time-out: the bootloader did not appear within %1 ms.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bootloader did not answer its query.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bootloader did not answer its extended query.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bootloader&apos;s memory could not be used: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The HEX file holds nothing for this board&apos;s memory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bad parameters specified when calling Program() function.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase failed; the board stays in its bootloader. Run the upgrade again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program failed; the board stays in its bootloader with incomplete firmware. Run the upgrade again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program Complete!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify failed: the board does not hold this file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify failed; the board stays in its bootloader. Run the upgrade again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new firmware was verified, but the reset request could not be sent; unplug the board and plug it in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware upgrade complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify passed; the board runs its new firmware.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time-out: the board did not come back within %1 ms.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> The new firmware was verified; unplug the board and plug it in again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> The board stays in its bootloader.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board restarted with its present firmware.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> The board restarted with its present firmware.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> The board was told to restart but did not come back within %1 ms; unplug it and plug it in again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::GetTimeOperation</name>
    <message>
        <source>Get Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>waiting for the board&apos;s time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the board did not send its time within %1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the board&apos;s clock reads no valid time (hours %1, minutes %2, seconds %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Board time: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, date: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::Handshake</name>
    <message>
        <source>connection request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>serial number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>firmware version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>API levels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>device status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection handshake</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to connect to device!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::HidLink</name>
    <message>
        <source>vendor %1, product %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> plugged in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> unplugged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 at %2 is %3; it is taken when that program lets it go</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Access denied to %1 (%2) at %3: grant access with a udev rule (zorvel udev-rules)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open %1 (%2) at %3: access denied. On Linux the packaged udev rule %4 lets the user at the desktop open the bootloader and the boards of the shipped settings. For boards configured with other identifiers, run &quot;zorvel udev-rules &gt; 70-zorvel.rules&quot;, install the file as %5, run &quot;sudo udevadm control --reload-rules&quot; and plug the board in again. The rule for this device: %6</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::HidapiBackend</name>
    <message>
        <source>access denied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no such device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the device could not be opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open HID device %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the HID library could not be initialised</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::HidapiDevice</name>
    <message>
        <source>read failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::LedDriverCommands</name>
    <message>
        <source>The LED driver status is read from USB boards only; the connected board uses a serial port. Nothing was sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No USB board is connected: nothing was sent.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::LedDriverDisplay</name>
    <message>
        <source>LED Ctrl:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED Current:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED PWM:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED Fault:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ratiometric:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED On/Off:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Config:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General Fault:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I/O Ctrl:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Misc_1:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Misc_2:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PWM Config:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gain Ctrl:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Engine PC:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eng Mapping:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eng Program Start:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eng Status:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eng Var A:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Master Fader:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Master PWM Fader:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mem Page Select:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Variable D:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eng Ctrl:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Controller Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Engine Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LP55231 Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LP5569 Status</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::LedScriptInfo</name>
    <message>
        <source>Always </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeat </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sawtooth </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Triangle </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Steady</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Burst1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cycle1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pulse1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Burst2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cycle2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pulse2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RGBW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Burst</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cycle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pulse</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::LogFile</name>
    <message>
        <source>it is a symbolic link, which is not followed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::MainMenuCommands</name>
    <message>
        <source>No Device is connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device was disconnected, please reconnect!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Device is connecete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware upgrade of RS232 devices is not allowed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This will place the Device Controller in the Firmware Update mode</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::Operation</name>
    <message>
        <source>%1 cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cancelled during %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time-out: %1 within %2 ms.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::PanelProfile</name>
    <message>
        <source>Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LEDs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Store LEDs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retrieve LEDs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status LED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set LEDs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset LEDs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Motors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Motors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Store Motors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retrieve Motors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Script1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Script2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Script3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Store</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AutoStart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set LEDS</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ProfileFile</name>
    <message>
        <source>a NUL byte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a NUL character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>text that is not valid %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a byte that is not UTF-8 in a file that holds UTF-8 text (written in two encodings?)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a byte that is not UTF-8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is %2 bytes long, more than such a file can be (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a section name without its closing bracket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file ends in half a UTF-16 character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be written in the file&apos;s encoding, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a line break or a NUL character cannot be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be written as a key of this file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be written as a section of this file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>written, it would hold bytes that are not UTF-8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>written, it would hold UTF-8 text beside bytes that are not UTF-8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>written, it would read as %1, not %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>written, it would end in half a UTF-16 character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>written, it would be damaged at line %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>written, it would hold %1 entries instead of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>written, &quot;%1&quot; of [%2] would read &quot;%3&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is damaged at %2; it was left as it is</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was left as it is: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ProgramRegion</name>
    <message>
        <source>Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program Device...Please be patient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bad parameters specified when calling Program() function.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error during program sending packet with address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending program complete data packet to skip a packet with address: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error during program sending packet with address: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bootloader did not take a Program complete request; the board&apos;s program memory is incomplete. Run Program again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipping all 0xFF with address: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done.....final program complete already sent for this region.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending final program complete command for this region.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 program requests could not be sent; the board&apos;s program memory is incomplete. Run Program again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::QtSerialPortBackend</name>
    <message>
        <source>the port does not exist (is the device plugged in?)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>access denied, or the port is in use by another program (on Linux the user must be allowed to use serial ports, usually as a member of the group dialout)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the port is already open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simulated %1 (zorvel-sim)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open serial port %1: it is %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open serial port %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the line cannot be read any more (was the device unplugged?)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial port %1 failed: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ReadBack</name>
    <message>
        <source>Read-back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error, bad parameters provided to call of GetData()</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloaded PIC Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending Get Data Command...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get Data Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get Data reply with %1 data bytes at address %2; read-back stopped.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ReplyInterpreter</name>
    <message>
        <source>Unknown Packet Processed (UPP) </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NAK Received</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ACK Received</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Board Type: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unrecognized  system</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ScriptBoardOps</name>
    <message>
        <source>Script Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Script Started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Script Stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Start is ENABLED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Start is DISABLED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to store script!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Script stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Script Retrieved</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ScriptDocument</name>
    <message>
        <source>Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Script - </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The retrieved script does not fit this editor (%1): %2 of its words were dropped, so the editor shows it incomplete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board sent script words that do not fit this editor (%1); they were dropped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid time: a script starts at 0.0 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid time: a script line&apos;s time is 0.0 to %2 seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>they are of another board&apos;s script form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1 of them holds what this editor cannot make</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The lines cannot be pasted here: %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ScriptDocumentQZ2</name>
    <message>
        <source>The script file &quot;%1&quot; has more lines than this editor can take (%2); nothing was loaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A retrieved script word of %1 bytes was ignored; this board&apos;s words have 8.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ScriptEditorProfile</name>
    <message>
        <source>Motor/LED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait Event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Script</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ScriptFile</name>
    <message>
        <source>The script file &quot;%1&quot; does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder, not a script file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The script file &quot;%1&quot; cannot be opened: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The script file &quot;%1&quot; cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The script file &quot;%1&quot; cannot be created: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The script file &quot;%1&quot; cannot be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ScriptLineSummary</name>
    <message>
        <source>off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reverse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>brake</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>blue LED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>red LED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>green LED</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ScriptLoadReport</name>
    <message>
        <source>1 word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>word </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>words </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes are left after the last whole %2-byte word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 with an instruction code a %2 script does not use (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a %1 script file: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be shown as lines and will not be saved back (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 after the script&apos;s end line (from word %2) was not loaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 after the script&apos;s end line (from word %2) were not loaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The script file &quot;%1&quot; is %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The script file &quot;%1&quot; was not loaded whole.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ScriptMessages</name>
    <message>
        <source>No memory left, you must delete commands!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no line to delete: the script holds only its working line.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The script already holds the %1 lines this editor can take; delete lines first.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ScriptRequestOperation</name>
    <message>
        <source>Reset Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the board cannot be reached</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ScriptRetrieveOperation</name>
    <message>
        <source>Retrieve Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>waiting for the script&apos;s words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Script retrieved: %1 words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retrieve Script ended: the board sent no script word within %1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retrieve Script ended: %1 words arrived but no end word within %2 s; the script was not rebuilt</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ScriptStoreOperation</name>
    <message>
        <source>storing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>storing again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>waiting for late answers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Store Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the script holds a word of %1 bytes; this board stores %2-byte words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the board answered late again after the store was restarted, so it may hold a word twice; store the script again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Script stored (stored a second time after a word had to be sent again)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the board refused %1 and did not answer %2 of %3 words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the board did not answer %1 of %2 words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the board refused %1 of %2 words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; it does not hold the script as composed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Store Script cancelled after %1 of %2 words</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ScriptTimeline</name>
    <message>
        <source>Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Style %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brake</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blue LED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red LED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green LED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensor #%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::SerialLink</name>
    <message>
        <source>Cannot open serial port %1: no serial ports are available</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::SerialNumberList</name>
    <message>
        <source>its folder cannot be written (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its folder cannot be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no board model to draw a serial number for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial number list &quot;%1&quot; cannot be written: its folder does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial number list &quot;%1&quot; is in use by another station; try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial number list &quot;%1&quot; cannot be locked: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial number list: %1; no number was drawn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial number list &quot;%1&quot; is damaged at %2; correct it. No number was drawn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial number list &quot;%1&quot; is damaged at line %2: a section name with a character that is not plain ASCII; correct it. No number was drawn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial number list &quot;%1&quot;: &quot;Next&quot; of section %2 is not a number (&quot;%3&quot;, line %4); no number was drawn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial number list &quot;%1&quot; gives %2 for section %3, which is not a serial number of %4 ASCII characters; correct &quot;Header&quot; or &quot;Next&quot; there. No number was drawn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial number list &quot;%1&quot; records %2 as assigned already (line %3), but &quot;Next&quot; of section %4 gives it again; correct &quot;Next&quot; there. No number was drawn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The serial number list &quot;%1&quot; cannot take the new entries: %2. No number was drawn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1; no number was drawn</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::SerialNumberText</name>
    <message>
        <source>Serial Number is not correct format</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::SerialNumberWriteOperation</name>
    <message>
        <source>Set S/N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Device is connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>waiting for the serial number list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial number %1 sent to the board</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::SerialPortDialog</name>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial Port Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>or type a device path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick a listed port, or type the port&apos;s name or device path (for example /dev/serial/by-id/...)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baud Rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning COM Ports...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a COM Port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No COM PORTS were found!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::SetTimeOperation</name>
    <message>
        <source>Set Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>waiting for the next minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the PC clock did not reach the next minute within %1 s; the time was not sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Board time set to %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::Settings</name>
    <message>
        <source>Settings file %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings file %1 is damaged at %2: it is read up to what it holds there, and nothing will be stored in it until it is corrected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting &quot;HID Count&quot; is not a number (&quot;%1&quot;); 1 is used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting &quot;HID Count&quot; is %1; only %2 model slots exist, %2 is used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting &quot;HID Count&quot; is %1; 0 is used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting &quot;%1&quot; is not a decimal product identifier (&quot;%2&quot;); slot %3 is not configured</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting &quot;%1&quot; is not a decimal vendor identifier (&quot;%2&quot;); slot %3 is not configured</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is damaged at %2; no copy of it was made</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;HEX File Dir&quot; was not stored in %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::SettingsRequestOperation</name>
    <message>
        <source>the board cannot be reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>waiting for the board&apos;s reports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the board sent no settings within %1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the board reported %2 settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::StatusLabels</name>
    <message>
        <source>API Level:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BTLE API Level:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Ver:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Build Number:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::StoredSettings</name>
    <message>
        <source>LEDS Auto Start is ENABLED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LEDs Auto Start is DISABLED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motor Auto Start is ENABLED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motor Auto Start is DISABLED</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::TimelinePainter</name>
    <message>
        <source>LED %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motor %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1 at %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (stamped %1, already passed)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> %1 %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, sensor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait for %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Script</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::UpgradeCommands</name>
    <message>
        <source>Device bootloader connection FAILED!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bootloader reports no program memory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The bootloader reports more memory (%1 bytes) than this tool can hold.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device bootloader connected...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Query</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extended query</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Check the USB cable; to try again, close this window and choose Options &gt; Firmware Upgrade in the main window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>program memory outside the first program region</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not programmed: %1 from the HEX file. Only program memory is written and verified.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase Complete!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file selected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beginning verify, please wait.....</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify failed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed at address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify passed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 byte differs, at %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes differ, from %2 to %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> The first %1 are listed above</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; %1 lists them all.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Must select a hex file first!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bad parameters specified when calling Program() function.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program Complete!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> No device info.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extended Device Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to retrieve Ext Device info!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The board did not restart: its bootloader is still attached after %1 ms. Unplug the board and plug it in again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::UpgradeController</name>
    <message>
        <source>%1 was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 failed: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify passed!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file selected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The HEX folder was not stored in the settings file: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::UpgradePhase</name>
    <message>
        <source>check the HEX file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>enter bootloader</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wait for the bootloader</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>query</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>extended query</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>erase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>verify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wait for the board</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::WordFormDocument</name>
    <message>
        <source>%1 has more lines than this editor can take (%2); nothing was loaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The script file &quot;%1&quot; holds %2 words; this editor holds at most %3. Nothing was loaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The script file &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The retrieved script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A retrieved script word of %1 bytes was ignored; this board&apos;s words have %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::AppController</name>
    <message>
        <source>Serial port lost: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be used (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No log file can be written: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; the log is written to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QuarnZorvel %1

Controls, scripts and upgrades the Zorvel controller boards.

Qt %2 (built with %3)
hidapi %4

Licence: MIT (Expat). The program is provided as is, without warranty of any kind.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About QuarnZorvel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A firmware upgrade command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is still running. Stop it and quit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 are still running. Stop them and quit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quitting</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::CommandWindow</name>
    <message>
        <source>Command Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set S/N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S/N fm Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test Functions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash Memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory Dump</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Controls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motor Mask</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED Driver Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ScriptFiles (*.spt *.SPT)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Script File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Script Files (*.spt)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::ControlPanelWindow</name>
    <message>
        <source>closing the editor</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::FeatureCheckList</name>
    <message>
        <source>Always ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeat ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sawtooth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::FeatureField</name>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::FirmwareUpgradeWindow</name>
    <message>
        <source>Firmware Upgrade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop the running command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extended Device Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset PIC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close this window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is running (%2). Stop it and %3?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>starting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reset the board</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::HelpWindow</name>
    <message>
        <source>Quarn Controller Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;h2&gt;Help is not available&lt;/h2&gt;&lt;p&gt;The help page &lt;code&gt;%1&lt;/code&gt; was not found. Reinstall the program to restore it.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::HexFileDialog</name>
    <message>
        <source>New HEX File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HEX Files (*.HEX)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::LedDriverStatusWindow</name>
    <message>
        <source>UpdateStatus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED Test</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::MainWindow</name>
    <message>
        <source>Quarn Control Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zorvel Device Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options Available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MP3 Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flash Drive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>API Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Upgrade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non USB Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Control Panels	F10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command Window	F12</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help	F1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About QuarnZorvel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::ModelPanel</name>
    <message>
        <source>Version: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motor OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motor ON</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::ModelWindows</name>
    <message>
        <source>Script</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::PanelBoardActions</name>
    <message>
        <source>The request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for the next minute to set the board&apos;s clock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for the next minute to set the board&apos;s clock: %1 s to go</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::PanelControls</name>
    <message>
        <source>% value, 0 to 100</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motor %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motor ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motor Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motor Reverse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motor Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Features</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::ScriptBoardActions</name>
    <message>
        <source>%1 is still running; the request was not sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storing the script on the board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retrieving the script from the board</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::ScriptEditorForm</name>
    <message>
        <source>The Quarn Controller II editor keeps its scripts in files; it does not exchange them with the board.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Script File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Script File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Script Files (*.spt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deletes the current line (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Script Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Store Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retrieve Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 is not connected; this comes back when one is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>closing the editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The script has changes that were not saved; %1 would lose them. Save the script first?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>retrieving the board&apos;s script</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>loading a script file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The script file &quot;%1&quot; was not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert After</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut Lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste Lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Lines Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Lines Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to time (s):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The first line at this time or later (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Script from the Board</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The clipboard holds no script lines of the %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a time in seconds.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::ScriptEditorLayout</name>
    <message>
        <source>Blue LED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red LED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green LED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensor #1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensor #2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensor #3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensor #4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AutoStart</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::ScriptLedPanel</name>
    <message>
        <source>LED </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quarn Controller II scripts keep each LED&apos;s brightness only: the board&apos;s script words have no place for a style.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::ScriptLinePanel</name>
    <message>
        <source>Instruction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait Event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert After</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line Number: 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Lines: 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory Left: 64</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line Number: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Lines: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memory Left: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::ScriptMotorPanel</name>
    <message>
        <source>Motor %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reverse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brake</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motor Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>% value, 0 to 100</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input  Active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Sensor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motor Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::ScriptOverviewModel</name>
    <message>
        <source>Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time (s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instruction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What it does</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::SingleInstance</name>
    <message>
        <source>another QuarnZorvel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (process %2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::TimelineView</name>
    <message>
        <source>Timeline of the script: wheel or + and - zoom, drag or Shift+wheel pans, a click chooses the line</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>qz::ui::UpgradeConsoleView</name>
    <message>
        <source>the log file %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
