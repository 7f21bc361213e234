// The elements behind the platform's controls (controls/dom.h), by number, and what the
// functions of dom_library.js share: the texts handed out, and text measured in a font.
var KorvaneDom = {
  controls: [],  // by number: {kind, element}
  bytes: new Uint8Array(0),  // the last text handed out as UTF-8
  units: '',  // the last text handed out as UTF-16
  decoder: new TextDecoder(),
  encoder: new TextEncoder(),
  form() { return document.getElementById('form'); },
  element(id) {
    const control = KorvaneDom.controls[id];
    if (!control.element) {
      const tag = ['div', 'input', 'button'][control.kind];
      const made = document.createElement(tag);
      made.className = ['label', 'entry', 'button'][control.kind];
      if (control.kind === 1) {
        made.setAttribute('type', 'text');
        made.setAttribute('spellcheck', 'false');
        made.setAttribute('autocomplete', 'off');
      }
      if (control.kind === 2) made.setAttribute('type', 'button');
      KorvaneDom.form().appendChild(made);
      control.element = made;
    }
    control.element.korvaneId = id;
    return control.element;
  },
  text(pointer, length) {
    return KorvaneDom.decoder.decode(HEAPU8.subarray(pointer, pointer + length));
  },
  units16(pointer, length) {
    let text = '';
    for (let at = 0; at < length; at += 4096) {
      const end = Math.min(length, at + 4096);
      text += String.fromCharCode.apply(null, HEAPU16.subarray((pointer >> 1) + at,
                                                                (pointer >> 1) + end));
    }
    return text;
  },
  // Writes that change nothing are not made: the page as built already holds what the
  // program sets at start, and every write would have it laid out again.
  attribute(element, name, value, kind) {
    if (kind === 0 && name === 'aria-label') {
      KorvaneDom.name(element, value);
    } else if (value === null) {
      if (element.getAttribute(name) !== null) element.removeAttribute(name);
    } else if (element.getAttribute(name) !== value) {
      element.setAttribute(name, value);
    }
  },
  style(element, property, value) {
    if (element.style.getPropertyValue(property) !== value) element.style.setProperty(property, value);
  },
  place(element, left, top, width, height) {
    KorvaneDom.style(element, 'left', left + 'px');
    KorvaneDom.style(element, 'top', top + 'px');
    KorvaneDom.style(element, 'width', width + 'px');
    KorvaneDom.style(element, 'height', height + 'px');
  },
  // A label named apart from its caption (a header: "Half-elf:" named "Half elf") shows its
  // caption to the eye alone and holds its name, unseen, for screen readers, which read a
  // table's cells by their text and would read the caption's colon out; a label with no name
  // of its own is its caption.
  shown(element) { return element.children.length > 0 ? element.children[0] : element; },
  name(element, name) {
    if (name === null) {
      if (element.children.length > 0) element.textContent = element.children[0].textContent;
      return;
    }
    if (element.children.length === 0) {
      const shown = document.createElement('span');
      shown.setAttribute('aria-hidden', 'true');
      shown.textContent = element.textContent;
      const said = document.createElement('span');
      said.className = 'said';
      element.textContent = '';
      element.appendChild(shown);
      element.appendChild(said);
    }
    if (element.children[1].textContent !== name) element.children[1].textContent = name;
  },
  // The width of `element`'s text as the page lays it out, where it is laid out.
  advance(element) {
    if (typeof document.createRange !== 'function') return 0;
    const range = document.createRange();
    range.selectNodeContents(KorvaneDom.shown(element));
    return Math.ceil(range.getBoundingClientRect().width);
  },
  laidOut() { return typeof getComputedStyle === 'function'; },
};
