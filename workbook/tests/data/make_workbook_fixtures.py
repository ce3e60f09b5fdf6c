#!/usr/bin/python3
"""Makes the workbook fixtures of the workbook-layer tests (run from this folder; needs soffice).

outside.xlsx   outside.fods saved by LibreOffice Calc (shared strings, styles, formulas, two sheets),
               plus a calculation chain as other spreadsheet programs keep one.
prefixed.xlsx  the same with every element of the first sheet prefixed "x:" and no cell references.
bomb.xlsx      outside.xlsx whose first sheet claims to expand to 2 GiB.
shared.xlsx    outside.xlsx whose second sheet holds a shared formula (A3:A5 = B*2, master in A3),
               as other spreadsheet programs write a formula filled down.
"""
import re
import struct
import subprocess
import zipfile

subprocess.run(["soffice", "--headless", "--convert-to", "xlsx", "--outdir", "/tmp", "outside.fods"], check=True)
src = zipfile.ZipFile("/tmp/outside.xlsx")


def copy(name, edit, extra=None):
    out = zipfile.ZipFile(name, "w", zipfile.ZIP_DEFLATED)
    for info in src.infolist():
        out.writestr(info.filename, edit(info.filename, src.read(info.filename)))
    if extra:
        out.writestr(*extra)
    out.close()


def with_calc_chain(name, data):
    if name == "[Content_Types].xml":
        data = data.replace(b"</Types>", b'<Override PartName="/xl/calcChain.xml" ContentType="application/'
                            b'vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/></Types>')
    if name == "xl/_rels/workbook.xml.rels":
        data = data.replace(b"</Relationships>", b'<Relationship Id="rIdCalc" Type="http://schemas.openxmlformats.org/'
                            b'officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/></Relationships>')
    return data


def prefixed(name, data):
    if name != "xl/worksheets/sheet1.xml":
        return data
    s = data.decode()
    s = s.replace('xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"',
                  'xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"')
    s = re.sub(r"<(/?)([a-zA-Z]+)([ >/])", lambda m: "<%sx:%s%s" % m.groups(), s)
    s = re.sub(r' r="[A-Z]+[0-9]+"', "", s)
    return s.encode()


copy("outside.xlsx", with_calc_chain, ("xl/calcChain.xml", '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
     '<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><c r="C2" i="1"/></calcChain>'))
copy("prefixed.xlsx", prefixed)


def shared(name, data):
    if name != "xl/worksheets/sheet2.xml":
        return data
    rows = "".join('<row r="%d"><c r="A%d"><f t="shared"%s si="0">%s</f><v>%d</v></c><c r="B%d"><v>%d</v></c></row>'
                   % (r, r, ' ref="A3:A5"' if r == 3 else "", "B3*2" if r == 3 else "", 2 * r, r, r)
                   for r in (3, 4, 5))
    return data.replace(b"</row></sheetData>", ("</row>" + rows + "</sheetData>").encode()).replace(
        b'<dimension ref="A1:B1"/>', b'<dimension ref="A1:B5"/>')


copy("shared.xlsx", shared)

# The bomb: the sheet's uncompressed size in both the local and the central header says 2 GiB.
data = bytearray(open("outside.xlsx", "rb").read())
name = b"xl/worksheets/sheet1.xml"
for signature, size_offset, name_offset in ((b"PK\x03\x04", 22, 30), (b"PK\x01\x02", 24, 46)):
    at = 0
    while (at := data.find(signature, at)) >= 0:
        if data[at + name_offset:at + name_offset + len(name)] == name:
            struct.pack_into("<I", data, at + size_offset, 0x80000000)
        at += 4
open("bomb.xlsx", "wb").write(data)
