#!/usr/bin/env python3
"""Writes the simulated DSP's boot images (Firmware/Model/flash/usr/*.ldr).

Layout (all little-endian): magic "PDSP", format version 1 (16 bits), header
size 16 (16 bits), whole image size (32 bits), CRC-32 of the program bytes
(32 bits), then the program. The program bytes are a fixed pseudo-random
sequence, so every bit order matters when the image crosses the boot SPI.

A factory test image starts its program with a tag that names the test
program the simulated DSP runs: "PRG:", then "<program> [name=value ...]" in
ASCII and a 0 byte (see Platform/sim/SimDspProgram.h); the pseudo-random
bytes follow. The product image has no tag.

    make-dsp-image.py                      # every image of the flash tree
    make-dsp-image.py PATH [--tag "TEXT"]  # one image (a test's own, say)
"""
import struct
import sys
import zlib

SIZE = 2048
HEADER = 16
TAG_MAGIC = b"PRG:"
MAX_TAG_TEXT = 256
FLASH_USR = "Firmware/Model/flash/usr/"

# The flash tree's images and their tags (None: the product design).
IMAGES = {
    "PelkoDsp.ldr": None,
    "PelkoDspDryPath.ldr": "DryPath",
    "PelkoDspRtaToOuts.ldr": "RtaToOuts",
    "MemoryTest.ldr": "MemoryTest cyclesPerPoll=1",
}


def program_bytes(count):
    state = 0x2545F491
    out = bytearray()
    for _ in range(count):
        state = (state * 1103515245 + 12345) & 0xFFFFFFFF
        out.append((state >> 16) & 0xFF)
    return bytes(out)


def image(tag):
    program = program_bytes(SIZE - HEADER)
    if tag is not None:
        text = tag.encode("ascii")
        if len(text) >= MAX_TAG_TEXT or any(b < 0x20 or b > 0x7E for b in text):
            raise SystemExit("the tag must be printable ASCII of fewer than %d bytes" % MAX_TAG_TEXT)
        start = TAG_MAGIC + text + b"\0"
        program = start + program[len(start):]
    header = b"PDSP" + struct.pack("<HHII", 1, HEADER, SIZE, zlib.crc32(program) & 0xFFFFFFFF)
    return header + program


def write(path, tag):
    with open(path, "wb") as f:
        f.write(image(tag))


def main():
    args = sys.argv[1:]
    if not args:
        for name, tag in IMAGES.items():
            write(FLASH_USR + name, tag)
        return
    tag = None
    if len(args) == 3 and args[1] == "--tag":
        tag = args[2]
    elif len(args) != 1:
        raise SystemExit(__doc__)
    write(args[0], tag)


if __name__ == "__main__":
    main()
