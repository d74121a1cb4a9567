"""Rounding shared by the content generators, so their JSON stays short and stable between runs."""


def r4(v):
    """Rounds every float in v (lists and dicts included) to 4 decimals, with -0.0 written as 0.0."""
    if isinstance(v, float):
        v = round(v, 4)
        return 0.0 if v == 0 else v
    if isinstance(v, list):
        return [r4(x) for x in v]
    if isinstance(v, dict):
        return {k: r4(x) for k, x in v.items()}
    return v
