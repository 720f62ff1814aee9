"""Reads a workbook back with openpyxl, a reader independent of the one that wrote it.

Prints one JSON object: the sheet names, and for the first sheet every row as a list of
cells, each {"v": value, "t": openpyxl's data type} or null for a cell that is empty.
"""
import json
import re
import sys

import openpyxl


def excel_text(value):
    """openpyxl leaves the "_xHHHH_" escapes of inline strings as they are; Excel decodes them."""
    if not isinstance(value, str):
        return value
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), value)


def main(path):
    workbook = openpyxl.load_workbook(path)
    sheet = workbook.worksheets[0]
    rows = []
    for row in sheet.iter_rows():
        rows.append([None if c.value is None else {"v": excel_text(c.value), "t": c.data_type} for c in row])
    # openpyxl shows an empty sheet as one empty cell.
    if rows == [[None]]:
        rows = []
    json.dump({"sheets": workbook.sheetnames, "rows": rows}, sys.stdout)


if __name__ == "__main__":
    main(sys.argv[1])
