#!/usr/bin/python3
"""Packs a folder of <ClassName>.ogg files into the game's sound library.

Format (all integers little-endian):
  magic        8 bytes  "VDSND1\\0\\0"
  count        uint32   number of entries
  count times, sorted by name (byte order of the UTF-8 names), names unique:
    nameLength uint16   bytes of the name
    name       UTF-8    the sound class name, e.g. "SoundSelect"
    offset     uint32   where its Ogg Vorbis data starts, from the start of the file
    size       uint32   bytes of Ogg Vorbis data
  then the Ogg Vorbis files, one after another in entry order, each starting with "OggS".

Usage: pack.py FOLDER OUTPUT
"""
import pathlib
import struct
import sys

MAGIC = b"VDSND1\0\0"


def pack(entries):
    """entries: {name: ogg bytes} -> the library's bytes."""
    names = sorted(entries, key=lambda n: n.encode("utf-8"))
    header = bytearray(MAGIC + struct.pack("<I", len(names)))
    index_size = sum(2 + len(n.encode("utf-8")) + 8 for n in names)
    offset = len(header) + index_size
    body = bytearray()
    for name in names:
        data = entries[name]
        if not data.startswith(b"OggS"):
            raise ValueError("%s is not an Ogg file" % name)
        raw = name.encode("utf-8")
        if len(raw) > 0xFFFF:
            raise ValueError("name too long: %s" % name)
        header += struct.pack("<H", len(raw)) + raw + struct.pack("<II", offset, len(data))
        offset += len(data)
        body += data
    if offset > 0xFFFFFFFF:
        raise ValueError("library larger than 4 GiB")
    return bytes(header + body)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    folder = pathlib.Path(argv[1])
    entries = {p.stem: p.read_bytes() for p in sorted(folder.glob("*.ogg"))}
    if not entries:
        sys.stderr.write("pack.py: no .ogg files in %s\n" % folder)
        return 1
    out = pathlib.Path(argv[2])
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(pack(entries))
    print("pack.py: %d sounds, %d bytes -> %s" % (len(entries), out.stat().st_size, out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
