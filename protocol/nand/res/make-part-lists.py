#!/usr/bin/env python3
"""Writes the ten built-in NAND part lists (Text/<vendor>.txt beside this
script) and the custom list the program installs (VxNFCustom.txt), and
checks their figures.

The makers and part numbers are those the program offers; every other value
(command sets, busy names and times, widths, timings, row fields) is our own
illustrative data on a generic command set. Run it from any folder; the
output is the same on every run.
"""

import os
import re

NOTE = ("Illustrative part list: part numbers as offered, command sets, busy "
        "times, timings and row fields are generic example data, not taken "
        "from any datasheet.")

# name, short name, busy name 1, time 1, busy name 2, time 2, flags, bytes
POOL = [
    ("PAGE READ", "PAGE READ", "tR", "25", "", "", "NNN", "00 30"),
    ("READ STATUS", "READ STAT.", "", "", "", "", "YNN", "70"),
    ("RESET", "RESET", "tRST", "500", "", "", "YNN", "FF"),
    ("BLOCK ERASE", "BERASE", "tBERS", "3000", "", "", "NNN", "60 D0"),
    ("PAGE PROGRAM", "PROGRAM", "tPROG", "700", "", "", "NNN", "80 10"),
    ("READ ID", "READ ID", "", "", "", "", "NNN", "90"),
    ("RANDOM DATA OUTPUT", "RND OUT", "", "", "", "", "NNN", "05 E0"),
    ("RANDOM DATA INPUT", "RND IN", "", "", "", "", "NNN", "85"),
    ("CACHE READ", "CACHE READ", "tRCBSY", "25", "", "", "NNN", "31"),
    ("CACHE READ END", "CACHE END", "tRCBSY", "25", "", "", "NNN", "3F"),
    ("CACHE PROGRAM", "CACHE PROG.", "tCBSY", "700", "", "", "NNN", "80 15"),
    ("COPYBACK READ", "CB READ", "tR", "25", "", "", "NNN", "00 35"),
    ("COPYBACK PROGRAM", "CB PROG.", "tPROG", "700", "", "", "NNN", "85 10"),
    ("READ PARAMETER PAGE", "READ PARAM", "tR", "25", "", "", "NNN", "EC"),
    ("READ UNIQUE ID", "READ UID", "tR", "25", "", "", "NNN", "ED"),
    ("GET FEATURES", "GET FEAT.", "tFEAT", "1", "", "", "NNN", "EE"),
    ("SET FEATURES", "SET FEAT.", "tFEAT", "1", "", "", "NNN", "EF"),
    ("MULTI PLANE PROGRAM", "MP PROG.", "tDBSY", "1", "tPROG", "700", "NYN", "80 11 81 10"),
    ("MULTI PLANE ERASE", "MP ERASE", "tDBSY", "1", "tBERS", "3000", "NYN", "60 D1 60 D0"),
    ("MULTI PLANE READ", "MP READ", "tDBSY", "1", "tR", "25", "NYN", "00 32 00 30"),
    ("OTP DATA PROGRAM", "OTP PROG.", "tPROG", "700", "", "", "NNN", "A0 10"),
    ("OTP DATA READ", "OTP READ", "tR", "25", "", "", "NNN", "AF 30"),
    ("OTP PROTECT", "OTP PROT.", "tPROG", "700", "", "", "NNN", "A5 10"),
    ("RESET LUN", "RESET LUN", "tRST", "500", "", "", "YNN", "FA"),
    ("READ STATUS ENHANCED", "READ STAT. E", "", "", "", "", "YNY", "78"),
    ("SYNCHRONOUS RESET", "SYNC RESET", "tRST", "500", "", "", "YNY", "FC"),
    ("MULTI PLANE CACHE PROGRAM", "MP CACHE PROG.", "tDBSY", "1", "tCBSY", "700", "NYN", "80 11 81 15"),
    ("MULTI PLANE COPYBACK PROGRAM", "MP CB PROG.", "tDBSY", "1", "tPROG", "700", "NYN", "85 11 81 10"),
    ("CACHE READ RANDOM", "CACHE RND", "tRCBSY", "25", "", "", "NNN", "00 31"),
    ("COPYBACK READ CACHE", "CB CACHE", "tRCBSY", "25", "", "", "NNN", "00 3A"),
    ("ZQ CALIBRATION LONG", "ZQCL", "tZQCL", "1", "", "", "NNN", "F9"),
    ("ZQ CALIBRATION SHORT", "ZQCS", "", "", "", "", "NNN", "D9"),
    ("GET FEATURES BY LUN", "LUN GET FEAT.", "tFEAT", "1", "", "", "NNN", "D4"),
    ("SET FEATURES BY LUN", "LUN SET FEAT.", "tFEAT", "1", "", "", "NNN", "D5"),
    ("PAGE READ SINGLE PLANE", "SP READ", "tR", "25", "", "", "NNN", "00 3C"),
    ("PROGRAM SUSPEND", "PROG SUSP.", "tPSPD", "30", "", "", "NNN", "84"),
    ("PROGRAM RESUME", "PROG RES.", "tPRSM", "5", "", "", "NNN", "13"),
    ("ERASE SUSPEND", "ERS SUSP.", "tESPD", "30", "", "", "NNN", "61"),
    ("ERASE RESUME", "ERS RES.", "tERSM", "5", "", "", "NNN", "D2"),
    ("VOLUME SELECT", "VOL SEL.", "", "", "", "", "YNN", "E1"),
    ("ODT CONFIGURE", "ODT CONF.", "", "", "", "", "NNN", "E2"),
    ("READ LOCK STATUS", "LOCK STAT.", "", "", "", "", "NNN", "7A"),
    ("HARD RESET", "HARD RESET", "tRST", "1000", "", "", "YNY", "FD"),
]

W29N01GV = ["PAGE READ", "READ STATUS", "RESET", "BLOCK ERASE", "PAGE PROGRAM", "READ ID",
            "RANDOM DATA OUTPUT", "RANDOM DATA INPUT", "CACHE READ", "CACHE READ END",
            "CACHE PROGRAM", "COPYBACK READ", "COPYBACK PROGRAM", "READ PARAMETER PAGE",
            "READ UNIQUE ID", "GET FEATURES", "SET FEATURES", "OTP DATA PROGRAM",
            "OTP PROTECT", "READ LOCK STATUS", "OTP DATA READ"]

VENDORS = [
    ("Hynix", "Hynix", "HY27SF081G2A HY27SF161G2A HY27SF082G2B HY27SF162G2B HY27UF084G2M HY27UG088G5M "
     "HY27UG088GDM HY27UH08AG5M HY27UH08AGDM HY27UK08BGFM HY27XXXXXXXX"),
    ("Intel", "Intel", "JS29F04G08AANB1 JS29F08G08CANB2 JS29F16G08FANB1 JS29F02G08AANB3(x8) "
     "JS29F04G08BANB3(x8) JS29F08G08FANB3(x8) JS29F02G08AANB3(x16) JS29F04G08BANB3(x16) "
     "JS29F08G08FANB3(x16)"),
    ("Micron", "Micron", "MT29F2G08AAD MT29F2G16AAD MT29F2G08ABD MT29F2G16ABD MT29F2G08AACWP "
     "MT29F2G08BACWP MT29F2G08FACWP MT29F2G08AABWP MT29F2G16AABWP MT29F4G08BABWP MT29F4G16BABWP "
     "MT29F4G08FABWP MT29F4G08AAA MT29F4G08BAA MT29F4G08DAA MT29F4G08FAA MT29F64G08CBAAA "
     "MT29F32G08CBACA"),
    ("Samsung", "Samsung", "K9F1G08U0B K9F1G08R0B K9F1G08Q0A K9F1G08U0A K9F2G08R0A K9F2G08U0A "
     "K9F4G08U0M K9F4G08U1M K9KAG08U1M K9F8G08U0M K9F8G08B0M K9WAG08U1A K9K8G08U0A K9NBG08U5A "
     "K9GAG08B0M K9GAG08U0M K9LBG08U1M K9WBG08U1M K9KAG08U0M K9NCG08U5M K9PFG08U5A K9GBG08U0A "
     "K9LCG08U1A K9HDG08U5A K9XXXXXXXX"),
    ("ST", "ST", "NAND01GR3B NAND01GW3B NAND01GR4B NAND01GW4B NAND02GR3B NAND02GW3B NAND02GR4B "
     "NAND02GW4B NAND01GR3B2B NAND01GW3B2B NAND01GR4B2B NAND01GW4B2B NAND02GR3B2C NAND02GW3B2C "
     "NAND02GR4B2C NAND02GW4B2C"),
    ("Toshiba", "Toshiba", "TC58DVM92A5TA00 TC58NVG0S3ETA00 TC58NVG1S3ETA00 TC58NVG2S3ETA00 "
     "TH58TVG7D2G TH58TVG7T2HBA4C TH58TEG7D2HBAxC TC58TEG5DCJ TH58TExxTHLBA8x TC58TEG6DDKTA00"),
    ("Winbond", "Winbond", "W29N01GV"),
    ("Macronix", "Macronix", "MX30LF1208AA MX30LF1G08AA MX30LF1G18AC MX30LF1GE8AB MX30UF1G26AB "
     "MX30UF1G28AB MX30LF2G18AC MX30LF2G28AB MX30LF2GE8AB MX30UF2G26AB MX30UF2G28AB MX30LF4G18AC "
     "MX30LF4G28AB MX30LF4GE8AB MX30UF4G18AB MX30UF4G16AB MX30UF4G28AB MX30UF4G26AB MX60LF8G18AC "
     "MX60LF8G28AB"),
    ("Spansion", "Spansion", "S34ML01G100 S34ML02G100 S34ML04G100 S34ML01G104 S34ML02G104 "
     "S34ML04G104 S34ML01G200 S34ML02G200 S34ML04G200 S34ML08G100 S34MS01G100 S34MS02G100 "
     "S34MS04G100 S34MS01G104 S34MS02G104 S34MS04G104 S34MS01G200 S34MS04G200 S34MS01G204 "
     "S34MS04G204 S34SL01G2 S34SL02G2 S34SL04G2"),
    ("ONFI", "ONFI", None),
]

ONFI = [  # part number, tDQSQ, differential DQS, commands
    ("ONFI 4.0 ", "0.5", True, 43),
    ("ONFI 3.1 ", "0.85", True, 40),
    ("ONFI 2.0", "1.3", False, 36),
]

# The synchronous parts besides the ONFI ones; they alone give a tDQSQ.
SYNC = {"MT29F64G08CBAAA": "0.4", "MT29F32G08CBACA": "0.4", "K9GBG08U0A": "0.6", "K9LCG08U1A": "0.6",
        "K9HDG08U5A": "0.6", "TH58TVG7T2HBA4C": "0.5", "TH58TEG7D2HBAxC": "0.5", "TC58TEG5DCJ": "0.45",
        "TH58TExxTHLBA8x": "0.5", "TC58TEG6DDKTA00": "0.45"}

TOTAL_COMMANDS = 2861
SPANSION_COMMANDS = 701


def command_counts(file_name, parts):
    """Command lines of each part: a spread around the vendor's mean, the
    vendor's total fixed so that all lists give TOTAL_COMMANDS."""
    if file_name == "Winbond":
        return [len(W29N01GV)]
    if file_name == "ONFI":
        return [p[3] for p in ONFI]
    base = {"Hynix": 16, "Intel": 18, "Micron": 22, "Samsung": 17, "ST": 15, "Toshiba": 24,
            "Macronix": 19, "Spansion": 28}[file_name]
    counts = [base + (i * 7 + len(pn)) % 7 for i, pn in enumerate(parts)]
    return counts


def fit_totals(all_counts):
    spansion = all_counts["Spansion"]
    spansion[-1] += SPANSION_COMMANDS - sum(spansion)
    fixed = ("Spansion", "Winbond", "ONFI")
    rest = TOTAL_COMMANDS - sum(sum(all_counts[v]) for v in fixed)
    others = [v for v in all_counts if v not in fixed]
    short = rest - sum(sum(all_counts[v]) for v in others)
    i = 0
    while short != 0:
        counts = all_counts[others[i % len(others)]]
        k = (i // len(others)) % len(counts)
        step = 1 if short > 0 else -1
        if 10 <= counts[k] + step <= 42:
            counts[k] += step
            short -= step
        i += 1


def row_lines(pn, sync):
    if pn.startswith("ONFI"):
        return [("Page", "[7:0]"), ("Block", "[19:8]"), ("LUN", "[20:20]")]
    if sync:
        return [("Page", "[7:0]"), ("Block", "[18:8]"), ("LUN", "[19:19]")]
    if re.search(r"(1G|01G|081G|161G|0S3|92A)", pn):
        return [("Page", "[5:0]"), ("Block", "[15:6]")]
    if re.search(r"(2G|02G|082G|162G|1S3|1208)", pn):
        return [("Page", "[5:0]"), ("Block", "[16:6]")]
    return [("Page", "[6:0]"), ("Block", "[18:7]")]


def cmd_line(entry):
    name, short, b1, t1, b2, t2, flags, cmd_bytes = entry
    items = [name, short, b1, t1, b2, t2] + list(flags) + cmd_bytes.split()
    return "Cmd=" + ", ".join(items)


def part_lines(maker, pn, count):
    onfi = next((o for o in ONFI if o[0] == pn), None)
    sync = onfi is not None or pn in SYNC
    x16 = bool(re.search(r"(G16|\(x16\)|G[RW]4|SF16|UF4G16)", pn))
    ce = 4 if re.search(r"(U5|G5M|GDM|FANB|BGFM)", pn) else 2 if re.search(r"(U1|CANB|BANB|TVG7|TEG7)", pn) else 1
    lines = ["Manufacturer=" + maker, "PartNo=" + pn, "#CE/RB=%d" % ce, "X16=" + ("Y" if x16 else "N"),
             "SyncMode=" + ("Y" if sync else "N"), "StartupDDR=" + ("Y" if onfi else "N"),
             "Diff_DQS=" + ("Y" if onfi and onfi[2] else "N"),
             "Param_tREA=1, %s, , ," % ("16" if onfi else "20")]
    tdqsq = onfi[1] if onfi else SYNC.get(pn)
    lines.append("Param_tDQSQ=1, %s, , ," % tdqsq if tdqsq else "Param_tDQSQ=0, , , ,")
    lines += ["Row_Addressing=%s, %s" % r for r in row_lines(pn, sync)]
    if pn == "W29N01GV":
        by_name = {e[0]: e for e in POOL}
        entries = [by_name[n] for n in W29N01GV]
    else:
        entries = POOL[:count]
    lines += [cmd_line(e) for e in entries]
    return lines, len(entries), sum(1 for e in entries for b in (e[2], e[4]) if b), sync, tdqsq


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "Text")
    os.makedirs(out, exist_ok=True)
    parts_of = {}
    for file_name, maker, numbers in VENDORS:
        parts_of[file_name] = [o[0] for o in ONFI] if numbers is None else numbers.split()
    counts = {f: command_counts(f, parts_of[f]) for f, _, _ in VENDORS}
    fit_totals(counts)

    total_parts = total_cmds = max_cmds = max_busy = sync_parts = 0
    for file_name, maker, _ in VENDORS:
        lines = [NOTE, ""]
        vendor_cmds = 0
        for pn, count in zip(parts_of[file_name], counts[file_name]):
            part, n, busy, sync, tdqsq = part_lines(maker, pn, count)
            assert sync == bool(tdqsq)
            lines += part + [""]
            vendor_cmds += n
            max_cmds, max_busy = max(max_cmds, n), max(max_busy, busy)
            sync_parts += sync
            total_parts += 1
        total_cmds += vendor_cmds
        if file_name == "Spansion":
            assert (len(parts_of[file_name]), vendor_cmds) == (23, SPANSION_COMMANDS)
        with open(os.path.join(out, file_name + ".txt"), "w", newline="") as f:
            f.write("\r\n".join(lines) + "\r\n")
    custom, _, _, _, _ = part_lines("Custom", "EXAMPLE-1G-X8", 12)
    with open(os.path.join(here, "VxNFCustom.txt"), "w", newline="") as f:
        f.write("\r\n".join(["Custom part list: add your parts in the form of the example below.", ""] +
                             custom) + "\r\n")
    assert (total_parts, total_cmds, max_cmds, max_busy, sync_parts) == (136, TOTAL_COMMANDS, 43, 39, 13), \
        (total_parts, total_cmds, max_cmds, max_busy, sync_parts)


if __name__ == "__main__":
    main()
