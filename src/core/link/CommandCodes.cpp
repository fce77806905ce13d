/*
 * Turns a framed code byte into a short readable name for traces. It keeps two separate tables,
 * one for codes the PC sends and one for replies from a board, because most reply codes reuse the
 * value of the request they answer. The caller picks the table with `fromBoard`. A code that has
 * no name in the chosen table gives an empty view.
 */
#include "core/link/CommandCodes.h"

namespace qz {

std::string_view FramedCodeName(std::uint8_t code, bool fromBoard)
{
    // The two tables must stay apart. For example, 0xF7 gives "board type" when fromBoard is true
    // and "connection request" when it is false.
    if (fromBoard) {
        switch (code) {
        case REPLY_SCRIPT_WORD: return "script word";
        case REPLY_LED_REPORT: return "LED report";
        case REPLY_MOTOR_REPORT: return "motor report";
        case REPLY_LED_DRIVER_BLOCK: return "LED driver status block";
        case REPLY_TIME: return "board time";
        // ACK (0xF0) and NAK (0xF1) answer any request, so they appear only in the board table.
        // Looking up 0xF0 in the PC table gives an empty name.
        case REPLY_ACK: return "ACK";
        case REPLY_NAK: return "NAK";
        case REPLY_DEVICE_STATUS: return "device status";
        case REPLY_API_LEVELS: return "API levels";
        case REPLY_FIRMWARE_VERSION: return "firmware version";
        case REPLY_SERIAL_NUMBER: return "serial number";
        case REPLY_BOARD_TYPE: return "board type";
        case REPLY_MEMORY_DUMP: return "memory dump line";
        // The empty view is how a caller tells an unknown code from a named one.
        default: return {};
        }
    }
    // This is the PC-to-board table. A new CMD_ code needs a case here, or its traces show no
    // name.
    switch (code) {
    case CMD_MOTOR: return "motor command";
    case CMD_RETRIEVE_SCRIPT: return "retrieve script";
    case CMD_STORE_SCRIPT_WORD: return "store script word";
    case CMD_RESET_SCRIPT: return "reset script";
    case CMD_START_SCRIPT: return "start script";
    case CMD_STORE_LEDS: return "store LED settings";
    case CMD_RETRIEVE_LEDS: return "retrieve LED settings";
    case CMD_HALT_SCRIPT: return "halt script";
    case CMD_SCRIPT_AUTO_START: return "script auto start";
    case CMD_LED: return "LED command";
    case CMD_STATUS_LED: return "status LED";
    case CMD_STORE_MOTORS: return "store motor settings";
    case CMD_RETRIEVE_MOTORS: return "retrieve motor settings";
    case CMD_LEDS_AUTO_START: return "LEDs auto start";
    case CMD_MOTOR_AUTO_START: return "motor auto start";
    case CMD_MOTOR_MASK: return "motor mask";
    case CMD_LED_DRIVER_STATUS: return "LED driver status request";
    case CMD_LED_DRIVER_TEST: return "LED driver LED test";
    case CMD_SYSTEM_RESET: return "system reset";
    case CMD_GET_TIME: return "get board time";
    case CMD_ENTER_FIRMWARE_UPDATE: return "enter firmware update mode";
    case CMD_BT_MODULE_UPDATE: return "Bluetooth module update";
    case CMD_FACTORY_RESET: return "factory reset";
    case CMD_GET_DEVICE_STATUS: return "get device status";
    case CMD_GET_API_LEVELS: return "get API levels";
    case CMD_GET_FIRMWARE_VERSION: return "get firmware version";
    case CMD_GET_SERIAL_NUMBER: return "get serial number";
    case CMD_SET_SERIAL_NUMBER: return "set serial number";
    case CMD_CONNECTION_REQUEST: return "connection request";
    case CMD_SET_TIME: return "set board time";
    case CMD_MEMORY_DUMP: return "memory dump request";
    case CMD_FLASH_TEST: return "flash test";
    case CMD_TEST_1: return "test 1";
    case CMD_TEST_2: return "test 2";
    case CMD_TEST_3: return "test 3";
    default: return {};
    }
}

}  // namespace qz
