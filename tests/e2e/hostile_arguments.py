"""What a hostile client sends: the methods and properties it calls by interface, and
arguments in range and out of it for a signature, from the caller's seeded random source."""
from gi.repository import GLib

INT_MIN, INT_MAX = -(2 ** 31), 2 ** 31 - 1
EMOJI = "\U0001F600"
ALPHABET = "0123456789abcxyz -$é\u0131" + EMOJI + "\U0001D538"

# Method name: argument signature, by interface.
METHODS = {
    "Accessible": {"GetChildAtIndex": "i", "GetChildren": "", "GetIndexInParent": "",
                   "GetRelationSet": "", "GetRole": "", "GetRoleName": "",
                   "GetLocalizedRoleName": "", "GetState": "", "GetAttributes": "",
                   "GetApplication": "", "GetInterfaces": ""},
    "Component": {"Contains": "iiu", "GetAccessibleAtPoint": "iiu", "GetExtents": "u",
                  "GetPosition": "u", "GetSize": "", "GetLayer": "", "GetMDIZOrder": "",
                  "GrabFocus": "", "GetAlpha": "", "SetExtents": "iiiiu", "SetPosition": "iiu",
                  "SetSize": "ii", "ScrollTo": "u", "ScrollToPoint": "uii"},
    "Action": {"GetName": "i", "GetDescription": "i", "GetKeyBinding": "i", "GetActions": "",
               "DoAction": "i", "GetLocalizedName": "i"},
    "Text": {"GetText": "ii", "GetTextAtOffset": "iu", "GetTextBeforeOffset": "iu",
             "GetTextAfterOffset": "iu", "GetStringAtOffset": "iu", "GetCharacterAtOffset": "i",
             "GetCharacterExtents": "iu", "GetRangeExtents": "iiu", "GetOffsetAtPoint": "iiu",
             "GetNSelections": "", "GetSelection": "i", "AddSelection": "ii",
             "RemoveSelection": "i", "SetSelection": "iii", "SetCaretOffset": "i",
             "GetAttributes": "i", "GetAttributeRun": "ib", "GetAttributeValue": "is",
             "GetDefaultAttributes": "", "GetDefaultAttributeSet": "",
             "ScrollSubstringTo": "iiu", "ScrollSubstringToPoint": "iiuii"},
    "EditableText": {"SetTextContents": "s", "InsertText": "isi", "CopyText": "ii",
                     "CutText": "ii", "DeleteText": "ii", "PasteText": "i"},
    "Table": {"GetAccessibleAt": "ii", "GetIndexAt": "ii", "GetRowAtIndex": "i",
              "GetColumnAtIndex": "i", "GetRowDescription": "i", "GetColumnDescription": "i",
              "GetRowExtentAt": "ii", "GetColumnExtentAt": "ii", "GetRowHeader": "i",
              "GetColumnHeader": "i", "GetSelectedRows": "", "GetSelectedColumns": "",
              "IsRowSelected": "i", "IsColumnSelected": "i", "IsSelected": "ii",
              "AddRowSelection": "i", "AddColumnSelection": "i", "RemoveRowSelection": "i",
              "RemoveColumnSelection": "i", "GetRowColumnExtentsAtIndex": "i"},
    "TableCell": {"GetRowColumnSpan": ""},
    "Value": {"SetCurrentValue": "d"},
    "Selection": {"GetSelectedChild": "i", "SelectChild": "i", "DeselectSelectedChild": "i",
                  "IsChildSelected": "i", "SelectAll": "", "ClearSelection": "",
                  "DeselectChild": "i"},
    "Image": {"GetImageExtents": "u", "GetImagePosition": "u", "GetImageSize": ""},
}
PROPERTIES = {
    "Accessible": ["Name", "Description", "Parent", "ChildCount", "Locale", "AccessibleId"],
    "Text": ["CharacterCount", "CaretOffset"],
    "Table": ["NRows", "NColumns", "Caption", "Summary", "NSelectedRows", "NSelectedColumns"],
    "TableCell": ["ColumnSpan", "Position", "RowSpan", "Table"],
    "Value": ["MinimumValue", "MaximumValue", "MinimumIncrement", "CurrentValue", "Text"],
    "Action": ["NActions"],
    "Selection": ["NSelectedChildren"],
}


# Arguments a hostile client sends.
def any_int(rng, size=8):
    return rng.choice([INT_MIN, INT_MIN + 1, -2, -1, 0, 1, 2, size - 1, size, size + 1,
                       INT_MAX - 1, INT_MAX, rng.randint(-100, 100), rng.randint(0, 70)])


def any_text(rng):
    kind = rng.random()
    if kind < 0.05:
        return rng.choice(ALPHABET) * rng.choice([3000, 16384, 40000])
    return "".join(rng.choice(ALPHABET) for _ in range(rng.randint(0, 12)))


def arguments(rng, signature, size):
    values = []
    for code in signature:
        if code == "i":
            values.append(any_int(rng, size))
        elif code == "u":
            values.append(rng.choice([0, 1, 2, 3, 7, 2 ** 32 - 1]))
        elif code == "b":
            values.append(rng.random() < 0.5)
        elif code == "d":
            values.append(rng.choice([0.0, -1.0, 1e300, float("nan"), 5.0]))
        else:
            values.append(any_text(rng))
    return tuple(values)


# A value of each basic type, for a call made only to be refused.
BASIC_VALUES = {"y": 0, "b": False, "n": 0, "q": 0, "i": 0, "u": 0, "x": 0, "t": 0, "d": 0.0,
                "s": "", "o": "/", "g": ""}


def complete_types(signature):
    """The complete types of a signature: "i(ii)as" -> ["i", "(ii)", "as"]."""
    types, at = [], 0
    while at < len(signature):
        end = at
        while signature[end] == "a":
            end += 1
        depth = 0
        while True:
            depth += signature[end] in "({"
            depth -= signature[end] in ")}"
            end += 1
            if depth == 0:
                break
        types.append(signature[at:end])
        at = end
    return types


def value_of(type_string):
    """Any value of a complete type."""
    kind = GLib.VariantType(type_string)
    if type_string in BASIC_VALUES:
        return BASIC_VALUES[type_string]
    if type_string == "v":
        return GLib.Variant("i", 0)
    if kind.is_array():
        return {} if kind.element().is_dict_entry() else []
    return tuple(value_of(part) for part in complete_types(type_string[1:-1]))


def wrong_signatures(signature):
    """Signatures a call declared with `signature` must be refused with: none, too short, too
    long, each argument of another type."""
    types = complete_types(signature)
    wrong = {"".join(types[:-1]), signature + "i"}
    for at, kind in enumerate(types):
        wrong.add("".join(types[:at] + ["i" if kind == "s" else "s"] + types[at + 1:]))
    wrong.discard(signature)
    return sorted(wrong, key=len)


def hostile_arguments(rng, method, signature, size):
    """Argument sets in the declared signature, out of range."""
    if method == "DoAction":  # in range, it presses buttons
        return [(-1,), (INT_MIN,), (INT_MAX,), (99,)]
    if any(kind not in "ibuds" for kind in signature):
        return [tuple(value_of(kind) for kind in complete_types(signature))]
    extremes = [tuple({"i": INT_MIN, "u": 2 ** 32 - 1, "b": True, "d": float("nan"),
                       "s": EMOJI * 40000}[kind] for kind in signature),
                tuple({"i": INT_MAX, "u": 7, "b": False, "d": -1e300,
                       "s": "\u0131 -" + EMOJI}[kind] for kind in signature)]
    return extremes + [arguments(rng, signature, size) for _ in range(2)]
