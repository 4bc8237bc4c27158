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

The Windows tests (tests/windows/installer/) import it for the rest of what
they read: the subsystem, the DLLs a program imports, its sections, its
version resource, its manifest and its icon.
"""
import struct
import sys

import pefile

RELOCS_STRIPPED = 0x0001
FLAGS = {"DYNAMIC_BASE": 0x0040, "HIGH_ENTROPY_VA": 0x0020, "NX_COMPAT": 0x0100}


class Error(Exception):
    """What is wrong with a program, in words."""


def fail(message):
    raise Error(message)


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


def resources(pe, kind):
    """{id: bytes} of each resource of that type (RT_MANIFEST), first language."""
    found = {}
    directory = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for entry in directory.entries if directory else []:
        if entry.id != pefile.RESOURCE_TYPE[kind]:
            continue
        for name in entry.directory.entries:
            language = name.directory.entries[0]
            found[name.id] = pe.get_data(language.data.struct.OffsetToData, language.data.struct.Size)
    return found


def manifests(path):
    """{id: text} of the program's application manifests."""
    return {id: data.decode("utf-8") for id, data in resources(pefile.PE(path), "RT_MANIFEST").items()}


def has_icon(path):
    return bool(resources(pefile.PE(path), "RT_GROUP_ICON"))


def version_info(path):
    """The version resource: FILEVERSION and PRODUCTVERSION as "1.0.1.0", and
    every string of its string tables."""
    pe = pefile.PE(path)
    if not hasattr(pe, "VS_FIXEDFILEINFO"):
        fail(f"{path} has no version resource")
    fixed = pe.VS_FIXEDFILEINFO[0]
    quad = lambda ms, ls: f"{ms >> 16}.{ms & 0xffff}.{ls >> 16}.{ls & 0xffff}"
    info = {"FILEVERSION": quad(fixed.FileVersionMS, fixed.FileVersionLS),
            "PRODUCTVERSION": quad(fixed.ProductVersionMS, fixed.ProductVersionLS)}
    for file_info in getattr(pe, "FileInfo", []):
        for entry in file_info:
            for table in getattr(entry, "StringTable", []):
                info.update({k.decode(): v.decode() for k, v in table.entries.items()})
    return info


def subsystem(path):
    """WINDOWS_GUI, WINDOWS_CUI, ..."""
    return pefile.SUBSYSTEM_TYPE[pefile.PE(path, fast_load=True).OPTIONAL_HEADER.Subsystem][len("IMAGE_SUBSYSTEM_"):]


def imports(path):
    """The names of the DLLs the program or DLL imports."""
    pe = pefile.PE(path)
    return [entry.dll.decode() for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])]


def sections(path):
    return [section.Name.rstrip(b"\0").decode(errors="replace") for section in pefile.PE(path, fast_load=True).sections]


def nsis(path):
    for data in manifests(path).values():
        start = data.find("<description>")
        if start >= 0:
            return data[start + len("<description>"):data.index("</description>")]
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
        yield f"{name}: {len(found)} relocations in .reloc, {', '.join(FLAGS)}"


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


def main(command, args):
    if command == "nsis" and len(args) == 1:
        print(nsis(args[0]))
    elif command == "aslr" and args:
        for line in aslr(args):
            print(line)
    elif command == "move" and len(args) == 3:
        move(args[0], args[1], int(args[2], 0))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    try:
        main(sys.argv[1] if len(sys.argv) > 1 else "", sys.argv[2:])
    except Error as error:
        sys.exit(f"pe.py: {error}")
