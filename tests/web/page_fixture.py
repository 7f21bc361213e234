"""What the page's browser tests share: the window's description as the source has it, the page
opened and ready, and a few readings of its elements.

The description is read from src/window/calculator_form_description.cpp, the one place that
says where each control stands, so that the page is checked against what the program means and
not against a copy."""

import pathlib
import re

SOURCE = pathlib.Path(__file__).resolve().parents[2]
DESCRIPTION = SOURCE / "src/window/calculator_form_description.cpp"

_ROW = re.compile(r'\{CONTROL\((\w+)\), (\d+), (\d+), (\d+), (\d+), "([^"]*)", Look::(\w+), '
                  r'(-?\d+), "([^"]*)"\}')


class Failure(AssertionError):
    """A check of the page that did not hold."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def description():
    """The window's controls: name, left, top, width, height, text, look, tab order, name said."""
    controls = []
    for match in _ROW.finditer(DESCRIPTION.read_text()):
        name, left, top, width, height, text, look, tab, said = match.groups()
        controls.append({"name": name, "left": int(left), "top": int(top), "width": int(width),
                         "height": int(height), "text": text, "look": look, "tab": int(tab),
                         "said": said})
    check(len(controls) == 77, f"the description has {len(controls)} controls, not 77")
    return controls


def page_url(page):
    return pathlib.Path(page).resolve().as_uri()


def wait_ready(browser):
    """Waits until the program runs on the page (SUM works), at most ten seconds."""
    browser.evaluate("""new Promise((done, failed) => {
        const started = performance.now();
        const look = () => document.documentElement.dataset.ready === 'true' ? done(true) :
            performance.now() - started > 10000 ? failed(new Error('the page never got ready')) :
            setTimeout(look, 5);
        look();
    })""")


def open_page(browser, url):
    browser.navigate(url)
    wait_ready(browser)


def text(browser, name):
    """An element's text: an entry's value, another's text content."""
    return browser.evaluate(f"""(() => {{ const e = document.getElementById({name!r});
        return e.tagName === 'INPUT' ? e.value : e.textContent; }})()""")


def set_entries(browser, values):
    """Types `values` (STR, DEX, CON, INT, WIS, CHA) into the entries, as a user would."""
    for name, value in zip(["StrEdt", "DexEdt", "ConEdt", "IntEdt", "WisEdt", "ChaEdt"], values):
        browser.evaluate(f"document.getElementById({name!r}).focus(); "
                         f"document.getElementById({name!r}).select()")
        browser.press("Delete")
        for character in value:
            browser.press(character)
        check(text(browser, name) == value, f"{name} holds {text(browser, name)!r}, not {value!r}")


def focused(browser):
    return browser.evaluate("document.activeElement ? document.activeElement.id : ''")


def sheet(browser, controls):
    """The cells' and totals' texts and backgrounds, by name."""
    names = [control["name"] for control in controls if control["look"] in ("cell", "total")]
    return browser.evaluate(f"""Object.fromEntries({names!r}.map((name) => {{
        const e = document.getElementById(name);
        return [name, [e.textContent, getComputedStyle(e).backgroundColor]]; }}))""")


def announced(browser):
    """What the live regions hold now, the latest first."""
    return browser.evaluate("[document.getElementById('announce-a').textContent, "
                            "document.getElementById('announce-b').textContent].filter(Boolean)")


def center(browser, selector):
    """The middle of an element, in the viewport's CSS pixels."""
    box = browser.evaluate(f"(() => {{ const r = document.querySelector({selector!r})"
                           ".getBoundingClientRect(); return [r.left + r.width / 2, "
                           "r.top + r.height / 2]; })()")
    return box[0], box[1]


def run_cases(browser, page, cases, errors):
    """Runs each case on the page freshly opened, `case(browser, controls, page)`, and says how
    each went; the exit status: 1 if any failed. `errors` are the exceptions a failed case may
    raise besides a check's."""
    controls = description()
    failed = []
    for case in cases:
        open_page(browser, page_url(page))
        try:
            case(browser, controls, page)
            print(f"ok: {case.__name__}")
        except (AssertionError, *errors) as failure:
            failed.append(case.__name__)
            print(f"FAILED: {case.__name__}: {failure}")
    return 1 if failed else 0
