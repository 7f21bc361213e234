// The elements behind the platform's controls (controls/dom.h), by number, and what the
// functions of dom_library.js share: the texts handed out, and text measured in a font.
var KorvaneDom = {
  controls: [],  // by number: {kind, element}
  bytes: new Uint8Array(0),  // the last text handed out as UTF-8
  units: '',  // the last text handed out as UTF-16
  canvas: null,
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
    return new TextDecoder().decode(HEAPU8.subarray(pointer, pointer + length));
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
  // The width of `text` in `element`'s font, where the page is laid out.
  advance(text, font) {
    if (typeof document.createElement('canvas').getContext !== 'function') return 0;
    KorvaneDom.canvas = KorvaneDom.canvas || document.createElement('canvas').getContext('2d');
    KorvaneDom.canvas.font = font;
    return Math.ceil(KorvaneDom.canvas.measureText(text).width);
  },
  laidOut() { return typeof getComputedStyle === 'function'; },
};
