"""The list of pictures: each entry maps an output path to a function that draws it as an SVG document."""

PICTURES = {}


def picture(out, quant=True, jpg=False):
    """Register a drawing function for `out` (relative to assets/, or to the build folder for "@" names).

    quant: palette-quantise the PNG (fine for flat UI art; off for smooth backgrounds).
    """

    def wrap(fn):
        PICTURES[out] = (fn, quant, jpg)
        return fn

    return wrap
