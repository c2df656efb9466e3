#!/usr/bin/env python3
"""Writes BinaryData.h and its sources in the form JUCE's resource generator uses, with one addition: files given
after --extra are embedded the same way but left out of the lookup table."""

import argparse
import pathlib
import re
import sys

BYTES_PER_LINE = 40


def identifier(path):
    name = path.name.replace(".", "_")
    if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", name):
        sys.exit(f"{path.name}: the file name does not make a C++ identifier")
    return name


def lookup_hash(name):
    # Each byte taken as a signed char, as the lookup reads the name at run time.
    value = 0
    for byte in name.encode("utf-8"):
        signed = byte - 256 if byte > 127 else byte
        value = (value * 31 + signed) & 0xFFFFFFFF
    return value


def array_source(index, resource):
    data = resource["path"].read_bytes()
    lines = [",".join(str(b) for b in data[i:i + BYTES_PER_LINE]) for i in range(0, len(data), BYTES_PER_LINE)]
    body = ",\n".join(lines)
    separator = ",\n" if body else ""
    return (f'#include "BinaryData.h"\n\n'
            f"namespace BinaryData\n{{\n\n"
            f"//================== {resource['path'].name} ==================\n"
            f"static const unsigned char temp_binary_data_{index}[] =\n"
            f"{{ {body}{separator}0,0}};\n\n"
            f"const char* {resource['id']} = (const char*) temp_binary_data_{index};\n"
            f"}}\n")


def header(resources, table):
    declarations = "".join(f"    extern const char*   {r['id']};\n"
                           f"    const int            {r['id']}Size = {r['size']};\n\n" for r in resources)
    return ("/* =========================================================================================\n\n"
            "   This is an auto-generated file: Any edits you make may be overwritten!\n\n*/\n\n"
            "#pragma once\n\n"
            "namespace BinaryData\n{\n"
            f"{declarations}"
            "    // Number of elements in the namedResourceList and originalFileNames arrays.\n"
            f"    const int namedResourceListSize = {len(table)};\n\n"
            "    // Points to the start of a list of resource names.\n"
            "    extern const char* namedResourceList[];\n\n"
            "    // Points to the start of a list of resource filenames.\n"
            "    extern const char* originalFilenames[];\n\n"
            "    // If you provide the name of one of the binary resource variables above, this function will\n"
            "    // return the corresponding data and its size (or a null pointer if the name isn't found).\n"
            "    const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes);\n\n"
            "    // If you provide the name of one of the binary resource variables above, this function will\n"
            "    // return the corresponding original, non-mangled filename (or a null pointer if the name isn't found).\n"
            "    const char* getNamedResourceOriginalFilename (const char* resourceNameUTF8);\n"
            "}\n")


def lookup_source(table):
    cases = "".join(f"        case 0x{lookup_hash(r['id']):08x}:  numBytes = {r['size']}; return {r['id']};\n" for r in table)
    names = ",\n".join(f'    "{r["id"]}"' for r in table)
    files = ",\n".join(f'    "{r["path"].name}"' for r in table)
    return ('#include "BinaryData.h"\n\n'
            "#include <cstring>\n\n"
            "namespace BinaryData\n{\n\n"
            "const char* getNamedResource (const char* resourceNameUTF8, int& numBytes)\n{\n"
            "    unsigned int hash = 0;\n\n"
            "    if (resourceNameUTF8 != nullptr)\n"
            "        while (*resourceNameUTF8 != 0)\n"
            "            hash = 31 * hash + (unsigned int) (signed char) *resourceNameUTF8++;\n\n"
            "    switch (hash)\n    {\n"
            f"{cases}"
            "        default: break;\n    }\n\n"
            "    numBytes = 0;\n"
            "    return nullptr;\n}\n\n"
            f"const char* namedResourceList[] =\n{{\n{names}\n}};\n\n"
            f"const char* originalFilenames[] =\n{{\n{files}\n}};\n\n"
            "const char* getNamedResourceOriginalFilename (const char* resourceNameUTF8)\n{\n"
            "    if (resourceNameUTF8 == nullptr)\n"
            "        return nullptr;\n\n"
            "    for (unsigned int i = 0; i < (sizeof (namedResourceList) / sizeof (namedResourceList[0])); ++i)\n"
            "        if (strcmp (namedResourceList[i], resourceNameUTF8) == 0)\n"
            "            return originalFilenames[i];\n\n"
            "    return nullptr;\n}\n\n"
            "}\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--output", required=True, type=pathlib.Path)
    parser.add_argument("--table", nargs="+", required=True, type=pathlib.Path)
    parser.add_argument("--extra", nargs="*", default=[], type=pathlib.Path)
    args = parser.parse_args()

    resources = [{"path": p, "id": identifier(p), "size": p.stat().st_size} for p in args.table + args.extra]
    table = resources[:len(args.table)]

    ids = [r["id"] for r in resources]
    if len(set(ids)) != len(ids):
        sys.exit("two resources make the same identifier")

    hashes = [lookup_hash(r["id"]) for r in table]
    if 0 in hashes or len(set(hashes)) != len(hashes):
        sys.exit("the lookup hashes of the table are not distinct and non-zero")

    args.output.mkdir(parents=True, exist_ok=True)
    (args.output / "BinaryData.h").write_text(header(resources, table))
    (args.output / "BinaryData.cpp").write_text(lookup_source(table))
    for index, resource in enumerate(resources):
        (args.output / f"BinaryData{index + 1}.cpp").write_text(array_source(index, resource))


if __name__ == "__main__":
    main()
