#!/usr/bin/env python3
"""Writes the seed inputs of every fuzz target into fuzz/corpus/<target>/.

Seeds are small, well-formed examples of each input surface; the fuzzer
mutates them. Inputs that ever made an entry fail are kept beside them
(named crash-*); this script never touches those.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "seed-" + name), "wb") as f:
        f.write(bytes(data))


# ---- receive path: model byte, then chunks (header: length - 1 in bits 0-5)
def frame(code, payload):
    return bytes([0xFF, 0xFF, code, len(payload)]) + bytes(payload) + b"\xFE"


def chunks(data, size):
    out = bytearray()
    for i in range(0, len(data), size):
        part = data[i:i + size]
        out.append(len(part) - 1)
        out += part
    return out


def usb(data):
    return data + bytes(64 - len(data) % 64 if len(data) % 64 else 0)


MODELS = {"none": 0, "quarn1": 1, "quarn2": 2, "glenk1": 3, "quarn3": 4, "glenk2": 5}
handshake = (frame(0xF7, b"\x00Quarn Ctrl 2") + frame(0xF5, b"VN090001") + frame(0xF4, [1, 5, 0, 10, 1, 2, 3])
             + frame(0xF3, [3, 1]) + frame(0xF2, [0x81, 0x02, 0x01, 0x00]))
write("receive_path", "handshake-usb", bytes([MODELS["quarn2"]]) + chunks(usb(handshake), 64))
write("receive_path", "handshake-serial-bytewise", bytes([MODELS["quarn3"]]) + chunks(handshake, 1))
text = b"Quarn Controller III ready\r\nLED test\nmotor 1 on\n\r\r\n" + b"A" * 700 + b"\r"
write("receive_path", "text-lines", bytes([MODELS["glenk2"]]) + chunks(text, 17))
words = {
    "quarn1": frame(0x22, [0x90, 0x00, 0x00, 0x11]) + frame(0x22, [0x70, 0x01, 0x00, 0x00]),
    "quarn2": frame(0x22, [0xE1, 0x00, 0x00, 0x01, 0, 0, 0x80, 0xFF]) + frame(0x22, [0x70, 0, 0x10, 0, 0, 0, 0, 0]),
    "quarn3": frame(0x22, [0xE1, 0x00, 0x03, 0x01, 0xFF]) + frame(0x22, [0x70, 0x01, 0x40, 0, 0]),
    "glenk1": frame(0x22, [0xE1, 0, 0, 0x21, 0x11, 0x11, 0x80, 0xFF]) + frame(0x22, [0xFF] * 8),
    "glenk2": frame(0x22, [0xE1, 0x00, 0x06, 0x01, 0x40]) + frame(0x22, [0x80, 0, 0x20, 0, 0]),
}
for model, data in words.items():
    write("receive_path", "script-words-" + model, bytes([MODELS[model]]) + chunks(usb(data), 64))
replies = (frame(0x29, [2, 128, 1, 0]) + frame(0x33, [20, 255, 9, 15]) + frame(0x41, [0, 5] + list(range(24)))
           + frame(0xEA, [0x18, 0x1E, 0x2D, 0x0E]) + frame(0xEA, [0x32, 1, 2, 3, 0, 15, 6, 25])
           + frame(0xF9, list(range(16))) + frame(0xF0, [0]) + frame(0xF1, [0]) + frame(0xF6, []))
write("receive_path", "replies", bytes([MODELS["quarn1"] | 0x80]) + chunks(replies, 40))
broken = (b"\xFF\xFF\xFF\xF0\x01\x00\xFE" + b"\xFF" + frame(0xF4, [1]) + b"\xFF\xFF\x22\x00\xFE"
          + bytes(range(256)))
write("receive_path", "broken-frames", bytes([MODELS["quarn3"]]) + chunks(broken, 9))
stale = bytearray([MODELS["quarn2"]]) + bytes([0x02]) + b"\xFF\xFF\xF7" + bytes([0x40 | 0x05]) + frame(0xF0, [0])
write("receive_path", "stale-frame", stale)


# ---- HEX import: layout byte, small block byte, then the file
def record(rtype, address, data):
    body = bytes([len(data), (address >> 8) & 0xFF, address & 0xFF, rtype]) + bytes(data)
    check = (-sum(body)) & 0xFF
    return (":" + (body + bytes([check])).hex().upper()).encode()


def hexfile(lines, end=b"\r\n"):
    return end.join(lines) + end


pic18 = [record(4, 0, b"\x00\x00"), record(0, 0x0800, range(16)), record(0, 0x0810, [0xAA] * 32),
         record(4, 0, b"\x00\xF0"), record(0, 0x0000, [1, 2, 3, 4]),
         record(4, 0, b"\x00\x30"), record(0, 0x0000, [0x11, 0x22]), record(1, 0, b"")]
write("hex_import", "pic18-crlf", b"\x00\x05" + hexfile(pic18))
write("hex_import", "pic18-lf", b"\x04\x01" + hexfile(pic18, b"\n"))
write("hex_import", "pic18-cr", b"\x08\x02" + hexfile(pic18, b"\r"))
pic24 = [record(2, 0, b"\x00\x00"), record(0, 0x0800, range(8)), record(4, 0, b"\x01\xF0"),
         record(0, 0x0000, [0, 0, 0, 0]), record(1, 0, b"")]
write("hex_import", "pic24", b"\x01\x07" + hexfile(pic24))
write("hex_import", "from-zero", b"\x02\x0B" + hexfile([record(0, 0, range(16)), record(0, 0x1000, [5]),
                                                         record(1, 0, b"")]))
bad = [record(0, 0x0800, [1, 2]), b":0408000001020304F0", b"garbage", b":10080000" + b"ZZ" * 16 + b"00"]
write("hex_import", "bad-lines", b"\x00\x03" + hexfile(bad))
write("hex_import", "overlong", b"\x00\x1E" + b":" + b"0" * 5000 + b"\n" + record(0, 0x800, [1]) + b"\n")
write("hex_import", "outside", b"\x0C\x04" + hexfile([record(4, 0, b"\x12\x34"), record(0, 0, range(20)),
                                                        record(1, 0, b"")]))


# ---- bootloader replies: query (64 bytes), extended query (64 bytes)
def query(psize, bpa, regions, version=2):
    r = bytearray(64)
    r[0], r[1], r[2] = 0x02, psize, bpa
    at = 3
    for rtype, start, length in regions:
        r[at] = rtype
        r[at + 1:at + 5] = struct.pack("<I", start)
        r[at + 5:at + 9] = struct.pack("<I", length)
        at += 9
    if at < 57:
        r[at] = 0xFF
    r[57] = version
    return bytes(r)


def extended():
    r = bytearray(64)
    r[0] = 0x0C
    r[1:3] = struct.pack("<H", 0x0800)
    r[3:5] = struct.pack("<H", 0x0105)
    r[5:9] = struct.pack("<I", 0x300000)
    r[9:11] = struct.pack("<H", 0x1234)
    r[11:15] = struct.pack("<I", 64)
    r[15:29] = bytes(range(1, 15))
    return bytes(r)


write("boot_replies", "pic18", query(56, 1, [(1, 0x800, 0x7800), (2, 0xF00000, 0x100), (3, 0x300000, 0x0E)])
      + extended())
write("boot_replies", "pic24", query(56, 2, [(1, 0x400, 0xA800), (3, 0xF80000, 0x18)]) + extended())
write("boot_replies", "six-regions", query(58, 1, [(1, 0, 0x100), (1, 0x100, 0x100), (2, 0, 0x40), (3, 1, 2),
                                                   (4, 0x200000, 8), (5, 0, 1)]))
write("boot_replies", "huge", query(1, 1, [(1, 0xFFFFFF00, 0xFFFFFFFF), (2, 0x80000000, 0x80000000)]))


# ---- script files, one folder per model
def w32(code, time, payload=0):
    if 0x70 <= code <= 0xDF:
        return struct.pack("<I", ((code >> 4) << 28) | ((time & 0xFFF) << 16) | payload)
    return struct.pack("<I", (code << 24) | ((time & 0xFFF) << 16) | payload)


def w40(code, time, payload=0):
    return bytes([code]) + struct.pack("<I", ((time & 0xFFF) << 20) | payload)


def w64(code, time, low=0, high=0):
    return struct.pack("<Q", (code << 56) | ((time & 0xFFF) << 44) | (high << 32) | low)


write("script_quarn1", "motors-leds", w32(0x90, 0, 0x5511) + w32(0xE2, 0, 0x0011) + w32(0xC0, 0, 0x0009)
      + w32(0xA0, 10, 2) + w32(0x90, 20, 0x0C00) + w32(0xD0, 20, 0x8010) + w32(0x70, 30))
write("script_quarn1", "no-end", w32(0x90, 5, 0x0101) + w32(0xA0, 7, 1))
write("script_quarn1", "after-end", w32(0x80, 0) + w32(0x90, 1, 0x0001) + b"\x01\x02")
write("script_quarn2", "lines", w64(0xEB, 0, 0x40302010, 0x55) + w64(0xE1, 5, 0xFF808040, 0x1)
      + w64(0xE1, 5, 0x0000FF10, 0x5) + w64(0xEC, 10, 3) + w64(0x70, 20))
write("script_quarn2", "foreign-code", w64(0x12, 0, 1) + w64(0x80, 1) + w64(0xE1, 2))
write("script_quarn3", "leds-motors", w40(0xE1, 0, 0x3_0_1_FF) + w40(0xE1, 0, 0x7_0_1_7F)
      + w40(0xEB, 10, 0x5_80_40) + w40(0xE2, 10, 0x0013) + w40(0xEC, 15, 2) + w40(0x70, 20))
write("script_quarn3", "example", bytes([0xE1, 0xFF, 0x01, 0x03, 0x00, 0x70, 0x00, 0x00, 0x40, 0x01]))
write("script_quarn3", "duplicates", w40(0xE1, 3, 0x2_0_1_10) + w40(0xE1, 3, 0x2_0_1_20) + w40(0xEC, 4, 0x1FF)
      + w40(0x00, 5))
write("script_glenk1", "two-slots", w64(0xE1, 0, 0x11_11_FF_80, 0x3_21) + w64(0xE1, 0, 0x00_01_00_40, 0x1_05)
      + w64(0xEC, 5, 1) + w64(0x80, 9))
write("script_glenk1", "no-slot", w64(0xE1, 3, 0x55))
write("script_glenk1", "quarn3-file", bytes([0xE1, 0xFF, 0x01, 0x03, 0x00, 0x70, 0x00, 0x00, 0x40, 0x01]))
write("script_glenk2", "leds", w40(0xE1, 0, 0x6_3_2_80) + w40(0xE1, 0, 0x1_0_1_FF) + w40(0xE1, 40, 0x1_0_0_00)
      + w40(0x80, 50))
write("script_glenk2", "motor-words", w40(0xEB, 0, 0x5_80_40) + w40(0xE2, 0, 3) + w40(0x70, 1))


# ---- settings file
write("settings", "typical", b"[Setup]\r\nHID Count=3\r\nVendor ID=1240\r\nAlternate Vendor ID=4660\r\n"
      b"Quarn Controller 1 PID=1\r\nQuarn Controller 2 PID=4660\r\nGlenk Controller 1 PID=3\r\n"
      b"Debug Window=QZDEBUG\r\nHEX File Dir=C:\\Firmware\r\nSerial Number List=\\\\server\\share\r\n")
write("settings", "odd", b"\xEF\xBB\xBF; comment\n[setup]\nhid count = 9\nvendor id=abc\n[Setup]\nDebug Window=\n"
      b"Quarn Controller 2 PID=99999\n[Other]\nx=1\n")
write("settings", "empty", b"")
# As Windows stations save it: UTF-16 with its mark, the Windows code page,
# quotes, a key given twice, a NUL in a comment.
write("settings", "utf16le", "\ufeff; station 4\r\n[Setup]\r\nHID Count=2\r\nVendor ID=\"1111\"\r\n"
      "Quarn Controller 2 PID=2222\r\nQuarn Controller 2 PID=3333\r\nHEX File Dir=C:\\J\u00fcrgen\r\n"
      .encode("utf-16-le"))
write("settings", "cp1252", b"[Setup]\r\nHEX File Dir='C:\\J\xfcrgen \x80'\r\nVendor ID=1\r\n")
write("settings", "nul", b"[Setup]\n; station \x00 4\nHID Count=3\nVendor ID=5\n")


# ---- serial-number list: model byte, then the file
write("serial_numbers", "typical", b"\x03[QuarnController3]\r\nHeader=VN0\r\nNext=90001\r\n[VN0-Assigned]\r\n"
      b"VN090000=Firmware Ver: 1.5, 3, 1, 010203, 01/02/2024 10:00\r\n")
write("serial_numbers", "absent", b"\x00")
write("serial_numbers", "assigned-again", b"\x01[QuarnController2]\nNext=90001\n[VN0-Assigned]\nVN090001=x\n")
write("serial_numbers", "bad-next", b"\x04[GlenkController2]\nHeader=AB\nNext=12x\n")
write("serial_numbers", "long", b"\x02[GlenkController1]\nHeader=VN01\nNext=99999\n")
write("serial_numbers", "utf16be", b"\x01" + "\ufeff[QuarnController2]\r\nNext=90002\r\n[VN0-Assigned]\r\n"
      "VN090001=x\r\n".encode("utf-16-be"))
write("serial_numbers", "damaged-header", b"\x01[QuarnControll\xe5r2]\nNext=90002\n[VN0-Assigned]\nVN090001=x\n")
