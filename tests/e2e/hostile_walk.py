"""The walks over the objects: random calls of every method of every interface, and every
method and property each object's introspection declares."""
from gi.repository import Gio, GLib

from hostile_arguments import (METHODS, PROPERTIES, arguments, complete_types,
                               hostile_arguments, value_of, wrong_signatures)
from hostile_calls import KNOWN, P, PROPS, Error, call, fail, get
from hostile_model import MODEL, check_text, expected_text_answer


def fuzz(objects, calls, rng, sizes):
    """Random calls over `objects`; text answers checked against the model."""
    for number in range(calls):
        obj = rng.choice(objects)
        interface = rng.choice(list(METHODS) + ["Properties"])
        size = sizes.get(obj, 8)
        if interface == "Properties":
            interface = rng.choice(list(PROPERTIES))
            try:
                call(obj, "org.freedesktop.DBus.Properties", "Get", "ss",
                     (P + interface, rng.choice(PROPERTIES[interface])))
                call(obj, "org.freedesktop.DBus.Properties", "GetAll", "s", (P + interface,))
            except Error:
                pass
            continue
        method, signature = rng.choice(list(METHODS[interface].items()))
        if signature and rng.random() < 0.03:
            # Too few arguments: an error, nothing else.
            try:
                call(obj, P + interface, method, signature[:-1],
                     arguments(rng, signature[:-1], size))
            except Error:
                continue
            fail(f"{interface}.{method} with the signature {signature[:-1]!r} was answered")
        args = arguments(rng, signature, size)
        if method == "DoAction" and 0 <= args[0] < 10:
            continue  # pressing SUM runs it: its own case below
        try:
            answer = call(obj, P + interface, method, signature, args)
        except Error:
            answer = None
        if interface == "EditableText":
            MODEL.edit(obj, method, args)
            sizes[obj] = len(MODEL.texts.get(obj, ""))
            check_text(obj, f"call {number}: {method}{args!r:.80}")
        elif interface == "Text" and obj in MODEL.texts and answer is not None:
            text = MODEL.texts[obj]
            want = expected_text_answer(text, method, args) \
                if method in ("GetText", "GetTextAtOffset", "GetTextBeforeOffset",
                              "GetTextAfterOffset") else None
            if method == "GetCharacterAtOffset":
                want = ord(text[args[0]]) if 0 <= args[0] < len(text) else 0
            got = answer[0] if method in ("GetText", "GetCharacterAtOffset") else tuple(answer)
            if want is not None and got != want:
                fail(f"call {number}: {method}{args} on {obj[1]} gave {got!r:.120}, model "
                     f"{want!r:.120} for {MODEL.texts[obj][:60]!r}")


# Every method the objects' introspection declares, with wrong signatures and hostile
# arguments. The standard D-Bus Peer interface is libdbus's own, not the bridge's.
NOT_THE_BRIDGES = {"org.freedesktop.DBus.Peer"}


def declared_by(obj):
    xml = call(obj, "org.freedesktop.DBus.Introspectable", "Introspect")[0]
    return {interface.name: interface for interface in Gio.DBusNodeInfo.new_for_xml(xml).interfaces
            if interface.name not in NOT_THE_BRIDGES}


def every_declared_method(objects, rng):
    """Up to three objects of different roles for each interface declared: every declared
    method with wrong signatures (each refused) and with hostile arguments; every declared
    property read, and written with a value of another type (refused)."""
    chosen = {}
    for obj in objects:
        for name, interface in declared_by(obj).items():
            roles = {KNOWN[other[1]][1] for other, _ in chosen.get(name, [])}
            if len(chosen.get(name, [])) < 3 and KNOWN[obj[1]][1] not in roles:
                chosen.setdefault(name, []).append((obj, interface))
    methods = 0
    for name, pairs in sorted(chosen.items()):
        for obj, interface in pairs:
            for method in interface.methods:
                methods += 1
                signature = "".join(argument.signature for argument in method.in_args)
                for wrong in wrong_signatures(signature):
                    try:
                        call(obj, name, method.name, wrong,
                             tuple(value_of(kind) for kind in complete_types(wrong)))
                    except Error:
                        continue
                    fail(f"{name}.{method.name} declared ({signature}) answered a call "
                         f"({wrong}) on {obj[1]} {KNOWN.get(obj[1], '')}")
                if name == PROPS or name == "org.freedesktop.DBus.Introspectable":
                    continue
                for args in hostile_arguments(rng, method.name, signature, 8):
                    try:
                        call(obj, name, method.name, signature, args)
                    except Error:
                        pass
                    if name == P + "EditableText":
                        MODEL.edit(obj, method.name, args)
                        check_text(obj, f"{method.name}{args!r:.60}")
            for prop in interface.properties:
                try:
                    get(obj, name.rsplit(".", 1)[-1], prop.name) if name.startswith(P) else None
                except Error:
                    pass
                other = GLib.Variant("s", "x") if prop.signature != "s" else GLib.Variant("i", 1)
                try:
                    call(obj, PROPS, "Set", "ssv", (name, prop.name, other))
                except Error:
                    continue
                fail(f"{name}.{prop.name} ({prop.signature}) was written with a {other.get_type_string()}")
    # Methods run as properties: Get of one that reads arguments, Set of a method.
    for obj, _ in chosen.get(P + "Text", []):
        for prop in ("RangeExtents", "OffsetAtPoint", "BoundedRanges"):
            try:
                get(obj, "Text", prop)
            except Error:
                continue
            fail(f"Properties.Get(Text, {prop}) on {obj[1]} was answered")
    for obj, _ in chosen.get(P + "EditableText", []):
        try:
            call(obj, PROPS, "Set", "ssv", (P + "EditableText", "TextContents",
                                             GLib.Variant("s", "x")))
            fail(f"Properties.Set(EditableText, TextContents) on {obj[1]} was answered")
        except Error:
            check_text(obj, "a method set as a property")
    print(f"every declared method: {methods} methods of {len(chosen)} interfaces, with wrong "
          f"signatures and hostile arguments")
