#!/usr/bin/env python3
"""Renders the application icon (data/org.quarnzorvel.QuarnZorvel.svg) into
the bitmaps the programs and the platforms need, in data/icons/:

  quarnzorvel-N.png   N = 16 ... 256: the windows' icon (a Qt resource)
  quarnzorvel.ico     the Windows program's icon (its resource file)
  quarnzorvel.icns    the macOS bundle's icon

Run it after changing the SVG (needs rsvg-convert, package librsvg2-bin)
and commit the results; the build does not render anything.
"""
import pathlib
import struct
import subprocess

ROOT = pathlib.Path(__file__).resolve().parent.parent
SVG = ROOT / "data" / "org.quarnzorvel.QuarnZorvel.svg"
OUT = ROOT / "data" / "icons"
SIZES = [16, 24, 32, 48, 64, 128, 256]
# macOS icon types that hold PNG data, by pixel size.
ICNS_TYPES = {16: b"icp4", 32: b"icp5", 64: b"icp6", 128: b"ic07", 256: b"ic08", 512: b"ic09"}


def render(size):
    path = OUT / f"quarnzorvel-{size}.png"
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(path), str(SVG)], check=True)
    return path.read_bytes()


def ico(images):
    # ICONDIR, then one ICONDIRENTRY per image, then the PNG data (Windows
    # Vista and later read PNG entries; 256 is written as 0).
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = len(head) + 16 * len(images)
    entries, blobs = b"", b""
    for size, data in images:
        dim = 0 if size >= 256 else size
        entries += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(data), offset)
        blobs += data
        offset += len(data)
    return head + entries + blobs


def icns(images):
    body = b"".join(kind + struct.pack(">I", 8 + len(data)) + data for kind, data in images)
    return b"icns" + struct.pack(">I", 8 + len(body)) + body


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    pngs = {size: render(size) for size in SIZES}
    (OUT / "quarnzorvel.ico").write_bytes(ico([(s, pngs[s]) for s in (16, 24, 32, 48, 64, 256)]))
    big = subprocess.run(["rsvg-convert", "-w", "512", "-h", "512", str(SVG)], check=True,
                         capture_output=True).stdout
    images = [(ICNS_TYPES[s], pngs[s]) for s in (16, 32, 64, 128, 256)] + [(ICNS_TYPES[512], big)]
    (OUT / "quarnzorvel.icns").write_bytes(icns(images))


if __name__ == "__main__":
    main()
