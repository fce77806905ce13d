#pragma once

// Every code the tool and the boards exchange, defined once.
//
// Framed codes travel as the command byte of a 0xFF 0xFF … 0xFE packet over
// USB HID or the serial line. A reply carries the code of the request it
// answers, except ACK and NAK. Bootloader codes are byte 0 of a bare 64-byte
// HID report. Script instruction codes are the first field of a script
// command word.

#include <cstdint>
#include <string_view>

namespace qz {

// ---- framed, PC to board ------------------------------------------------
inline constexpr std::uint8_t CMD_MOTOR = 0x20;                  // 4 bytes, no reply
inline constexpr std::uint8_t CMD_RETRIEVE_SCRIPT = 0x22;        // 1 byte 0, one 0x22 reply per word
inline constexpr std::uint8_t CMD_STORE_SCRIPT_WORD = 0x23;      // 4, 5 or 8 bytes, ACK or NAK
inline constexpr std::uint8_t CMD_RESET_SCRIPT = 0x24;           // 1 byte 0
inline constexpr std::uint8_t CMD_START_SCRIPT = 0x25;           // 1 byte 0
inline constexpr std::uint8_t CMD_STORE_LEDS = 0x28;             // 1 byte 0
inline constexpr std::uint8_t CMD_RETRIEVE_LEDS = 0x29;          // 1 byte 0, 0x29 LED reports
inline constexpr std::uint8_t CMD_HALT_SCRIPT = 0x2A;            // 1 byte 0
inline constexpr std::uint8_t CMD_SCRIPT_AUTO_START = 0x2E;      // 1 byte: 1 enable, 0 disable
inline constexpr std::uint8_t CMD_LED = 0x30;                    // 4 bytes, no reply
inline constexpr std::uint8_t CMD_STATUS_LED = 0x31;             // 1 byte: 1 on, 0 off
inline constexpr std::uint8_t CMD_STORE_MOTORS = 0x32;           // 1 byte 0
inline constexpr std::uint8_t CMD_RETRIEVE_MOTORS = 0x33;        // 1 byte 0, 0x33 reports
inline constexpr std::uint8_t CMD_LEDS_AUTO_START = 0x34;        // 1 byte: 1 enable, 0 disable
inline constexpr std::uint8_t CMD_MOTOR_AUTO_START = 0x35;       // 1 byte: 1 enable, 0 disable
inline constexpr std::uint8_t CMD_MOTOR_MASK = 0x36;             // 1 byte: 1 on, 0 off
inline constexpr std::uint8_t CMD_LED_DRIVER_STATUS = 0x41;      // 1 byte 0, six 0x41 blocks
inline constexpr std::uint8_t CMD_LED_DRIVER_TEST = 0x45;        // 1 byte
inline constexpr std::uint8_t CMD_SYSTEM_RESET = 0xE9;           // 1 byte 0
inline constexpr std::uint8_t CMD_GET_TIME = 0xEA;               // 1 byte 0, 0xEA reply
inline constexpr std::uint8_t CMD_ENTER_FIRMWARE_UPDATE = 0xEC;  // 1 byte 0, board restarts in its bootloader
inline constexpr std::uint8_t CMD_BT_MODULE_UPDATE = 0xEE;       // 1 byte 0
inline constexpr std::uint8_t CMD_FACTORY_RESET = 0xEF;          // 1 byte 0
inline constexpr std::uint8_t CMD_GET_DEVICE_STATUS = 0xF2;      // 1 byte 0, 0xF2 reply
inline constexpr std::uint8_t CMD_GET_API_LEVELS = 0xF3;         // 1 byte 0, 0xF3 reply
inline constexpr std::uint8_t CMD_GET_FIRMWARE_VERSION = 0xF4;   // 1 byte 0, 0xF4 reply
inline constexpr std::uint8_t CMD_GET_SERIAL_NUMBER = 0xF5;      // 1 byte 0, 0xF5 reply
inline constexpr std::uint8_t CMD_SET_SERIAL_NUMBER = 0xF6;      // 8 bytes
inline constexpr std::uint8_t CMD_CONNECTION_REQUEST = 0xF7;     // 1 byte 0, 0xF7 reply (board type)
inline constexpr std::uint8_t CMD_SET_TIME = 0xF8;               // 7 or 3 bytes by model
inline constexpr std::uint8_t CMD_MEMORY_DUMP = 0xF9;            // 4 bytes, 0xF9 dump lines
inline constexpr std::uint8_t CMD_FLASH_TEST = 0xFA;             // 1 byte: dump source
inline constexpr std::uint8_t CMD_TEST_1 = 0xFB;                 // 1 byte 0
inline constexpr std::uint8_t CMD_TEST_2 = 0xFC;                 // 1 byte 0
inline constexpr std::uint8_t CMD_TEST_3 = 0xFD;                 // 1 byte 0

// ---- framed, board to PC --------------------------------------------------
inline constexpr std::uint8_t REPLY_SCRIPT_WORD = 0x22;       // 4, 5 or 8 bytes by model
inline constexpr std::uint8_t REPLY_LED_REPORT = 0x29;        // LED index, brightness, style, feature
inline constexpr std::uint8_t REPLY_MOTOR_REPORT = 0x33;      // decoded like an LED report
inline constexpr std::uint8_t REPLY_LED_DRIVER_BLOCK = 0x41;  // chip, block, 24 register bytes
inline constexpr std::uint8_t REPLY_TIME = 0xEA;              // tag, s, min, h [, ignored, day, month, year]
inline constexpr std::uint8_t REPLY_ACK = 0xF0;
inline constexpr std::uint8_t REPLY_NAK = 0xF1;
inline constexpr std::uint8_t REPLY_DEVICE_STATUS = 0xF2;     // ConfigONE, ConfigTWO, memory hi, lo
inline constexpr std::uint8_t REPLY_API_LEVELS = 0xF3;        // firmware API, BTLE API
inline constexpr std::uint8_t REPLY_FIRMWARE_VERSION = 0xF4;  // major, minor [, date 2, build 3]
inline constexpr std::uint8_t REPLY_SERIAL_NUMBER = 0xF5;     // text
inline constexpr std::uint8_t REPLY_BOARD_TYPE = 0xF7;        // ignored byte, board type text
inline constexpr std::uint8_t REPLY_MEMORY_DUMP = 0xF9;       // 16 memory bytes

// Tags of the board time reply.
inline constexpr std::uint8_t TIME_TAG_TIME_ONLY = 0x18;
inline constexpr std::uint8_t TIME_TAG_WITH_DATE = 0x32;

// Sources of a memory dump request (first payload byte of CMD_MEMORY_DUMP).
inline constexpr std::uint8_t DUMP_SOURCE_EEPROM = 0x40;
inline constexpr std::uint8_t DUMP_SOURCE_FLASH = 0x41;  // PIC flash, also the script area
inline constexpr std::uint8_t DUMP_SOURCE_EXTERNAL = 0x42;

// ---- PIC USB HID bootloader (bare 64-byte reports) -----------------------
inline constexpr std::uint8_t BOOT_QUERY = 0x02;
inline constexpr std::uint8_t BOOT_ERASE = 0x04;
inline constexpr std::uint8_t BOOT_PROGRAM = 0x05;
inline constexpr std::uint8_t BOOT_PROGRAM_COMPLETE = 0x06;
inline constexpr std::uint8_t BOOT_GET_DATA = 0x07;
inline constexpr std::uint8_t BOOT_RESET = 0x08;
inline constexpr std::uint8_t BOOT_EXTENDED_QUERY = 0x0C;

inline constexpr std::uint16_t BOOTLOADER_VID = 0x04D8;
inline constexpr std::uint16_t BOOTLOADER_PID = 0x003C;

// ---- script instruction codes ---------------------------------------------
inline constexpr std::uint8_t SCRIPT_CMD_NULL = 0x00;
inline constexpr std::uint8_t SCRIPT_CMD_HEADER = 0x5F;  // editor's line 0 only, never sent
inline constexpr std::uint8_t SCRIPT_CMD_STOP = 0x70;
inline constexpr std::uint8_t SCRIPT_CMD_RESTART = 0x80;
inline constexpr std::uint8_t SCRIPT_CMD_MOTOR_LED = 0x90;    // 32-bit form
inline constexpr std::uint8_t SCRIPT_CMD_WAIT32 = 0xA0;       // 32-bit form
inline constexpr std::uint8_t SCRIPT_CMD_LED_PATTERN = 0xC0;  // 32-bit form
inline constexpr std::uint8_t SCRIPT_CMD_LED_PULSE = 0xD0;    // 32-bit form
inline constexpr std::uint8_t SCRIPT_CMD_LED = 0xE1;
inline constexpr std::uint8_t SCRIPT_CMD_SENSOR = 0xE2;
inline constexpr std::uint8_t SCRIPT_CMD_MOTOR = 0xEB;
inline constexpr std::uint8_t SCRIPT_CMD_WAIT = 0xEC;
inline constexpr std::uint8_t SCRIPT_CMD_EMPTY = 0xFF;

// A short name for a framed code as the PC sends it ("connection request"),
// or for a reply when fromBoard is set. Used by traces; empty when unknown.
std::string_view FramedCodeName(std::uint8_t code, bool fromBoard);

}  // namespace qz
