#!/usr/bin/env python3
"""Writes the simulated DSP's boot image (Firmware/Model/flash/usr/PelkoDsp.ldr).

Layout (all little-endian): magic "PDSP", format version 1 (16 bits), header
size 16 (16 bits), whole image size (32 bits), CRC-32 of the program bytes
(32 bits), then the program. The program bytes are a fixed pseudo-random
sequence, so every bit order matters when the image crosses the boot SPI.
"""
import struct
import sys
import zlib

SIZE = 2048
HEADER = 16


def program_bytes(count):
    state = 0x2545F491
    out = bytearray()
    for _ in range(count):
        state = (state * 1103515245 + 12345) & 0xFFFFFFFF
        out.append((state >> 16) & 0xFF)
    return bytes(out)


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "Firmware/Model/flash/usr/PelkoDsp.ldr"
    program = program_bytes(SIZE - HEADER)
    header = b"PDSP" + struct.pack("<HHII", 1, HEADER, SIZE, zlib.crc32(program) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(header + program)


if __name__ == "__main__":
    main()
