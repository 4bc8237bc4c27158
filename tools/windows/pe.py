#!/usr/bin/python3
"""What make windows-test reads in Windows programs, with Debian's pefile.

  pe.py nsis FILE            the NSIS that made an installer or uninstaller,
                             as its manifest names it
  pe.py aslr FILE...         fails unless each program can be moved in
                             memory: relocations in a .reloc section that
                             parse and point into the image, and the flags
                             that let Windows use them
  pe.py move FILE OUT BASE   writes OUT: FILE with its relocations applied
                             for the image base BASE, as the loader does
                             when ASLR places it there
"""
import struct
import sys

import pefile

RELOCS_STRIPPED = 0x0001
FLAGS = {"DYNAMIC_BASE": 0x0040, "HIGH_ENTROPY_VA": 0x0020, "NX_COMPAT": 0x0100}


def fail(message):
    sys.exit(f"pe.py: {message}")


def relocations(pe):
    """The image's base relocations, checked: (rva, type) of each."""
    directory = pe.OPTIONAL_HEADER.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_BASERELOC"]]
    if not directory.Size:
        return []
    home = pe.get_section_by_rva(directory.VirtualAddress)
    if home is None or home.Name.rstrip(b"\0") != b".reloc":
        fail(f"the relocation directory at {directory.VirtualAddress:#x} is not in .reloc")
    found = []
    for block in getattr(pe, "DIRECTORY_ENTRY_BASERELOC", []):
        for entry in block.entries:
            if entry.type == pefile.RELOCATION_TYPE["IMAGE_REL_BASED_ABSOLUTE"]:
                continue  # padding
            if pe.get_section_by_rva(entry.rva) is None:
                fail(f"a relocation points at {entry.rva:#x}, outside every section")
            found.append((entry.rva, entry.type))
    return found


def nsis(path):
    pe = pefile.PE(path)
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        fail(f"{path} has no resources")
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != pefile.RESOURCE_TYPE["RT_MANIFEST"]:
            continue
        for name in kind.directory.entries:
            for language in name.directory.entries:
                data = pe.get_data(language.data.struct.OffsetToData, language.data.struct.Size).decode("utf-8")
                start = data.find("<description>")
                if start >= 0:
                    print(data[start + len("<description>"):data.index("</description>")])
                    return
    fail(f"{path} has no manifest with a description")


def aslr(paths):
    for path in paths:
        pe = pefile.PE(path)
        name = path.rsplit("/", 1)[-1]
        if pe.FILE_HEADER.Characteristics & RELOCS_STRIPPED:
            fail(f"{name}: its relocations are stripped (IMAGE_FILE_RELOCS_STRIPPED)")
        missing = [flag for flag, bit in FLAGS.items() if not pe.OPTIONAL_HEADER.DllCharacteristics & bit]
        if missing:
            fail(f"{name}: no {', '.join(missing)}")
        found = relocations(pe)
        if not found:
            fail(f"{name}: no relocations, so Windows cannot move it")
        print(f"{name}: {len(found)} relocations in .reloc, {', '.join(FLAGS)}")


def move(path, out, base):
    data = bytearray(open(path, "rb").read())
    pe = pefile.PE(data=bytes(data))
    delta = base - pe.OPTIONAL_HEADER.ImageBase
    for rva, kind in relocations(pe):
        if kind != pefile.RELOCATION_TYPE["IMAGE_REL_BASED_DIR64"]:
            fail(f"relocation of type {kind} at {rva:#x}: only DIR64 is moved here")
        offset = pe.get_offset_from_rva(rva)
        struct.pack_into("<Q", data, offset, struct.unpack_from("<Q", data, offset)[0] + delta)
    # ImageBase: 24 bytes into the 64-bit optional header.
    struct.pack_into("<Q", data, pe.OPTIONAL_HEADER.get_file_offset() + 24, base)
    open(out, "wb").write(data)


if __name__ == "__main__":
    command, args = (sys.argv[1], sys.argv[2:]) if len(sys.argv) > 1 else ("", [])
    if command == "nsis" and len(args) == 1:
        nsis(args[0])
    elif command == "aslr" and args:
        aslr(args)
    elif command == "move" and len(args) == 3:
        move(args[0], args[1], int(args[2], 0))
    else:
        sys.exit(__doc__)
