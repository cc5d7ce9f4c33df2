"""Writes XML property lists (dict / array / string / integer / real) the way our engine reads them."""

from xml.sax.saxutils import escape


def _value(v, ind):
    pad = "\t" * ind
    if isinstance(v, bool):
        return f"{pad}<{'true' if v else 'false'}/>\n"
    if isinstance(v, int):
        return f"{pad}<integer>{v}</integer>\n"
    if isinstance(v, float):
        return f"{pad}<real>{v:g}</real>\n"
    if isinstance(v, str):
        return f"{pad}<string>{escape(v)}</string>\n"
    if isinstance(v, (list, tuple)):
        return f"{pad}<array>\n" + "".join(_value(x, ind + 1) for x in v) + f"{pad}</array>\n"
    if isinstance(v, dict):
        out = f"{pad}<dict>\n"
        for k, x in v.items():
            out += f"{pad}\t<key>{escape(str(k))}</key>\n" + _value(x, ind + 1)
        return out + f"{pad}</dict>\n"
    raise TypeError(f"cannot write {type(v)} to a property list")


def dumps(root):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<plist version="1.0">\n' + _value(root, 0) + "</plist>\n")


def write(path, root):
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(root))
